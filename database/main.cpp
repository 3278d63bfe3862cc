// InstallDatabase: installs the database for the current user; an existing database is left
// alone. Both programs also do this on their first start.
#include "database/Installer.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return InstallDefaultDatabaseTelling() ? 0 : 1;
}
