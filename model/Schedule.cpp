/*
 * Holds the dated days of a training schedule with their workouts, and saves and loads each day
 * together with its workouts. TSchedule keeps the days in date order and moves a cursor, made of
 * CurrentDay and CurrentIndex, through them. It is not a stored object itself, so a changed day
 * marks the prescription above it directly. Removed days and workouts stay allocated in the tail
 * of their list, and a day's Update deletes the rows of its removed workouts.
 */
#include "model/Schedule.h"

#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/ScheduledWorkout.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Query.h"

#include <memory>

namespace {
constexpr int DaysPerWeek = 7;
}  // namespace

// ---------------------------------------------------------------- day

TScheduleDay::~TScheduleDay() { Workouts.FreeAll(); }

void TScheduleDay::Mark()
{
    SetState(psChanged);
    Owner->GetOwner()->SetChildState(psChanged);
}

void TScheduleDay::MarkChildChanged()
{
    SetChildState(psChanged);
    Owner->GetOwner()->SetChildState(psChanged);
}

void TScheduleDay::SetDate(TDateTime date)
{
    Date = date;
    Mark();
}

// The loaders use this too, so after a load the last workout read is the current one.
TScheduledWorkout* TScheduleDay::NewWorkout()
{
    auto* workout = new TScheduledWorkout(this);
    Workouts.Add(workout);
    CurrentWorkout = workout;
    Mark();
    return workout;
}

// An index out of range keeps the previous selection.
void TScheduleDay::SelectWorkout(int index)
{
    if (index >= 0 && index < Workouts.Count())
        CurrentWorkout = Workouts.Items(index);
}

void TScheduleDay::RemoveWorkout(int index)
{
    if (index < 0 || index >= Workouts.Count())
        return;
    Workouts.Remove(index);
    SelectWorkout(0);
    Mark();
}

// Marking happens inside the loop, so a day that was already empty stays unmarked.
void TScheduleDay::RemoveAllWorkouts()
{
    while (Workouts.Count() > 0) {
        Workouts.Remove(0);
        Mark();
    }
}

void TPersistentScheduleDay::Insert()
{
    ID = pDataModule->GetNextID(QStringLiteral("SCHEDULEDAYS"));
    auto query = NewStatement(
        {"INSERT INTO SCHEDULEDAYS(ID, IDPRESCRIPTION, DAYDATE) ", "VALUES (:ID, :IDPRESCRIPTION, :DAYDATE)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(DomainObject->GetOwner()->GetOwner()->GetID());
    query->ParamByName("DAYDATE")->SetAsDate(DomainObject->GetDate());
    query->ExecSQL();
    // Workouts follow the day's row, once ID is set.
    DomainObject->Workouts.SaveLive();
}

// Workouts are found in the table, not in the Workouts list, so the day need not be loaded. Each
// is deleted through a scratch TScheduledWorkout that takes on one identifier after another, so
// the workout's own Delete does the work; the scratch object never joins the list.
void TPersistentScheduleDay::DeleteByID(int id)
{
    auto query = NewStatement({"SELECT ID FROM SCHEDULEDWORKOUTS WHERE IDDAY=:IDDAY"});
    query->ParamByName("IDDAY")->SetAsInteger(id);
    query->Open();
    if (!query->IsEmpty()) {
        const auto scratch = std::make_unique<TScheduledWorkout>(DomainObject);
        for (query->First(); !query->Eof(); query->Next()) {
            scratch->SetID(query->FieldByName("ID")->AsInteger());
            scratch->Delete();
        }
    }
    query->Close();
    query->SQL()->Clear();
    query->SQL()->Add("DELETE FROM SCHEDULEDAYS WHERE ID =:ID");
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentScheduleDay::Update(int id)
{
    if (State != psStored) {
        auto query = NewStatement({"UPDATE SCHEDULEDAYS SET DAYDATE=:DATE WHERE ID=:ID"});
        query->ParamByName("DATE")->SetAsDate(DomainObject->GetDate());
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    // Runs even when the day's row is skipped, because a changed workout marks only the child
    // state.
    DomainObject->Workouts.SaveLive();
    DomainObject->Workouts.DeleteRemoved();
}

void TPersistentScheduleDay::LoadByID(int id)
{
    DomainObject->Workouts.FreeAll();
    auto query = NewStatement({"SELECT * FROM SCHEDULEDAYS WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    const bool found = !query->IsEmpty();
    if (found)
        DomainObject->SetDate(query->FieldByName("DAYDATE")->AsDateTime());
    query->Close();
    if (!found)
        return;
    query->SQL()->Clear();
    query->SQL()->Add("SELECT ID FROM SCHEDULEDWORKOUTS WHERE IDDAY=:IDDAY");
    query->ParamByName("IDDAY")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewWorkout()->Load(query->FieldByName("ID")->AsInteger());
    query->Close();
}

void TPersistentScheduleDay::LoadFromDataSet(TDataSet& dataSet)
{
    DomainObject->Workouts.FreeAll();
    DomainObject->SetDate(dataSet.FieldByName("DAYDATE")->AsDateTime());
    ID = dataSet.FieldByName("ID")->AsInteger();
    auto query = NewStatement({"SELECT * FROM SCHEDULEDWORKOUTS WHERE IDDAY=:IDDAY"});
    query->ParamByName("IDDAY")->SetAsInteger(ID);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewWorkout()->LoadFrom(*query);
    query->Close();
}

// ---------------------------------------------------------------- schedule

TSchedule::~TSchedule() { Days.FreeAll(); }

TScheduleDay* TSchedule::DayAt(int index) const { return Days.Items(index); }

// Dates must be exactly equal. The cursor does not move.
TScheduleDay* TSchedule::FindDay(TDateTime date) const
{
    for (int i = 0; i < Days.Count(); ++i)
        if (DayAt(i)->GetDate() == date)
            return DayAt(i);
    return nullptr;
}

// Days are numbered from 1 while the array starts at 0. With only Monday and Wednesday true,
// indexes 1 and 3 set bits 2 and 4, which adds 20 to the kept bit 0.
void TSchedule::SetAvailableDaysOfWeek(const std::array<bool, 7>& days)
{
    TAvailableDays mask = AvailableDays & 1;
    for (int weekday = 1; weekday <= DaysPerWeek; ++weekday)
        if (days[static_cast<std::size_t>(weekday - 1)])
            mask |= static_cast<TAvailableDays>(1 << weekday);
    AvailableDays = mask;
}

// Tries the seven days after the current one, so its own weekday comes last. The default mask 252
// has bits 2 to 7 set: from a Saturday, Sunday fails on bit 1 and Monday, two days on, is
// returned.
TDateTime TSchedule::GetNextAvailableDate() const
{
    if (CurrentDay == nullptr)
        throw EListError(QStringLiteral("The schedule has no current day"));
    const TDateTime start = CurrentDay->GetDate();
    for (int i = 1; i <= DaysPerWeek; ++i) {
        const TDateTime date = start + i;
        if ((AvailableDays >> DayOfWeek(date)) & 1)
            return date;
    }
    return start + DaysPerWeek;
}

void TSchedule::SelectDay(int index)
{
    if (index < 0 || index >= Days.Count())
        return;
    CurrentDay = DayAt(index);
    CurrentIndex = index;
}

// Selecting a date that has no day creates one, which also marks the prescription as changed.
void TSchedule::SelectDate(TDateTime date)
{
    for (int i = 0; i < Days.Count(); ++i)
        if (DayAt(i)->GetDate() == date) {
            SelectDay(i);
            return;
        }
    NewDay(date);
}

// Does not look for an existing day with this date; SelectDate does. With days on the 3rd, 5th and
// 9th, a new 5th steps back past the 9th only and lands at index 2, after the equal date.
void TSchedule::NewDay(TDateTime date)
{
    auto* day = new TScheduleDay(this);
    day->SetDate(date);
    // After the last day not later than the date; days mostly come in date order, so the
    // search starts from the end.
    int position = Days.Count();
    while (position > 0 && DayAt(position - 1)->GetDate() > date)
        --position;
    if (position < Days.Count())
        Days.Insert(position, day);
    else
        Days.Add(day);
    CurrentIndex = position;
    CurrentDay = day;
}

void TSchedule::RemoveAllWorkoutsAt(TDateTime date)
{
    if (TScheduleDay* day = FindDay(date))
        day->RemoveAllWorkouts();
}

void TSchedule::RemoveWorkout(int index)
{
    if (CurrentDay != nullptr)
        CurrentDay->RemoveWorkout(index);
}

// Afterwards there is no current day, so GetNextAvailableDate raises until another day is
// selected.
void TSchedule::RemoveCurrentDay()
{
    if (CurrentDay == nullptr)
        return;
    for (int i = 0; i < Days.Count(); ++i)
        if (DayAt(i) == CurrentDay) {
            Days.Remove(i);
            break;
        }
    CurrentDay = nullptr;
}

TScheduleDay* TSchedule::FirstDay()
{
    if (Days.Count() == 0)
        return nullptr;
    SelectDay(0);
    return CurrentDay;
}

// Together with FirstDay this walks the live days by moving the cursor itself. At the end it
// returns null and the cursor stays on the last day.
TScheduleDay* TSchedule::NextDay()
{
    if (CurrentIndex + 1 >= Days.Count())
        return nullptr;
    SelectDay(CurrentIndex + 1);
    return CurrentDay;
}

// The cursor is reset with the days, as CurrentDay would otherwise point to freed memory. The
// available weekdays are kept.
void TSchedule::ClearDays()
{
    Days.FreeAll();
    CurrentDay = nullptr;
    CurrentIndex = -1;
}
