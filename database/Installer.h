#pragma once

#include "database/InstalledRows.h"

#include <QString>

// The alias through which both programs reach the installed database.
inline constexpr char DatabaseAliasName[] = "DADARUDAVARIRUZUZO";

// ${XDG_DATA_HOME:-~/.local/share}/vymex/database
QString DefaultDatabaseDirectory();

enum class TInstallResult { Installed, AlreadyPresent };

// Creates the database at directory, with every table of the schema and its installed rows,
// when nothing exists there yet; anything that exists there is left untouched. The tables
// are built in a temporary sibling folder and renamed into place, so an interrupted install
// leaves no half-made database behind. Either way the alias is made to name directory when
// it is missing or names a directory that no longer exists. Raises EDatabaseError (or
// EInOutError for the folders, and for an alias file that cannot be read, which is set
// aside) on failure, with nothing created at directory. The library's texts are written as
// translate gives them (InstalledRows).
TInstallResult InstallDatabase(const QString& directory, const TLibraryTranslation& translate = {});

// InstallDatabase into the default folder, saying on standard output that it installed and
// on standard error why it could not; false on failure.
bool InstallDefaultDatabaseTelling(const TLibraryTranslation& translate = {});

// What each program does first: on its first use (no alias names a database yet) it installs
// the database into the default folder. A failure is only told on standard error: the
// program then reports that it cannot open the database. A damaged alias file is set aside
// and nothing is installed: the program tells of it and finds no alias.
void InstallDatabaseOnFirstUse(const TLibraryTranslation& translate = {});
