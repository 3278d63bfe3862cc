#pragma once

#include <QString>
#include <QStringList>

// The build installed under prefix with `cmake --install`, laid out as a package installs it;
// false when the install failed.
bool InstallBuildInto(const QString& prefix);

// The Debian package of the build, made by cpack into folder; its path, empty when cpack failed.
QString BuildPackageInto(const QString& folder);

// Every file under folder, relative to it, sorted.
QStringList FilesUnder(const QString& folder);
