// Rovezo, the table repair utility.
#include "database/Installer.h"
#include "platform/core/CommandLine.h"
#include "platform/ui/ProgramStart.h"
#include "repair/Rovezo.h"

int main(int argc, char** argv)
{
    const TProgramUsage usage{QStringLiteral("Rovezo"),
                              QStringLiteral("Verifies, repairs, rebuilds, re-indexes, packs and backs up the tables "
                                             "of VymexPeriod.")};
    if (const auto exitCode = AnswerCommandLine(argc, argv, usage))
        return *exitCode;
    const auto application = OpenApplication(argc, argv, usage.name, QStringLiteral("org.vymex.Rovezo"));
    InstallDatabaseOnFirstUse(LibraryInProgramLanguage());
    return WinMain();
}
