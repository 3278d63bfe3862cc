#include "database/Installer.h"
#include "platform/ui/Application.h"
#include "platform/ui/BoxRecorder.h"
#include "workspace/VymexPeriod.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VymexPeriod"));
    // Stands in for the version resource that the About box shows.
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(VYMEX_VERSION_MAJOR)
                                                .arg(VYMEX_VERSION_MINOR)
                                                .arg(VYMEX_VERSION_PATCH)
                                                .arg(VYMEX_VERSION_TWEAK));
    TBoxRecorder::InstallFromEnvironment();
    InstallDatabaseOnFirstUse(LibraryInProgramLanguage());
    return WinMain(application);
}
