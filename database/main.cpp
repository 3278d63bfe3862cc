// InstallDatabase: installs the database on first use; run on every start, it leaves an
// existing database alone.
#include "database/Installer.h"
#include "platform/core/Exceptions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString directory = DefaultDatabaseDirectory();
    try {
        if (InstallDatabase(directory) == TInstallResult::Installed)
            std::printf("Installed the database in %s\n", qPrintable(directory));
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "Cannot install the database in %s: %s\n", qPrintable(directory), error.what());
        return 1;
    }
}
