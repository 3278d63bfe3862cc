#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// Days since 30 December 1899; the fraction is the time of day. Negative values count
// days before that date, with the fraction still the time of day after midnight.
using TDateTime = double;

inline constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Raises EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// Today at midnight, and now.
TDateTime Date();
TDateTime Now();

// 1 Sunday to 7 Saturday.
int DayOfWeek(TDateTime value);

// The whole days and the time of day of a value.
TDateTime DatePart(TDateTime value);
TDateTime TimePart(TDateTime value);

QDate DateTimeToQDate(TDateTime value);
QTime DateTimeToQTime(TDateTime value);
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateToDateTime(const QDate& date);
TDateTime QTimeToDateTime(const QTime& time);
TDateTime QDateTimeToDateTime(const QDateTime& dateTime);

// The short date format: day and month in the order of the user's locale (QLocale(), so a
// test can set it with QLocale::setDefault), always two-digit day and month and a four-digit
// year, separated by '/': "dd/MM/yyyy" or "MM/dd/yyyy". Masked date edits ("!99/99/0000")
// and the conversions below agree with it.
QString ShortDateFormat();

// The month and weekday names that dates written in words use, long and short, months from
// January and weekdays from Sunday. The system locale's until a program sets its own, so
// that its dates follow its language instead of the system's.
struct TDateNames {
    std::array<QString, 12> LongMonths;
    std::array<QString, 12> ShortMonths;
    std::array<QString, 7> LongDays;
    std::array<QString, 7> ShortDays;
};
TDateNames DateNames();
// No names: the locale's again.
void SetDateNames(const std::optional<TDateNames>& names);

// Formats with the class library's pattern letters, case-insensitive: d dd ddd dddd,
// m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz; '/' and
// ':' are the separators; text in quotes is copied. So "MM/dd/yyyy", "hh:nn:ss", "MMMM".
QString FormatDateTime(const QString& format, TDateTime value);

// The date in the short date format.
QString DateToStr(TDateTime value);

// Text in the short date format (day and month of one or two digits; a year of two digits
// falls in the current century; no year means this year). Raise EConvertError
// "'<text>' is not a valid date" / "'<text>' is not a valid date and time".
TDateTime StrToDate(const QString& text);
TDateTime StrToDateTime(const QString& text);
