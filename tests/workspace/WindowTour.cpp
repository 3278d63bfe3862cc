/*
 * Stores sample data and builds the lists of stops that walk through the pages and dialogs. A stop
 * is a name with a callable, so building a list touches no window; the work happens when a caller
 * invokes show or make. StoreSamplePrescription has to run beforehand, because stops that need a
 * prescription open the first one in the database through OpenSamplePrescription. Page stops drive
 * the window and the global controllers, while dialog stops return a filled dialog that the caller
 * then owns.
 */
#include "tests/workspace/WindowTour.h"

#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/Schedule.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "model/TrainingProgramItem.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Query.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "tests/workspace/WorkspaceFixture.h"
#include "workspace/dialogs/FrmAbout.h"
#include "workspace/dialogs/FrmConfirmInsertion.h"
#include "workspace/dialogs/FrmNewVTAssess.h"
#include "workspace/dialogs/FrmOperator.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/dialogs/FrmQuickReference.h"
#include "workspace/dialogs/FrmVTData.h"
#include "workspace/dialogs/FrmWait.h"
#include "workspace/dialogs/TLibraries.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"

#include <QApplication>
#include <QLabel>

namespace WindowTour {

namespace {

void Exec(const QString& sql)
{
    TQuery query;
    query.SetDatabaseName(DatabaseVYMEX);
    query.SQL()->Add(sql);
    query.ExecSQL();
}

// Ids in the installed workout library. StoreSamplePrescription loads both, and the
// library-workout stop shows the second.
constexpr int SampleWorkout = 14;    // "Aerobic Base 30"
constexpr int SampleIntervals = 20;  // "Intervals 5x2"

TDateTime March(int day) { return EncodeDate(2024, 3, day); }

// Does nothing when a prescription is already open, so several stops can call it in turn.
// Otherwise it moves both queries to their first record and runs the window's edit handler, which
// is expected to fill CurrentPrescription; the assessment-data stop dereferences that pointer
// without a check.
void OpenSamplePrescription(TpMainFormPeriodization& window)
{
    if (pPrescriptionController->CurrentPrescription)
        return;
    pDataModule->pQuerySubjects->First();
    pDataModule->pQueryPrescriptions->First();
    window.pFlatButtonEditPrescriptionClick(nullptr);
}

TPageStop State(const char* name, int state)
{
    return {QString::fromLatin1(name), [state](TpMainFormPeriodization& window) { window.SetFormState(state); }};
}

TPageStop Handler(const char* name, void (TpMainFormPeriodization::*handler)(QObject*))
{
    return {QString::fromLatin1(name), [handler](TpMainFormPeriodization& window) { (window.*handler)(nullptr); }};
}

// The lambda yields a unique_ptr to Dialog, which std::function converts to one to QDialog, so
// Dialog must derive from QDialog and have a default constructor.
template <class Dialog>
TDialogStop Plain(const char* name)
{
    return {QString::fromLatin1(name), [](TpMainFormPeriodization&) { return std::make_unique<Dialog>(); }};
}

// The title is translated when the dialog is made, so it follows the language in force then, not
// the one at the time the list was built.
std::unique_ptr<QDialog> Libraries(TLibraryPage page, const char* title)
{
    auto window = std::make_unique<TpFrmLibraries>();
    window->pNotebook->SetPageIndex(page);
    window->setWindowTitle(Translate(title));
    return window;
}

}  // namespace

void StoreSamplePrescription()
{
    Exec(QStringLiteral("INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO, MATRICULA, SEXO, CIDADE) "
                        "VALUES (1, 'Ana Example', '1985-03-15', 'A-17', 'Female', 'Porto Alegre')"));
    Exec(QStringLiteral("INSERT INTO RESPONSAVEIS (ID, NOME, MATRICULA) VALUES (1, 'Carla Coach', 'C-1')"));
    TSystem system;
    // The prescription is built and saved under a local TSystem whose operator has the name just
    // stored in RESPONSAVEIS. The former pointer must be put back before returning, or pSystem
    // would point to a destroyed local.
    TSystem* const previous = pSystem;
    pSystem = &system;
    system.Operator->SetName(QStringLiteral("Carla Coach"));
    // Declared before the prescription that points to it, so it is destroyed after it.
    TSubject subject;
    subject.Load(1);
    TExercisePrescription prescription;
    prescription.Subject = &subject;
    prescription.SetInitialDate(March(1));
    // Adding a number adds days: 60 days after 1 March 2024 is 30 April.
    prescription.SetNextEvaluationDate(March(1) + 60);
    AddCompleteAssessment(prescription, March(1));
    AddCompleteAssessment(prescription, March(15)).SetGoal(QStringLiteral("Run a half marathon"));
    TWorkout aerobic;
    aerobic.Load(SampleWorkout);
    TWorkout intervals;
    intervals.Load(SampleIntervals);
    // The 6th gets a second workout below, while the 4th keeps just one, which the
    // scheduled-workout stop relies on.
    for (int day : {4, 6, 8, 11})
        prescription.ScheduleWorkout(&aerobic, March(day));
    prescription.ScheduleWorkout(&intervals, March(6));
    prescription.Save();
    pSystem = previous;
}

// The language is an index in the combo box. The change handler is called explicitly after the
// index is set, and pending events are processed so that the window has caught up before a caller
// reads or photographs it.
void SwitchLanguage(TpMainFormPeriodization& window, int language)
{
    window.pFlatComboBoxLanguage->SetItemIndex(language);
    window.pFlatComboBoxLanguageChange(window.pFlatComboBoxLanguage);
    QApplication::processEvents();
}

std::vector<TPageStop> PageStops()
{
    return {
        State("start", stStartPage),
        State("subjects", stSubjectList),
        {"subject-data",
         [](TpMainFormPeriodization& window) {
             pDataModule->pQuerySubjects->First();
             window.pFlatButtonEditSubjectClick(nullptr);
         }},
        {"assessment",
         [](TpMainFormPeriodization& window) {
             OpenSamplePrescription(window);
             window.SetFormState(stPrescriptionData);
         }},
        {"planner",
         [](TpMainFormPeriodization& window) {
             OpenSamplePrescription(window);
             window.SetFormState(stPrescriptionPlanner);
             window.pDCOutBar->SetActiveGroup(1);
         }},
        {"library-workout",
         [](TpMainFormPeriodization& window) {
             window.SetFormState(stWorkoutOnView);
             pWorkoutController->ShowWorkout(SampleIntervals);
         }},
        {"scheduled-workout",
         [](TpMainFormPeriodization& window) {
             OpenSamplePrescription(window);
             // With a single workout on 4 March the double click opens it directly; on the 6th,
             // with two, it would bring up a menu and stay on the planner.
             pWorkoutController->PlannerDoubleClick(March(4), 0, 0);
         }},
        Handler("microcycle", &TpMainFormPeriodization::pFlatButtonNewMicrocycleClick),
        Handler("mesocycle", &TpMainFormPeriodization::pFlatButtonNewMesocycleClick),
        Handler("macrocycle", &TpMainFormPeriodization::pFlatButtonNewMacrocycleClick),
        Handler("workout-options", &TpMainFormPeriodization::PeriodizationWorkoutsClick),
        Handler("microcycle-options", &TpMainFormPeriodization::PeriodizationMicrocyclesClick),
        Handler("mesocycle-options", &TpMainFormPeriodization::PeriodizationMesocyclesClick),
        Handler("macrocycle-options", &TpMainFormPeriodization::PeriodizationMacrocyclesClick),
        Handler("config-user", &TpMainFormPeriodization::ConfigurationUserClick),
        Handler("config-zones", &TpMainFormPeriodization::ConfigurationTrainingZonesClick),
        Handler("config-system", &TpMainFormPeriodization::ConfigSystemClick),
    };
}

// Each call of make builds a new dialog and returns it without showing or running it, so fields
// that depend on a date or an assessment are filled here.
std::vector<TDialogStop> DialogStops()
{
    return {
        {"confirm-insertion",
         [](TpMainFormPeriodization&) {
             auto dialog = std::make_unique<TpFrmConfirmInsertion>();
             dialog->DateLabel->setText(DateToStr(March(6)));
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"new-assessment",
         [](TpMainFormPeriodization&) {
             auto dialog = std::make_unique<TpFormNewVTAssess>();
             // The date goes into both the member and the edit's text, so that the two agree.
             dialog->EnteredDate = March(15);
             dialog->pFlatMaskEditAssessDate->SetText(DateToStr(March(15)));
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        Plain<TpFrmQuickReference>("quick-reference"),
        {"assessment-data",
         [](TpMainFormPeriodization& window) {
             OpenSamplePrescription(window);
             const TExercisePrescription& prescription = *pPrescriptionController->CurrentPrescription;
             auto dialog = std::make_unique<TpFrmVTData>();
             dialog->ShowAssessment(*prescription.GetCurrentEvaluation(), prescription.GetNextEvaluationDate());
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"progress",
         [](TpMainFormPeriodization&) {
             auto dialog = std::make_unique<TpFormProgress>();
             dialog->setWindowTitle(Translate("Saving the exercise prescription..."));
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        Plain<TpFrmWait>("wait"),
        Plain<TpFrmAbout>("about"),
        {"goals-library", [](TpMainFormPeriodization&) { return Libraries(lpGoals, "Goals Library"); }},
        {"users-library", [](TpMainFormPeriodization&) { return Libraries(lpOperators, "System User Library"); }},
        Plain<TpFormOperator>("operator"),
        Plain<TpFrmPrintReport>("print-options"),
    };
}

}  // namespace WindowTour
