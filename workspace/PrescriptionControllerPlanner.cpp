// The prescription controller: the schedule days on the year planner.
#include "workspace/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/ScheduledWorkout.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/Main.h"

namespace {

TScheduledWorkout* WorkoutAt(const TScheduleDay& day, int index)
{
    return static_cast<TScheduledWorkout*>(day.Workouts.Items(index));
}

int YearOf(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    return year;
}

}  // namespace

// Cells are not cleared first: they exist once per month and day.
void TPrescriptionController::PlannerYearChanged()
{
    if (!CurrentPrescription)
        return;
    const TPersistentObjectCollection& days = CurrentPrescription->Schedule->Days;
    const int year = pMainFormPeriodization->YearPlanner->Year();
    for (int i = 0; i < days.Count(); ++i) {
        auto* day = static_cast<TScheduleDay*>(days.Items(i));
        if (YearOf(day->GetDate()) == year)
            PaintPlannerDay(day);
    }
}

// Two workouts show as their colours above and below a band of the day colour; a third
// is not shown.
void TPrescriptionController::PaintPlannerDay(TScheduleDay* Day)
{
    TYearPlanner& planner = *pMainFormPeriodization->YearPlanner;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    DecodeDate(Day->GetDate(), year, month, dayOfMonth);
    if (planner.Year() != year)
        planner.SetYear(year);
    TYearPlannerCell& cell = planner.CellData(month, dayOfMonth);
    switch (Day->GetWorkoutCount()) {
    case 0:
        cell.CustomColor = false;
        cell.CellHint.clear();
        planner.Repaint();
        break;
    case 1: {
        const TScheduledWorkout* workout = WorkoutAt(*Day, 0);
        planner.SetColorAtDate(Day->GetDate(), workout->GetColor(), workout->GetColor(), workout->GetColor(), true);
        cell.CellHint = workout->GetName();
        break;
    }
    default: {
        const TScheduledWorkout* first = WorkoutAt(*Day, 0);
        const TScheduledWorkout* second = WorkoutAt(*Day, 1);
        planner.SetColorAtDate(Day->GetDate(), first->GetColor(), planner.DayColor(), second->GetColor(), true);
        cell.CellHint = first->GetName() + Translate(" and ") + second->GetName();
        break;
    }
    }
}
