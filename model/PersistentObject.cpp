#include "model/PersistentObject.h"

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

void TPersistentObject::Save()
{
    if (State == psStored && ChildState == psStored)
        return;
    if (State != psNew)
        Update(ID);
    else
        Insert();
    State = psStored;
    ChildState = psStored;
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
