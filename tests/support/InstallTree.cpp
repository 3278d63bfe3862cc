#include "tests/support/InstallTree.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

bool InstallBuildInto(const QString& prefix)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Naming the one component writes install_manifest_Unspecified.txt, so the manifest of the
    // user's own install, install_manifest.txt, stays for its uninstall.
    install.start(QStringLiteral(VYMEX_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(VYMEX_BINARY_DIR), QStringLiteral("--component"),
                   QStringLiteral("Unspecified"), QStringLiteral("--prefix"), prefix});
    return install.waitForFinished(60000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(folder).relativeFilePath(entries.next());
    files.sort();
    return files;
}
