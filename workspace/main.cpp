/*
 * Starts the program: it answers command-line requests first, then opens the application, names
 * it, prepares the database and hands over to WinMain, whose result becomes the exit code.
 */
#include "database/Installer.h"
#include "platform/core/CommandLine.h"
#include "platform/ui/BoxRecorder.h"
#include "platform/ui/ProgramStart.h"
#include "workspace/VymexPeriod.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const TProgramUsage usage{QStringLiteral("VymexPeriod"),
                              QStringLiteral("Plans the training of clients from VT assessments.")};
    // A result here means the command line has been dealt with, so the program ends before
    // OpenApplication is called.
    if (const auto exitCode = AnswerCommandLine(argc, argv, usage))
        return *exitCode;
    const auto application = OpenApplication(argc, argv, usage.name, QStringLiteral("org.vymex.VymexPeriod"));
    QCoreApplication::setApplicationName(usage.name);
    // Stands in for the version resource that the About box shows.
    QCoreApplication::setApplicationVersion(ProgramVersion());
    TBoxRecorder::InstallFromEnvironment();
    InstallDatabaseOnFirstUse(LibraryInProgramLanguage());
    return WinMain(*application);
}
