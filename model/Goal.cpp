/*
 * Maps one goal text to one GOALS row. SetText marks the goal changed, and the inherited Save then
 * inserts a new goal or updates a stored one. Insert obtains the identifier and writes the row in
 * one transaction, while update and delete are single statements.
 */
#include "model/Goal.h"

#include "model/DataModule.h"
#include "model/WriteTransaction.h"
#include "platform/engine/Query.h"

void TGoal::SetText(const QString& text)
{
    Text = text;
    SetState(psChanged);
}

void TPersistentGoal::Insert()
{
    TWriteTransaction transaction;
    ID = pDataModule->GetNextID(QStringLiteral("GOALS"));
    auto query = NewStatement({"INSERT INTO GOALS(ID, GOAL) ", "values (:ID, :GOAL)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    query->ParamByName("GOAL")->SetAsString(DomainObject->GetText());
    query->ExecSQL();
    transaction.Commit();
}

void TPersistentGoal::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM GOALS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentGoal::Update(int id)
{
    auto query = NewStatement({"UPDATE GOALS SET GOAL =:GOAL WHERE ID = :ID"});
    query->ParamByName("GOAL")->SetAsString(DomainObject->GetText());
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentGoal::LoadFromDataSet(TDataSet&) {}

void TPersistentGoal::LoadByID(int id)
{
    auto query = NewStatement({"SELECT ID, GOAL FROM GOALS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // An unknown identifier yields an empty text, not an error; the changed mark set here is
    // cleared by Load afterwards.
    DomainObject->SetText(query->IsEmpty() ? QString() : query->FieldByName("GOAL")->AsString());
    query->Close();
}
