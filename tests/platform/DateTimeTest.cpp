/*
 * Tests date values that count days, with the time of day as the fraction, and their conversion to
 * and from text. Dates are built with EncodeDate and EncodeTime, added to form a moment, and
 * compared directly as numbers. Parsing and the short date format take the order of day and month
 * from the current locale, so these tests open a LocaleScope first. Impossible dates must end in a
 * conversion error that quotes the text.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/LocaleScope.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, DayOfWeekCountsFromSunday)
{
    struct Case {
        int year, month, day, weekday;
    };
    // Sunday is 1 and Saturday 7. The day 1899-12-30, zero in the usual TDateTime count, is a
    // Saturday; earlier dates have negative numbers, and their weekday must still fall within 1 to
    // 7.
    const Case cases[] = {
        {1899, 12, 30, 7}, {1899, 12, 24, 1}, {1776, 7, 4, 5},   {2000, 1, 1, 7},
        {2024, 2, 29, 5},  {2023, 1, 1, 1},   {2023, 12, 25, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayOfWeek(EncodeDate(c.year, c.month, c.day)), c.weekday) << c.year << "-" << c.month << "-" << c.day;
    // 0.75 of a day is 18:00, so the fraction has to be dropped before the weekday is worked out.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 29) + 0.75), 5) << "the time of day does not move the weekday";
}

TEST(DateTime, LeapYearsAndImpossibleDates)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    // Divisible by 100 but not by 400, so 1900 is no leap year, while 2000 is one.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 2, 31), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
    // The 29th lies between the two dates, so the difference is two days; in a common year it
    // would be one.
    EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 28), 2.0);

    // Needed for the texts below, which put the day first.
    const LocaleScope locale("pt_BR");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate("31/02/2024"); }), "'31/02/2024' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate("29/02/2023"); }), "'29/02/2023' is not a valid date");
    EXPECT_EQ(StrToDate("29/02/2024"), EncodeDate(2024, 2, 29));
}

TEST(DateTime, ShortDateFormatFollowsTheLocalesDayAndMonthOrder)
{
    const TDateTime fifthOfMarch = EncodeDate(2024, 3, 5);
    {
        const LocaleScope locale("pt_BR");
        EXPECT_EQ(ShortDateFormat(), "dd/MM/yyyy");
        EXPECT_EQ(DateToStr(fifthOfMarch), "05/03/2024");
        EXPECT_EQ(StrToDate("05/03/2024"), fifthOfMarch);
        // Leading zeros are optional when reading, though DateToStr writes them.
        EXPECT_EQ(StrToDate("5/3/2024"), fifthOfMarch);
        // 25 is no month, and the parser must not swap day and month to make the text fit.
        EXPECT_EQ(ConvertErrorOf([] { StrToDate("03/25/2024"); }), "'03/25/2024' is not a valid date");
    }
    {
        const LocaleScope locale("en_US");
        EXPECT_EQ(ShortDateFormat(), "MM/dd/yyyy");
        EXPECT_EQ(DateToStr(fifthOfMarch), "03/05/2024");
        EXPECT_EQ(StrToDate("03/05/2024"), fifthOfMarch);
        EXPECT_EQ(DateToStr(EncodeDate(7, 1, 9)), "01/09/0007") << "the year always has four digits";
    }
}

TEST(DateTime, FormatsThePatternsTheScreensAndReportsUse)
{
    const LocaleScope locale("en_US");
    // Whole days and the fraction for the time add up to one value, so a single number feeds both
    // the date and the time patterns.
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    EXPECT_EQ(FormatDateTime("MM/dd/yyyy", value), "03/05/2024");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", value), "14:07:09");
    EXPECT_EQ(FormatDateTime("hh:mm", value), "14:07") << "m right after an hour is the minute";
    EXPECT_EQ(FormatDateTime("MMMM", value), "March");
    // Text in single quotes is copied as it stands, so the d and e of 'de' are not read as pattern
    // letters. A single d has no leading zero, and mmm is the short month name.
    EXPECT_EQ(FormatDateTime("d 'de' mmm yy", value), "5 de Mar 24");
    // Midnight is hour 00 on the 24-hour clock, not 12.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", EncodeTime(0, 45, 0, 0)), "00:45:00");

    // The second scope begins while the first is still alive and takes effect at once. The two end
    // in reverse order.
    const LocaleScope portuguese("pt_BR");
    EXPECT_EQ(FormatDateTime("MMMM", value), QString::fromUtf8("março"));
}

TEST(DateTime, DateAndTimeTextsConvertOrNameTheirFault)
{
    const LocaleScope locale("pt_BR");
    EXPECT_EQ(StrToDateTime("05/03/2024 14:30"), EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));
    // A text without a time is accepted and means midnight, so it equals the bare date.
    EXPECT_EQ(StrToDateTime("05/03/2024"), EncodeDate(2024, 3, 5));
    // An hour out of range fails the whole text, even though its date part is valid.
    EXPECT_EQ(ConvertErrorOf([] { StrToDateTime("05/03/2024 25:00"); }),
              "'05/03/2024 25:00' is not a valid date and time");
    // A date field with only its separators filled in is an error, not an empty date, and the
    // message keeps the blanks.
    EXPECT_EQ(ConvertErrorOf([] { StrToDate("  /  /    "); }), "'  /  /    ' is not a valid date");
    EXPECT_EQ(ConvertErrorOf([] { StrToDate("integer"); }), "'integer' is not a valid date");
}
}  // namespace
