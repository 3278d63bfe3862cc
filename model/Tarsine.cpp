#include "model/Tarsine.h"

#include "model/DataModule.h"
#include "model/SystemConfig.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {
constexpr int ResultLineCount = 13;

// The file holds thirteen short lines; anything larger is not a result file.
constexpr qint64 MaxReadBytes = 4096;

// What a person's heart and lungs can give; anything else is a damaged or foreign file. The
// assessment program writes 0 for a value it did not measure.
constexpr int MaxHeartRate = 300;
constexpr int MaxVO2Tenths = 1500;
constexpr int FirstYear = 1900;
constexpr int LastYear = 2100;
constexpr int LowestFitnessScore = -1;
constexpr int HighestFitnessScore = 4;
constexpr int MaxPercent = 100;

// Why the file was refused, said for the user; the reader catches it.
struct TRefusal {
    QString text;
};

// The noreturn mark is what lets TResultLines::Date end in a catch block without a return value.
[[noreturn]] void Refuse(const QString& text) { throw TRefusal{text}; }

QStringList ReadFirstLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(Translate("The result file \"%1\" cannot be read: %2.").arg(path, file.errorString()));
    // Latin-1 maps each byte to one character, so no byte can make the decoding fail. Bytes past
    // the limit are not read.
    const QString text = QString::fromLatin1(file.read(MaxReadBytes));
    // The two-character line end comes first in the pattern so that it counts as one break.
    // Matched as two, it would put an empty line after each real one and shift the line numbers.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > ResultLineCount)
        lines = lines.mid(0, ResultLineCount);
    return lines;
}

// A line as the user can read it in a box: control characters (a NUL above all) as their
// visible pictures.
QString Shown(const QString& line)
{
    QString shown = line;
    for (QChar& c : shown)
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
    return shown;
}

// A measured value, 0 when the assessment program did not measure it.
bool Measured(int value) { return value != 0; }

// The lines of one result file, each converted or refused with its number and the reason.
class TResultLines {
public:
    TResultLines(QString path, QStringList lines) : path_(std::move(path)), lines_(std::move(lines)) {}

    // Decimal digits with an optional sign and nothing else.
    int Integer(int number) const
    {
        static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const int value = form.match(Line(number)).hasMatch() ? Line(number).toInt(&ok, 10) : 0;
        if (!ok)
            RefuseLine(number, Translate("\"%1\" is not a whole number.").arg(Shown(Line(number))));
        return value;
    }

    int Within(int number, int lowest, int highest, const QString& what) const
    {
        const int value = Integer(number);
        if (value < lowest || value > highest)
            RefuseLine(number, Translate("%1 is %2, which is impossible: it must be between %3 and %4.")
                                   .arg(what)
                                   .arg(value)
                                   .arg(lowest)
                                   .arg(highest));
        return value;
    }

    int HeartRate(int number, const QString& what) const
    {
        const int value = Integer(number);
        if (value < 0 || value > MaxHeartRate)
            RefuseLine(number, Translate("%1 of %2 bpm is impossible: it must be between 0 (not measured) and 300 bpm.")
                                   .arg(what)
                                   .arg(value));
        return value;
    }

    // Whole digits, one separator of any kind and exactly one decimal digit, so the value
    // reads the same whatever separator the writer's locale used; in tenths.
    int VO2Tenths(int number, const QString& what) const
    {
        static const QRegularExpression form(QStringLiteral("^([+-]?)([0-9]+)[^0-9+\\-\\s\\p{L}\\p{C}]([0-9])$"));
        const QRegularExpressionMatch match = form.match(Line(number));
        if (!match.hasMatch())
            RefuseLine(number,
                       Translate("\"%1\" is not a number with one decimal, such as 31.5.").arg(Shown(Line(number))));
        bool fits = false;
        const int whole = match.captured(2).toInt(&fits);
        const int tenths = fits && whole <= MaxVO2Tenths ? whole * 10 + match.captured(3).toInt() : MaxVO2Tenths + 1;
        const bool negative = match.captured(1) == QLatin1String("-") && tenths != 0;
        if (negative || tenths > MaxVO2Tenths)
            RefuseLine(number,
                       Translate("%1 of %2 ml/kg/min is impossible: it must be between 0 (not measured) and 150 "
                                 "ml/kg/min.")
                           .arg(what, Line(number)));
        return tenths;
    }

    // Of two measured values of one kind, the later line must not be below the earlier one
    // (nor equal to it when strictly is set).
    void NotBelow(int number, int value, int earlier, bool strictly, const QString& text) const
    {
        if (Measured(value) && Measured(earlier) && (value < earlier || (strictly && value == earlier)))
            RefuseLine(number, text);
    }

    TDateTime Date(int dayLine, int monthLine, int yearLine) const
    {
        const int day = Integer(dayLine);
        const int month = Integer(monthLine);
        const int year = Within(yearLine, FirstYear, LastYear, Translate("The year"));
        try {
            return EncodeDate(year, month, day);
        } catch (const Exception&) {
            Refuse(Translate("Lines %1 to %2 of the result file \"%3\": day %4, month %5, year %6 is not a date "
                             "that exists.")
                       .arg(dayLine)
                       .arg(yearLine)
                       .arg(path_)
                       .arg(day)
                       .arg(month)
                       .arg(year));
        }
    }

private:
    const QString& Line(int number) const
    {
        // Line numbers start at 1. Twelve lines with a final line end count as thirteen, the last
        // one empty, so Integer refuses that line rather than this check.
        if (number > lines_.size())
            RefuseLine(
                number,
                Translate("The file ends before this line (it has %1 lines; 13 are needed).").arg(lines_.size()));
        return lines_[number - 1];
    }

    [[noreturn]] void RefuseLine(int number, const QString& reason) const
    {
        // The last two texts go in through one arg call, so a percent sign followed by a digit in
        // the path or the reason is not taken for a placeholder.
        Refuse(Translate("Line %1 of the result file \"%2\": %3").arg(number).arg(path_, reason));
    }

    QString path_;
    QStringList lines_;
};

QString InVO2(int tenths) { return QString::number(tenths / 10.0, 'f', 1); }

void ReadHeartRates(TTarsine& result, const TResultLines& lines)
{
    result.RestingHR = lines.HeartRate(2, Translate("The resting heart rate"));
    const int vtHR = lines.HeartRate(3, Translate("The heart rate at the threshold"));
    lines.NotBelow(3, vtHR, result.RestingHR, true,
                   Translate("The heart rate at the threshold (%1 bpm) must be above the resting heart rate (%2 bpm).")
                       .arg(vtHR)
                       .arg(result.RestingHR));
    result.VTHR = vtHR;
    const int peakHR = lines.HeartRate(4, Translate("The peak heart rate"));
    lines.NotBelow(4, peakHR, vtHR, false,
                   Translate("The peak heart rate (%1 bpm) must not be below the heart rate at the threshold (%2 bpm).")
                       .arg(peakHR)
                       .arg(vtHR));
    result.PeakHR = peakHR;
    result.PredictedPeakHR = lines.HeartRate(5, Translate("The predicted peak heart rate"));
}

void ReadVO2(TTarsine& result, const TResultLines& lines)
{
    const int vtTenths = lines.VO2Tenths(6, Translate("The VO2 at the threshold"));
    result.VTVO2 = static_cast<float>(vtTenths / 10.0);
    const int peakTenths = lines.VO2Tenths(7, Translate("The peak VO2"));
    lines.NotBelow(7, peakTenths, vtTenths, false,
                   Translate("The peak VO2 (%1 ml/kg/min) must not be below the VO2 at the threshold (%2 ml/kg/min).")
                       .arg(InVO2(peakTenths), InVO2(vtTenths)));
    result.PeakVO2 = static_cast<float>(peakTenths / 10.0);
}

// Each field is set as soon as its line is converted.
void ReadInto(TTarsine& result, const TResultLines& lines)
{
    result.SubjectID = lines.Integer(1);
    ReadHeartRates(result, lines);
    ReadVO2(result, lines);
    result.SecondMinuteHR = lines.HeartRate(8, Translate("The heart rate two minutes into recovery"));
    result.FitnessScore = lines.Within(9, LowestFitnessScore, HighestFitnessScore, Translate("The fitness class"));
    result.VTToPeak = lines.Within(10, 0, MaxPercent, Translate("The VO2 at the threshold in percent of the peak"));
    result.AssessDate = lines.Date(11, 12, 13);
}
}  // namespace

QString TTarsine::ResultFilePath()
{
    if (pSystem == nullptr)
        return {};
    const QString folder = pSystem->Config->GetDataExchangePath();
    if (folder.isEmpty())
        return {};
    return folder + QDir::separator() + QStringLiteral("Result.qvr");
}

bool TTarsine::ReadResultFile()
{
    // Cleared first so that a successful read does not keep the message of an earlier failure.
    Failure.clear();
    try {
        const QString path = ResultFilePath();
        if (path.isEmpty())
            Refuse(Translate("No exchange folder is set, so there is no result file to read."));
        ReadInto(*this, TResultLines(path, ReadFirstLines(path)));
        return true;
    } catch (const TRefusal& refusal) {
        Failure = refusal.text;
    } catch (...) {
        // Other exceptions carry no text meant for the user, so a general message replaces them
        // and nothing propagates to the caller.
        Failure = Translate("The result file cannot be read.");
    }
    return false;
}
