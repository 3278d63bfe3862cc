#pragma once

#include <cstdint>

class TDataSet;

// Persistence state of a stored object's row (State) and of its owned children (ChildState).
using TPersistenceState = std::uint8_t;
inline constexpr TPersistenceState psNew = 0;
inline constexpr TPersistenceState psChanged = 1;
inline constexpr TPersistenceState psStored = 2;

// Base of every table mapper: the row identifier and the persistence states. Save, Load,
// LoadFrom and Delete dispatch to the five virtual operations a mapper implements.
class TPersistentObject {
public:
    TPersistentObject() = default;
    TPersistentObject(const TPersistentObject&) = delete;
    TPersistentObject& operator=(const TPersistentObject&) = delete;

    // Slot order matters to the mappers: Insert, DeleteByID, Update, LoadFromDataSet,
    // LoadByID, destructor.
    virtual void Insert();
    virtual void DeleteByID(int id);
    virtual void Update(int id);
    virtual void LoadFromDataSet(TDataSet& dataSet);
    virtual void LoadByID(int id);
    virtual ~TPersistentObject() = default;

    int GetID() const { return ID; }
    void SetID(int id) { ID = id; }

    // A request to mark a new object changed is ignored: it stays new until inserted.
    TPersistenceState GetState() const { return State; }
    void SetState(TPersistenceState state);
    TPersistenceState GetChildState() const { return ChildState; }
    void SetChildState(TPersistenceState state);

    void MarkDeleted() { Deleted = 1; }

    void Save();
    void Load(int id);
    void LoadFrom(TDataSet& dataSet);
    void Delete();

protected:
    std::int32_t ID = 0;
    std::uint8_t Deleted = 0;
    TPersistenceState State = psNew;
    TPersistenceState ChildState = psNew;

private:
    friend class TWriteTransaction;
    void Restore(std::int32_t id, TPersistenceState state, TPersistenceState childState)
    {
        ID = id;
        State = state;
        ChildState = childState;
    }
    static TPersistenceState Filtered(TPersistenceState current, TPersistenceState requested);
};
