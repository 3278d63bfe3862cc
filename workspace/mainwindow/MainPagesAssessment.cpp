// The VT assessment page of the main window: one tab per assessment of the open
// prescription, the results grid and the fields beside it. The page keeps no values: each
// goes to the prescription controller as it is typed or left.
#include "workspace/mainwindow/Main.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/dialogs/FrmNewVTAssess.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <memory>

namespace {

// The six cells that hold a measured value; the others are titles or "--".
bool IsValueCell(int column, int row)
{
    switch (column) {
    case 1: return row >= 1 && row <= 3;
    case 2: return row == 3;
    case 3: return row == 2 || row == 3;
    default: return false;
    }
}

// An empty or non-numeric text counts as 1.
int RecoveryHR(const QString& text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return 1;
    }
}

}  // namespace

void TpMainFormPeriodization::BindAssessments()
{
    pFlatButtonNewVTAssessment->OnClick = [this](QObject* sender) { pFlatButtonNewVTAssessmentClick(sender); };
    pFlatButtonDeleteVTAssessment->OnClick = [this](QObject* sender) { pFlatButtonDeleteVTAssessmentClick(sender); };
    pTabSetPhysicalEvaluations->OnChange = [this](QObject* sender) { pTabSetPhysicalEvaluationsChange(sender); };
    pStringGridResults->OnSelectCell = [this](QObject* sender, int column, int row, bool& canSelect) {
        pStringGridResultsSelectCell(sender, column, row, canSelect);
    };
    pStringGridResults->OnSetEditText = [this](QObject* sender, int column, int row, const QString& value) {
        pStringGridResultsSetEditText(sender, column, row, value);
    };
    pStringGridResults->OnExit = [this](QObject* sender) { pStringGridResultsExit(sender); };
    pFlatEdit2MinRecHR->OnExit = [this](QObject* sender) { pFlatEdit2MinRecHRExit(sender); };
    pFlatComboBoxFitnessScore->OnExit = [this](QObject* sender) { pFlatComboBoxFitnessScoreExit(sender); };
}

// The dialog starts with the current date and closes only with a date, so its way of closing
// does not matter.
void TpMainFormPeriodization::pFlatButtonNewVTAssessmentClick(QObject*)
{
    const auto dialog = std::make_unique<TpFormNewVTAssess>();
    pFormNewVTAssess = dialog.get();
    dialog->EnteredDate = Now();
    dialog->pFlatMaskEditAssessDate->SetText(DateToStr(dialog->EnteredDate));
    ShowModal(*dialog);
    pPrescriptionController->AddVTAssessment(dialog->EnteredDate);
}

// Asks nothing: the removal is stored only with the next save of the prescription.
void TpMainFormPeriodization::pFlatButtonDeleteVTAssessmentClick(QObject*)
{
    pPrescriptionController->DeleteVTAssessment(pTabSetPhysicalEvaluations->TabIndex());
}

void TpMainFormPeriodization::pTabSetPhysicalEvaluationsChange(QObject*)
{
    pPrescriptionController->ShowVTAssessment(pTabSetPhysicalEvaluations->TabIndex());
}

void TpMainFormPeriodization::pStringGridResultsSelectCell(QObject*, int ACol, int ARow, bool& CanSelect)
{
    CanSelect = IsValueCell(ACol, ARow);
}

// Runs for every change typed into a cell; a text that does not convert raises before
// anything is stored.
void TpMainFormPeriodization::pStringGridResultsSetEditText(QObject*, int ACol, int ARow, const QString& Value)
{
    if (Value.isEmpty())
        return;
    TPrescriptionController& controller = *pPrescriptionController;
    switch (ACol) {
    case 1: {
        const int heartRate = StrToInt(Value);
        if (ARow == 1)
            controller.SetRestingHR(heartRate);
        else if (ARow == 2)
            controller.SetVTHR(heartRate);
        else
            controller.SetPeakHR(heartRate);
        break;
    }
    case 2: controller.SetPredictedPeakHR(StrToInt(Value)); break;
    default: {
        const auto vo2 = static_cast<float>(StrToFloat(Value));
        if (ARow == 2)
            controller.SetVTVO2(vo2);
        else
            controller.SetPeakVO2(vo2);
        break;
    }
    }
    AssessmentChanged = true;
}

// The zones are rebuilt once for all the cells changed since the grid was entered.
void TpMainFormPeriodization::pStringGridResultsExit(QObject*)
{
    if (!AssessmentChanged)
        return;
    AssessmentChanged = false;
    pPrescriptionController->RecalculateZones();
}

void TpMainFormPeriodization::pFlatEdit2MinRecHRExit(QObject*)
{
    pPrescriptionController->SetSecondMinuteHR(RecoveryHR(pFlatEdit2MinRecHR->Text()));
}

void TpMainFormPeriodization::pFlatComboBoxFitnessScoreExit(QObject*)
{
    pPrescriptionController->SetFitnessScore(pFlatComboBoxFitnessScore->ItemIndex());
}
