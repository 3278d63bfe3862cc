// The prescription controller: the schedule days on the year planner.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/ScheduledWorkout.h"
#include "platform/ui/Menus.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/mainwindow/Main.h"

namespace {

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
// The planner keeps one cell per month and day, not per year: the days of the year shown
// before are cleared so that they do not show on the same dates of the new year.
void TPrescriptionController::PlannerYearChanged()
{
    if (!CurrentPrescription)
        return;
    pMainFormPeriodization->YearPlanner->ClearCells();
    const TPersistentObjectCollection<TScheduleDay>& days = CurrentPrescription->Schedule->Days;
    const int year = pMainFormPeriodization->YearPlanner->Year();
    for (int i = 0; i < days.Count(); ++i) {
        auto* day = days.Items(i);
        if (YearOf(day->GetDate()) == year)
            PaintPlannerDay(day);
    }
}

// Two workouts show as their colours above and below a band of the day colour; more show
// as a band each.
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
        cell.Bands.clear();
        cell.CellHint.clear();
        planner.Repaint();
        break;
    case 1: {
        const TScheduledWorkout* workout = Day->Workouts.Items(0);
        planner.SetColorAtDate(Day->GetDate(), workout->GetColor(), workout->GetColor(), workout->GetColor(), true);
        cell.CellHint = workout->GetName();
        break;
    }
    case 2: {
        const TScheduledWorkout* first = Day->Workouts.Items(0);
        const TScheduledWorkout* second = Day->Workouts.Items(1);
        planner.SetColorAtDate(Day->GetDate(), first->GetColor(), planner.DayColor(), second->GetColor(), true);
        cell.CellHint = first->GetName() + Translate(" and ") + second->GetName();
        break;
    }
    default: PaintPlannerBands(Day, cell); break;
    }
}

void TPrescriptionController::PaintPlannerBands(TScheduleDay* Day, TYearPlannerCell& Cell)
{
    TYearPlanner& planner = *pMainFormPeriodization->YearPlanner;
    planner.SetColorAtDate(Day->GetDate(), planner.DayColor(), planner.DayColor(), planner.DayColor(), true);
    QStringList names;
    for (int i = 0; i < Day->Workouts.Count(); ++i) {
        Cell.Bands.append(Day->Workouts.Items(i)->GetColor());
        names << Day->Workouts.Items(i)->GetName();
    }
    const QString last = names.takeLast();
    Cell.CellHint = names.join(QStringLiteral(", ")) + Translate(" and ") + last;
}

// A day without workouts offers nothing to delete.
void TPrescriptionController::PlannerRightClick(TDateTime Date, int X, int Y)
{
    if (!CurrentPrescription)
        return;
    TSchedule& schedule = *CurrentPrescription->Schedule;
    const TPersistentObjectCollection<TScheduleDay>& days = schedule.Days;
    int index = 0;
    while (index < days.Count() && days.Items(index)->GetDate() != Date)
        ++index;
    if (index == days.Count())
        return;
    schedule.SelectDay(index);
    const TScheduleDay& day = *schedule.GetCurrentDay();
    if (day.GetWorkoutCount() == 0)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    window.pPopupMenuItem1->SetCaption(Translate("Delete ") + day.Workouts.Items(0)->GetName());
    const bool twoWorkouts = day.GetWorkoutCount() > 1;
    if (twoWorkouts)
        window.pPopupMenuItem2->SetCaption(Translate("Delete ") + day.Workouts.Items(1)->GetName());
    window.pPopupMenuItem2->SetVisible(twoWorkouts);
    window.pPopupMenu->Popup(X, Y);
}

// The removal is a change to save like any other.
void TPrescriptionController::DeleteScheduledWorkout(int N)
{
    if (!CurrentPrescription)
        return;
    TSchedule& schedule = *CurrentPrescription->Schedule;
    TScheduleDay* day = schedule.GetCurrentDay();
    if (day == nullptr)
        return;
    schedule.RemoveWorkout(N);
    PaintPlannerDay(day);
    if (day->GetWorkoutCount() == 0)
        schedule.RemoveCurrentDay();
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
}
