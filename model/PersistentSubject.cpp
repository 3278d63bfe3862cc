/*
 * Stores a subject in the table AVALIADOS and reads it back, copying between the domain object's
 * accessors and named query parameters or columns. Insert and Update share one path: check that
 * the code is free, bind the common columns, execute with a key violation turned into a readable
 * message, then commit. The object's ID must already be right when CheckCode runs for an update,
 * since it tells the subject's own row from another's. Two further queries serve callers that hold
 * just a subject ID: one looks for rows in AVALIACOES, the other deletes a subject together with
 * its prescriptions.
 */
#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/Subject.h"
#include "model/WriteTransaction.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Field.h"
#include "platform/engine/Query.h"

#include <QDir>

#include <algorithm>

namespace {
const QString TarsineAssessmentsFile = QStringLiteral("AVALIACOES.DB");

// The assessment program's table is one file in the database directory, named in any case.
bool DirectoryHoldsTarsineAssessments(const QString& directory)
{
    // QDir takes an empty path as the current directory, so without this test a file in the
    // working directory could be counted.
    if (directory.isEmpty())
        return false;
    // entryList gives bare file names without a path, which is why they can be compared with the
    // constant directly. The Files filter leaves out a directory of the same name.
    const QStringList files = QDir(directory).entryList(QDir::Files);
    return std::any_of(files.begin(), files.end(), [](const QString& file) {
        return file.compare(TarsineAssessmentsFile, Qt::CaseInsensitive) == 0;
    });
}

// The unique index on name and birth date refuses the row.
void ExecuteMappingKeyViolation(TQuery& query)
{
    try {
        query.ExecSQL();
    } catch (const EDBEngineError& e) {
        // The message is matched by its start, so any detail the engine puts after these words
        // doesn't matter. Other engine errors go on unchanged to the caller.
        if (e.Message().startsWith(QStringLiteral("Key violation")))
            throw Exception(Translate("There is already a subject with this name and birth date in database!"));
        throw;
    }
}
}  // namespace

// Refuses a code that another subject has. For an insert one matching row is enough; for an update
// the row with the object's own ID is allowed. Saving subject 7 passes when the query finds row 7
// alone, and fails when it finds 7 and 9.
void TPersistentSubject::CheckCode(bool inserting)
{
    auto query = NewStatement({"SELECT ID FROM AVALIADOS WHERE MATRICULA=:CODE"});
    // The code is fitted to the column's size first, so the search uses the form that fits the
    // field.
    query->ParamByName("CODE")->SetAsString(FitToFieldSize(DomainObject->GetCode(), TSubject::CodeSize));
    query->Open();
    bool refused = false;
    for (query->First(); !query->Eof() && !refused; query->Next())
        refused = inserting || query->FieldByName("ID")->AsInteger() != ID;
    query->Close();
    // Thrown after the loop, so the query is already closed when the exception leaves.
    if (refused)
        throw Exception(Translate("There is already a subject with this ID in database!"));
}

// Binds the columns that Insert and Update have in common. Both SQL texts must contain all of
// these parameter names; ID is left to the callers because its source differs: a new number in
// one, the argument in the other.
void TPersistentSubject::BindFields(TQuery& query)
{
    query.ParamByName("NOME")->SetAsString(DomainObject->GetName());
    query.ParamByName("DATANASCIMENTO")->SetAsDate(DomainObject->GetBirthDate());
    query.ParamByName("MATRICULA")->SetAsString(DomainObject->GetCode());
    query.ParamByName("SEXO")->SetAsString(DomainObject->GetGender());
    query.ParamByName("ENDERECO")->SetAsString(DomainObject->GetAddress());
    query.ParamByName("CIDADE")->SetAsString(DomainObject->GetCity());
    query.ParamByName("ESTADO")->SetAsString(DomainObject->GetAddressState());
    query.ParamByName("CEP")->SetAsString(DomainObject->GetZipCode());
    query.ParamByName("FONETRAB")->SetAsString(DomainObject->GetWorkPhone());
    query.ParamByName("FONERESI")->SetAsString(DomainObject->GetHomePhone());
}

void TPersistentSubject::Insert()
{
    TWriteTransaction transaction;
    // Checked before an ID is drawn, so a refused code uses up no number.
    CheckCode(true);
    ID = pDataModule->GetNextID(QStringLiteral("AVALIADOS"));
    auto query = NewStatement({"INSERT INTO AVALIADOS(ID, NOME, DATANASCIMENTO, MATRICULA, SEXO, ENDERECO, CIDADE, "
                               "ESTADO, CEP, FONETRAB, FONERESI) ",
                               "values (:ID, :NOME, :DATANASCIMENTO, :MATRICULA, :SEXO, :ENDERECO, :CIDADE, "
                               ":ESTADO, :CEP, :FONETRAB, :FONERESI)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    ExecuteMappingKeyViolation(*query);
    // Reached only when the row was written; a refusal by CheckCode or by the index leaves the
    // method before the commit.
    transaction.Commit();
}

void TPersistentSubject::Update(int id)
{
    TWriteTransaction transaction;
    CheckCode(false);
    auto query = NewStatement({"UPDATE AVALIADOS SET NOME=:NOME, DATANASCIMENTO=:DATANASCIMENTO, MATRICULA=:MATRICULA, "
                               "SEXO=:SEXO, ENDERECO=:ENDERECO, CIDADE=:CIDADE, ESTADO=:ESTADO, CEP=:CEP, "
                               "FONETRAB=:FONETRAB, FONERESI=:FONERESI ",
                               "WHERE ID=:ID"});
    BindFields(*query);
    query->ParamByName("ID")->SetAsInteger(id);
    ExecuteMappingKeyViolation(*query);
    transaction.Commit();
}

void TPersistentSubject::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM AVALIADOS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentSubject::LoadFromDataSet(TDataSet&) {}

void TPersistentSubject::LoadByID(int id)
{
    auto query = NewStatement({"SELECT * FROM AVALIADOS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    // Without a row the domain object keeps the values it had, and the caller gets no signal from
    // here; Exists answers that question.
    if (!query->IsEmpty()) {
        DomainObject->SetName(query->FieldByName("NOME")->AsString());
        DomainObject->SetBirthDate(query->FieldByName("DATANASCIMENTO")->AsDateTime());
        DomainObject->SetCode(query->FieldByName("MATRICULA")->AsString());
        DomainObject->SetGender(query->FieldByName("SEXO")->AsString());
        DomainObject->SetAddress(query->FieldByName("ENDERECO")->AsString());
        DomainObject->SetCity(query->FieldByName("CIDADE")->AsString());
        DomainObject->SetAddressState(query->FieldByName("ESTADO")->AsString());
        DomainObject->SetZipCode(query->FieldByName("CEP")->AsString());
        DomainObject->SetWorkPhone(query->FieldByName("FONETRAB")->AsString());
        DomainObject->SetHomePhone(query->FieldByName("FONERESI")->AsString());
    }
    query->Close();
}

bool TPersistentSubject::Exists(int subjectID)
{
    auto query = NewStatement({"SELECT ID FROM AVALIADOS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(subjectID);
    query->Open();
    const bool found = !query->IsEmpty();
    query->Close();
    return found;
}

bool TPersistentSubject::HasTarsineAssessments(const QString& databaseDirectory, int subjectID)
{
    // Looks for the file before opening the table, so an installation without the assessment
    // program costs no failed query.
    if (!DirectoryHoldsTarsineAssessments(databaseDirectory))
        return false;
    auto query = NewStatement({"SELECT NUMEROPACIENTE FROM AVALIACOES WHERE NUMEROPACIENTE=:ID"});
    query->ParamByName("ID")->SetAsInteger(subjectID);
    bool found = false;
    try {
        query->Open();
        found = !query->IsEmpty();
    } catch (const Exception&) {
        // Counts as no row.
    }
    // Placed after the handler, so the query is closed both when Open succeeded and when it threw.
    query->Close();
    return found;
}

void TPersistentSubject::DeleteWithPrescriptions(int subjectID)
{
    // One transaction spans the prescriptions and the subject, so the commit at the end covers
    // them together and an exception on the way skips it.
    TWriteTransaction transaction;
    auto query = NewStatement({"SELECT ID,IDSUBJECT FROM PRESCRIPTIONS WHERE IDSUBJECT = :IDSUBJECT"});
    query->ParamByName("IDSUBJECT")->SetAsInteger(subjectID);
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        // Each prescription goes through its own class's Delete instead of one SQL statement on
        // PRESCRIPTIONS. The scratch object gets just the ID and is not loaded.
        TExercisePrescription scratch;
        scratch.SetID(query->FieldByName("ID")->AsInteger());
        scratch.Delete();
    }
    query->Close();
    // The subject goes last, after the rows that refer to it by IDSUBJECT.
    TSubject subject;
    subject.SetID(subjectID);
    subject.Delete();
    transaction.Commit();
}
