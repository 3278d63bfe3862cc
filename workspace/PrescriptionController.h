#pragma once

#include "model/ExercisePrescription.h"
#include "platform/core/DateTime.h"
#include "platform/ui/ControlEvents.h"

#include <QString>

#include <cstdint>
#include <memory>

class TScheduleDay;
class TSchedule;
class TSubject;
class TPhysicalEvaluation;
class TTarsine;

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
    void SetNextEvaluationDate(TDateTime Date);
    void SetAvailableDays(bool Sunday, bool Monday, bool Tuesday, bool Wednesday, bool Thursday, bool Friday,
                          bool Saturday);
    // Null while no prescription is open.
    TSchedule* GetSchedule() const;

    // The planner.
    void PlannerYearChanged();
    void PaintPlannerDay(TScheduleDay* Day);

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

    // The assessment the assessment program left in its result file, into the subject's last
    // prescription or a new one. True when imported and shown.
    bool ImportAssessment();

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
    void ShowAvailableDays();
    void SetPlannerYear(TDateTime fallback);
    // Whether the assessment program, when its table lies beside ours, has assessed the subject.
    static bool HasTarsineAssessments(int subjectID);
    void DeleteSubjectRows(int subjectID);
    void ReleasePrescription();
    TPhysicalEvaluation* EditedEvaluation() const;
    static bool SubjectExists(int subjectID);
    void ImportIntoNewPrescription();
    void ImportIntoLastPrescription();
    void AddImportedAssessment();
};

extern TPrescriptionController* pPrescriptionController;
