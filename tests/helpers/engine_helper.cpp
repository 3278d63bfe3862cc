// Second program for the engine's two-process tests.
//   engine_helper hold <dir> <table>         keeps the table open until stdin ends
//   engine_helper attach <dir> <table>       keeps the table attached by a query until stdin ends
//   engine_helper write <dir> <table>...     inserts into every table in one transaction, then waits to be killed
//   engine_helper commit <dir> <table>...    the same, then commits and dies once the first table's
//                                            journal is gone, before the others' are
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Ready() { std::cout << "ready" << std::endl; }

void WaitForStdinEnd()
{
    std::string line;
    std::getline(std::cin, line);
}

// The system's file layer, except that the process ends when a commit comes to delete its
// second rollback journal: the first table has committed, the others not yet.
sqlite3_vfs* BaseVfs = nullptr;
int JournalsDeleted = 0;

int DeleteOrDie(sqlite3_vfs*, const char* name, int syncDirectory)
{
    const std::size_t length = std::strlen(name);
    const char suffix[] = "-journal";
    if (length > sizeof suffix && std::strcmp(name + length - (sizeof suffix - 1), suffix) == 0
        && ++JournalsDeleted == 2) {
        Ready();
        _exit(3);
    }
    return BaseVfs->xDelete(BaseVfs, name, syncDirectory);
}

void DieInTheMiddleOfCommits()
{
    static sqlite3_vfs vfs;
    BaseVfs = sqlite3_vfs_find(nullptr);
    vfs = *BaseVfs;
    vfs.zName = "die-in-commit";
    vfs.xDelete = DeleteOrDie;
    sqlite3_vfs_register(&vfs, 1);
}

void InsertIntoEvery(char** tables, int count)
{
    for (int i = 0; i < count; ++i)
        for (int id = 1000; id < 1050; ++id) {
            TQuery insert;
            insert.SetDatabaseName(QStringLiteral("Helper"));
            insert.SQL()->Add(
                QStringLiteral("INSERT INTO %1 (ID) VALUES (:ID)").arg(QString::fromLocal8Bit(tables[i])));
            insert.ParamByName(QStringLiteral("ID"))->SetAsInteger(id);
            insert.ExecSQL();
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    TDatabase database;
    database.SetDirectory(QString::fromLocal8Bit(argv[2]));
    database.SetDatabaseName(QStringLiteral("Helper"));
    try {
        if (mode == QLatin1String("hold")) {
            TTable table;
            table.SetDatabaseName(QStringLiteral("Helper"));
            table.SetTableName(QString::fromLocal8Bit(argv[3]));
            table.Open();
            Ready();
            WaitForStdinEnd();
        } else if (mode == QLatin1String("attach")) {
            TQuery query;
            query.SetDatabaseName(QStringLiteral("Helper"));
            query.SQL()->Add(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLocal8Bit(argv[3]));
            query.Open();
            Ready();
            WaitForStdinEnd();
        } else if (mode == QLatin1String("write")) {
            database.StartTransaction();
            InsertIntoEvery(argv + 3, argc - 3);
            Ready();
            for (;;)
                pause();
        } else if (mode == QLatin1String("commit")) {
            DieInTheMiddleOfCommits();
            database.StartTransaction();
            InsertIntoEvery(argv + 3, argc - 3);
            database.Commit();
        }
    } catch (const EDBEngineError& e) {
        std::cout << "error " << e.ErrorCode() << std::endl;
        return 1;
    }
    return 0;
}
