// The prescription controller: the VT assessments of the open prescription, and the alias
// look-up.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "model/Subject.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Aliases.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/support/AssessmentResults.h"

#include <functional>

namespace {

// Sets the value and enters the unsaved-changes state; false, and nothing done, when it is unchanged.
template <typename T, typename Getter, typename Setter>
bool Change(TPhysicalEvaluation* evaluation, Getter get, Setter set, const T& value)
{
    // The null test comes first because the setters pass on whatever EditedEvaluation returns, and
    // the getter must not run on null. Leaving a field with its value untouched also ends here, so
    // it does not put the form into the unsaved-changes state: 62 entered over 62 returns false,
    // 63 over 62 goes on to the setter.
    if (evaluation == nullptr || std::invoke(get, *evaluation) == value)
        return false;
    std::invoke(set, *evaluation, value);
    pMainFormPeriodization->SetFormState(stUnsavedChanges);
    return true;
}

// The tab set and the panel under it are switched as a pair when the first assessment arrives and
// when the last one goes.
void ShowAssessmentControls(TpMainFormPeriodization& window, bool visible)
{
    window.pTabSetPhysicalEvaluations->setVisible(visible);
    window.pFlatPanelPhysicalEvaluations->setVisible(visible);
}

}  // namespace

// The assessment is created before its tab is added, and both before ShowVTAssessment, which
// raises unless the index lies within the tabs and the assessments alike. The import relies on the
// new assessment being the current one on return, since it then copies its values into it.
void TPrescriptionController::AddVTAssessment(TDateTime Date)
{
    if (!CurrentPrescription)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    CurrentPrescription->NewEvaluation(Date);
    ShowAssessmentControls(window, true);
    window.pTabSetPhysicalEvaluations->AddTab(DateToStr(Date));
    window.pFlatButtonDeleteVTAssessment->setEnabled(true);
    window.pFlatButtonQuickRef->setEnabled(true);
    // AddTab appends, so the new tab is the last: with two tabs before, TabCount is now 3 and the
    // index shown is 2.
    const int last = window.pTabSetPhysicalEvaluations->TabCount() - 1;
    ShowVTAssessment(last);
    window.pTabSetPhysicalEvaluations->SetTabIndex(last);
    window.SetFormState(stUnsavedChanges);
}

// "Quick Reference" keeps its state: it follows the assessments only when a prescription
// is shown.
void TPrescriptionController::DeleteVTAssessment(int Index)
{
    if (!CurrentPrescription)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    // The same index is used for the assessment here and for its tab below, so both lists must run
    // in the same order and the caller must pass an index valid in both.
    CurrentPrescription->RemoveEvaluation(Index);
    window.SetFormState(stUnsavedChanges);
    window.pTabSetPhysicalEvaluations->DeleteTab(Index);
    // The first remaining assessment is shown, whichever was deleted: removing index 2 of three
    // leaves 0 and 1 and shows 0. This also gives the prescription a selected assessment again for
    // the field setters to work on.
    if (CurrentPrescription->GetEvaluationCount() > 0) {
        window.pTabSetPhysicalEvaluations->SetTabIndex(0);
        ShowVTAssessment(0);
        return;
    }
    ShowAssessmentControls(window, false);
    window.pFlatButtonDeleteVTAssessment->setEnabled(false);
}

// Appends to what the tab control holds.
void TPrescriptionController::ShowVTAssessmentTabs()
{
    if (!CurrentPrescription)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    const int count = CurrentPrescription->GetEvaluationCount();
    if (count == 0) {
        window.pFlatButtonQuickRef->setEnabled(false);
        return;
    }
    window.pTabSetPhysicalEvaluations->setVisible(true);
    window.pFlatButtonDeleteVTAssessment->setEnabled(true);
    window.pFlatButtonQuickRef->setEnabled(true);
    // Each assessment is selected in turn because its date is read through the current evaluation.
    // Tab i stands for assessment i only if the tab control was empty before the loop.
    for (int i = 0; i < count; ++i) {
        CurrentPrescription->SelectEvaluation(i);
        window.pFlatPanelPhysicalEvaluations->setVisible(true);
        window.pTabSetPhysicalEvaluations->AddTab(
            DateToStr(CurrentPrescription->GetCurrentEvaluation()->GetAssessDate()));
        window.pTabSetPhysicalEvaluations->SetTabIndex(window.pTabSetPhysicalEvaluations->TabCount() - 1);
    }
    // The loop leaves the last tab active, so the last assessment is the one to fill the fields:
    // index 2 of three.
    ShowVTAssessment(count - 1);
}

// The tabs outlive a closed prescription, so a tab is shown only with its assessment.
void TPrescriptionController::ShowVTAssessment(int Index)
{
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    // The prescription is tested before its evaluation count is read. With three tabs left over
    // and a prescription of two assessments, index 2 passes the tab test but raises on the count.
    if (Index < 0 || Index >= window.pTabSetPhysicalEvaluations->TabCount() || !CurrentPrescription
        || Index >= CurrentPrescription->GetEvaluationCount())
        throw Exception(Translate("Invalid VT assessment"));
    // Selecting makes this the assessment that EditedEvaluation returns, so later edits go to the
    // one on display.
    CurrentPrescription->SelectEvaluation(Index);
    const TPhysicalEvaluation& evaluation = *CurrentPrescription->GetCurrentEvaluation();
    AssessmentResults::WriteValues(*window.pStringGridResults, evaluation);
    window.pFlatEdit2MinRecHR->SetText(QString::number(evaluation.GetSecondMinuteHR()));
    window.pFlatComboBoxFitnessScore->SetItemIndex(evaluation.GetFitnessScore());
    window.pFlatEditVTPeak->SetText(QString::number(evaluation.GetVTToPeak()));
    window.pFlatComboBoxGoal->SetText(evaluation.GetGoal());
}

// The page's fields call the setters when they are left, also while no assessment is shown.
TPhysicalEvaluation* TPrescriptionController::EditedEvaluation() const
{
    // Null stands for no open prescription; Change tests for it, so the setters need no check of
    // their own.
    return CurrentPrescription ? CurrentPrescription->GetCurrentEvaluation() : nullptr;
}

// This setter and the ones down to SetGoal ignore the result of Change, as they have nothing to
// recalculate or display afterwards.
void TPrescriptionController::SetRestingHR(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetRestingHR, &TPhysicalEvaluation::SetRestingHR, Value);
}

void TPrescriptionController::SetVTHR(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetVTHR, &TPhysicalEvaluation::SetVTHR, Value);
}

void TPrescriptionController::SetPeakHR(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetPeakHR, &TPhysicalEvaluation::SetPeakHR, Value);
}

void TPrescriptionController::SetPredictedPeakHR(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetPredictedPeakHR, &TPhysicalEvaluation::SetPredictedPeakHR,
           Value);
}

void TPrescriptionController::SetSecondMinuteHR(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetSecondMinuteHR, &TPhysicalEvaluation::SetSecondMinuteHR, Value);
}

void TPrescriptionController::SetFitnessScore(int Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetFitnessScore, &TPhysicalEvaluation::SetFitnessScore, Value);
}

void TPrescriptionController::SetGoal(const QString& Value)
{
    Change(EditedEvaluation(), &TPhysicalEvaluation::GetGoal, &TPhysicalEvaluation::SetGoal, Value);
}

// The fitness class depends on the peak VO2 only, so it is looked up again by SetPeakVO2.
void TPrescriptionController::SetVTVO2(float Value)
{
    TPhysicalEvaluation* evaluation = EditedEvaluation();
    // Returning on false also covers a null evaluation, which makes the pointer valid for the
    // lines below.
    if (!Change(evaluation, &TPhysicalEvaluation::GetVTVO2, &TPhysicalEvaluation::SetVTVO2, Value))
        return;
    // The ratio must be recalculated before it is read back for the edit field, or the field would
    // show the one for the old value.
    evaluation->CalculateVTToPeak();
    pMainFormPeriodization->pFlatEditVTPeak->SetText(QString::number(evaluation->GetVTToPeak()));
}

void TPrescriptionController::SetPeakVO2(float Value)
{
    TPhysicalEvaluation* evaluation = EditedEvaluation();
    if (!Change(evaluation, &TPhysicalEvaluation::GetPeakVO2, &TPhysicalEvaluation::SetPeakVO2, Value))
        return;
    evaluation->CalculateVTToPeak();
    // The age is taken at the assessment date, not today, so correcting an old assessment later
    // still classes the subject by the age at that time. CurrentSubject is used unchecked and must
    // be loaded whenever an assessment can be edited.
    const float age = CurrentSubject->GetAge(evaluation->GetAssessDate());
    evaluation->CalculateFitnessScore(CurrentSubject->GetGender(), age);
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    window.pFlatEditVTPeak->SetText(QString::number(evaluation->GetVTToPeak()));
    window.pFlatComboBoxFitnessScore->SetItemIndex(evaluation->GetFitnessScore());
}

void TPrescriptionController::RecalculateZones()
{
    // The setters above do not call this, so it has to be called once the values are in place, as
    // the import does after copying them.
    if (CurrentPrescription)
        CurrentPrescription->RebuildZones();
}

// Never raises.
QString TPrescriptionController::GetAliasPath(const QString& AliasName)
{
    try {
        // A missing alias and a failed look-up both give an empty string, so the caller cannot
        // tell them apart.
        return EngineAliases::FindAlias(AliasName).value_or(QString());
    } catch (const Exception&) {
        return QString();
    }
}
