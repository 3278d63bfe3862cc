// The prescription controller: the import of an assessment that the assessment program
// left in its result file.
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "model/Subject.h"
#include "model/Tarsine.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pages.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/mainwindow/Main.h"

#include <QScopeGuard>

namespace {

int AskAddToLastPrescription()
{
    return Application->MessageBox(
        Translate("This subject has one or more exercise prescriptions.\n\n")
            + Translate("Do you want to add this VT assessment to the last one?\n\n")
            + Translate("If you answer \"no\" a new exercise prescription will be started and the VT assessment will "
                        "be added to it."),
        Translate("VYMEX Rorurododozor"), MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace

// The result file is only read. A subject the subjects table does not hold is refused: its
// prescription could be saved but never found again.
bool TPrescriptionController::ImportAssessment()
{
    ImportFailure.clear();
    TarsineReader = std::make_unique<TTarsine>();
    const auto releaseReader = qScopeGuard([this] { TarsineReader.reset(); });
    if (!TarsineReader->ReadResultFile()) {
        ImportFailure = TarsineReader->Failure;
        return false;
    }
    if (!TSubject::Exists(TarsineReader->SubjectID)) {
        ImportFailure = Translate("Line 1 of the result file \"%1\": subject %2 is not in the subjects table.")
                            .arg(TTarsine::ResultFilePath())
                            .arg(TarsineReader->SubjectID);
        return false;
    }
    TQuery& prescriptions = *pDataModule->pQueryPrescriptions;
    prescriptions.Close();
    prescriptions.ParamByName("SubjectID")->SetAsInteger(TarsineReader->SubjectID);
    prescriptions.Open();
    switch (prescriptions.IsEmpty() ? IDNO : AskAddToLastPrescription()) {
    case IDNO: ImportIntoNewPrescription(); return true;
    case IDYES: ImportIntoLastPrescription(); return true;
    default: return false;
    }
}

void TPrescriptionController::ImportIntoNewPrescription()
{
    ReleasePrescription();
    CurrentSubject = std::make_unique<TSubject>();
    CurrentSubject->Load(TarsineReader->SubjectID);
    NewPrescription();
    AddImportedAssessment();
    RecalculateZones();
    ShowVTAssessment(0);
}

// The last prescription is the last row of the subject's list as the query returns it.
void TPrescriptionController::ImportIntoLastPrescription()
{
    RunWithProgressWindow(QStringLiteral("Opening the exercise prescription..."), [this] {
        TQuery& prescriptions = *pDataModule->pQueryPrescriptions;
        prescriptions.Last();
        OpenPrescription(TarsineReader->SubjectID, prescriptions.FieldByName("ID")->AsInteger());
        AddImportedAssessment();
        ShowVTAssessment(pMainFormPeriodization->pTabSetPhysicalEvaluations->TabCount() - 1);
        RecalculateZones();
    });
}

void TPrescriptionController::AddImportedAssessment()
{
    AddVTAssessment(TarsineReader->AssessDate);
    TarsineReader->CopyToEvaluation(CurrentPrescription->GetCurrentEvaluation());
}
