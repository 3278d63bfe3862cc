// Rovezo, the table repair utility.
#include "database/Installer.h"
#include "platform/ui/Application.h"
#include "repair/Rovezo.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    InstallDatabaseOnFirstUse(LibraryInProgramLanguage());
    return WinMain();
}
