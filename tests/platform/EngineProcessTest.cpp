/*
 * Runs a second program against the same table files and checks what the engine does when that
 * program holds a table, writes to it or dies. Each test creates its tables, starts the helper in
 * a named mode, and goes on once the helper has reported that it is ready. The database is closed
 * at the points where the roles change, and the next statement opens it again.
 */
#include "tests/platform/EngineFixture.h"

#include "platform/engine/EngineFunctions.h"
#include "tests/support/ErrorOf.h"

#include <QProcess>

#include <csignal>

using namespace EngineFixture;

namespace {

class EngineProcess : public DataDirectory {
protected:
    // Closing the helper's input is its cue to exit; it is killed if it has not gone within five
    // seconds. This comes before the base TearDown so that the helper is stopped before the
    // database is released.
    void TearDown() override
    {
        if (helper.state() != QProcess::NotRunning) {
            helper.closeWriteChannel();
            if (!helper.waitForFinished(5000))
                helper.kill();
            helper.waitForFinished();
        }
        DataDirectory::TearDown();
    }

    // The "ready" line is what orders the two processes: without it a check could run before the
    // helper has done its part. The arguments are the mode, the directory and then the tables.
    void StartHelper(const QStringList& arguments)
    {
        helper.start(HelperPath(), arguments);
        ASSERT_TRUE(helper.waitForStarted());
        ASSERT_TRUE(helper.waitForReadyRead(10000));
        ASSERT_EQ(helper.readLine().trimmed(), "ready");
    }

    int Count(const QString& table)
    {
        auto query = Query({QStringLiteral("SELECT COUNT(*) N FROM ") + table});
        query->Open();
        return query->FieldByName(QStringLiteral("N"))->AsInteger();
    }

    QProcess helper;
};

// A writer that dies before its commit leaves none of its rows; one that dies in the middle of
// committing, after the first table's journal is gone, leaves all of them.
TEST_F(EngineProcess, WriterDyingInATransactionOverSixTablesLeavesAllOrNoneOfItsRows)
{
    QStringList tables;
    for (const char* name : {"PRESCRIPTIONS", "PHYSICALASSESS", "SCHEDULEDTRAININGZONES", "SCHEDULEDAYS",
                             "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"}) {
        tables << QString::fromLatin1(name);
        CreateTable(dir, IdTable(tables.back() + QStringLiteral(".DB")));
        // One row goes in beforehand, so a count of 1 below means that nothing of the helper's
        // work was kept.
        Exec({QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(tables.back())});
    }
    database->Close();

    StartHelper(QStringList{QStringLiteral("write"), dir} + tables);
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    helper.waitForFinished();
    // The journals are looked for before any counting, because SQLite rolls back a leftover
    // journal and removes it when the table is next read.
    for (const QString& table : tables)
        EXPECT_TRUE(QFile::exists(Path(table + QStringLiteral(".DB-journal")))) << "the writer left no journal";
    for (const QString& table : tables)
        EXPECT_EQ(Count(table), 1) << "killed before its commit: " << table.toStdString();
    database->Close();

    // This time the helper ends by itself, in its commit, and exit code 3 shows that it got that
    // far.
    StartHelper(QStringList{QStringLiteral("commit"), dir} + tables);
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitCode(), 3) << "the writer did not die in its commit";
    // The 51 rows are the one inserted above plus fifty from the helper.
    for (const QString& table : tables)
        EXPECT_EQ(Count(table), 51) << "died in its commit: " << table.toStdString();
}

TEST_F(EngineProcess, TableHeldByAnotherProgramCannotBeDeletedRecreatedOrPacked)
{
    const TTableDef goals = IdTable(QStringLiteral("GOALS.DB"), {{QStringLiteral("GOAL"), TFieldType::ftString, 40}});
    CreateTable(dir, goals);
    for (const char* mode : {"hold", "attach"}) {
        StartHelper({QString::fromLatin1(mode), dir, QStringLiteral("goals")});
        const QByteArray before = Checksum(Path(QStringLiteral("GOALS.DB")));
        TTable table;
        table.SetDatabaseName(QStringLiteral("DatabaseTest"));
        table.SetTableName(QStringLiteral("GOALS.DB"));
        table.FieldDefs = goals.Fields;
        table.IndexDefs = goals.Indexes;
        TTableDescriptor pack;
        pack.TableName = QStringLiteral("GOALS.DB");
        pack.Pack = true;
        // All three attempts are made before any result is checked. The restructure call returns
        // its code, while the two table calls raise theirs and need CodeOf.
        const std::uint16_t codes[] = {
            CodeOf([&] { table.DeleteTable(); }), CodeOf([&] { table.CreateTable(); }),
            EngineDoRestructure(database.get(), 1, pack, QString(), QString(), QString(), false)};
        // Only the category is compared, so the three operations may differ in their exact lock
        // codes.
        for (std::uint16_t code : codes)
            EXPECT_EQ(EngineCode::Category(code), EngineCode::CatLockConflict) << mode << " " << std::hex << code;
        EXPECT_EQ(Checksum(Path(QStringLiteral("GOALS.DB"))), before);
        // A table held this way can still be read.
        EXPECT_EQ(Count(QStringLiteral("GOALS")), 0);
        database->Close();
        helper.closeWriteChannel();
        ASSERT_TRUE(helper.waitForFinished(5000));
    }
    // With the holder gone the same deletion works, which shows that the refusals came from the
    // other program.
    TTable table;
    table.SetDatabaseName(QStringLiteral("DatabaseTest"));
    table.SetTableName(QStringLiteral("GOALS.DB"));
    table.DeleteTable();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("GOALS.DB"))));
}

// What the user reads when another program holds a table: which table and what to do, never
// the statement's SQL.
TEST_F(EngineProcess, ALockRefusalNamesTheTableAndWhatToDo)
{
    CreateTable(dir, IdTable(QStringLiteral("GOALS.DB"), {{QStringLiteral("GOAL"), TFieldType::ftString, 40}}));
    database->Close();
    database->BusyTimeout = 100;
    const QString goals = Path(QStringLiteral("GOALS.DB"));

    StartHelper({QStringLiteral("write"), dir, QStringLiteral("GOALS")});
    // A table being written and a table merely held open give different messages, and both name
    // the file by its full path.
    EXPECT_EQ(
        "Table is being written by another program.\nTable: " + goals
            + "\nAnother program is writing to the table right now; try again in a moment.",
        ErrorOf<EDBEngineError>([&] { Exec({QStringLiteral("INSERT INTO GOALS (ID, GOAL) VALUES (99, 'Run')")}); }));
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    // The same QProcess object is started again below, so the killed process must have ended
    // first.
    helper.waitForFinished();
    database->Close();

    // This helper is left running at the end of the test; TearDown stops it.
    StartHelper({QStringLiteral("hold"), dir, QStringLiteral("goals")});
    TTable table;
    table.SetDatabaseName(QStringLiteral("DatabaseTest"));
    table.SetTableName(QStringLiteral("GOALS.DB"));
    EXPECT_EQ("Table is in use by another program.\nTable: " + goals
                  + "\nAnother program has the table open; close it there and try again.",
              ErrorOf<EDBEngineError>([&] { table.DeleteTable(); }));
}

}  // namespace
