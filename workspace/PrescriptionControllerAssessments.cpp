// The prescription controller: the VT assessments of the open prescription, and the alias
// look-up.
#include "workspace/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Aliases.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/Main.h"

#include <QLocale>

namespace {

// Uses the default locale, so the decimal sign follows it: 38.46 becomes 38.5 or 38,5.
QString OneDecimal(float value) { return QLocale().toString(static_cast<double>(value), 'f', 1); }

}  // namespace

// Appends to what the tab control holds.
void TPrescriptionController::ShowVTAssessmentTabs()
{
    if (!CurrentPrescription)
        return;
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    const int count = CurrentPrescription->GetEvaluationCount();
    // Without assessments only the quick reference button changes; the tabs and the delete button
    // keep the state they had.
    if (count == 0) {
        window.pFlatButtonQuickRef->setEnabled(false);
        return;
    }
    window.pTabSetPhysicalEvaluations->setVisible(true);
    window.pFlatButtonDeleteVTAssessment->setEnabled(true);
    window.pFlatButtonQuickRef->setEnabled(true);
    for (int i = 0; i < count; ++i) {
        // GetCurrentEvaluation follows the selection, so each assessment must be selected before
        // its date is read. The loop therefore moves the prescription's current assessment.
        CurrentPrescription->SelectEvaluation(i);
        window.pFlatPanelPhysicalEvaluations->setVisible(true);
        window.pTabSetPhysicalEvaluations->AddTab(DateToStr(CurrentPrescription->GetCurrentEvaluation()->GetAssessDate()));
        window.pTabSetPhysicalEvaluations->SetTabIndex(window.pTabSetPhysicalEvaluations->TabCount() - 1);
    }
    // Leaves the last assessment on display: with three of them, index 2. The tabs must be added
    // first, because ShowVTAssessment checks the index against their count.
    ShowVTAssessment(count - 1);
}

// Needs an open prescription, which it does not check for itself.
void TPrescriptionController::ShowVTAssessment(int Index)
{
    TpMainFormPeriodization& window = *pMainFormPeriodization;
    // Checked before the selection moves, so a refused index leaves the current assessment as it
    // was.
    if (Index < 0 || Index >= window.pTabSetPhysicalEvaluations->TabCount())
        throw Exception(Translate("Invalid VT assessment"));
    CurrentPrescription->SelectEvaluation(Index);
    const TPhysicalEvaluation& evaluation = *CurrentPrescription->GetCurrentEvaluation();
    TStringGrid& grid = *window.pStringGridResults;
    // The second index is the stage (1 resting, 2 VT, 3 peak) and the first the kind of value: 1
    // heart rate, 2 predicted heart rate, 3 VO2. Predicted peak heart rate thus lands at 2, 3.
    grid.SetCells(1, 1, QString::number(evaluation.GetRestingHR()));
    grid.SetCells(1, 2, QString::number(evaluation.GetVTHR()));
    grid.SetCells(1, 3, QString::number(evaluation.GetPeakHR()));
    grid.SetCells(2, 3, QString::number(evaluation.GetPredictedPeakHR()));
    grid.SetCells(3, 2, OneDecimal(evaluation.GetVTVO2()));
    grid.SetCells(3, 3, OneDecimal(evaluation.GetPeakVO2()));
    window.pFlatEdit2MinRecHR->SetText(QString::number(evaluation.GetSecondMinuteHR()));
    window.pFlatComboBoxFitnessScore->SetItemIndex(evaluation.GetFitnessScore());
    window.pFlatEditVTPeak->SetText(QString::number(evaluation.GetVTToPeak()));
    window.pFlatComboBoxGoal->SetText(evaluation.GetGoal());
}

// Never raises.
QString TPrescriptionController::GetAliasPath(const QString& AliasName)
{
    try {
        // An unknown alias and a failed look-up both end as an empty text, so the caller cannot
        // tell them apart.
        return EngineAliases::FindAlias(AliasName).value_or(QString());
    } catch (const Exception&) {
        return QString();
    }
}
