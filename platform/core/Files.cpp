#include "platform/core/Files.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationPath() { return QCoreApplication::applicationFilePath(); }

QString ApplicationFolder() { return IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath()); }

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path) { return QFileInfo(path).isDir(); }

QString IncludeTrailingPathDelimiter(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

QString ExtractFilePath(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString ExtractFileName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
