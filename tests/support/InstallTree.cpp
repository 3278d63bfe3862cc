/*
 * Runs the build's own install and packaging tools as child processes and lists the files they
 * leave, so that tests can look at an installed tree. A failure comes back as false or an empty
 * string, with the tool's error output passed on to the test's own.
 */
#include "tests/support/InstallTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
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
    // The wait gives false when the tool cannot start or takes over 60 seconds. The exit code has
    // a meaning only after a normal exit, hence the order.
    return install.waitForFinished(60000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
}

QString BuildPackageInto(const QString& folder)
{
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cpack.start(QFileInfo(QStringLiteral(VYMEX_CMAKE_COMMAND)).dir().filePath(QStringLiteral("cpack")),
                {QStringLiteral("--config"), QStringLiteral(VYMEX_BINARY_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-B"), folder});
    if (!cpack.waitForFinished(120000) || cpack.exitStatus() != QProcess::NormalExit || cpack.exitCode() != 0)
        return {};
    const QStringList packages = QDir(folder).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // A package of another name already in the folder would make two and give an empty path.
    return packages.size() == 1 ? QDir(folder).filePath(packages.front()) : QString();
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(folder).relativeFilePath(entries.next());
    // The iterator promises no order, so lists are comparable only once sorted.
    files.sort();
    return files;
}
