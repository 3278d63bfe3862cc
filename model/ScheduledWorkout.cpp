/*
 * Keeps a scheduled workout and its intervals in memory and moves them to and from
 * SCHEDULEDWORKOUTS and SCHEDULEDINTERVALS. Setters go through Change, which stores the value,
 * marks the object and then tells its owner, so a change deep in the tree is visible from above.
 * Saving runs downward: the workout writes its own row, then has its collection save the
 * intervals, which take the workout's ID from their owner. Loading also runs from the workout to
 * its intervals, and fills the fields through the same setters that mark changes.
 */
#include "model/ScheduledWorkout.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "platform/engine/Query.h"

namespace {
// A ceiling: any fraction of a beat raises the target by one.
int RiseWithin(int range, int topPercent)
{
    // Range 25 at 50 percent gives 1250, so 12 plus 1 for the remainder of 50, which is 13; range
    // 20 gives exactly 1000 and stays at 10. A negative range is still rounded up, because
    // division truncates toward zero and the negative remainder adds nothing: -25 at 50 percent
    // gives -12.
    const int product = range * topPercent;
    return product / 100 + (product % 100 > 0 ? 1 : 0);
}
}  // namespace

// ---------------------------------------------------------------- interval

template <typename T>
void TScheduledWorkoutInterval::Change(T& field, const T& value)
{
    // There is no comparison with the old value, so setting an equal value marks the interval and
    // its owners too. Owner is used unchecked and must not be null.
    field = value;
    SetState(psChanged);
    Owner->MarkChildChanged();
}

void TScheduledWorkoutInterval::SetDuration(TDateTime duration) { Change(Duration, duration); }
void TScheduledWorkoutInterval::SetName(const QString& name) { Change(Name, name); }
void TScheduledWorkoutInterval::SetInitialHR(int initialHR) { Change(InitialHR, initialHR); }
void TScheduledWorkoutInterval::SetFinalHR(int finalHR) { Change(FinalHR, finalHR); }
void TScheduledWorkoutInterval::SetColor(int color) { Change(Color, color); }

void TScheduledWorkoutInterval::ApplyZone(const TScheduledTrainingZone* zone, int topPercent)
{
    // For a zone from 120 to 145 and a topPercent of 50 the rise is 13, so the interval runs from
    // 120 to 133. The percentage is not limited here: above 100 the final target passes the zone's
    // upper bound.
    const int rise = RiseWithin(zone->GetFinalHR() - zone->GetInitialHR(), topPercent);
    SetInitialHR(zone->GetInitialHR());
    SetFinalHR(zone->GetInitialHR() + rise);
    SetColor(zone->GetColor());
}

// Shared by Insert and Update, so both statements must contain every parameter named here. The
// caller binds :ID itself.
void TPersistentScheduledWorkoutInterval::BindFields(TQuery& query)
{
    query.ParamByName("NAME")->SetAsString(DomainObject->GetName());
    // The link comes from the owner's current ID, so the workout must have its ID before an
    // interval is written.
    query.ParamByName("IDWORKOUT")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query.ParamByName("DURATION")->SetAsTime(DomainObject->GetDuration());
    query.ParamByName("COLOR")->SetAsInteger(DomainObject->GetColor());
    query.ParamByName("INITIALHR")->SetAsInteger(DomainObject->GetInitialHR());
    query.ParamByName("FINALHR")->SetAsInteger(DomainObject->GetFinalHR());
}

// Values pass through the setters, so reading a row also calls SetState(psChanged) and marks the
// workout above.
void TPersistentScheduledWorkoutInterval::ReadFields(TDataSet& dataSet)
{
    DomainObject->SetName(dataSet.FieldByName("NAME")->AsString());
    DomainObject->SetDuration(dataSet.FieldByName("DURATION")->AsDateTime());
    DomainObject->SetColor(dataSet.FieldByName("COLOR")->AsInteger());
    DomainObject->SetInitialHR(dataSet.FieldByName("INITIALHR")->AsInteger());
    DomainObject->SetFinalHR(dataSet.FieldByName("FINALHR")->AsInteger());
}

void TPersistentScheduledWorkoutInterval::Insert()
{
    ID = pDataModule->GetNextID(QStringLiteral("SCHEDULEDINTERVALS"));
    auto query =
        NewStatement({"INSERT INTO SCHEDULEDINTERVALS(ID, NAME, IDWORKOUT, DURATION, COLOR, INITIALHR, FINALHR) ",
                      "VALUES (:ID, :NAME, :IDWORKOUT, :DURATION, :COLOR, :INITIALHR, :FINALHR)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
}

void TPersistentScheduledWorkoutInterval::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM SCHEDULEDINTERVALS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentScheduledWorkoutInterval::Update(int id)
{
    auto query = NewStatement({"UPDATE SCHEDULEDINTERVALS SET IDWORKOUT=:IDWORKOUT, NAME=:NAME, DURATION=:DURATION, "
                               "COLOR=:COLOR, INITIALHR=:INITIALHR, FINALHR=:FINALHR ",
                               "WHERE ID=:ID"});
    BindFields(*query);
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentScheduledWorkoutInterval::LoadByID(int id)
{
    auto query = NewStatement({"SELECT * FROM SCHEDULEDINTERVALS WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // When no row has this ID, the interval keeps the values it had and nothing is raised here.
    if (!query->IsEmpty())
        ReadFields(*query);
    query->Close();
}

void TPersistentScheduledWorkoutInterval::LoadFromDataSet(TDataSet& dataSet)
{
    // The ID comes from the row itself, so the data set must include that column and stand on the
    // wanted row.
    ID = dataSet.FieldByName("ID")->AsInteger();
    ReadFields(dataSet);
}

// ---------------------------------------------------------------- workout

TScheduledWorkout::~TScheduledWorkout() { Intervals.FreeAll(); }

template <typename T>
void TScheduledWorkout::Change(T& field, const T& value)
{
    field = value;
    SetState(psChanged);
    Owner->MarkChildChanged();
}

void TScheduledWorkout::MarkChildChanged()
{
    // Only the child state is set, not the workout's own, which lets Update leave an unchanged
    // workout row alone while still saving its intervals.
    SetChildState(psChanged);
    Owner->MarkChildChanged();
}

void TScheduledWorkout::SetColor(int color) { Change(Color, color); }
void TScheduledWorkout::SetName(const QString& name) { Change(Name, name); }
void TScheduledWorkout::SetNotes(const QString& notes) { Change(Notes, notes); }

TScheduledWorkoutInterval* TScheduledWorkout::NewInterval()
{
    auto* interval = new TScheduledWorkoutInterval(this);
    // The collection takes the interval and frees it with the workout, so callers must not delete
    // the returned pointer.
    Intervals.Add(interval);
    return interval;
}

void TPersistentScheduledWorkout::BindFields(TQuery& query)
{
    query.ParamByName("IDDAY")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query.ParamByName("NAME")->SetAsString(DomainObject->GetName());
    query.ParamByName("COLOR")->SetAsInteger(DomainObject->GetColor());
    query.ParamByName("NOTES")->SetAsString(DomainObject->GetNotes());
    query.ParamByName("TIME0")->SetAsInteger(DomainObject->Time0);
    query.ParamByName("CALORIES0")->SetAsInteger(DomainObject->Calories0);
    query.ParamByName("TIME1")->SetAsInteger(DomainObject->Time1);
    query.ParamByName("CALORIES1")->SetAsInteger(DomainObject->Calories1);
    query.ParamByName("TIME2")->SetAsInteger(DomainObject->Time2);
    query.ParamByName("CALORIES2")->SetAsInteger(DomainObject->Calories2);
    query.ParamByName("TIME3")->SetAsInteger(DomainObject->Time3);
    query.ParamByName("CALORIES3")->SetAsInteger(DomainObject->Calories3);
}

void TPersistentScheduledWorkout::ReadFields(TDataSet& dataSet)
{
    DomainObject->SetName(dataSet.FieldByName("NAME")->AsString());
    DomainObject->SetColor(dataSet.FieldByName("COLOR")->AsInteger());
    DomainObject->SetNotes(dataSet.FieldByName("NOTES")->AsString());
    // The times and calories are assigned directly, without Change. Altering one of them alone
    // marks nothing, and Update would then skip the row of a workout in state psStored.
    DomainObject->Time0 = dataSet.FieldByName("TIME0")->AsInteger();
    DomainObject->Calories0 = dataSet.FieldByName("CALORIES0")->AsInteger();
    DomainObject->Time1 = dataSet.FieldByName("TIME1")->AsInteger();
    DomainObject->Calories1 = dataSet.FieldByName("CALORIES1")->AsInteger();
    DomainObject->Time2 = dataSet.FieldByName("TIME2")->AsInteger();
    DomainObject->Calories2 = dataSet.FieldByName("CALORIES2")->AsInteger();
    DomainObject->Time3 = dataSet.FieldByName("TIME3")->AsInteger();
    DomainObject->Calories3 = dataSet.FieldByName("CALORIES3")->AsInteger();
}

void TPersistentScheduledWorkout::Insert()
{
    // The ID must be set before the intervals are saved at the end, since each of them writes it
    // as its IDWORKOUT.
    ID = pDataModule->GetNextID(QStringLiteral("SCHEDULEDWORKOUTS"));
    auto query = NewStatement({"INSERT INTO SCHEDULEDWORKOUTS(ID, IDDAY, NAME, COLOR, NOTES, ",
                               "TIME0, CALORIES0, TIME1, CALORIES1, TIME2, CALORIES2, TIME3, CALORIES3) ",
                               "VALUES (:ID, :IDDAY, :NAME, :COLOR, :NOTES, ",
                               ":TIME0, :CALORIES0, :TIME1, :CALORIES1, :TIME2, :CALORIES2, :TIME3, :CALORIES3) "});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
    DomainObject->Intervals.SaveLive();
}

void TPersistentScheduledWorkout::DeleteByID(int id)
{
    // Interval rows go first, so that none is left pointing at a deleted workout. They are found
    // by IDWORKOUT, so the intervals need not be loaded.
    auto query = NewStatement({"DELETE FROM SCHEDULEDINTERVALS WHERE IDWORKOUT = :IDWORKOUT"});
    query->ParamByName("IDWORKOUT")->SetAsInteger(id);
    query->ExecSQL();
    query->SQL()->Clear();
    query->SQL()->Add("DELETE FROM SCHEDULEDWORKOUTS WHERE ID=:ID");
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentScheduledWorkout::Update(int id)
{
    // A workout can be reached only because an interval changed; its own row is then skipped, but
    // the collection below is handled in either case.
    if (State != psStored) {
        auto query =
            NewStatement({"UPDATE SCHEDULEDWORKOUTS SET IDDAY=:IDDAY, NAME=:NAME, COLOR=:COLOR, NOTES=:NOTES, ",
                          "TIME0=:TIME0, CALORIES0=:CALORIES0, TIME1=:TIME1, CALORIES1=:CALORIES1, ",
                          "TIME2=:TIME2, CALORIES2=:CALORIES2, TIME3=:TIME3, CALORIES3=:CALORIES3 ", "WHERE ID=:ID"});
        BindFields(*query);
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    DomainObject->Intervals.SaveLive();
    // Intervals taken out of the collection lose their rows here, separately from the live ones
    // saved just before.
    DomainObject->Intervals.DeleteRemoved();
}

void TPersistentScheduledWorkout::LoadByID(int id)
{
    // Emptying the collection first keeps a second load from doubling the intervals. If the row is
    // not found, the workout ends up with no intervals but keeps its other fields.
    DomainObject->Intervals.FreeAll();
    auto query = NewStatement({"SELECT * FROM SCHEDULEDWORKOUTS WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // Remembered before Close, because the same query object is reused for the intervals.
    const bool found = !query->IsEmpty();
    if (found)
        ReadFields(*query);
    query->Close();
    if (!found)
        return;
    query->SQL()->Clear();
    // Only the IDs are fetched; each interval then loads its own row by ID, unlike
    // LoadFromDataSet, which fills all of them from one result.
    query->SQL()->Add("SELECT ID FROM SCHEDULEDINTERVALS WHERE IDWORKOUT=:IDWORKOUT");
    query->ParamByName("IDWORKOUT")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewInterval()->Load(query->FieldByName("ID")->AsInteger());
    query->Close();
}

void TPersistentScheduledWorkout::LoadFromDataSet(TDataSet& dataSet)
{
    DomainObject->Intervals.FreeAll();
    // Must precede the interval query, which selects by this ID.
    ID = dataSet.FieldByName("ID")->AsInteger();
    ReadFields(dataSet);
    // A separate statement leaves the caller's data set on its row, so the caller can go on
    // stepping through it.
    auto query = NewStatement({"SELECT * FROM SCHEDULEDINTERVALS WHERE IDWORKOUT=:IDWORKOUT"});
    query->ParamByName("IDWORKOUT")->SetAsInteger(ID);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewInterval()->LoadFrom(*query);
    query->Close();
}
