// Holds one table open, as the periodization program does while it works, until its
// standard input closes. Prints "ready" once the table is open.
#include "platform/core/Exceptions.h"
#include "platform/engine/Table.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: repair_table_holder <table file>\n");
        return 2;
    }
    try {
        TTable table;
        table.SetTableName(QString::fromLocal8Bit(argv[1]));
        table.Open();
        std::printf("ready\n");
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {}
        table.Close();
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
