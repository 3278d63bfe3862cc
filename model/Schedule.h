#pragma once

#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "platform/core/DateTime.h"

#include <array>
#include <cstdint>

class TExercisePrescription;
class TSchedule;
class TScheduleDay;
class TScheduledWorkout;

// Table SCHEDULEDAYS.
class TPersistentScheduleDay : public TPersistentObject {
public:
    explicit TPersistentScheduleDay(TScheduleDay* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TScheduleDay* DomainObject;
};

// The scheduled workouts of one date.
class TScheduleDay : public TPersistentScheduleDay {
public:
    explicit TScheduleDay(TSchedule* owner) : TPersistentScheduleDay(this), Owner(owner) {}
    ~TScheduleDay() override;

    TDateTime GetDate() const { return Date; }
    void SetDate(TDateTime date);

    TScheduledWorkout* NewWorkout();
    void SelectWorkout(int index);
    void RemoveWorkout(int index);
    void RemoveAllWorkouts();
    int GetWorkoutCount() const { return Workouts.Count(); }

    TSchedule* GetOwner() const { return Owner; }

    // One of its workouts or their intervals changed: marks the day's children and the
    // prescription's.
    void MarkChildChanged();

    TPersistentObjectCollection<TScheduledWorkout> Workouts;

private:
    // The day and the prescription that owns its schedule.
    void Mark();

    TDateTime Date = 0;
    TScheduledWorkout* CurrentWorkout = nullptr;
    TSchedule* Owner;
};

// Weekday n (1 Sunday .. 7 Saturday) is available when bit n is set.
using TAvailableDays = std::uint8_t;
inline constexpr TAvailableDays DefaultAvailableDays = 252;

// The days of a prescription in date order, with a cursor and the weekdays the subject
// trains on.
class TSchedule {
public:
    explicit TSchedule(TExercisePrescription* owner) : Owner(owner) {}
    virtual ~TSchedule();
    TSchedule(const TSchedule&) = delete;
    TSchedule& operator=(const TSchedule&) = delete;

    TScheduleDay* GetCurrentDay() const { return CurrentDay; }
    int GetCurrentIndex() const { return CurrentIndex; }
    TScheduleDay* FindDay(TDateTime date) const;

    TAvailableDays GetAvailableDays() const { return AvailableDays; }
    void SetAvailableDays(TAvailableDays availableDays) { AvailableDays = availableDays; }
    // Sunday first; bit 0 keeps its value.
    void SetAvailableDaysOfWeek(const std::array<bool, 7>& days);

    // The first available date after the current day's, or a week later when no weekday
    // is available. Raises EListError without a current day.
    TDateTime GetNextAvailableDate() const;

    void SelectDay(int index);
    void SelectDate(TDateTime date);
    void NewDay(TDateTime date);
    void RemoveAllWorkoutsAt(TDateTime date);
    void RemoveWorkout(int index);
    void RemoveCurrentDay();
    TScheduleDay* FirstDay();
    TScheduleDay* NextDay();

    // Frees every day, live and removed, and leaves no current day (for the loader).
    void ClearDays();

    TExercisePrescription* GetOwner() const { return Owner; }

    TPersistentObjectCollection<TScheduleDay> Days;

private:
    TScheduleDay* DayAt(int index) const;

    TScheduleDay* CurrentDay = nullptr;
    int CurrentIndex = -1;
    TAvailableDays AvailableDays = DefaultAvailableDays;
    TExercisePrescription* Owner;
};
