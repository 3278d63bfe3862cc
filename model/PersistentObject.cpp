#include "model/PersistentObject.h"

#include "model/WriteTransaction.h"

void TPersistentObject::Insert() {}
void TPersistentObject::DeleteByID(int) {}
void TPersistentObject::Update(int) {}
void TPersistentObject::LoadFromDataSet(TDataSet&) {}
void TPersistentObject::LoadByID(int) {}

TPersistenceState TPersistentObject::Filtered(TPersistenceState current, TPersistenceState requested)
{
    return current == psNew && requested == psChanged ? current : requested;
}

void TPersistentObject::SetState(TPersistenceState state) { State = Filtered(State, state); }

void TPersistentObject::SetChildState(TPersistenceState state) { ChildState = Filtered(ChildState, state); }

// A failed write leaves the object as it was: a failed insert keeps it new with identifier
// 0, and a save that succeeded inside a write rolled back later is undone with the write,
// so that the next save writes everything again.
void TPersistentObject::Save()
{
    if (State == psStored && ChildState == psStored)
        return;
    const int savedID = ID;
    const TPersistenceState savedState = State;
    const TPersistenceState savedChildState = ChildState;
    try {
        if (State != psNew)
            Update(ID);
        else
            Insert();
    } catch (...) {
        ID = savedID;
        throw;
    }
    State = psStored;
    ChildState = psStored;
    TWriteTransaction::RestoreOnRollback(*this, savedID, savedState, savedChildState);
}

void TPersistentObject::Load(int id)
{
    LoadByID(id);
    ID = id;
    State = psStored;
    ChildState = psStored;
}

void TPersistentObject::LoadFrom(TDataSet& dataSet)
{
    LoadFromDataSet(dataSet);
    State = psStored;
    ChildState = psStored;
}

void TPersistentObject::Delete() { DeleteByID(ID); }
