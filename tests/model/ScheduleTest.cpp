/*
 * Tests the schedule of a prescription: the weekday mask, the search for the next available date,
 * the date order of days with the cursor on the current one, and removal. SelectDate moves the
 * cursor, adding the day if needed, and the calls on the current day then work from there. Removed
 * days and workouts wait in list tails until the prescription is saved, when their rows are
 * deleted together with those below them.
 */
#include "platform/core/Exceptions.h"
#include "tests/model/TrainingDatabase.h"

namespace {
// 1 March 2024 is a Friday.
const TDateTime Friday = EncodeDate(2024, 3, 1);

class Schedules : public TrainingDatabase {
protected:
    // The base fixture goes first, since the prescription is made on its database. The schedule
    // pointer is only borrowed and is valid as long as the prescription.
    void SetUp() override
    {
        TrainingDatabase::SetUp();
        prescription = NewPrescription();
        schedule = prescription->Schedule.get();
    }

    // Gives days as offsets from the Friday and includes the removed tail, so a removed day
    // appears last whatever its date.
    QStringList DayDates() const
    {
        QStringList dates;
        for (int i = 0; i < schedule->Days.TotalCount(); ++i)
            dates << QString::number(schedule->Days.Items(i)->GetDate() - Friday);
        return dates;
    }

    std::unique_ptr<TExercisePrescription> prescription;
    TSchedule* schedule = nullptr;
};
}  // namespace

TEST_F(Schedules, NewScheduleHasDefaultMaskAndNoCursor)
{
    // 252 is 4 + 8 + 16 + 32 + 64 + 128, bits 2 to 7: Monday to Saturday. Bit 1 is Sunday.
    EXPECT_EQ(schedule->GetAvailableDays(), 252);
    EXPECT_EQ(schedule->GetCurrentIndex(), -1);
    EXPECT_EQ(schedule->FirstDay(), nullptr);
    EXPECT_EQ(schedule->NextDay(), nullptr);
    EXPECT_THROW(schedule->GetNextAvailableDate(), EListError) << "no day to start from";
}

TEST_F(Schedules, NextAvailableDateFollowsTheMask)
{
    // 36 is 4 + 32, Monday and Thursday. The search starts on the day after the current one, so a
    // mask holding only the current weekday gives 7, and so does a mask that names no weekday.
    const struct {
        int mask;
        int fromDay;  // days after the Friday
        int expected;
    } cases[] = {
        {252, 1, 3},                // Saturday -> Monday
        {252, 0, 1},                // Friday -> Saturday
        {252, 2, 3},                // Sunday -> Monday
        {36, 3, 6},                 // Monday and Thursday only: Monday -> Thursday
        {36, 6, 10},                // Thursday -> Monday
        {36, 0, 3},                 // Friday -> Monday
        {1 << 6, 0, 7},             // only the current weekday: a week later
        {0, 0, 7},      {1, 0, 7},  // bit 0 names no weekday
    };
    for (const auto& c : cases) {
        schedule->SetAvailableDays(static_cast<TAvailableDays>(c.mask));
        // Days pile up in the schedule from case to case, but the result depends only on the one
        // under the cursor.
        schedule->SelectDate(Friday + c.fromDay);
        EXPECT_EQ(schedule->GetNextAvailableDate(), Friday + c.expected) << "mask " << c.mask << " from " << c.fromDay;
    }
}

TEST_F(Schedules, WeekdayFlagsSetBitsOneToSevenAndKeepBitZero)
{
    // The flags run from Sunday to Saturday, so leaving out the first gives 252 and setting all
    // gives 254.
    prescription->SetAvailableDaysOfWeek({false, true, true, true, true, true, true});
    EXPECT_EQ(schedule->GetAvailableDays(), 252);
    schedule->SetAvailableDaysOfWeek({true, true, true, true, true, true, true});
    EXPECT_EQ(schedule->GetAvailableDays(), 254);
    // Bit 0 belongs to no flag and must outlast the call: 1 stays, Sunday adds 2 and Saturday adds
    // 128.
    schedule->SetAvailableDays(1);
    schedule->SetAvailableDaysOfWeek({true, false, false, false, false, false, true});
    EXPECT_EQ(schedule->GetAvailableDays(), 1 | 2 | 128);
}

TEST_F(Schedules, DaysStayInDateOrderAndTheCursorFollows)
{
    // Added later date first, to show that days are placed by date and not by order of arrival.
    schedule->SelectDate(Friday + 10);
    schedule->SelectDate(Friday);
    EXPECT_EQ(DayDates(), (QStringList{"0", "10"}));
    EXPECT_EQ(schedule->GetCurrentIndex(), 0);

    schedule->SelectDate(Friday + 5);
    EXPECT_EQ(DayDates(), (QStringList{"0", "5", "10"}));
    EXPECT_EQ(schedule->GetCurrentIndex(), 1) << "the new day's position, not the last";
    EXPECT_EQ(schedule->NextDay()->GetDate(), Friday + 10);
    EXPECT_EQ(schedule->NextDay(), nullptr);
    EXPECT_EQ(schedule->GetCurrentIndex(), 2) << "the cursor stays at the end";

    TScheduleDay* existing = schedule->FindDay(Friday + 5);
    schedule->SelectDate(Friday + 5);
    EXPECT_EQ(schedule->Days.Count(), 3) << "no second day for a date";
    EXPECT_EQ(schedule->GetCurrentDay(), existing);
    EXPECT_EQ(schedule->GetCurrentIndex(), 1);

    // Unlike SelectDate, NewDay does not look for an existing day, so this date now occurs twice,
    // at positions 1 and 2.
    schedule->NewDay(Friday + 5);
    EXPECT_EQ(schedule->GetCurrentIndex(), 2) << "an equal date goes after the existing day";
    EXPECT_EQ(schedule->Days.Items(1), existing);

    // The index stays at 2, where the day of offset 10 now stands, yet there is no current day
    // until the cursor is moved again.
    schedule->RemoveCurrentDay();
    EXPECT_EQ(schedule->GetCurrentDay(), nullptr);
    EXPECT_EQ(schedule->GetCurrentIndex(), 2);
    EXPECT_EQ(DayDates(), (QStringList{"0", "5", "10", "5"})) << "the removed day waits in the tail";
    EXPECT_EQ(schedule->FirstDay()->GetDate(), Friday);
    EXPECT_EQ(schedule->FindDay(Friday + 7), nullptr);
}

TEST_F(Schedules, RemovingWorkoutsMarksOnlyWhenSomethingIsRemoved)
{
    AddWorkout(*prescription, Friday, "A", 1);
    AddWorkout(*prescription, Friday, "B", 1);
    prescription->Save();
    TScheduleDay* day = schedule->FindDay(Friday);

    // Neither call finds anything: no day has that date, and the day's two workouts have indexes 0
    // and 1.
    schedule->RemoveAllWorkoutsAt(Friday + 1);
    day->RemoveWorkout(2);
    EXPECT_EQ(day->GetState(), psStored);
    EXPECT_EQ(prescription->GetChildState(), psStored);

    schedule->RemoveAllWorkoutsAt(Friday);
    EXPECT_EQ(day->GetWorkoutCount(), 0);
    EXPECT_EQ(day->Workouts.TotalCount(), 2);
    EXPECT_EQ(day->GetState(), psChanged);
    EXPECT_EQ(prescription->GetChildState(), psChanged);
    // Both workouts go with their intervals, while the emptied day keeps its row.
    prescription->Save();
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDWORKOUTS").isEmpty());
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDINTERVALS").isEmpty());
    EXPECT_EQ(Rows("SELECT ID FROM SCHEDULEDAYS"), (QStringList{"1"}));
}

TEST_F(Schedules, RemovingADayDeletesItsRowsAtTheNextSave)
{
    AddWorkout(*prescription, Friday, "A", 2);
    AddWorkout(*prescription, Friday + 1, "B", 2);
    prescription->Save();
    // Sets the cursor on the first day, which the two removals below act on.
    schedule->SelectDate(Friday);
    // The workout is already in the day's removed tail when the day itself is removed. Its row and
    // its intervals 1 and 2 must still go, leaving only those of the second day.
    schedule->RemoveWorkout(0);
    schedule->RemoveCurrentDay();
    prescription->Save();
    EXPECT_EQ(Rows("SELECT ID, DAYDATE FROM SCHEDULEDAYS"), (QStringList{"2|2024-03-02"}));
    EXPECT_EQ(Rows("SELECT ID, IDDAY FROM SCHEDULEDWORKOUTS"), (QStringList{"2|2"}));
    EXPECT_EQ(Rows("SELECT ID, IDWORKOUT FROM SCHEDULEDINTERVALS"), (QStringList{"3|2", "4|2"}));
}
