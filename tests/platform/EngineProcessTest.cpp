#include "tests/platform/EngineFixture.h"

#include "platform/engine/EngineFunctions.h"

#include <QProcess>

#include <csignal>

using namespace EngineFixture;

namespace {

class EngineProcess : public DataDirectory {
protected:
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

TEST_F(EngineProcess, KilledWriterLeavesNoneOfItsRows)
{
    QStringList tables;
    for (const char* name : {"PRESCRIPTIONS", "PHYSICALASSESS", "SCHEDULEDTRAININGZONES", "SCHEDULEDAYS",
                             "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"}) {
        tables << QString::fromLatin1(name);
        CreateTable(dir, IdTable(tables.back() + QStringLiteral(".DB")));
        Exec({QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(tables.back())});
    }
    database->Close();
    StartHelper(QStringList{QStringLiteral("write"), dir} + tables);
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    helper.waitForFinished();
    for (const QString& table : tables)
        EXPECT_TRUE(QFile::exists(Path(table + QStringLiteral(".DB-journal")))) << "the writer left no journal";
    for (const QString& table : tables)
        EXPECT_EQ(Count(table), 1) << table.toStdString();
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
        const std::uint16_t codes[] = {
            CodeOf([&] { table.DeleteTable(); }), CodeOf([&] { table.CreateTable(); }),
            EngineDoRestructure(database.get(), 1, pack, QString(), QString(), QString(), false)};
        for (std::uint16_t code : codes)
            EXPECT_EQ(EngineCode::Category(code), EngineCode::CatLockConflict) << mode << " " << std::hex << code;
        EXPECT_EQ(Checksum(Path(QStringLiteral("GOALS.DB"))), before);
        EXPECT_EQ(Count(QStringLiteral("GOALS")), 0);
        database->Close();
        helper.closeWriteChannel();
        ASSERT_TRUE(helper.waitForFinished(5000));
    }
    TTable table;
    table.SetDatabaseName(QStringLiteral("DatabaseTest"));
    table.SetTableName(QStringLiteral("GOALS.DB"));
    table.DeleteTable();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("GOALS.DB"))));
}

}  // namespace
