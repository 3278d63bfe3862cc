/*
 * Converts between a day count held in a double, Qt's date and time types, and text. The whole
 * part of the number gives the date and the absolute fraction the time, so before the epoch a time
 * is subtracted from the days instead of added. Formatting splits a value into its parts once and
 * then walks the pattern; parsing matches a regular expression, checks the ranges and encodes the
 * result. The order of day and month follows the default QLocale both ways, while month and
 * weekday names can be replaced for the whole program.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {
const QDate& Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// Truncates toward zero: -1.25 is day -1 at 06:00. Rounding down would give day -2.
qint64 WholeDays(TDateTime value) { return static_cast<qint64>(std::trunc(value)); }

int MillisecondOfDay(TDateTime value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    const auto ms = static_cast<int>(std::llround(fraction * MSecsPerDay));
    // Rounding can reach a full day: 0.9999999999 gives 86400000, which is no time of day. It is
    // held at 23:59:59.999 so that the date, taken separately, still fits.
    return ms >= MSecsPerDay ? MSecsPerDay - 1 : ms;
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for an impossible month, and no read outside the table.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TDateTime EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return QDateToDateTime(QDate(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // 18:00 is 64800000 ms, so 0.75. The largest sum, 86399999, fits an int and keeps the result
    // below 1.
    return static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    DateTimeToQDate(value).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond)
{
    int ms = MillisecondOfDay(value);
    millisecond = ms % 1000;
    // From here ms holds whole seconds, and after the next division whole minutes.
    ms /= 1000;
    second = ms % 60;
    ms /= 60;
    minute = ms % 60;
    hour = ms / 60;
}

TDateTime Date() { return QDateToDateTime(QDate::currentDate()); }

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }

// Qt numbers Monday 1 to Sunday 7: Sunday becomes 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
int DayOfWeek(TDateTime value) { return DateTimeToQDate(value).dayOfWeek() % 7 + 1; }

TDateTime DatePart(TDateTime value) { return std::trunc(value); }

TDateTime TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

QDate DateTimeToQDate(TDateTime value) { return Epoch().addDays(WholeDays(value)); }

QTime DateTimeToQTime(TDateTime value) { return QTime::fromMSecsSinceStartOfDay(MillisecondOfDay(value)); }

QDateTime DateTimeToQDateTime(TDateTime value) { return QDateTime(DateTimeToQDate(value), DateTimeToQTime(value)); }

TDateTime QDateToDateTime(const QDate& date) { return static_cast<double>(Epoch().daysTo(date)); }

TDateTime QTimeToDateTime(const QTime& time) { return static_cast<double>(time.msecsSinceStartOfDay()) / MSecsPerDay; }

TDateTime QDateTimeToDateTime(const QDateTime& dateTime)
{
    const TDateTime days = QDateToDateTime(dateTime.date());
    const TDateTime time = QTimeToDateTime(dateTime.time());
    // Day -2 at 06:00 must be -2.25. Adding would give -1.75, which reads back as day -1 at 18:00.
    return days < 0 ? days - time : days + time;
}

namespace {
const QChar DateSeparator = u'/';

bool MonthBeforeDay(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype month = format.indexOf(u'M');
    const qsizetype day = format.indexOf(u'd');
    // "M/d/yy" finds the month at 0 and the day at 2, so the month comes first. A format lacking
    // either letter counts as day first.
    return month >= 0 && day >= 0 && month < day;
}

// Length of the run of one letter (case-insensitive) starting at position.
qsizetype RunLength(const QString& format, qsizetype position)
{
    const QChar letter = format.at(position).toLower();
    qsizetype end = position;
    while (end < format.size() && format.at(end).toLower() == letter)
        ++end;
    return end - position;
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

struct Parts {
    int year, month, day, hour, minute, second, millisecond;
};

Parts Split(TDateTime value)
{
    Parts parts{};
    DecodeDate(value, parts.year, parts.month, parts.day);
    DecodeTime(value, parts.hour, parts.minute, parts.second, parts.millisecond);
    return parts;
}

TDateNames LocaleDateNames()
{
    const QLocale locale;
    TDateNames names;
    for (int month = 1; month <= 12; ++month) {
        names.LongMonths.at(static_cast<std::size_t>(month - 1)) = locale.monthName(month, QLocale::LongFormat);
        names.ShortMonths.at(static_cast<std::size_t>(month - 1)) = locale.monthName(month, QLocale::ShortFormat);
    }
    for (int weekday = 1; weekday <= 7; ++weekday) {
        // Qt counts from Monday, the names from Sunday.
        const int qtDay = weekday == 1 ? 7 : weekday - 1;
        names.LongDays.at(static_cast<std::size_t>(weekday - 1)) = locale.dayName(qtDay, QLocale::LongFormat);
        names.ShortDays.at(static_cast<std::size_t>(weekday - 1)) = locale.dayName(qtDay, QLocale::ShortFormat);
    }
    return names;
}

// The one place that holds the program's own names; empty until SetDateNames fills it.
std::optional<TDateNames>& ProgramDateNames()
{
    static std::optional<TDateNames> names;
    return names;
}

QString DayText(const Parts& parts, qsizetype length)
{
    // Qt's Sunday, 7, becomes index 0, where the name arrays begin; Monday to Saturday keep 1 to
    // 6.
    const auto weekday = static_cast<std::size_t>(QDate(parts.year, parts.month, parts.day).dayOfWeek() % 7);
    if (length >= 4)
        return DateNames().LongDays.at(weekday);
    if (length == 3)
        return DateNames().ShortDays.at(weekday);
    return length == 2 ? TwoDigits(parts.day) : QString::number(parts.day);
}

QString MonthText(const Parts& parts, qsizetype length)
{
    const auto month = static_cast<std::size_t>(parts.month - 1);
    if (length >= 4)
        return DateNames().LongMonths.at(month);
    if (length == 3)
        return DateNames().ShortMonths.at(month);
    return length == 2 ? TwoDigits(parts.month) : QString::number(parts.month);
}

QString YearText(const Parts& parts, qsizetype length)
{
    // One or two letters give two digits, 2005 as "05"; three or more give at least four.
    if (length <= 2)
        return TwoDigits(parts.year % 100);
    return QStringLiteral("%1").arg(parts.year, 4, 10, QChar(u'0'));
}

QString NumberText(int value, qsizetype length) { return length >= 2 ? TwoDigits(value) : QString::number(value); }

QString MillisecondText(int value, qsizetype length)
{
    // Only three letters pad: 7 is "007" for "zzz" but "7" for "z" and "zz".
    return length >= 3 ? QStringLiteral("%1").arg(value, 3, 10, QChar(u'0')) : QString::number(value);
}

// Reads a date text in the short date order; false when it is no possible date.
bool ParseDate(const QString& text, int& year, int& month, int& day)
{
    // The separator is '/' in every locale; only the order of the first two numbers varies.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})(?:/(\\d{1,4}))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const bool monthFirst = MonthBeforeDay(QLocale());
    // "03/04" is 4 March when the month comes first and 3 April otherwise.
    month = match.captured(monthFirst ? 1 : 2).toInt();
    day = match.captured(monthFirst ? 2 : 1).toInt();
    const int currentYear = QDate::currentDate().year();
    if (match.captured(3).isEmpty())
        year = currentYear;
    else {
        year = match.captured(3).toInt();
        // The number of digits decides, not the value: in a year of the 2000s "05" becomes 2005,
        // while "005" stays year 5.
        if (match.captured(3).size() <= 2)
            year += currentYear / 100 * 100;
    }
    // The outputs are already filled when this is false, so a caller must not use them then. The
    // limits are those of EncodeDate, which therefore accepts what passes here.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ParseTime(const QString& text, TDateTime& time)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // A group that took no part in the match is empty and converts to 0, so "8:30" means
    // 08:30:00.000.
    const int second = match.captured(3).toInt();
    const int millisecond = match.captured(4).toInt();
    // Needs no test for negatives or for milliseconds: the pattern admits digits only, and at most
    // three after the dot.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    time = EncodeTime(hour, minute, second, millisecond);
    return true;
}

QString Quoted(const QString& text) { return u'\'' + text + u'\''; }
}  // namespace

TDateNames DateNames()
{
    // Without names of its own the program follows the locale as it is now.
    const std::optional<TDateNames>& names = ProgramDateNames();
    return names ? *names : LocaleDateNames();
}

void SetDateNames(const std::optional<TDateNames>& names) { ProgramDateNames() = names; }

QString ShortDateFormat()
{
    return MonthBeforeDay(QLocale()) ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
}

QString FormatDateTime(const QString& format, TDateTime value)
{
    const Parts parts = Split(value);
    QString result;
    // Set by an hour and cleared by the other date and time letters, but not by separators, quoted
    // text or unknown letters. So "hh:mm" gives minutes, "dd/mm" a month, and in "hh:mm mm" the
    // second "mm" is the month again.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the format; i then passes the end and the loop
            // stops.
            const qsizetype end = close < 0 ? format.size() : close;
            result += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A run of one letter is a single field; other characters are taken one at a time.
        const qsizetype length = c.isLetter() ? RunLength(format, i) : 1;
        // clang-format off
        switch (c.toLower().unicode()) {
        case u'd': result += DayText(parts, length); afterHour = false; break;
        case u'm':
            // Three or more letters name the month even after an hour.
            result += afterHour && length <= 2 ? NumberText(parts.minute, length) : MonthText(parts, length);
            afterHour = false;
            break;
        case u'y': result += YearText(parts, length); afterHour = false; break;
        case u'h': result += NumberText(parts.hour, length); afterHour = true; break;
        case u'n': result += NumberText(parts.minute, length); afterHour = false; break;
        case u's': result += NumberText(parts.second, length); afterHour = false; break;
        case u'z': result += MillisecondText(parts.millisecond, length); afterHour = false; break;
        case u'/': result += DateSeparator; break;
        // Unknown letters are copied as a whole run, and ':' also passes through here.
        default: result += format.mid(i, length); break;
        }
        // clang-format on
        i += length;
    }
    return result;
}

QString DateToStr(TDateTime value) { return FormatDateTime(ShortDateFormat(), value); }

TDateTime StrToDate(const QString& text)
{
    int year = 0, month = 0, day = 0;
    if (!ParseDate(text, year, month, day))
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid date"));
    return EncodeDate(year, month, day);
}

TDateTime StrToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Splits at the first space. Further spaces before the time do no harm, since the time pattern
    // skips leading blanks.
    const qsizetype space = trimmed.indexOf(u' ');
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1);
    int year = 0, month = 0, day = 0;
    TDateTime time = 0.0;
    // Without a time part ParseTime is not called and time stays 0.0, midnight.
    if (!ParseDate(datePart, year, month, day) || (!timePart.isEmpty() && !ParseTime(timePart, time)))
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid date and time"));
    const TDateTime date = EncodeDate(year, month, day);
    // The same sign rule as in QDateTimeToDateTime: before the epoch the time moves the value away
    // from zero.
    return date < 0 ? date - time : date + time;
}
