#pragma once

#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "platform/core/DateTime.h"

#include <QString>

#include <optional>

class TQuery;
class TTrainingProgramItem;
class TTrainingZone;
class TWorkout;
class TWorkoutInterval;

// TRAININGITEMS.TYPE and PROGRAMSUBITEMS.ITEMTYPE.
enum TTrainingItemType : int { itMacrocycle = 1, itMesocycle = 2, itMicrocycle = 3, itWorkout = 4 };

// Tables TRAININGITEMS (the item's row) and PROGRAMSUBITEMS (the links to its sub-items).
class TPersistentTrainingProgramItem : public TPersistentObject {
public:
    explicit TPersistentTrainingProgramItem(TTrainingProgramItem* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    // The item's row, its group's name and its sub-items, depth first. A sub-item that
    // leads back to an item being loaded is refused with an EDatabaseError.
    void LoadByID(int id) override;

    // The item that a quick-reference program schedules for a program level (table
    // PROGRAMLEVELS); none when the table has no row for them.
    static std::optional<int> QuickReferenceItemID(int programID, int programLevel);

protected:
    TTrainingProgramItem* DomainObject;

private:
    void BindFields(TQuery& query);
    void ReadItemRow(int id);
    void ReadGroupName();
    void LoadSubItems(int id);
};

// An item of the training library: a workout or a cycle made of lower-level items.
class TTrainingProgramItem : public TPersistentTrainingProgramItem {
public:
    TTrainingProgramItem() : TPersistentTrainingProgramItem(this) {}
    ~TTrainingProgramItem() override;

    int GetItemType() const { return ItemType; }
    int GetColor() const { return Color; }
    int GetGroupID() const { return GroupID; }
    QString GetGroupName() const { return GroupName; }
    QString GetName() const { return Name; }
    QString GetNotes() const { return Notes; }
    bool GetPartOfQuickReference() const { return PartOfQuickReference; }
    void SetItemType(int itemType);
    void SetColor(int color);
    void SetGroupID(int groupID);
    void SetName(const QString& name);
    void SetNotes(const QString& notes);
    void SetPartOfQuickReference(bool partOfQuickReference);
    void SetGroupName(const QString& groupName);

    // Null at or past the number of live sub-items.
    TTrainingProgramItem* GetSubItem(int index) const;
    int GetSubItemCount() const { return SubItems.Count(); }
    int GetTotalSubItemCount() const { return SubItems.TotalCount(); }
    void AddSubItem(TTrainingProgramItem* subItem);
    void ClearSubItems();

    TPersistentObjectCollection<TTrainingProgramItem> SubItems;

private:
    template <typename T>
    void Change(T& field, const T& value);

    int Color = 0;
    QString Name;
    QString Notes;
    bool PartOfQuickReference = false;
    int GroupID = 0;
    TTrainingProgramItem* LastSubItem = nullptr;
    int ItemType = 0;
    QString GroupName;
};

class TMicrocycle : public TTrainingProgramItem {
public:
    TMicrocycle() { SetItemType(itMicrocycle); }
};

class TMesocycle : public TTrainingProgramItem {
public:
    TMesocycle() { SetItemType(itMesocycle); }
};

class TMacrocycle : public TTrainingProgramItem {
public:
    TMacrocycle() { SetItemType(itMacrocycle); }
};

// A library workout's own rows: the item row and its intervals in WORKOUTINTERVALS.
class TPersistentWorkout : public TTrainingProgramItem {
public:
    explicit TPersistentWorkout(TWorkout* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TWorkout* DomainObject;
};

// A library workout: a sequence of intervals, each in a configured zone.
class TWorkout : public TPersistentWorkout {
public:
    TWorkout() : TPersistentWorkout(this) { SetItemType(itWorkout); }
    ~TWorkout() override;

    TWorkoutInterval* NewInterval();

    TPersistentObjectCollection<TWorkoutInterval> Intervals;
};

// Table WORKOUTINTERVALS.
class TPersistentWorkoutInterval : public TPersistentObject {
public:
    explicit TPersistentWorkoutInterval(TWorkoutInterval* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TWorkoutInterval* DomainObject;

private:
    void BindFields(TQuery& query);
    void ReadFields(TDataSet& dataSet);
};

// One interval of a library workout: a duration in a configured zone, up to a percentage
// of that zone's range.
class TWorkoutInterval : public TPersistentWorkoutInterval {
public:
    explicit TWorkoutInterval(TWorkout* owner) : TPersistentWorkoutInterval(this), Owner(owner) {}
    ~TWorkoutInterval() override = default;

    QString GetName() const { return Name; }
    TDateTime GetDuration() const { return Duration; }
    int GetTopPercent() const { return TopPercent; }
    void SetName(const QString& name);
    void SetDuration(TDateTime duration);
    void SetTopPercent(int topPercent);

    TWorkout* GetOwner() const { return Owner; }

    // Its number, or 0 for an interval not loaded yet.
    int ZoneNumber() const;

    // One of the five configured zones, set by the loaders; not owned.
    TTrainingZone* Zone = nullptr;

private:
    template <typename T>
    void Change(T& field, const T& value);

    QString Name;
    TDateTime Duration = 0;
    int TopPercent = 0;
    TWorkout* Owner;
};
