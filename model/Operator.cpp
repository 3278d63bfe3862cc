/*
 * Maps an operator's name and registration code to one RESPONSAVEIS row. Both setters mark the
 * object changed, which leads the inherited Save to Insert for a new operator and to Update for a
 * stored one. Loading goes through the same setters, and Load then resets the state to stored.
 */
#include "model/Operator.h"

#include "model/DataModule.h"
#include "model/WriteTransaction.h"
#include "platform/engine/Query.h"

void TOperator::SetCode(const QString& code)
{
    Code = code;
    SetState(psChanged);
}

void TOperator::SetName(const QString& name)
{
    Name = name;
    SetState(psChanged);
}

void TPersistentOperator::Insert()
{
    TWriteTransaction transaction;
    ID = pDataModule->GetNextID(QStringLiteral("RESPONSAVEIS"));
    auto query = NewStatement({"INSERT INTO Responsaveis(ID, NOME,MATRICULA) ", "values (:ID, :NOME, :MATRICULA)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    query->ParamByName("NOME")->SetAsString(DomainObject->GetName());
    query->ParamByName("MATRICULA")->SetAsString(DomainObject->GetCode());
    query->ExecSQL();
    transaction.Commit();
}

void TPersistentOperator::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM RESPONSAVEIS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentOperator::Update(int id)
{
    // The name's parameter is called NAME here but NOME in the insert, so each binding has to
    // follow its own statement.
    auto query = NewStatement({"UPDATE RESPONSAVEIS SET NOME =:NAME,MATRICULA = :MATRICULA WHERE ID = :ID"});
    query->ParamByName("NAME")->SetAsString(DomainObject->GetName());
    query->ParamByName("MATRICULA")->SetAsString(DomainObject->GetCode());
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentOperator::LoadFromDataSet(TDataSet&) {}

void TPersistentOperator::LoadByID(int id)
{
    auto query = NewStatement({"SELECT MATRICULA,NOME  FROM RESPONSAVEIS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // Without a row both fields are emptied, so nothing of a previously loaded operator remains.
    if (query->IsEmpty()) {
        DomainObject->SetName(QString());
        DomainObject->SetCode(QString());
    } else {
        DomainObject->SetName(query->FieldByName("Nome")->AsString());
        DomainObject->SetCode(query->FieldByName("Matricula")->AsString());
    }
    query->Close();
}
