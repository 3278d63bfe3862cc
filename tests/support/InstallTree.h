#pragma once

#include <QString>
#include <QStringList>

// The build installed under prefix with `cmake --install`, laid out as a package installs it;
// false when the install failed.
bool InstallBuildInto(const QString& prefix);

// Every file under folder, relative to it, sorted.
QStringList FilesUnder(const QString& folder);
