// The prescription controller: library items dropped on the year planner become scheduled
// workouts of the open prescription.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "model/TrainingProgramItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmConfirmInsertion.h"
#include "workspace/mainwindow/Main.h"

#include <QLabel>
#include <QScopeGuard>

#include <array>
#include <optional>

namespace {

constexpr int QuickReferenceProgram = 1;

void ShowError(const QString& message) { Application->MessageBox(message, Translate("Error"), MB_OK | MB_ICONERROR); }

bool IsAvailable(TAvailableDays mask, TDateTime date) { return (mask & (1 << DayOfWeek(date))) != 0; }

// The weekday warning; true when the user schedules anyway.
bool ConfirmUnavailableDay(TDateTime date)
{
    const std::array<QString, 7> dayNames = {Translate("sunday"),    Translate("monday"),   Translate("tuesday"),
                                             Translate("wednesday"), Translate("thursday"), Translate("friday"),
                                             Translate("saturday")};
    const QString text = Translate("This day is a ") + dayNames[static_cast<std::size_t>(DayOfWeek(date) - 1)]
                       + Translate("\nand is not available for training.\n")
                       + Translate("Are you sure to schedule a workout at this date?");
    return Application->MessageBox(text, Translate("Warning"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void RefuseThirdWorkout(TDateTime date)
{
    const QString text = DateToStr(date) + QStringLiteral(" - ")
                       + Translate("There are already two workouts scheduled at this day.\n")
                       + Translate("Delete one of them before trying to schedule another one.");
    Application->MessageBox(text, Translate("Warning"), MB_OK | MB_ICONWARNING);
}

bool Overwrites(int answer) { return answer == saOverwrite || answer == saOverwriteAlways; }

bool IsDialogAnswer(int answer)
{
    return answer == saOverwrite || answer == saOverwriteAlways || answer == saAdd || answer == saAddAlways
        || answer == saCancel;
}

}  // namespace

void TPrescriptionController::PlannerDrop(int ItemID, int X, int Y, QObject* Source)
{
    const TPhysicalEvaluation* evaluation = CurrentPrescription ? CurrentPrescription->GetCurrentEvaluation() : nullptr;
    if (evaluation == nullptr) {
        ShowError(Translate("There is no VT assessment.\nPlease add a VT assessment before building exercise "
                            "prescription."));
        return;
    }
    if (!evaluation->IsComplete()) {
        ShowError(Translate("VT assessment data missing.\nPlease enter all VT assessment data before building "
                            "exercise prescription."));
        return;
    }
    const TpMainFormPeriodization& window = *pMainFormPeriodization;
    TDateTime date = 0;
    if (!window.YearPlanner->DateAtPoint(X, Y, date)) {
        ShowError(Translate("Invalid Drop Cell"));
        return;
    }
    const TCursorGuard hourglass;
    if (Source == window.pDBTreeViewWorkouts)
        DropWorkout(ItemID, date);
    else if (Source == window.pDBTreeViewMicrocycles)
        DropMicrocycle(ItemID, date);
    else if (Source == window.pDBTreeViewMesocycles)
        DropMesocycle(ItemID, date);
    else if (Source == window.pDBTreeViewMacrocycles)
        DropMacrocycle(ItemID, date);
}

void TPrescriptionController::DropWorkout(int ItemID, TDateTime Date)
{
    const auto workout = std::make_unique<TWorkout>();
    workout->Load(ItemID);
    SingleWorkoutDrop = true;
    const auto endOfDrop = qScopeGuard([this] { SingleWorkoutDrop = false; });
    SchedulingAnswer = saAsk;
    ScheduleWorkoutAt(workout.get(), Date);
}

void TPrescriptionController::DropMicrocycle(int ItemID, TDateTime Date)
{
    const auto microcycle = std::make_unique<TMicrocycle>();
    microcycle->Load(ItemID);
    SchedulingAnswer = saAsk;
    ScheduleMicrocycle(microcycle.get(), Date);
}

void TPrescriptionController::DropMesocycle(int ItemID, TDateTime Date)
{
    const auto mesocycle = std::make_unique<TMesocycle>();
    mesocycle->Load(ItemID);
    SchedulingAnswer = saAsk;
    ScheduleMesocycle(mesocycle.get(), Date);
}

void TPrescriptionController::DropMacrocycle(int ItemID, TDateTime Date)
{
    const auto macrocycle = std::make_unique<TMacrocycle>();
    macrocycle->Load(ItemID);
    SchedulingAnswer = saAsk;
    ScheduleMacrocycle(macrocycle.get(), Date);
}

// An overwrite or add answered once holds for this workout only; the answers that say
// "do not ask again" and cancel stay for the rest of the drop.
int TPrescriptionController::ScheduleWorkoutAt(TWorkout* Workout, TDateTime Date)
{
    if (SchedulingAnswer == saAsk)
        SchedulingAnswer = CheckScheduleDay(Date);
    const int answer = SchedulingAnswer;
    if (answer != saCancel) {
        TSchedule& schedule = *CurrentPrescription->Schedule;
        if (Overwrites(answer))
            schedule.RemoveAllWorkoutsAt(Date);
        CurrentPrescription->ScheduleWorkout(Workout, Date);
        PaintPlannerDay(schedule.GetCurrentDay());
        pMainFormPeriodization->SetFormState(stUnsavedChanges);
    }
    if (answer == saOverwrite || answer == saAdd)
        SchedulingAnswer = saAsk;
    return answer;
}

// The day of the date is selected, and created when missing, unless the weekday warning is
// cancelled. A day beyond two workouts (left by "add, do not ask again") takes more
// without a question.
int TPrescriptionController::CheckScheduleDay(TDateTime Date)
{
    TSchedule& schedule = *CurrentPrescription->Schedule;
    if (!IsAvailable(schedule.GetAvailableDays(), Date) && !ConfirmUnavailableDay(Date))
        return saCancel;
    schedule.SelectDate(Date);
    const TScheduleDay& day = *schedule.GetCurrentDay();
    switch (day.GetWorkoutCount()) {
    case 1: return AskConfirmInsertion(day);
    case 2: RefuseThirdWorkout(day.GetDate()); return saCancel;
    default: return saAsk;
    }
}

// A dialog closed in any way but its buttons cancels.
int TPrescriptionController::AskConfirmInsertion(const TScheduleDay& day) const
{
    TpFrmConfirmInsertion dialog;
    dialog.DateLabel->setText(DateToStr(day.GetDate()));
    if (SingleWorkoutDrop)
        dialog.pFlatCheckBoxDoNotAskAgain->hide();
    const int answer = ShowModal(dialog);
    return IsDialogAnswer(answer) ? answer : saCancel;
}

// Before the walk has used a day there may be no current day to go on from: the walk then
// stays on its date.
TDateTime TPrescriptionController::NextWalkDate(TDateTime date) const
{
    const TSchedule& schedule = *CurrentPrescription->Schedule;
    return schedule.GetCurrentDay() != nullptr ? schedule.GetNextAvailableDate() : date;
}

void TPrescriptionController::ScheduleMicrocycle(TTrainingProgramItem* Item, TDateTime Date)
{
    ScheduleSubItems(Item, Date, itWorkout);
}

void TPrescriptionController::ScheduleMesocycle(TTrainingProgramItem* Item, TDateTime Date)
{
    ScheduleSubItems(Item, Date, itMicrocycle);
}

void TPrescriptionController::ScheduleMacrocycle(TTrainingProgramItem* Item, TDateTime Date)
{
    ScheduleSubItems(Item, Date, itMesocycle);
}

// Walks the item's sub-items a day apart: workouts are placed, cycles no higher than
// highestCycle walked in turn, anything else only takes its day. A cancelled workout stops
// the walk and, the answer being shared, every walk around it.
void TPrescriptionController::ScheduleSubItems(TTrainingProgramItem* Item, TDateTime Date,
                                               TTrainingItemType highestCycle)
{
    for (int i = 0; i < Item->GetSubItemCount(); ++i) {
        TTrainingProgramItem* subItem = Item->GetSubItem(i);
        const int type = subItem->GetItemType();
        if (type == itMesocycle && highestCycle <= itMesocycle)
            ScheduleMesocycle(subItem, Date);
        else if (type == itMicrocycle && highestCycle <= itMicrocycle)
            ScheduleMicrocycle(subItem, Date);
        else if (auto* workout = dynamic_cast<TWorkout*>(subItem))
            ScheduleWorkoutAt(workout, Date);
        if (SchedulingAnswer == saCancel)
            return;
        Date = NextWalkDate(Date);
    }
}

// The level's program item is walked as a mesocycle whatever its own type. The mode ends
// also when the level has no program or the drop fails.
void TPrescriptionController::ScheduleQuickReference(int ProgramLevel, TDateTime Date)
{
    const auto endOfMode = qScopeGuard([this] { EndQuickReference(); });
    const std::optional<int> itemID = TTrainingProgramItem::QuickReferenceItemID(QuickReferenceProgram, ProgramLevel);
    if (itemID)
        DropMesocycle(*itemID, Date);
}
