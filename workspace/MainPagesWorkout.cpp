// The handlers of the workout page and of the planner's double click: each hands over to
// the workout controller.
#include "workspace/Main.h"

#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/WorkoutController.h"

#include <QCursor>

// Each lambda keeps a bare pointer to the form, so none of these controls may raise its event
// after the form is gone. The handlers take a sender but none of them reads it.
void TpMainFormPeriodization::BindWorkoutPage()
{
    YearPlanner->OnDblClick = [this](QObject* sender) { YearPlannerDblClick(sender); };
    pPopupEditWorkoutMenuItem1->OnClick = [this](QObject* sender) { pPopupEditWorkoutMenuItem1Click(sender); };
    pPopupEditWorkoutMenuItem2->OnClick = [this](QObject* sender) { pPopupEditWorkoutMenuItem2Click(sender); };
    pFlatButtonPrevIntervals->OnClick = [this](QObject* sender) { pFlatButtonPrevIntervalsClick(sender); };
    pFlatButtonNextIntervals->OnClick = [this](QObject* sender) { pFlatButtonNextIntervalsClick(sender); };
    pFlatButtonWorkoutOk->OnClick = [this](QObject* sender) { pFlatButtonWorkoutOkClick(sender); };
    // The control's name does not match its handler: FlatButton1 is the button that leads to the
    // VT data.
    FlatButton1->OnClick = [this](QObject* sender) { pFlatButtonViewVTDataClick(sender); };
}

void TpMainFormPeriodization::YearPlannerDblClick(QObject*)
{
    const QPoint screen = QCursor::pos();
    // The event brings no position, so the cursor is read when the handler runs. The planner is
    // searched in its own coordinates, while the controller receives the screen ones.
    const QPoint point = YearPlanner->mapFromGlobal(screen);
    TDateTime date = 0;
    // DateAtPoint fills date and tells whether a day was hit; a double click elsewhere on the
    // planner does nothing.
    if (YearPlanner->DateAtPoint(point.x(), point.y(), date))
        pWorkoutController->PlannerDoubleClick(date, screen.x(), screen.y());
}

// The controller counts a day's workouts from 0, so menu item 1 passes 0 and item 2 passes 1.
void TpMainFormPeriodization::pPopupEditWorkoutMenuItem1Click(QObject*) { pWorkoutController->ShowDayWorkout(0); }

void TpMainFormPeriodization::pPopupEditWorkoutMenuItem2Click(QObject*) { pWorkoutController->ShowDayWorkout(1); }

void TpMainFormPeriodization::pFlatButtonPrevIntervalsClick(QObject*) { pWorkoutController->ShowPreviousIntervals(); }

void TpMainFormPeriodization::pFlatButtonNextIntervalsClick(QObject*) { pWorkoutController->ShowNextIntervals(); }

void TpMainFormPeriodization::pFlatButtonWorkoutOkClick(QObject*)
{
    pWorkoutController->ReleaseWorkout();
    // ReturnState is read only after the workout has been released.
    SetFormState(ReturnState);
}

void TpMainFormPeriodization::pFlatButtonViewVTDataClick(QObject*) { pWorkoutController->ShowVTData(); }

void TpMainFormPeriodization::FormResize()
{
    // A resize that comes before loading has finished or before the controller exists is ignored.
    if (Loaded && pWorkoutController != nullptr)
        pWorkoutController->ResizeWorkoutPage();
}
