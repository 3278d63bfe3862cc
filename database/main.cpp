// InstallDatabase: installs the database for the current user; an existing database is left
// alone. Both programs also do this on their first start.
#include "database/Installer.h"
#include "platform/core/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const TProgramUsage usage{QStringLiteral("InstallDatabase"),
                              QStringLiteral("Installs the VymexPeriod database for the user who runs it; an "
                                             "existing database is left alone.")};
    if (const auto exitCode = AnswerCommandLine(argc, argv, usage))
        return *exitCode;
    QCoreApplication application(argc, argv);
    return InstallDefaultDatabaseTelling() ? 0 : 1;
}
