#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"

#include <cmath>

namespace {
const QDate& Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

qint64 WholeDays(TDateTime value) { return static_cast<qint64>(std::trunc(value)); }

int MillisecondOfDay(TDateTime value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    const auto ms = static_cast<int>(std::llround(fraction * MSecsPerDay));
    return ms >= MSecsPerDay ? MSecsPerDay - 1 : ms;
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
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
    ms /= 1000;
    second = ms % 60;
    ms /= 60;
    minute = ms % 60;
    hour = ms / 60;
}

TDateTime Date() { return QDateToDateTime(QDate::currentDate()); }

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }

int DayOfWeek(TDateTime value) { return DateTimeToQDate(value).dayOfWeek() % 7 + 1; }

TDateTime DatePart(TDateTime value) { return std::trunc(value); }

TDateTime TimePart(TDateTime value) { return std::fabs(value - std::trunc(value)); }

QDate DateTimeToQDate(TDateTime value) { return Epoch().addDays(WholeDays(value)); }

QTime DateTimeToQTime(TDateTime value) { return QTime::fromMSecsSinceStartOfDay(MillisecondOfDay(value)); }

QDateTime DateTimeToQDateTime(TDateTime value)
{
    return QDateTime(DateTimeToQDate(value), DateTimeToQTime(value));
}

TDateTime QDateToDateTime(const QDate& date) { return static_cast<double>(Epoch().daysTo(date)); }

TDateTime QTimeToDateTime(const QTime& time)
{
    return static_cast<double>(time.msecsSinceStartOfDay()) / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& dateTime)
{
    const TDateTime days = QDateToDateTime(dateTime.date());
    const TDateTime time = QTimeToDateTime(dateTime.time());
    return days < 0 ? days - time : days + time;
}
