/*
 * Turns the text file left by the assessment program into the fields of a TTarsine. ReadResultFile
 * builds the path from the configured folder, ReadFirstLines splits the text, and ReadInto asks
 * TResultLines to convert each line by its number. Whichever step finds a problem throws a
 * TRefusal carrying the finished user text. ReadResultFile catches it, stores the text in Failure
 * and returns false, so callers test the result instead of catching exceptions.
 */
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

// What a person's heart and lungs can give; anything else is a damaged or foreign file.
constexpr int MinHeartRate = 1;
constexpr int MaxHeartRate = 300;
// The refusal texts in HeartRate and VO2 spell out 1, 300 and 150 as digits; change them together
// with these limits.
constexpr float MaxVO2 = 150.0f;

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

// The lines of one result file, each converted or refused with its number and the reason.
class TResultLines {
public:
    TResultLines(QString path, QStringList lines) : path_(std::move(path)), lines_(std::move(lines)) {}

    int Integer(int number) const
    {
        bool ok = false;
        // Base 10 is fixed, so "010" reads as ten. Empty text, stray characters and values too
        // large for an int clear ok and are refused.
        const int value = Line(number).trimmed().toInt(&ok, 10);
        if (!ok)
            RefuseLine(number, Translate("\"%1\" is not a whole number.").arg(Line(number)));
        return value;
    }

    int HeartRate(int number, const QString& what) const
    {
        const int value = Integer(number);
        if (value < MinHeartRate || value > MaxHeartRate)
            RefuseLine(number,
                       Translate("%1 of %2 bpm is impossible: it must be between 1 and 300 bpm.").arg(what).arg(value));
        return value;
    }

    // Whole digits, one separator of any kind and exactly one decimal digit, so the value
    // reads the same whatever separator the writer's locale used.
    float VO2(int number, const QString& what) const
    {
        // "31.5" and "31,5" both match, while "31" and "31.50" do not.
        static const QRegularExpression form(QStringLiteral("^([0-9]+)[^0-9]([0-9])$"));
        const QRegularExpressionMatch match = form.match(Line(number).trimmed());
        if (!match.hasMatch())
            RefuseLine(number, Translate("\"%1\" is not a number with one decimal, such as 31.5.").arg(Line(number)));
        const double whole = match.captured(1).toDouble();
        const double tenths = match.captured(2).toDouble();
        // The two digit groups are combined by hand, so no locale takes part: "31,5" gives 31 + 5
        // / 10 = 31.5.
        const auto value = static_cast<float>(whole + tenths / 10.0);
        // "0.0" is refused, "150.0" is accepted and "150.1" is refused.
        if (!(value > 0.0f && value <= MaxVO2))
            RefuseLine(number,
                       Translate("%1 of %2 ml/kg/min is impossible: it must be above 0 and at most 150 ml/kg/min.")
                           .arg(what, Line(number).trimmed()));
        return value;
    }

    TDateTime Date(int dayLine, int monthLine, int yearLine) const
    {
        // The conversions stay outside the try block, so a line that is no number keeps its own
        // message. The message below names a range from dayLine to yearLine, which fits only three
        // consecutive lines with the day first.
        const int day = Integer(dayLine);
        const int month = Integer(monthLine);
        const int year = Integer(yearLine);
        try {
            // Three valid numbers can still form no date, such as 31, 2, 2020. No single line is
            // to blame then, so the refusal names all three.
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

// Each field is set as soon as its line is converted.
void ReadInto(TTarsine& result, const TResultLines& lines)
{
    result.SubjectID = lines.Integer(1);
    result.RestingHR = lines.HeartRate(2, Translate("The resting heart rate"));
    result.VTHR = lines.HeartRate(3, Translate("The heart rate at the threshold"));
    result.PeakHR = lines.HeartRate(4, Translate("The peak heart rate"));
    result.PredictedPeakHR = lines.HeartRate(5, Translate("The predicted peak heart rate"));
    result.VTVO2 = lines.VO2(6, Translate("The VO2 at the threshold"));
    result.PeakVO2 = lines.VO2(7, Translate("The peak VO2"));
    result.SecondMinuteHR = lines.HeartRate(8, Translate("The heart rate two minutes into recovery"));
    result.FitnessScore = lines.Integer(9);
    result.VTToPeak = lines.Integer(10);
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
