#include "model/Tarsine.h"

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

int ToInteger(const QString& line)
{
    bool ok = false;
    const int value = line.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(line));
    return value;
}

// Whole digits, one separator of any kind and exactly one decimal digit, so the value
// reads the same whatever separator the writer's locale used.
float ToVO2(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]+)[^0-9]([0-9])$"));
    const QRegularExpressionMatch match = form.match(line.trimmed());
    if (!match.hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(line));
    const double whole = match.captured(1).toDouble();
    const double tenths = match.captured(2).toDouble();
    return static_cast<float>(whole + tenths / 10.0);
}

QStringList ReadFirstLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(path));
    const QString text = QString::fromLatin1(file.read(MaxReadBytes));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > ResultLineCount)
        lines = lines.mid(0, ResultLineCount);
    return lines;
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
    try {
        const QString path = ResultFilePath();
        if (path.isEmpty())
            return false;
        ReadLines(ReadFirstLines(path));
        return true;
    } catch (...) {
        return false;
    }
}

void TTarsine::ReadLines(const QStringList& lines)
{
    const auto line = [&lines](int number) -> const QString& {
        if (number > lines.size())
            throw EInOutError(QStringLiteral("Read beyond end of file"));
        return lines[number - 1];
    };
    SubjectID = ToInteger(line(1));
    RestingHR = ToInteger(line(2));
    VTHR = ToInteger(line(3));
    PeakHR = ToInteger(line(4));
    PredictedPeakHR = ToInteger(line(5));
    VTVO2 = ToVO2(line(6));
    PeakVO2 = ToVO2(line(7));
    SecondMinuteHR = ToInteger(line(8));
    FitnessScore = ToInteger(line(9));
    VTToPeak = ToInteger(line(10));
    const int day = ToInteger(line(11));
    const int month = ToInteger(line(12));
    const int year = ToInteger(line(13));
    AssessDate = EncodeDate(year, month, day);
}
