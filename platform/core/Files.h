#pragma once

#include <QString>

// The executable's folder, ending with a path separator.
QString ApplicationFolder();
// The executable's full path.
QString ApplicationPath();

bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
// The folder part of a path, with its trailing separator; the name part.
QString ExtractFilePath(const QString& path);
QString ExtractFileName(const QString& path);
