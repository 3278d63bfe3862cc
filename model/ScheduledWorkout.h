#pragma once

#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "platform/core/DateTime.h"

#include <QString>

class TQuery;
class TScheduleDay;
class TScheduledTrainingZone;
class TScheduledWorkout;
class TScheduledWorkoutInterval;

// Table SCHEDULEDINTERVALS.
class TPersistentScheduledWorkoutInterval : public TPersistentObject {
public:
    // Receives the derived object while that is still under construction, so it may only store the
    // pointer, not use it.
    explicit TPersistentScheduledWorkoutInterval(TScheduledWorkoutInterval* domainObject) : DomainObject(domainObject)
    {
    }

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TScheduledWorkoutInterval* DomainObject;

private:
    void BindFields(TQuery& query);
    void ReadFields(TDataSet& dataSet);
};

// One timed interval of a scheduled workout with its heart-rate targets.
class TScheduledWorkoutInterval : public TPersistentScheduledWorkoutInterval {
public:
    explicit TScheduledWorkoutInterval(TScheduledWorkout* owner)
        : TPersistentScheduledWorkoutInterval(this), Owner(owner)
    {
    }
    ~TScheduledWorkoutInterval() override = default;

    TDateTime GetDuration() const { return Duration; }
    QString GetName() const { return Name; }
    int GetInitialHR() const { return InitialHR; }
    int GetFinalHR() const { return FinalHR; }
    int GetColor() const { return Color; }
    void SetDuration(TDateTime duration);
    void SetName(const QString& name);
    void SetInitialHR(int initialHR);
    void SetFinalHR(int finalHR);
    void SetColor(int color);

    TScheduledWorkout* GetOwner() const { return Owner; }

    // Targets from the zone's lower bound up to topPercent of its range, rounded up.
    void ApplyZone(const TScheduledTrainingZone* zone, int topPercent);

private:
    template <typename T>
    void Change(T& field, const T& value);

    // A new interval starts with a single space as its name, not with an empty string, so a test
    // for emptiness does not detect an unnamed one.
    QString Name = QStringLiteral(" ");
    TDateTime Duration = 0;
    int Color = 0xFFFFFF;
    int InitialHR = 0;
    int FinalHR = 0;
    // Used for change notices and for the IDWORKOUT column, so the workout must outlive the
    // interval.
    TScheduledWorkout* Owner;
};

// Table SCHEDULEDWORKOUTS.
class TPersistentScheduledWorkout : public TPersistentObject {
public:
    explicit TPersistentScheduledWorkout(TScheduledWorkout* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TScheduledWorkout* DomainObject;

private:
    void BindFields(TQuery& query);
    void ReadFields(TDataSet& dataSet);
};

// The copy of a library workout placed on a schedule day.
class TScheduledWorkout : public TPersistentScheduledWorkout {
public:
    explicit TScheduledWorkout(TScheduleDay* owner) : TPersistentScheduledWorkout(this), Owner(owner) {}
    ~TScheduledWorkout() override;

    int GetColor() const { return Color; }
    QString GetName() const { return Name; }
    QString GetNotes() const { return Notes; }
    void SetColor(int color);
    void SetName(const QString& name);
    void SetNotes(const QString& notes);

    TScheduleDay* GetOwner() const { return Owner; }

    // One of its intervals changed: marks the chain of owners up to the prescription, so
    // that the prescription's Save reaches the interval.
    void MarkChildChanged();

    // Creates an empty interval at the end of Intervals; the workout keeps ownership.
    TScheduledWorkoutInterval* NewInterval();

    TPersistentObjectCollection<TScheduledWorkoutInterval> Intervals;

    // Read from the row and written back; nothing else uses them.
    int Time0 = 0;
    // Assigning any of these eight fields does not change the state, so Update writes them only
    // when something else has marked the workout changed.
    int Calories0 = 0;
    int Time1 = 0;
    int Calories1 = 0;
    int Time2 = 0;
    int Calories2 = 0;
    int Time3 = 0;
    int Calories3 = 0;

private:
    template <typename T>
    void Change(T& field, const T& value);

    int Color = 0;
    QString Name;
    QString Notes;
    TScheduleDay* Owner;
};
