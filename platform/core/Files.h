#pragma once

#include <QString>
#include <QStringList>

// The executable's folder, ending with a path separator.
QString ApplicationFolder();
// The executable's full path.
QString ApplicationPath();
// A data file that ships with the program: beside the executable (the build tree), else in
// the data folder of an installed tree (the build names it relative to the bin folder:
// ../share/vymex); the path beside the executable when neither holds it.
QString ApplicationDataFile(const QString& name);
// Whether the program runs installed: its data file is not beside it but in the installed
// data folder.
bool RunsInstalled(const QString& dataFileName);

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const QString& path);
// Creates the folder for this user only when it is missing; true when it is then private.
bool MakePrivateFolder(const QString& path);
// The user's runtime folder: XDG_RUNTIME_DIR, or Qt's own under the temporary folder when
// that is unset. Not checked: see IsPrivateFolder.
QString UserRuntimeFolder();

// Renames a file that cannot be read as what it should hold to <path>.damaged-<time>, so
// that nothing writes over it; the new path, or empty when it could not be moved.
QString SetDamagedFileAside(const QString& path);
// The user's documents folder (xdg-user-dir DOCUMENTS, else the home folder), made when it
// is missing.
QString DocumentsFolder();
// A PDF file name made of the given parts that no file of the folder has yet: the parts
// joined by " - ", then " (2)", " (3)" ... when it is taken. Characters that would change the
// path or that other systems refuse in names become "-".
QString FreePdfFileName(const QString& folder, const QStringList& parts);

bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
// The folder part of a path, with its trailing separator; the name part.
QString ExtractFilePath(const QString& path);
QString ExtractFileName(const QString& path);
