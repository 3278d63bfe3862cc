#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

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
