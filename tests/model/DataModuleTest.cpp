/*
 * Checks a data module's connection, lookup indexes, shared queries, identifier numbering and
 * subject buttons against a real database in the fixture's directory. The tests work through
 * dataModule, the instance under test, and run their own statements beside it to prepare rows or
 * read them back. The button test hands the module a recorder and follows the calls made when the
 * subjects query opens and scrolls. The last test opens a second connection on the same directory
 * to show a write transaction keeping another writer out.
 */
#include "model/DataModule.h"
#include "model/WriteTransaction.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/DataSource.h"
#include "platform/engine/Database.h"
#include "tests/model/ModelDatabase.h"
#include "tests/support/LookupIndexFiles.h"

#include "database/Schema.h"

#include <QCryptographicHash>

namespace {
class DataModule : public ModelDatabase {};

// Both kinds of call go into one list as text with the flag as 0 or 1, so comparing the list
// checks the order of the calls as well as their values.
struct TButtonsRecorder : TSubjectButtons {
    QStringList calls;
    void EnableSubjectButtons(bool enabled) override { calls << QStringLiteral("subject %1").arg(enabled); }
    void EnablePrescriptionButtons(bool enabled) override { calls << QStringLiteral("prescription %1").arg(enabled); }
};
}  // namespace

TEST_F(DataModule, ConnectsThroughTheAliasUnderItsName)
{
    EXPECT_TRUE(dataModule->pDatabase->Connected());
    EXPECT_EQ(dataModule->pDatabase->AliasName(), "DADARUDAVARIRUZUZO");
    // This is the name the shared queries carry as their DatabaseName; the alias is a separate
    // name.
    EXPECT_EQ(Session()->FindDatabase("DatabaseVYMEX"), dataModule->pDatabase.get());
    EXPECT_EQ(dataModule->pDatabase->TransIsolation, tiDirtyRead);
}

TEST_F(DataModule, OpeningADatabaseInstalledBeforeTheLookupIndexesAddsThemExceptToADamagedFile)
{
    // The global pointer is cleared before the module it refers to is destroyed. The new module
    // below then has to open the altered files from the start.
    pDataModule = nullptr;
    dataModule.reset();
    DropLookupIndexes(directory.path());
    QFile damaged(directory.filePath("SCHEDULEDINTERVALS.DB"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(4096);  // the table's first page, past the file's schema
    damaged.write(QByteArray(512, 'x'));
    damaged.close();
    // Opens the file by name on each call, so both hashes are taken from what is on disk at that
    // moment.
    const auto checksum = [&] {
        QFile file(damaged.fileName());
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray before = checksum();

    dataModule = std::make_unique<TpDataModule>();
    pDataModule = dataModule.get();
    // The damaged file is the only one still without its index, so one bad file stops neither the
    // module's construction nor the work on the other files.
    EXPECT_EQ(MissingLookupIndexes(directory.path(), LookupColumns()), QStringList{"SCHEDULEDINTERVALS.IDWORKOUT"});
    EXPECT_EQ(checksum(), before);
}

TEST_F(DataModule, SharedQueriesOpenOnTheInstalledDatabase)
{
    // These two queries have a parameter, which gets its value before the loop opens them.
    dataModule->pQueryPrescriptions->ParamByName("SubjectID")->SetAsInteger(1);
    dataModule->pQueryTreeViews->ParamByName("ItemType")->SetAsInteger(4);
    // The order matters: the data sources further down are listed in the same order and compared
    // with these by position.
    TQuery* queries[] = {dataModule->pQuerySubjects.get(), dataModule->pQueryPrescriptions.get(),
                         dataModule->pQueryGoals.get(),    dataModule->pQueryOperator.get(),
                         dataModule->pQueryUser.get(),     dataModule->pQueryTreeViews.get()};
    for (TQuery* query : queries) {
        EXPECT_NO_THROW(query->Open()) << query->SQL()->Text().toStdString();
        EXPECT_TRUE(query->Active());
        EXPECT_EQ(query->DatabaseName(), "DatabaseVYMEX");
    }
    EXPECT_FALSE(dataModule->pQueryTreeViews->IsEmpty()) << "the installed library has workouts";
    EXPECT_FALSE(dataModule->pQueryGoals->IsEmpty()) << "goals come installed";
    EXPECT_EQ(dataModule->pQueryTreeViews->SQL()->Count(), 3);
    EXPECT_EQ(dataModule->pQueryTreeViews->SQL()->Strings(2), "WHERE TYPE =:ItemType");
    EXPECT_TRUE(dataModule->pQueryUser->RequestLive);
    EXPECT_TRUE(dataModule->pQueryUser->CanModify());

    const TField* initialDate = dataModule->pQueryPrescriptions->FieldByName("INITIALDATE");
    EXPECT_EQ(initialDate->DisplayName(), "Initial Date");
    EXPECT_EQ(initialDate->DisplayWidth, 11);
    EXPECT_EQ(initialDate->DisplayFormat, ShortDateFormat());

    const TDataSource* sources[] = {dataModule->pDataSourceSubjects.get(), dataModule->pDataSourcePrescriptions.get(),
                                    dataModule->pDataSourceGoals.get(),    dataModule->pDataSourceOperator.get(),
                                    dataModule->pDataSourceUser.get(),     dataModule->pDataSourceTreeViews.get()};
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        EXPECT_EQ(sources[i]->DataSet, queries[i]);
        EXPECT_FALSE(sources[i]->AutoEdit);
    }
}

TEST_F(DataModule, NextIdentifierIsTheLargestPlusOne)
{
    Exec({"DELETE FROM GOALS"});
    EXPECT_EQ(dataModule->GetNextID("GOALS"), 1);
    // The gap after 2 tells the rule apart from others: the largest plus one is 8, while the row
    // count plus one would be 4 and the first free number 3.
    for (int id : {1, 2, 7}) {
        auto insert = NewStatement({"INSERT INTO GOALS(ID, GOAL) values (:ID, 'g')"});
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ExecSQL();
    }
    EXPECT_EQ(dataModule->GetNextID("GOALS"), 8);
    EXPECT_EQ(dataModule->GetNextID("goals"), 8);
}

TEST_F(DataModule, SubjectScrollKeepsTheFiveButtonsInStep)
{
    TButtonsRecorder buttons;
    dataModule->SetSubjectButtons(&buttons);
    Exec({"DELETE FROM AVALIADOS"});
    Exec({"DELETE FROM PRESCRIPTIONS"});
    // The only prescription belongs to subject 9, who does not exist yet. The query opened for 9
    // therefore holds one row, which shows whether the subjects query touches it.
    Exec({"INSERT INTO PRESCRIPTIONS(ID, IDSUBJECT) values (1, 9)"});
    dataModule->pQueryPrescriptions->ParamByName("SubjectID")->SetAsInteger(9);
    dataModule->pQueryPrescriptions->Open();

    dataModule->pQuerySubjects->Open();
    EXPECT_EQ(buttons.calls, (QStringList{"subject 0", "prescription 0"}));
    EXPECT_EQ(dataModule->pQueryPrescriptions->RecordCount(), 1) << "no subject: prescriptions left as they were";

    Exec({"INSERT INTO AVALIADOS(ID, NOME) values (8, 'Ana')"});
    Exec({"INSERT INTO AVALIADOS(ID, NOME) values (9, 'Bruno')"});
    buttons.calls.clear();
    // The two subjects were inserted by separate statements, so the query is run again to see
    // them. It starts on Ana, ID 8, and the prescriptions are read again for 8, which has none.
    dataModule->pQuerySubjects->Close();
    dataModule->pQuerySubjects->Open();
    EXPECT_EQ(buttons.calls, (QStringList{"subject 1", "prescription 0"})) << "Ana has no prescription";
    EXPECT_TRUE(dataModule->pQueryPrescriptions->IsEmpty());

    buttons.calls.clear();
    // Moves to Bruno, ID 9, whose one prescription turns the second flag to 1.
    dataModule->pQuerySubjects->Next();
    EXPECT_EQ(buttons.calls, (QStringList{"subject 1", "prescription 1"}));
    EXPECT_EQ(dataModule->pQueryPrescriptions->RecordCount(), 1);
}

// Another program writing the same table while an insert holds its new identifier: its
// write waits for the insert's transaction instead of taking the identifier.
TEST_F(DataModule, IdentifierAndItsInsertShareOneWriteTransaction)
{
    Exec({"DELETE FROM GOALS"});
    TDatabase other;
    other.SetDatabaseName("DatabaseOTHER");
    other.SetDirectory(directory.path());
    // A short wait, so that the blocked insert soon gives up and throws.
    other.BusyTimeout = 100;
    other.SetConnected(true);
    TQuery otherInsert;
    otherInsert.SetDatabaseName("DatabaseOTHER");
    // Identifier 1 is also what GetNextID gives for the emptied table, so both inserts want the
    // same one.
    otherInsert.SQL()->Add("INSERT INTO GOALS(ID, GOAL) values (1, 'other')");

    {
        TWriteTransaction transaction;
        const int id = dataModule->GetNextID("GOALS");
        // No row has been inserted yet at this point: the open transaction itself holds the other
        // writer off, from the moment the identifier is read.
        EXPECT_THROW(otherInsert.ExecSQL(), EDatabaseError);
        auto insert = NewStatement({"INSERT INTO GOALS(ID, GOAL) values (:ID, 'mine')"});
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ExecSQL();
        transaction.Commit();
    }
    EXPECT_EQ(Rows("SELECT ID, GOAL FROM GOALS"), QStringList{"1|mine"});
}
