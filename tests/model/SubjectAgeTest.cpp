/*
 * Checks the fractional age that TSubject gives for a birth date and a reference date, within
 * 0.00001 of a year.
 */
#include "model/Subject.h"

#include <gtest/gtest.h>

namespace {
struct TAgeCase {
    int birthYear, birthMonth, birthDay;
    int year, month, day;
    float age;
};
}  // namespace

TEST(SubjectAge, OnAndAroundBirthdaysAndLeapDays)
{
    // The values follow calendar differences, not elapsed days: years plus (months x 30.3 + days)
    // / 365. For 31 December to 1 January that is 1 + (-11 x 30.3 - 30) / 365 = 0.00466. A date
    // before birth gives 0.
    const TAgeCase cases[] = {
        {1990, 3, 15, 2000, 3, 15, 10.0f},
        {1990, 3, 15, 2000, 3, 14, 9.99726f},
        {1990, 3, 15, 2000, 3, 16, 10.00274f},
        {2000, 12, 31, 2001, 1, 1, 0.00466f},
        {2000, 1, 1, 2000, 12, 31, 0.99534f},
        // Born on a leap day: 1 March follows at once, 28 February is still short of it.
        {2000, 2, 29, 2001, 2, 28, 0.99726f},
        {2000, 2, 29, 2001, 3, 1, 1.00630f},
        {2000, 2, 29, 2004, 2, 29, 4.0f},
        {1990, 3, 15, 1990, 3, 15, 0.0f},
        {1990, 3, 15, 1980, 1, 1, 0.0f},
    };
    for (const TAgeCase& c : cases) {
        TSubject subject;
        subject.SetBirthDate(EncodeDate(c.birthYear, c.birthMonth, c.birthDay));
        EXPECT_NEAR(subject.GetAge(EncodeDate(c.year, c.month, c.day)), c.age, 0.00001f)
            << c.birthYear << "-" << c.birthMonth << "-" << c.birthDay << " at " << c.year << "-" << c.month << "-"
            << c.day;
    }
}
