#pragma once

#include "model/ExercisePrescription.h"
#include "model/TrainingProgramItem.h"
#include "platform/core/DateTime.h"
#include "platform/ui/ControlEvents.h"

#include <QString>

#include <cstdint>
#include <memory>

class QObject;
class TScheduleDay;
class TSchedule;
class TSubject;
class TPhysicalEvaluation;
class TTarsine;
class TWorkout;
struct TYearPlannerCell;

// What to do with a workout scheduled on a day: the controller's question, or the answer
// of the confirm-insertion dialog.
enum TSchedulingAnswer : int {
    saAsk = 10,
    saOverwrite = 20,
    saOverwriteAlways = 30,
    saAdd = 40,
    saAddAlways = 50,
    saCancel = 60,
};

// Moves data between the main window and the subject and prescription in use: creates,
// loads, changes, saves and deletes them, writes their values into the window's controls
// and switches the window's form state. It owns the current subject and prescription; the
// prescription's Subject link points to CurrentSubject without owning it.
class TPrescriptionController {
public:
    TPrescriptionController();
    virtual ~TPrescriptionController();
    TPrescriptionController(const TPrescriptionController&) = delete;
    TPrescriptionController& operator=(const TPrescriptionController&) = delete;

    // Subjects.
    void ClearSubjectPage();
    void EditSubject(int SubjectID);
    bool SaveSubject();
    bool SaveSubjectAndNewPrescription();
    void CancelSubject();
    void DeleteSubject(int SubjectID);

    // Prescriptions.
    void NewPrescription();
    void OpenPrescription(int SubjectID, int PrescriptionID);
    void SavePrescription();
    void DeletePrescription(int PrescriptionID);
    // True when nothing stays open.
    bool ClosePrescription();
    void ShowPrescription();
    void SetInitialDate(TDateTime Date);
    // The current operator's name was changed: the open prescription, which stores it,
    // has an unsaved change.
    void OperatorChanged();
    void SetNextEvaluationDate(TDateTime Date);
    void SetAvailableDays(bool Sunday, bool Monday, bool Tuesday, bool Wednesday, bool Thursday, bool Friday,
                          bool Saturday);
    // Null while no prescription is open.
    TSchedule* GetSchedule() const;

    // Library items dropped on the planner become scheduled workouts. Source is the side
    // bar's tree the item came from; X and Y are planner client coordinates.
    void PlannerDrop(int ItemID, int X, int Y, QObject* Source);
    void DropWorkout(int ItemID, TDateTime Date);
    void DropMicrocycle(int ItemID, TDateTime Date);
    void DropMesocycle(int ItemID, TDateTime Date);
    void DropMacrocycle(int ItemID, TDateTime Date);
    // The answer in force for this workout.
    int ScheduleWorkoutAt(TWorkout* Workout, TDateTime Date);
    // Asks about an unavailable weekday and a day that holds workouts already.
    int CheckScheduleDay(TDateTime Date);
    // Each sub-item from Date on, one available day after the other.
    void ScheduleMicrocycle(TTrainingProgramItem* Item, TDateTime Date);
    void ScheduleMesocycle(TTrainingProgramItem* Item, TDateTime Date);
    void ScheduleMacrocycle(TTrainingProgramItem* Item, TDateTime Date);
    void ScheduleSubItems(TTrainingProgramItem* Item, TDateTime Date, TTrainingItemType highestCycle);
    // The program of a quick-reference level from Date on; ends quick-reference mode.
    void ScheduleQuickReference(int ProgramLevel, TDateTime Date);
    // Gives the window back its side bar and menus, and the cursor saved when the mode began.
    void EndQuickReference();

    // The planner.
    void PlannerYearChanged();
    void PaintPlannerDay(TScheduleDay* Day);
    // Three workouts or more: a band each on the planner, every name in the hint.
    void PaintPlannerBands(TScheduleDay* Day, TYearPlannerCell& Cell);
    // X and Y: screen coordinates of the cursor.
    void PlannerRightClick(TDateTime Date, int X, int Y);
    // N: 0 or 1, the workout of the day picked by the right click.
    void DeleteScheduledWorkout(int N);

    // The VT assessments of the open prescription.
    void AddVTAssessment(TDateTime Date);
    void DeleteVTAssessment(int Index);
    void ShowVTAssessmentTabs();
    // Raises for an index outside the tabs.
    void ShowVTAssessment(int Index);
    // Each setter does nothing when the value equals the current assessment's.
    void SetRestingHR(int Value);
    void SetVTHR(int Value);
    void SetPeakHR(int Value);
    void SetPredictedPeakHR(int Value);
    void SetSecondMinuteHR(int Value);
    void SetFitnessScore(int Value);
    void SetVTVO2(float Value);
    void SetPeakVO2(float Value);
    void SetGoal(const QString& Value);
    void RecalculateZones();

    // Quick reference: the program level of the assessment, scheduled from a date the user
    // clicks on the planner (ScheduleQuickReference, which ends the mode). True when the mode
    // is on.
    bool StartQuickReference();
    void PlannerClick();

    // The assessment the assessment program left in its result file, into the subject's last
    // prescription or a new one. True when imported and shown; otherwise ImportFailure says
    // why (empty when the user cancelled).
    bool ImportAssessment();
    QString ImportFailure;

    // The Path parameter of a database alias; an empty text when it cannot be read.
    static QString GetAliasPath(const QString& AliasName);

    int SchedulingAnswer = 0;
    bool SingleWorkoutDrop = false;
    bool QuickReferenceMode = false;
    TProgramLevel QuickReferenceLevel = plNone;
    std::int16_t SavedCursor = 0;
    TNotifyEvent SavedDayClick;
    // Declared in this order so that the prescription is freed before its subject.
    std::unique_ptr<TSubject> CurrentSubject;
    std::unique_ptr<TExercisePrescription> CurrentPrescription;
    std::unique_ptr<TTarsine> TarsineReader;

private:
    void FillSubjectPage();
    void ReadSubjectPage();
    void DropSubject();
    void ShowAvailableDays();
    void SetPlannerYear(TDateTime fallback);
    void ReleasePrescription();
    TPhysicalEvaluation* EditedEvaluation() const;
    // The level dialog's choice for a level that asks the user; false when cancelled.
    bool ChooseHighLevel();
    void SetOutsidePlannerEnabled(bool enabled);
    void ImportIntoNewPrescription();
    void ImportIntoLastPrescription();
    void AddImportedAssessment();
    int AskConfirmInsertion(const TScheduleDay& day) const;
    // The date a walk goes on from after a sub-item.
    TDateTime NextWalkDate(TDateTime date) const;
};

extern TPrescriptionController* pPrescriptionController;
