/*
 * Checks how scheduled workouts and their intervals behave in memory and in the database tables.
 * The tests build a prescription with AddWorkout and AddEvaluation, save it, and then look at the
 * table rows through Rows or load the same identifier into another prescription. The second object
 * matters, because the saved one still holds its values in memory and would not show what was
 * written. Expected identifiers count from 1, so the tests rely on starting without scheduled
 * rows.
 */
#include "tests/model/TrainingDatabase.h"

#include <functional>

namespace {
class ScheduledWorkouts : public AssessmentDatabase {
protected:
    TScheduledTrainingZone* Zone(int initialHR, int finalHR, int color = 255)
    {
        TScheduledTrainingZone* zone = evaluation->NewZone();
        zone->SetInitialHR(initialHR);
        zone->SetFinalHR(finalHR);
        zone->SetColor(color);
        return zone;
    }
};
}  // namespace

TEST_F(ScheduledWorkouts, NewIntervalStartsWhiteAndBlankAndMarksNothing)
{
    AddWorkout(*prescription, Day, "W", 0);
    prescription->Save();
    auto* workout = prescription->Schedule->GetCurrentDay()->Workouts.Items(0);
    // The day was saved before this call, so both states start as stored. The last two checks
    // would fail if merely creating an interval marked the workout or its day as changed. The
    // expected colour 16777215 is 0xFFFFFF, and the blank name is one space, not an empty string.
    TScheduledWorkoutInterval* interval = workout->NewInterval();
    EXPECT_EQ(interval->GetName(), " ");
    EXPECT_EQ(interval->GetDuration(), 0.0);
    EXPECT_EQ(interval->GetColor(), 16777215);
    EXPECT_EQ(interval->GetInitialHR(), 0);
    EXPECT_EQ(interval->GetFinalHR(), 0);
    EXPECT_EQ(workout->GetState(), psStored);
    EXPECT_EQ(prescription->Schedule->GetCurrentDay()->GetChildState(), psStored);
}

TEST_F(ScheduledWorkouts, ApplyZoneRisesPartWayUpTheZoneRoundingUp)
{
    // The expected final rate is initial + (final - initial) * top / 100, brought up to a whole
    // number: 120..140 at 33 % gives 126.6, so 127, and 100..107 at 50 % gives 103.5, so 104. At 0
    // % the interval stays flat at the zone's initial rate.
    const struct {
        int initial, final, top, expectedFinal;
    } cases[] = {
        {120, 140, 100, 140}, {120, 140, 50, 130}, {120, 140, 33, 127},
        {120, 140, 0, 120},   {100, 107, 50, 104}, {150, 165, 50, 158},
    };
    TScheduledWorkout* workout = AddWorkout(*prescription, Day, "W", 0);
    for (const auto& c : cases) {
        TScheduledWorkoutInterval* interval = workout->NewInterval();
        interval->ApplyZone(Zone(c.initial, c.final, 65280), c.top);
        EXPECT_EQ(interval->GetInitialHR(), c.initial);
        EXPECT_EQ(interval->GetFinalHR(), c.expectedFinal) << c.initial << ".." << c.final << " at " << c.top << " %";
        EXPECT_EQ(interval->GetColor(), 65280);
    }
}

TEST_F(ScheduledWorkouts, NewDayWritesItsWorkoutThenItsIntervalsInOrder)
{
    AddWorkout(*prescription, Day, "W", 3);
    prescription->Save();
    EXPECT_EQ(Rows("SELECT ID, IDDAY, NAME, COLOR, NOTES FROM SCHEDULEDWORKOUTS"),
              (QStringList{"1|1|W|16744448|W notes"}));
    // The identifiers follow the order of the intervals in the workout, so sorting by ID must give
    // W/0, W/1, W/2. IDWORKOUT is 1 in each row, which shows that the workout's new identifier
    // reached its intervals.
    EXPECT_EQ(Rows("SELECT ID, IDWORKOUT, NAME, INITIALHR, FINALHR, COLOR FROM SCHEDULEDINTERVALS ORDER BY ID"),
              (QStringList{"1|1|W/0|120|130|65280", "2|1|W/1|121|131|65281", "3|1|W/2|122|132|65282"}));
}

TEST_F(ScheduledWorkouts, UnusedColumnsOfARowSurviveLoadAndUpdate)
{
    AddWorkout(*prescription, Day, "W", 1);
    prescription->Save();
    // These values are put in by SQL behind the back of the saved object, so only a prescription
    // loaded afterwards can carry them through the next save.
    Exec({"UPDATE SCHEDULEDWORKOUTS SET TIME0 = 10, CALORIES0 = 20, TIME1 = 30, CALORIES1 = 40, ",
          "TIME2 = 50, CALORIES2 = 60, TIME3 = 70, CALORIES3 = 80"});
    auto loaded = NewPrescription();
    loaded->Load(prescription->GetID());
    auto* workout = loaded->Schedule->FirstDay()->Workouts.Items(0);
    EXPECT_EQ(workout->Time3, 70);
    workout->SetNotes("changed");
    loaded->Schedule->FirstDay()->SetDate(Day + 1);
    loaded->Save();
    // The query has no WHERE, so the single expected row also shows that the save updated the
    // workout and did not insert a second one.
    EXPECT_EQ(Rows("SELECT NOTES, TIME0, CALORIES0, TIME1, CALORIES1, TIME2, CALORIES2, TIME3, CALORIES3 "
                   "FROM SCHEDULEDWORKOUTS"),
              (QStringList{"changed|10|20|30|40|50|60|70|80"}));
}

TEST_F(ScheduledWorkouts, DeletingAWorkoutOrADayByIdentifierTakesEveryRowBelowIt)
{
    AddWorkout(*prescription, Day, "A", 2);
    AddWorkout(*prescription, Day, "B", 2);
    AddWorkout(*prescription, Day + 1, "C", 2);
    prescription->Save();

    // This object has an identifier but no intervals loaded, so Delete has to find the interval
    // rows through the tables. Workout 1 is A, with intervals 1 and 2.
    TScheduledWorkout scratch(prescription->Schedule->FindDay(Day));
    scratch.SetID(1);
    scratch.Delete();
    EXPECT_EQ(Rows("SELECT ID FROM SCHEDULEDWORKOUTS ORDER BY ID"), (QStringList{"2", "3"}));
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDINTERVALS WHERE IDWORKOUT = 1").isEmpty());

    // Of this day only workout B (2) with intervals 3 and 4 is left in the tables. C belongs to
    // day 2 and keeps its intervals 5 and 6.
    prescription->Schedule->FindDay(Day)->Delete();
    EXPECT_EQ(Rows("SELECT ID FROM SCHEDULEDAYS"), (QStringList{"2"}));
    EXPECT_EQ(Rows("SELECT ID FROM SCHEDULEDWORKOUTS"), (QStringList{"3"}));
    EXPECT_EQ(Rows("SELECT ID FROM SCHEDULEDINTERVALS ORDER BY ID"), (QStringList{"5", "6"}));
    EXPECT_EQ(prescription->Schedule->FindDay(Day)->GetWorkoutCount(), 2) << "the objects in memory stay";
}

// A stored leaf changed in place, its prescription saved and loaded again: the change was
// written, however deep the leaf sits below the prescription.
TEST_F(ScheduledWorkouts, ALeafSetInPlaceIsSavedWithItsPrescription)
{
    AddEvaluation(*prescription, Day);
    AddWorkout(*prescription, Day, "W", 2);
    prescription->Save();
    const int id = prescription->GetID();
    const auto interval = [](TExercisePrescription& p) {
        return p.Schedule->Days.Items(0)->Workouts.Items(0)->Intervals.Items(1);
    };
    const auto zone = [](TExercisePrescription& p) { return p.Evaluations.Items(1)->Zones.Items(0); };
    const struct {
        const char* what;
        std::function<void(TExercisePrescription&)> set;
        std::function<int(TExercisePrescription&)> read;
    } cases[] = {
        {"interval's final heart rate", [&](auto& p) { interval(p)->SetFinalHR(171); },
         [&](auto& p) { return interval(p)->GetFinalHR(); }},
        {"interval's colour", [&](auto& p) { interval(p)->SetColor(0x123456); },
         [&](auto& p) { return interval(p)->GetColor(); }},
        {"workout's colour", [](auto& p) { p.Schedule->Days.Items(0)->Workouts.Items(0)->SetColor(0x654321); },
         [](auto& p) { return p.Schedule->Days.Items(0)->Workouts.Items(0)->GetColor(); }},
        {"zone's colour", [&](auto& p) { zone(p)->SetColor(0x00AA00); }, [&](auto& p) { return zone(p)->GetColor(); }},
    };
    // Each case opens the prescription anew, so the leaf it sets is the only change that can cause
    // the write. Changes of earlier cases stay in the tables, which does no harm as each case
    // compares its own leaf.
    for (const auto& c : cases) {
        auto opened = NewPrescription();
        opened->Load(id);
        c.set(*opened);
        const int value = c.read(*opened);
        opened->Save();
        auto loaded = NewPrescription();
        loaded->Load(id);
        EXPECT_EQ(c.read(*loaded), value) << c.what;
    }
}
