#pragma once

#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "model/Schedule.h"
#include "platform/core/DateTime.h"

#include <QString>

#include <array>
#include <memory>

class TExercisePrescription;
class TPhysicalEvaluation;
class TQuery;
class TScheduledTrainingZone;
class TScheduledWorkout;
class TSubject;
class TWorkout;
class TWorkoutInterval;

// Quick-reference program level: -1 no valid assessment, 0 and 1 recovery, 2 low, 3 medium
// and 4 high cardio, 5 legs strength, 6 endurance, 7 ask the user between 4, 5 and 6.
using TProgramLevel = int;
inline constexpr TProgramLevel plNone = -1;
inline constexpr TProgramLevel plAskUser = 7;

// Table PRESCRIPTIONS and, below it, the whole stored tree of a prescription. Every save
// and delete is one write transaction: when any statement fails nothing of it stays in
// the tables, the error reaches the caller and the tree keeps its unsaved state.
class TPersistentExercisePrescription : public TPersistentObject {
public:
    explicit TPersistentExercisePrescription(TExercisePrescription* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TExercisePrescription* DomainObject;

private:
    void BindFields(TQuery& query);
    void DeleteChildRows(int id);
    void LoadEvaluations(int id);
    void LoadDays(int id);

    // The prescription's day rows as the tables hold them, as one text.
    static QString StoredDays(int id);
    // Raises EDatabaseError when the day rows are no longer those this tree last loaded or
    // saved: another program saved the prescription meanwhile, and writing this tree over
    // it could give a date two day rows.
    void RefuseIfSavedElsewhere(int id) const;
    // Takes the day rows as this tree has just written them, in StoredDays' form, without
    // reading them again; a rollback gives back the former ones.
    void RememberWrittenDays();
    QString WrittenDays() const;

    QString storedDays_;
};

// One training plan of a subject: its assessments with their zones and its schedule.
class TExercisePrescription : public TPersistentExercisePrescription {
public:
    TExercisePrescription();
    ~TExercisePrescription() override;

    TDateTime GetInitialDate() const { return InitialDate; }
    void SetInitialDate(TDateTime initialDate);
    TDateTime GetNextEvaluationDate() const { return NextEvaluationDate; }
    void SetNextEvaluationDate(TDateTime nextEvaluationDate);
    // Sunday first.
    void SetAvailableDaysOfWeek(const std::array<bool, 7>& days);

    void NewEvaluation(TDateTime date);
    void RemoveEvaluation(int index);
    int GetEvaluationCount() const { return Evaluations.Count(); }
    // Past the live assessments, none is current.
    void SelectEvaluation(int index);
    TPhysicalEvaluation* GetCurrentEvaluation() const { return CurrentEvaluation; }
    // Frees every assessment, live and removed, and leaves no current one (for the loader).
    void ClearEvaluations();
    // The last live assessment, or null.
    TPhysicalEvaluation* GetLastEvaluation() const;

    TProgramLevel GetProgramLevel() const;
    // The first live assessment on or before the workout's day, else the last one.
    TPhysicalEvaluation* GetEvaluationForWorkout(const TScheduledWorkout* workout) const;
    void RebuildZones();

    // Copies the library workout onto the day of the date. A workout with intervals needs
    // a live assessment with zones; without one it is refused with EListError before
    // anything is created.
    void ScheduleWorkout(const TWorkout* workout, TDateTime date);
    void CopyWorkout(TScheduledWorkout* scheduledWorkout, const TWorkout* workout);
    // Targets come from the last assessment's zone at the position of the interval's zone
    // number, held to its last zone.
    void CopyWorkoutInterval(const TWorkoutInterval* interval, TScheduledWorkout* scheduledWorkout);

    // Not owned; must be set before the first save.
    TSubject* Subject = nullptr;
    std::unique_ptr<TSchedule> Schedule;
    TPersistentObjectCollection<TPhysicalEvaluation> Evaluations;

private:
    const TScheduledTrainingZone* ZoneFor(const TWorkoutInterval* interval) const;
    void CheckZonesFor(const TWorkout* workout) const;

    TDateTime InitialDate = 0;
    TDateTime NextEvaluationDate = 0;
    TPhysicalEvaluation* CurrentEvaluation = nullptr;
};
