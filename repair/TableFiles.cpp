/*
 * Derives file names from table names and finds files whatever the case of their names, also where
 * the file system tells cases apart.
 */
#include "repair/TableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TableFiles {

QString BaseName(const QString& tableName)
{
    const int dot = tableName.indexOf(QLatin1Char('.'));
    // Without a dot the name is returned whole and no dot is added.
    return dot < 0 ? tableName : tableName.left(dot + 1);
}

QString StemName(const QString& tableName) { return tableName.section(QLatin1Char('.'), 0, 0); }

QStringList Matching(const QString& directory, const QString& prefix)
{
    QStringList found;
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.startsWith(prefix, Qt::CaseInsensitive))
            found << entry;
    return found;
}

QString Resolved(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    // The exact path did not exist, so the folder is searched: a request for "Avaliados.PX" finds
    // "AVALIADOS.PX". Only the file name is matched this way, not the directories.
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(entry);
    return path;
}

void RemoveFile(const QString& path) { QFile::remove(Resolved(path)); }

}  // namespace TableFiles
