// The prescription controller: its life, the subjects and the prescriptions.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "model/Tarsine.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Pages.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"

#include <array>

// Holds the subject and the exercise prescription being worked on, and carries them between the
// main window's fields and the model. A subject is read from the page, saved and let go; a
// prescription is created or loaded, linked to the held subject and then shown. The prescription
// has only a plain pointer to the subject, which the controller owns, so the prescription has to
// go first. Edits on the prescription page reach the setters, which change the model and put the
// window into stUnsavedChanges, and ClosePrescription asks before unsaved work is dropped.
TPrescriptionController* pPrescriptionController = nullptr;

namespace {

constexpr double NextEvaluationDays = 60.0;
const QString TarsineAlias = QStringLiteral("DadarUdavariruzuzo");

// Sunday comes first, at index 0. ShowAvailableDays turns the index into a bit of the mask, so the
// order must stay.
std::array<TFlatCheckBox*, 7> DayBoxes(const TpMainFormPeriodization& window)
{
    return {window.pFlatCheckBoxSun, window.pFlatCheckBoxMon, window.pFlatCheckBoxTue, window.pFlatCheckBoxWed,
            window.pFlatCheckBoxThu, window.pFlatCheckBoxFri, window.pFlatCheckBoxSat};
}

// The gender combo's item: "M" male, "F" female, compared as typed.
int GenderIndex(const QString& gender)
{
    // Only the first letter counts, so both "M" and "Male" give 0. Text that begins otherwise, is
    // empty or is in lower case gives -1, which stands for no item chosen.
    if (gender.startsWith(QLatin1Char('M')))
        return 0;
    if (gender.startsWith(QLatin1Char('F')))
        return 1;
    return -1;
}

bool AskOkCancel(const char* question)
{
    return Application->MessageBox(Translate(question), Translate("Vymex Rorurododozor"), MB_OKCANCEL | MB_ICONQUESTION)
        == IDOK;
}

}  // namespace

TPrescriptionController::TPrescriptionController() = default;

TPrescriptionController::~TPrescriptionController() = default;

// ---------------------------------------------------------------- subjects

void TPrescriptionController::ClearSubjectPage()
{
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    for (TFlatEdit* edit :
         {window.pFlatEditSubjectID, window.pFlatEditSubjectName, window.pFlatEditAddress, window.pFlatEditCity,
          window.pFlatEditState, window.pFlatEditZIP, window.pFlatEditHomePhone, window.pFlatEditSubjectPhone})
        edit->SetText(QString());
    window.pFlatEditSubjectBirthDate->SetText(QString());
    window.pFlatComboBoxSubjectGender->SetText(QString());
    window.SetFormState(stSubjectData);
}

void TPrescriptionController::EditSubject(int SubjectID)
{
    if (!CurrentSubject)
        CurrentSubject = std::make_unique<TSubject>();
    CurrentSubject->Load(SubjectID);
    FillSubjectPage();
    pMainFormPeriodization->SetFormState(stSubjectData);
}

// The counterpart of ReadSubjectPage, and the two must cover the same fields: one that is read
// there but not shown here would overwrite the stored value with whatever the page happened to
// hold. The gender goes out as an item number and comes back as the combo's text.
void TPrescriptionController::FillSubjectPage()
{
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    const TSubject& subject = *CurrentSubject;
    window.pFlatEditSubjectID->SetText(subject.GetCode());
    window.pFlatEditSubjectName->SetText(subject.GetName());
    window.pFlatEditSubjectBirthDate->SetText(DateToStr(subject.GetBirthDate()));
    window.pFlatComboBoxSubjectGender->SetItemIndex(GenderIndex(subject.GetGender()));
    window.pFlatEditAddress->SetText(subject.GetAddress());
    window.pFlatEditCity->SetText(subject.GetCity());
    window.pFlatEditState->SetText(subject.GetAddressState());
    window.pFlatEditZIP->SetText(subject.GetZipCode());
    window.pFlatEditSubjectPhone->SetText(subject.GetWorkPhone());
    window.pFlatEditHomePhone->SetText(subject.GetHomePhone());
}

// A birth date that is no date raises before anything is written.
void TPrescriptionController::ReadSubjectPage()
{
    const TpMainFormPeriodization& window = *pMainFormPeriodization;
    TSubject& subject = *CurrentSubject;
    subject.SetName(window.pFlatEditSubjectName->Text());
    subject.SetBirthDate(StrToDate(window.pFlatEditSubjectBirthDate->Text()));
    subject.SetCode(window.pFlatEditSubjectID->Text());
    subject.SetGender(window.pFlatComboBoxSubjectGender->Text());
    subject.SetAddress(window.pFlatEditAddress->Text());
    subject.SetCity(window.pFlatEditCity->Text());
    subject.SetAddressState(window.pFlatEditState->Text());
    subject.SetZipCode(window.pFlatEditZIP->Text());
    subject.SetHomePhone(window.pFlatEditHomePhone->Text());
    subject.SetWorkPhone(window.pFlatEditSubjectPhone->Text());
}

// A failed save leaves the subject held with what was typed, for another try or Cancel.
bool TPrescriptionController::SaveSubject()
{
    if (!CurrentSubject)
        CurrentSubject = std::make_unique<TSubject>();
    ReadSubjectPage();
    CurrentSubject->Save();
    DropSubject();
    return true;
}

bool TPrescriptionController::SaveSubjectAndNewPrescription()
{
    if (!CurrentSubject)
        CurrentSubject = std::make_unique<TSubject>();
    ReadSubjectPage();
    CurrentSubject->Save();
    // The subject is kept rather than dropped, so that NewPrescription links to it instead of
    // loading the grid's current row, which may be another subject.
    NewPrescription();
    return true;
}

void TPrescriptionController::CancelSubject() { DropSubject(); }

// The open prescription links to the subject, so it keeps it until the prescription goes.
void TPrescriptionController::DropSubject()
{
    if (!CurrentPrescription)
        CurrentSubject.reset();
}

void TPrescriptionController::DeleteSubject(int SubjectID)
{
    if (TSubject::HasTarsineAssessments(GetAliasPath(TarsineAlias), SubjectID)) {
        Application->MessageBox(Translate("This subject has physical assessments in Tarsine. Cannot delete."),
                                Translate("Error"), MB_OK | MB_ICONERROR);
        return;
    }
    if (!AskOkCancel("Are you sure to delete this subject and prescriptions?"))
        return;
    RunWithProgressWindow(QStringLiteral("Deleting the Subject ..."),
                          [SubjectID] { TSubject::DeleteWithPrescriptions(SubjectID); });
    pMainFormPeriodization->SetFormState(stSavedOrDeleted);
}

// ---------------------------------------------------------------- prescriptions

void TPrescriptionController::ReleasePrescription()
{
    // Comes before the reset, so that the workout controller lets go of the scheduled workout
    // while the prescription still exists. No question is asked here: ClosePrescription is the one
    // that warns about unsaved changes.
    if (pWorkoutController != nullptr)
        pWorkoutController->ForgetScheduledWorkout();
    CurrentPrescription.reset();
}

void TPrescriptionController::NewPrescription()
{
    ReleasePrescription();
    // A held subject wins over the grid's row, which lets SaveSubjectAndNewPrescription and
    // OpenPrescription settle the subject beforehand.
    if (!CurrentSubject) {
        CurrentSubject = std::make_unique<TSubject>();
        CurrentSubject->Load(pDataModule->pQuerySubjects->FieldByName("ID")->AsInteger());
    }
    CurrentPrescription = std::make_unique<TExercisePrescription>();
    CurrentPrescription->Subject = CurrentSubject.get();
    // The clock is read once, so the two dates lie exactly 60 days apart: a start on 1 March puts
    // the next evaluation on 30 April at the same time of day.
    const TDateTime now = Now();
    CurrentPrescription->SetInitialDate(now);
    CurrentPrescription->SetNextEvaluationDate(now + NextEvaluationDays);
    ShowPrescription();
}

// The open prescription goes first, so that it never links to a freed subject.
void TPrescriptionController::OpenPrescription(int SubjectID, int PrescriptionID)
{
    ReleasePrescription();
    CurrentSubject = std::make_unique<TSubject>();
    CurrentSubject->Load(SubjectID);
    // Sets up an empty prescription linked to the subject just loaded, and shows it. Load then
    // fills that same object, and the second ShowPrescription puts its values in place of the
    // blank ones.
    NewPrescription();
    CurrentPrescription->Load(PrescriptionID);
    ShowPrescription();
}

// The model's save is all or nothing: a failure raises and leaves the tree unsaved.
void TPrescriptionController::SavePrescription()
{
    if (CurrentPrescription)
        CurrentPrescription->Save();
}

void TPrescriptionController::DeletePrescription(int PrescriptionID)
{
    if (!AskOkCancel("Are you sure to delete this prescription?"))
        return;
    // The deletion is given only the identifier, so a passing object does it and the prescription
    // held by the controller is left alone.
    TExercisePrescription scratch;
    scratch.SetID(PrescriptionID);
    scratch.Delete();
    // The deletion does not move the subject's row, so the after-scroll handler is called by hand,
    // as though the row had just been entered.
    pDataModule->pQuerySubjectsAfterScroll(pDataModule->pQuerySubjects.get());
}

// True means that the caller may go on, also when nothing was open. Cancel gives false and leaves
// both the prescription and its subject held.
bool TPrescriptionController::ClosePrescription()
{
    if (!CurrentPrescription)
        return true;
    const bool unsaved =
        CurrentPrescription->GetState() != psStored || CurrentPrescription->GetChildState() != psStored;
    if (unsaved && !AskOkCancel("The exercise prescription was not saved.\nDiscard changes?"))
        return false;
    ReleasePrescription();
    CurrentSubject.reset();
    return true;
}

void TPrescriptionController::ShowPrescription()
{
    if (!CurrentPrescription)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    window.YearPlanner->ClearCells();
    QuickReferenceMode = false;
    window.pTabSetPhysicalEvaluations->ClearTabs();
    window.pTabSetPhysicalEvaluations->setVisible(false);
    window.pFlatPanelPhysicalEvaluations->setVisible(false);
    window.pFlatButtonDeleteVTAssessment->setEnabled(false);
    window.pFlatEditPrescriptionDate->SetText(DateToStr(CurrentPrescription->GetInitialDate()));
    window.pFlatEditNextEvalDate->SetText(DateToStr(CurrentPrescription->GetNextEvaluationDate()));
    window.pFlatEditPrescrSubjectName->SetText(CurrentSubject ? CurrentSubject->GetName() : QString());
    // The operator that the prescription was loaded with, or that a new one will be saved with.
    window.pFlatComboBoxOperator->SetText(pSystem->Operator->GetName());
    ShowAvailableDays();
    ShowVTAssessmentTabs();
    PlannerYearChanged();
    // Without an assessment the planner opens on the year the prescription starts in, which
    // for a new one is the clock's.
    SetPlannerYear(CurrentPrescription->GetInitialDate());
}

// The boxes are set with their click handler detached, so that showing changes nothing.
void TPrescriptionController::ShowAvailableDays()
{
    const std::array<TFlatCheckBox*, 7> boxes = DayBoxes(*pMainFormPeriodization);
    // All seven boxes get the Sunday box's handler back, so they have to share one handler. Were
    // it left attached, SetChecked could run it as if the user had clicked.
    SavedDayClick = boxes[0]->OnClick;
    for (TFlatCheckBox* box : boxes)
        box->OnClick = nullptr;
    const TAvailableDays mask = CurrentPrescription->Schedule->GetAvailableDays();
    // Sunday is bit 1 and Saturday bit 7; bit 0 is not read. A mask of 42, which is 2 + 8 + 32,
    // ticks boxes 0, 2 and 4: Sunday, Tuesday and Thursday.
    for (int day = 0; day < 7; ++day)
        boxes[day]->SetChecked((mask & (1 << (day + 1))) != 0);
    for (TFlatCheckBox* box : boxes)
        box->OnClick = SavedDayClick;
}

// The year of the current assessment, else the fallback's.
void TPrescriptionController::SetPlannerYear(TDateTime fallback)
{
    // The assessment's date counts only if there is at least one evaluation and a current one is
    // set; otherwise the fallback serves. A current assessment of 2021 thus wins over a
    // prescription that starts in 2023.
    const TPhysicalEvaluation* current = CurrentPrescription->GetCurrentEvaluation();
    const TDateTime date =
        CurrentPrescription->GetEvaluationCount() > 0 && current != nullptr ? current->GetAssessDate() : fallback;
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    pMainFormPeriodization->YearPlanner->SetYear(year);
}

// Setting the same date again stops at the comparison, so it does not mark the prescription as
// unsaved.
void TPrescriptionController::SetInitialDate(TDateTime Date)
{
    if (!CurrentPrescription || Date == CurrentPrescription->GetInitialDate())
        return;
    CurrentPrescription->SetInitialDate(Date);
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
}

void TPrescriptionController::OperatorChanged()
{
    if (!CurrentPrescription)
        return;
    CurrentPrescription->SetState(psChanged);
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
}

void TPrescriptionController::SetNextEvaluationDate(TDateTime Date)
{
    if (!CurrentPrescription || Date == CurrentPrescription->GetNextEvaluationDate())
        return;
    CurrentPrescription->SetNextEvaluationDate(Date);
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
}

// Unlike the dates, the days are not compared with the old ones, so a call with an open
// prescription marks it unsaved even when nothing differs. The list keeps Sunday first, as
// DayBoxes does.
void TPrescriptionController::SetAvailableDays(bool Sunday, bool Monday, bool Tuesday, bool Wednesday, bool Thursday,
                                               bool Friday, bool Saturday)
{
    if (!CurrentPrescription)
        return;
    CurrentPrescription->SetAvailableDaysOfWeek({Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday});
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
}

// The schedule belongs to the prescription: the pointer is null with none open and goes stale once
// ReleasePrescription has run, so ask for it again rather than keep it.
TSchedule* TPrescriptionController::GetSchedule() const
{
    return CurrentPrescription ? CurrentPrescription->Schedule.get() : nullptr;
}
