#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The files a table keeps in the data directory. Names match regardless of case, as the
// engine matches table names.
namespace TableFiles {

// The index files of a table, by extension.
inline constexpr std::array<const char*, 7> IndexExtensions = {"PX", "XG0", "YG0", "XG1", "YG1", "XG2", "YG2"};
// The files whose sizes make up a table's size.
inline constexpr std::array<const char*, 9> SizedExtensions = {"DB",  "PX",  "MB",  "XG0", "YG0",
                                                               "XG1", "YG1", "XG2", "YG2"};

// The table name up to and including its first dot ("Avaliados.db" -> "Avaliados.").
QString BaseName(const QString& tableName);
// The table name up to its first dot ("Avaliados.db" -> "Avaliados").
QString StemName(const QString& tableName);

// Names of the files in directory that begin with prefix, in directory order.
QStringList Matching(const QString& directory, const QString& prefix);

// The existing file that path names regardless of the case of its file name; path itself
// when there is none.
QString Resolved(const QString& path);
// Removes the file path names, if there is one; says nothing either way.
void RemoveFile(const QString& path);

}  // namespace TableFiles
