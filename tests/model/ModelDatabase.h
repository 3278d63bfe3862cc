#pragma once

#include "database/Installer.h"
#include "model/DataModule.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>

// A real installed database for each test (a copy of one installed once per process),
// reached through the alias, and a fresh data module on it.
class ModelDatabase : public ::testing::Test {
protected:
    static QString InstalledTemplate()
    {
        static const QString folder = [] {
            const QString path = TestEnvironment::Home() + "/installed";
            InstallDatabase(path);
            return path;
        }();
        return folder;
    }

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        const QDir installed(InstalledTemplate());
        for (const QString& name : installed.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), directory.filePath(name)));
        EngineAliases::AddAlias(DatabaseAlias, directory.path());
        dataModule = std::make_unique<TpDataModule>();
        pDataModule = dataModule.get();
    }

    void TearDown() override
    {
        pDataModule = nullptr;
        dataModule.reset();
    }

    // A statement of lines made at run time, which NewStatement does not take.
    static std::unique_ptr<TQuery> Statement(std::initializer_list<QString> lines)
    {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(DatabaseVYMEX);
        for (const QString& line : lines)
            query->SQL()->Add(line);
        return query;
    }

    static void Exec(std::initializer_list<QString> lines) { Statement(lines)->ExecSQL(); }

    // Each row of the query as its columns joined by "|".
    static QStringList Rows(const QString& sql)
    {
        auto query = Statement({sql});
        query->Open();
        QStringList rows;
        for (query->First(); !query->Eof(); query->Next()) {
            QStringList columns;
            for (int i = 0; i < query->FieldCount(); ++i)
                columns << query->Fields(i)->AsString();
            rows << columns.join('|');
        }
        return rows;
    }

    // Runs SQL straight on a table's file, beside the engine (triggers, damage).
    static void OnTableFile(const QString& table, const char* sql)
    {
        const QByteArray path = QFile::encodeName(pDataModule->pDatabase->TablePath(table));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        const std::string error = message != nullptr ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << error;
    }

    QTemporaryDir directory;
    std::unique_ptr<TpDataModule> dataModule;
};
