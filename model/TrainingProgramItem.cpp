/*
 * Stores and loads training items, the links between them and the intervals of workouts. Each
 * domain class derives from its own persistence class and hands it a pointer to itself as
 * DomainObject, so the SQL code works through the domain getters and setters. Loading an item
 * reads its row, then its group name, then its sub-items, each through its own Load; a workout
 * adds its intervals afterwards. Setters mark objects as changed, and the updates consult that
 * state to skip the item row. Writes that take several statements run inside a TWriteTransaction
 * and end with Commit.
 */
#include "model/TrainingProgramItem.h"

#include "model/DataModule.h"
#include "model/SystemConfig.h"
#include "model/WriteTransaction.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Query.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// The items whose loads are under way, outermost first: the links followed so far.
std::vector<int>& LoadPath()
{
    // One path serves all items, because a cycle can only be seen across the nested loads of
    // different objects. Two loads must therefore not run at the same time on different threads.
    static std::vector<int> path;
    return path;
}

// Keeps an item on the load path while it loads; a link back to one of them would load
// without end.
class TLoadPathEntry {
public:
    explicit TLoadPathEntry(int id)
    {
        std::vector<int>& path = LoadPath();
        // With links 7 to 9 and 9 back to 7, the path is 7, 9 when 7 comes up again, and the load
        // is refused. The same item twice under one parent is fine, since the first load has left
        // the path before the second begins.
        if (std::find(path.begin(), path.end(), id) != path.end())
            throw EDatabaseError(
                QStringLiteral("Training item %1 contains itself through its sub-items in PROGRAMSUBITEMS").arg(id));
        // Comes after the check: when the constructor throws, the destructor does not run, so
        // nothing may have been pushed yet.
        path.push_back(id);
    }
    // Entries are scoped objects that end in reverse order, also during an exception, so the last
    // element is this entry's own id.
    ~TLoadPathEntry() { LoadPath().pop_back(); }
    TLoadPathEntry(const TLoadPathEntry&) = delete;
    TLoadPathEntry& operator=(const TLoadPathEntry&) = delete;
};

// The ITEMTYPE of the link row picks the class, and that class sets its own item type in its
// constructor. Null tells LoadSubItems to skip the row.
std::unique_ptr<TTrainingProgramItem> NewSubItem(int itemType)
{
    switch (itemType) {
    case itMesocycle: return std::make_unique<TMesocycle>();
    case itMicrocycle: return std::make_unique<TMicrocycle>();
    case itWorkout: return std::make_unique<TWorkout>();
    default: return nullptr;
    }
}

// IDZONE numbers one of the five configured zones, whatever the number in use.
TTrainingZone* ConfiguredZone(int number, int intervalID)
{
    // Checked before the cast below, which would turn a negative number into a huge index. With
    // five zones, 4 passes and 5 is refused.
    if (number < 0 || number >= ConfiguredZoneCount)
        throw EListError(QStringLiteral("Workout interval %1 names training zone %2; the zones are numbered 0 to %3")
                             .arg(intervalID)
                             .arg(number)
                             .arg(ConfiguredZoneCount - 1));
    // The configuration keeps ownership; callers must not delete the zone.
    return pSystem->Config->Zones[static_cast<std::size_t>(number)].get();
}
}  // namespace

// ---------------------------------------------------------------- item

TTrainingProgramItem::~TTrainingProgramItem() { ClearSubItems(); }

// Signals a change even when the new value equals the old one, and the loaders pass through here
// as well. The template can stay in this file because its callers are all here.
template <typename T>
void TTrainingProgramItem::Change(T& field, const T& value)
{
    field = value;
    SetState(psChanged);
}

void TTrainingProgramItem::SetItemType(int itemType) { Change(ItemType, itemType); }
void TTrainingProgramItem::SetColor(int color) { Change(Color, color); }
void TTrainingProgramItem::SetGroupID(int groupID) { Change(GroupID, groupID); }
void TTrainingProgramItem::SetName(const QString& name) { Change(Name, name); }
void TTrainingProgramItem::SetNotes(const QString& notes) { Change(Notes, notes); }
void TTrainingProgramItem::SetPartOfQuickReference(bool partOfQuickReference)
{
    Change(PartOfQuickReference, partOfQuickReference);
}
// The group name comes from the group's own row and BindFields does not write it, yet setting it
// marks the item as changed like any other field.
void TTrainingProgramItem::SetGroupName(const QString& groupName) { Change(GroupName, groupName); }

TTrainingProgramItem* TTrainingProgramItem::GetSubItem(int index) const
{
    // The index must not be negative. Removed sub-items sit behind the live ones and are reached
    // through SubItems instead.
    return index < SubItems.Count() ? SubItems.Items(index) : nullptr;
}

// Hands the sub-item over to the collection, which frees it in ClearSubItems, so the caller must
// give up its own ownership.
void TTrainingProgramItem::AddSubItem(TTrainingProgramItem* subItem)
{
    LastSubItem = subItem;
    SubItems.Add(subItem);
    SetState(psChanged);
}

void TTrainingProgramItem::ClearSubItems() { SubItems.FreeAll(); }

void TPersistentTrainingProgramItem::BindFields(TQuery& query)
{
    // Binds the six values that INSERT and UPDATE share. ID is left to the callers, because Insert
    // uses a new one and Update the one it was given.
    query.ParamByName("TYPE")->SetAsInteger(DomainObject->GetItemType());
    query.ParamByName("GROUPID")->SetAsInteger(DomainObject->GetGroupID());
    query.ParamByName("NAME")->SetAsString(DomainObject->GetName());
    query.ParamByName("COLOR")->SetAsInteger(DomainObject->GetColor());
    query.ParamByName("PARTOFQR")->SetAsBoolean(DomainObject->GetPartOfQuickReference());
    query.ParamByName("NOTES")->SetAsString(DomainObject->GetNotes());
}

void TPersistentTrainingProgramItem::Insert()
{
    TWriteTransaction transaction;
    // Taken before any statement, since the link rows below need it as IDPARENT and a workout's
    // intervals need it as IDWORKOUT.
    ID = pDataModule->GetNextID(QStringLiteral("TRAiniNGITEMS"));
    auto query = NewStatement({"INSERT INTO TRAiniNGITEMS(ID, TYPE, GROUPID, NAME, COLOR, PARTOFQR, NOTES) ",
                               "VALUES (:ID, :TYPE, :GROUPID, :NAME, :COLOR, :PARTOFQR, :NOTES)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
    // Only links are written here, not the sub-items themselves, so the sub-items must have been
    // saved and have their IDs already.
    if (DomainObject->GetSubItemCount() > 0) {
        auto link = NewStatement({"INSERT INTO PROGRAMSUBITEMS(IDPARENT, IDSUBITEM, ITEMTYPE)",
                                  "VALUES (:IDPARENT, :IDSUBITEM, :ITEMTYPE)"});
        // Stays bound for the whole loop; only the two sub-item values change between executions.
        link->ParamByName("IDPARENT")->SetAsInteger(ID);
        for (int i = 0; i < DomainObject->GetSubItemCount(); ++i) {
            link->ParamByName("IDSUBITEM")->SetAsInteger(DomainObject->GetSubItem(i)->GetID());
            link->ParamByName("ITEMTYPE")->SetAsInteger(DomainObject->GetSubItem(i)->GetItemType());
            link->ExecSQL();
        }
    }
    transaction.Commit();
}

void TPersistentTrainingProgramItem::Update(int id)
{
    TWriteTransaction transaction;
    // Skips only the item's own row; the links below are processed whatever the state.
    if (State != psStored) {
        auto query = NewStatement({"UPDATE TRAiniNGITEMS SET TYPE=:TYPE, GROUPID=:GROUPID, NAME=:NAME, COLOR=:COLOR, ",
                                   "PARTOFQR=:PARTOFQR, NOTES=:NOTES ", "WHERE ID=:ID"});
        BindFields(*query);
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    if (DomainObject->GetSubItemCount() > 0) {
        auto link = NewStatement({"UPDATE PROGRAMSUBITEMS SET ITEMTYPE=:ITEMTYPE ", "WHERE IDSUBITEM=:IDSUBITEM"});
        for (int i = 0; i < DomainObject->GetSubItemCount(); ++i) {
            link->ParamByName("ITEMTYPE")->SetAsInteger(DomainObject->GetSubItem(i)->GetItemType());
            link->ParamByName("IDSUBITEM")->SetAsInteger(DomainObject->GetSubItem(i)->GetID());
            link->ExecSQL();
        }
    }
    auto unlink = NewStatement({"DELETE FROM PROGRAMSUBITEMS WHERE IDSUBITEM=:IDSUBITEM"});
    // Covers the removed sub-items: with 3 live out of 5 in total, indexes 3 and 4. GetSubItem
    // returns null for these, hence the direct access to SubItems.
    for (int i = DomainObject->GetSubItemCount(); i < DomainObject->GetTotalSubItemCount(); ++i) {
        unlink->ParamByName("IDSUBITEM")->SetAsInteger(DomainObject->SubItems.Items(i)->GetID());
        unlink->ExecSQL();
    }
    transaction.Commit();
}

void TPersistentTrainingProgramItem::DeleteByID(int id)
{
    TWriteTransaction transaction;
    // Links go before the item row, so no statement leaves them pointing to a parent already
    // deleted. The sub-items keep their own rows.
    auto query = NewStatement({"DELETE FROM PROGRAMSUBITEMS WHERE IDPARENT=:IDPARENT"});
    query->ParamByName("IDPARENT")->SetAsInteger(id);
    query->ExecSQL();
    // Add appends to the statement text, so the first DELETE has to be cleared before the query is
    // reused.
    query->SQL()->Clear();
    query->SQL()->Add("DELETE FROM TRAiniNGITEMS WHERE ID = :ID");
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
    transaction.Commit();
}

void TPersistentTrainingProgramItem::LoadFromDataSet(TDataSet&) {}

void TPersistentTrainingProgramItem::LoadByID(int id)
{
    // Must be a named local: a temporary would leave the path at once, and the nested loads would
    // no longer see this item.
    const TLoadPathEntry entry(id);
    // Without this, loading the same object again would append its sub-items a second time.
    DomainObject->ClearSubItems();
    ReadItemRow(id);
    // Needs the group ID that ReadItemRow has just set.
    ReadGroupName();
    LoadSubItems(id);
}

// TYPE is not read: the class the caller chose decides the item's type.
void TPersistentTrainingProgramItem::ReadItemRow(int id)
{
    auto query = NewStatement({"SELECT ID, GROUPID, NAME, COLOR, PARTOFQR, NOTES FROM TRAiniNGITEMS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // Without a row the fields keep their earlier values, and LoadByID still goes on to the group
    // name and the sub-items.
    if (!query->IsEmpty()) {
        DomainObject->SetGroupID(query->FieldByName("GROUPID")->AsInteger());
        DomainObject->SetName(query->FieldByName("NAME")->AsString());
        DomainObject->SetColor(query->FieldByName("COLOR")->AsInteger());
        DomainObject->SetPartOfQuickReference(query->FieldByName("PARTOFQR")->AsBoolean());
        DomainObject->SetNotes(query->FieldByName("NOTES")->AsString());
    }
    query->Close();
}

void TPersistentTrainingProgramItem::ReadGroupName()
{
    // Groups live in the same table as items, so a group ID is looked up as an item ID.
    auto query = NewStatement({"SELECT NAME FROM TRAiniNGITEMS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(DomainObject->GetGroupID());
    query->Open();
    // A missing group sets an empty name, so the name of an earlier group does not linger.
    DomainObject->SetGroupName(query->IsEmpty() ? QString() : query->FieldByName("NAME")->AsString());
    query->Close();
}

// Macrocycles and unknown types are never sub-items.
void TPersistentTrainingProgramItem::LoadSubItems(int id)
{
    auto query = NewStatement({"SELECT IDPARENT, IDSUBITEM, ITEMTYPE FROM PROGRAMSUBITEMS WHERE IDPARENT = :IDPARENT"});
    query->ParamByName("IDPARENT")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        std::unique_ptr<TTrainingProgramItem> subItem = NewSubItem(query->FieldByName("ITEMTYPE")->AsInteger());
        if (!subItem)
            continue;
        // Loads before handing over, so if the load throws, the unique_ptr still frees the
        // unfinished sub-item.
        subItem->Load(query->FieldByName("IDSUBITEM")->AsInteger());
        DomainObject->AddSubItem(subItem.release());
    }
    query->Close();
}

// ---------------------------------------------------------------- workout

TWorkout::~TWorkout() { Intervals.FreeAll(); }

// The workout owns the new interval; the returned pointer is only for filling it in and ends with
// the collection's content.
TWorkoutInterval* TWorkout::NewInterval()
{
    auto* interval = new TWorkoutInterval(this);
    Intervals.Add(interval);
    SetState(psChanged);
    return interval;
}

void TPersistentWorkout::LoadByID(int id)
{
    TPersistentTrainingProgramItem::LoadByID(id);
    // Drops the intervals of an earlier load, which would otherwise appear twice.
    DomainObject->Intervals.FreeAll();
    auto query = NewStatement({"SELECT * FROM WORKOUTINTERVALS WHERE IDWORKOUT = :IDWORKOUT"});
    query->ParamByName("IDWORKOUT")->SetAsInteger(id);
    query->Open();
    // LoadFromDataSet reads the interval's ID as well as its values, so the query must deliver
    // that column too.
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewInterval()->LoadFrom(*query);
    query->Close();
}

void TPersistentWorkout::Insert()
{
    TWriteTransaction transaction;
    // Must run first: it assigns the workout's ID, which each interval writes as IDWORKOUT.
    TPersistentTrainingProgramItem::Insert();
    DomainObject->Intervals.SaveLive();
    transaction.Commit();
}

void TPersistentWorkout::Update(int id)
{
    TWriteTransaction transaction;
    // An unchanged workout skips the whole base update, links included, while its intervals are
    // still handled below.
    if (State != psStored)
        TPersistentTrainingProgramItem::Update(id);
    DomainObject->Intervals.SaveLive();
    DomainObject->Intervals.DeleteRemoved();
    transaction.Commit();
}

void TPersistentWorkout::DeleteByID(int id)
{
    // Encloses the base class's own transaction, so the item rows and the intervals are deleted
    // under one outer scope.
    TWriteTransaction transaction;
    TPersistentTrainingProgramItem::DeleteByID(id);
    auto query = NewStatement({"DELETE FROM WORKOUTINTERVALS WHERE IDWORKOUT = :IDWORKOUT"});
    query->ParamByName("IDWORKOUT")->SetAsInteger(id);
    query->ExecSQL();
    transaction.Commit();
}

void TPersistentWorkout::LoadFromDataSet(TDataSet&) {}

// ---------------------------------------------------------------- workout interval

template <typename T>
void TWorkoutInterval::Change(T& field, const T& value)
{
    // Besides marking itself, the interval reports to its workout, which would otherwise not learn
    // of a change made only in an interval. Owner must therefore be a live workout.
    field = value;
    SetState(psChanged);
    Owner->SetChildState(psChanged);
}

void TWorkoutInterval::SetName(const QString& name) { Change(Name, name); }
void TWorkoutInterval::SetDuration(TDateTime duration) { Change(Duration, duration); }
void TWorkoutInterval::SetTopPercent(int topPercent) { Change(TopPercent, topPercent); }

// 0 is also the number of the first position in Zones, so an interval saved without a zone comes
// back with that zone.
int TWorkoutInterval::ZoneNumber() const { return Zone != nullptr ? Zone->GetNumber() : 0; }

void TPersistentWorkoutInterval::BindFields(TQuery& query)
{
    // Read from the owner at the moment of writing, so the workout must have its ID before its
    // intervals are saved.
    query.ParamByName("IDWORKOUT")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query.ParamByName("IDZONE")->SetAsInteger(DomainObject->ZoneNumber());
    query.ParamByName("DURATION")->SetAsTime(DomainObject->GetDuration());
    query.ParamByName("NAME")->SetAsString(DomainObject->GetName());
    query.ParamByName("TOPPERCENTUAL")->SetAsInteger(DomainObject->GetTopPercent());
}

void TPersistentWorkoutInterval::ReadFields(TDataSet& dataSet)
{
    // Comes first so that a refused zone number leaves the name, duration and percentage
    // untouched. Zone is set directly, not through Change.
    DomainObject->Zone = ConfiguredZone(dataSet.FieldByName("IDZONE")->AsInteger(), ID);
    DomainObject->SetName(dataSet.FieldByName("NAME")->AsString());
    DomainObject->SetDuration(dataSet.FieldByName("DURATION")->AsDateTime());
    DomainObject->SetTopPercent(dataSet.FieldByName("TOPPERCENTUAL")->AsInteger());
}

void TPersistentWorkoutInterval::LoadByID(int id)
{
    auto query =
        NewStatement({"SELECT ID, IDZONE, DURATION, NAME, TOPPERCENTUAL FROM WORKOUTINTERVALS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // If no row has this ID, the interval keeps its ID and values.
    if (!query->IsEmpty()) {
        // Set before ReadFields, because the error for a bad zone number names the interval by ID.
        ID = id;
        ReadFields(*query);
    }
    query->Close();
}

void TPersistentWorkoutInterval::LoadFromDataSet(TDataSet& dataSet)
{
    ID = dataSet.FieldByName("ID")->AsInteger();
    ReadFields(dataSet);
}

void TPersistentWorkoutInterval::Insert()
{
    // One INSERT needs no transaction of its own; TPersistentWorkout opens one around the saving
    // of its intervals.
    ID = pDataModule->GetNextID(QStringLiteral("WORKOUTINTERVALS"));
    auto query = NewStatement({"INSERT INTO WORKOUTINTERVALS(ID, IDWORKOUT, IDZONE, DURATION, NAME, TOPPERCENTUAL) ",
                               "values (:ID, :IDWORKOUT, :IDZONE, :DURATION, :NAME, :TOPPERCENTUAL)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
}

void TPersistentWorkoutInterval::Update(int id)
{
    auto query = NewStatement({"UPDATE WORKOUTINTERVALS SET IDWORKOUT=:IDWORKOUT, IDZONE=:IDZONE, DURATION=:DURATION, ",
                               "NAME=:NAME, TOPPERCENTUAL=:TOPPERCENTUAL ", "WHERE ID=:ID"});
    BindFields(*query);
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentWorkoutInterval::DeleteByID(int id)
{
    // Removes a single interval; deleting a workout removes all of its intervals by IDWORKOUT
    // instead.
    auto query = NewStatement({"DELETE FROM WORKOUTINTERVALS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

std::optional<int> TPersistentTrainingProgramItem::QuickReferenceItemID(int programID, int programLevel)
{
    auto query = NewStatement({"SELECT ITEMID FROM PROGRAMLEVELS WHERE PROGRAMID=:PROGRAMID AND PRGLEVEL=:PRGLEVEL"});
    query->ParamByName("PROGRAMID")->SetAsInteger(programID);
    query->ParamByName("PRGLEVEL")->SetAsInteger(programLevel);
    query->Open();
    // Stays empty when no row matches, which keeps that case apart from a stored item ID of 0. If
    // several rows match, the first one delivered counts.
    std::optional<int> itemID;
    if (!query->IsEmpty())
        itemID = query->FieldByName("ITEMID")->AsInteger();
    query->Close();
    return itemID;
}
