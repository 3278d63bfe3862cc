// The prescription controller: the quick-reference mode, in which the program level of the
// assessment is scheduled from a date the user clicks on the planner.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmQuickReference.h"
#include "workspace/mainwindow/Main.h"

#include <QCursor>

#include <memory>

namespace {

// These three levels are named because ChooseHighLevel assigns them; the lower ones appear only as
// numbers in ProgramName.
constexpr TProgramLevel plHighCardio = 4;
constexpr TProgramLevel plLegsStrength = 5;
constexpr TProgramLevel plEndurance = 6;

QString ProgramName(TProgramLevel level)
{
    // Levels 0 and 1 share one program name, and a level outside 0 to 6 gives an empty one.
    switch (level) {
    case 0:
    case 1: return Translate("Recovery Program");
    case 2: return Translate("Low Cardio Program");
    case 3: return Translate("Medium Cardio Program");
    case plHighCardio: return Translate("High Cardio Program");
    case plLegsStrength: return Translate("Legs Strength Program");
    case plEndurance: return Translate("Endurance Program");
    default: return QString();
    }
}

}  // namespace

// Returns whether the mode is on. After true, the next valid click on the planner is handled by
// PlannerClick, which schedules the program and ends the mode.
bool TPrescriptionController::StartQuickReference()
{
    QuickReferenceLevel = CurrentPrescription ? CurrentPrescription->GetProgramLevel() : plNone;
    if (QuickReferenceLevel < 0) {
        Application->MessageBox(Translate("Insuficient data to determine the training program") + QStringLiteral(".\n")
                                    + Translate("Please enter with the physical assessment data."),
                                Translate("Quick Reference"), MB_OK | MB_ICONERROR);
        QuickReferenceMode = false;
        return false;
    }
    // The dialog opens only for plAskUser. Once accepted it has replaced the level with 4, 5 or 6,
    // so ProgramName below has a name for the message.
    if (QuickReferenceLevel == plAskUser && !ChooseHighLevel())
        return QuickReferenceMode;
    const QString message = ProgramName(QuickReferenceLevel)
                          + Translate(" was determinated.\nPlease, choose the starting date for the training program");
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    // The planner is brought up before the question, so it stays in view also when the user
    // cancels.
    window.pvgPageControlPrescription->SetActivePage(window.pTabSheetPlanner);
    window.pMainNotebook->SetPageIndex(1);
    if (Application->MessageBox(message, Translate("Quick Reference"), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        QuickReferenceMode = false;
        return false;
    }
    // The cursor must be read before the hand replaces it, as EndQuickReference puts this value
    // back.
    SavedCursor = static_cast<std::int16_t>(ScreenCursor());
    SetScreenCursor(crHandPoint);
    SetOutsidePlannerEnabled(false);
    QuickReferenceMode = true;
    return true;
}

// The level changes only when the dialog is accepted; with neither legs nor endurance checked it
// becomes high cardio.
bool TPrescriptionController::ChooseHighLevel()
{
    const auto dialog = std::make_unique<TpFrmQuickReference>();
    pFrmQuickReference = dialog.get();
    if (ShowModal(*dialog) != mrOk)
        return false;
    if (dialog->pFlatRadioButtonLegs->Checked())
        QuickReferenceLevel = plLegsStrength;
    else if (dialog->pFlatRadioButtonEndurance->Checked())
        QuickReferenceLevel = plEndurance;
    else
        QuickReferenceLevel = plHighCardio;
    return true;
}

void TPrescriptionController::PlannerClick()
{
    if (!QuickReferenceMode)
        return;
    const TYearPlanner& planner = *pMainFormPeriodization->YearPlanner;
    // The click brings no position, so the mouse is read in screen coordinates and mapped to the
    // planner: with the planner's corner at (200, 100), a mouse at (350, 180) gives (150, 80).
    const QPoint point = planner.mapFromGlobal(QCursor::pos());
    TDateTime date = 0;
    if (!planner.DateAtPoint(point.x(), point.y(), date)) {
        Application->MessageBox(Translate("Invalid Cell!\nPlease, choose a new start date."), Translate("Error"),
                                MB_OK | MB_ICONERROR);
        // The mode stays on after a click outside the dates, so the user can simply click again.
        return;
    }
    // The hourglass needs no reset here, because ScheduleQuickReference calls EndQuickReference on
    // every way out, exceptions included.
    SetScreenCursor(crHourGlass);
    ScheduleQuickReference(QuickReferenceLevel, date);
}

// Undoes what StartQuickReference set up, so it belongs after a start that returned true and saved
// the cursor.
void TPrescriptionController::EndQuickReference()
{
    QuickReferenceMode = false;
    SetOutsidePlannerEnabled(true);
    SetScreenCursor(static_cast<TCursor>(SavedCursor));
}

// While the start date is picked, only the planner and the prescription page stay usable.
void TPrescriptionController::SetOutsidePlannerEnabled(bool enabled)
{
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    window.pDCOutBar->setEnabled(enabled);
    for (TMenuItem* menu : {window.Prescription, window.Rorurododozor, window.Config1})
        menu->SetEnabled(enabled);
}
