// The handlers of the workout page and of the year planner: each hands over to the workout
// or the prescription controller.
#include "workspace/mainwindow/Main.h"

#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmWait.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"

#include <QCursor>

namespace {

// The day cell under the mouse, with the mouse on the screen; false off the day cells.
bool DayUnderCursor(const TYearPlanner& planner, TDateTime& date, QPoint& screen)
{
    // The global position is filled in even when the function returns false; both callers use it
    // only after a true result.
    screen = QCursor::pos();
    // DateAtPoint is asked with a point relative to the planner, so the screen position is
    // converted first, while the caller still gets the screen one.
    const QPoint point = planner.mapFromGlobal(screen);
    return planner.DateAtPoint(point.x(), point.y(), date);
}

}  // namespace

// Each handler captures the window and reaches the controller's global pointer only when the event
// fires, so binding does not need the controller to exist yet.
void TpMainFormPeriodization::BindWorkoutPage()
{
    YearPlanner->OnDblClick = [this](QObject* sender) { YearPlannerDblClick(sender); };
    pPopupEditWorkoutMenuItem1->OnClick = [this](QObject* sender) { pPopupEditWorkoutMenuItem1Click(sender); };
    pPopupEditWorkoutMenuItem2->OnClick = [this](QObject* sender) { pPopupEditWorkoutMenuItem2Click(sender); };
    pFlatButtonPrevIntervals->OnClick = [this](QObject* sender) { pFlatButtonPrevIntervalsClick(sender); };
    pFlatButtonNextIntervals->OnClick = [this](QObject* sender) { pFlatButtonNextIntervalsClick(sender); };
    pFlatButtonWorkoutOk->OnClick = [this](QObject* sender) { pFlatButtonWorkoutOkClick(sender); };
    // This button keeps a generic name, but its click opens the VT data.
    FlatButton1->OnClick = [this](QObject* sender) { pFlatButtonViewVTDataClick(sender); };
}

void TpMainFormPeriodization::YearPlannerDblClick(QObject*)
{
    TDateTime date = 0;
    QPoint screen;
    // A double click off the day cells does nothing, and the zero date above is never passed on.
    if (DayUnderCursor(*YearPlanner, date, screen))
        pWorkoutController->PlannerDoubleClick(date, screen.x(), screen.y());
}

// The two menu items differ only in the index they pass: 0 for the first workout of the day, 1 for
// the second.
void TpMainFormPeriodization::pPopupEditWorkoutMenuItem1Click(QObject*) { pWorkoutController->ShowDayWorkout(0); }

void TpMainFormPeriodization::pPopupEditWorkoutMenuItem2Click(QObject*) { pWorkoutController->ShowDayWorkout(1); }

void TpMainFormPeriodization::pFlatButtonPrevIntervalsClick(QObject*) { pWorkoutController->ShowPreviousIntervals(); }

void TpMainFormPeriodization::pFlatButtonNextIntervalsClick(QObject*) { pWorkoutController->ShowNextIntervals(); }

// The workout is released before the form changes state, and ReturnState is read only after that
// release.
void TpMainFormPeriodization::pFlatButtonWorkoutOkClick(QObject*)
{
    pWorkoutController->ReleaseWorkout();
    SetFormState(ReturnState);
}

void TpMainFormPeriodization::pFlatButtonViewVTDataClick(QObject*) { pWorkoutController->ShowVTData(); }

void TpMainFormPeriodization::FormResize()
{
    // A resize that comes before loading has finished, or while there is no workout controller, is
    // ignored.
    if (Loaded && pWorkoutController != nullptr)
        pWorkoutController->ResizeWorkoutPage();
}

// The planner's double click is not among these; BindWorkoutPage sets it, so the planner needs
// both binders for its full set of handlers.
void TpMainFormPeriodization::BindPlanner()
{
    YearPlanner->OnClick = [this](QObject* sender) { YearPlannerClick(sender); };
    // The flag is taken by reference, so the verdict of YearPlannerDragOver gets back to the
    // planner.
    YearPlanner->OnDragOver = [this](QObject* sender, QObject* source, int x, int y, bool& accept) {
        YearPlannerDragOver(sender, source, x, y, accept);
    };
    YearPlanner->OnDragDrop = [this](QObject* sender, QObject* source, int x, int y) {
        YearPlannerDragDrop(sender, source, x, y);
    };
    YearPlanner->OnMouseRightClick = [this](QObject* sender) { YearPlannerMouseRightClick(sender); };
    YearPlanner->OnYearChanged = [this](QObject* sender) { YearPlannerYearChanged(sender); };
    pPopupMenuItem1->OnClick = [this](QObject* sender) { pPopupMenuItem1Click(sender); };
    pPopupMenuItem2->OnClick = [this](QObject* sender) { pPopupMenuItem2Click(sender); };
}

void TpMainFormPeriodization::YearPlannerClick(QObject*) { pPrescriptionController->PlannerClick(); }

// Only the side bar's trees deliver library items, and their group rows are no items.
void TpMainFormPeriodization::YearPlannerDragOver(QObject*, QObject* Source, int, int, bool& Accept)
{
    // The null test must come first, because metaObject is called on the source. The class name
    // has to match exactly, and a negative DraggedItemID stands for no item, so 0 is still
    // accepted.
    Accept =
        Source != nullptr && qstrcmp(Source->metaObject()->className(), "TvgDBTreeView") == 0 && DraggedItemID >= 0;
}

void TpMainFormPeriodization::YearPlannerDragDrop(QObject*, QObject* Source, int X, int Y)
{
    // X and Y go on as planner client coordinates, unlike the right click, which passes screen
    // coordinates.
    RunWithWaitWindow([&] { pPrescriptionController->PlannerDrop(DraggedItemID, X, Y, Source); });
}

void TpMainFormPeriodization::YearPlannerMouseRightClick(QObject*)
{
    TDateTime date = 0;
    QPoint screen;
    // A right click off the day cells leaves the day picked earlier unchanged, as the controller
    // is not called.
    if (DayUnderCursor(*YearPlanner, date, screen))
        pPrescriptionController->PlannerRightClick(date, screen.x(), screen.y());
}

void TpMainFormPeriodization::YearPlannerYearChanged(QObject*) { pPrescriptionController->PlannerYearChanged(); }

// The index counts within the day picked by the last right click, so that click has to come before
// either delete item.
void TpMainFormPeriodization::pPopupMenuItem1Click(QObject*) { pPrescriptionController->DeleteScheduledWorkout(0); }

void TpMainFormPeriodization::pPopupMenuItem2Click(QObject*) { pPrescriptionController->DeleteScheduledWorkout(1); }
