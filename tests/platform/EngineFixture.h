/*
 * Gives the engine tests a temporary data directory, a database known under a fixed name, and
 * helpers for building tables and running SQL. Tests derive from the fixture, create table files
 * with IdTable and CreateTable, then run statements through Query or Exec, which reach the
 * database by its name and not through the pointer. CodeOf turns a raised engine error into a
 * number to compare.
 */
#pragma once

#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/FieldDefs.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"
#include "tests/support/FileChecksum.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace EngineFixture {

// The index takes its name from the part of the table name before the first dot, so GOALS.DB gets
// GOALSIndex0. ID comes first and the extra fields follow in the order given.
inline TTableDef IdTable(const QString& tableName, std::vector<TFieldDef> extra = {})
{
    TTableDef def;
    def.TableName = tableName;
    def.Fields.push_back({QStringLiteral("ID"), TFieldType::ftInteger, 0});
    for (TFieldDef& field : extra)
        def.Fields.push_back(std::move(field));
    def.Indexes.push_back(
        {tableName.section('.', 0, 0) + QStringLiteral("Index0"), {QStringLiteral("ID")}, ixPrimary | ixUnique});
    return def;
}

// Names the table by its full path, so no database name is needed. Creating over an existing table
// replaces it, rows included.
inline void CreateTable(const QString& directory, const TTableDef& def)
{
    TTable table;
    table.SetTableName(directory + QLatin1Char('/') + def.TableName);
    table.FieldDefs = def.Fields;
    table.IndexDefs = def.Indexes;
    table.CreateTable();
}

// Runs SQL on a file straight through SQLite, past the engine.
inline void RawExec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The engine code of the error an operation raises; 0 when it raises none.
inline std::uint16_t CodeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const EDBEngineError& e) {
        return e.ErrorCode();
    }
    return 0;
}

inline QString HelperPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/engine_helper"); }

// A data directory with a database named "DatabaseTest" on it.
class DataDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dir = folder.path();
        database = std::make_unique<TDatabase>();
        database->SetDirectory(dir);
        database->SetDatabaseName(QStringLiteral("DatabaseTest"));
    }
    // Releases the database while its folder still exists; the folder goes when the fixture is
    // destroyed.
    void TearDown() override { database.reset(); }

    QString Path(const QString& fileName) const { return dir + QLatin1Char('/') + fileName; }

    // Each list element becomes one line of SQL. The query comes back unopened, so parameters can
    // be set first.
    std::unique_ptr<TQuery> Query(const QStringList& lines) const
    {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(QStringLiteral("DatabaseTest"));
        for (const QString& line : lines)
            query->SQL()->Add(line);
        return query;
    }

    void Exec(const QStringList& lines) const { Query(lines)->ExecSQL(); }

    QTemporaryDir folder;
    QString dir;
    std::unique_ptr<TDatabase> database;
};

}  // namespace EngineFixture
