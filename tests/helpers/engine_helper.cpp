// Second program for the engine's two-process tests.
//   engine_helper hold <dir> <table>         keeps the table open until stdin ends
//   engine_helper attach <dir> <table>       keeps the table attached by a query until stdin ends
//   engine_helper write <dir> <table>...     inserts into every table in one transaction, then waits to be killed
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <QString>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Ready()
{
    std::cout << "ready" << std::endl;
}

void WaitForStdinEnd()
{
    std::string line;
    std::getline(std::cin, line);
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
            for (int i = 3; i < argc; ++i)
                for (int id = 1000; id < 1050; ++id) {
                    TQuery insert;
                    insert.SetDatabaseName(QStringLiteral("Helper"));
                    insert.SQL()->Add(QStringLiteral("INSERT INTO %1 (ID) VALUES (:ID)").arg(QString::fromLocal8Bit(argv[i])));
                    insert.ParamByName(QStringLiteral("ID"))->SetAsInteger(id);
                    insert.ExecSQL();
                }
            Ready();
            for (;;)
                pause();
        }
    } catch (const EDBEngineError& e) {
        std::cout << "error " << e.ErrorCode() << std::endl;
        return 1;
    }
    return 0;
}
