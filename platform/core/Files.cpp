/*
 * Locates the program's files and the user's folders, checks and creates private folders, and
 * builds or splits path text with '/' as separator. Failures are reported through the return
 * value, as false, an empty string or a fallback path.
 */
#include "platform/core/Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

QString ApplicationPath() { return QCoreApplication::applicationFilePath(); }

QString ApplicationFolder() { return IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath()); }

QString ApplicationDataFile(const QString& name)
{
    const QString beside = ApplicationFolder() + name;
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath resolves the "..": from /usr/bin/ the folder ../share/vymex becomes
    // /usr/share/vymex.
    const QString installed = QDir::cleanPath(ApplicationFolder() + QStringLiteral(VYMEX_DATA_FROM_BIN "/") + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

bool RunsInstalled(const QString& dataFileName)
{
    // A file found in neither place yields the path beside the executable, so the answer is then
    // false.
    return ApplicationDataFile(dataFileName) != ApplicationFolder() + dataFileName;
}

bool IsPrivateFolder(const QString& path)
{
    struct stat info {};
    // lstat looks at a link itself, not its target, so a link fails the S_ISDIR test below.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // 077 covers the rights of group and others: mode 0700 passes, 0750 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const QString& path)
{
    // The result of mkdir is not needed: the check below judges whatever is there, and an existing
    // folder keeps its mode.
    if (!QFileInfo::exists(path))
        ::mkdir(QFile::encodeName(path).constData(), 0700);
    return IsPrivateFolder(path);
}

QString SetDamagedFileAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged-")
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    // QFile::rename does not overwrite: if the new name is taken it fails and the result is empty.
    return QFile::rename(path, aside) ? aside : QString();
}

QString UserRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : runtime;
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

QString FreePdfFileName(const QString& folder, const QStringList& parts)
{
    static const QRegularExpression refused(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    QStringList cleaned;
    for (const QString& part : parts) {
        // '/' is replaced before leading dots are removed, so "../a" becomes "..-a" and then "-a",
        // which stays inside the folder.
        QString clean = QString(part).replace(refused, QStringLiteral("-")).trimmed();
        while (clean.startsWith(u'.'))
            clean.remove(0, 1);
        if (!clean.isEmpty())
            cleaned << clean;
    }
    const QString base = QDir(folder).filePath(cleaned.join(QStringLiteral(" - ")));
    QString file = base + QStringLiteral(".pdf");
    for (int number = 2; QFileInfo::exists(file); ++number)
        file = base + QStringLiteral(" (%1).pdf").arg(number);
    return file;
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path) { return QFileInfo(path).isDir(); }

QString IncludeTrailingPathDelimiter(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    // The root "/" keeps its only character.
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

// Without a '/' lastIndexOf gives -1: the folder part is empty and ExtractFileName returns the
// whole text.
QString ExtractFilePath(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString ExtractFileName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
