/*
 * Gives the test process a home folder of its own and points the environment at it. The folder's
 * path lives in one function-local string, which is empty until IsolateFromUser has run and which
 * Home and RemoveHome read afterwards.
 */
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace TestEnvironment {

namespace {
QString& HomeFolder()
{
    static QString home;
    return home;
}

void MakeAndSet(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}
}  // namespace

void IsolateFromUser()
{
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and the path is taken
    // from that buffer only afterwards.
    std::string pattern = (QDir::tempPath() + "/vymex-test-XXXXXX").toStdString();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create the temporary test home");
    HomeFolder() = QString::fromStdString(pattern);
    const QString home = HomeFolder();
    MakeAndSet("HOME", home);
    MakeAndSet("XDG_CONFIG_HOME", home + "/.config");
    MakeAndSet("XDG_DATA_HOME", home + "/.local/share");
    MakeAndSet("XDG_CACHE_HOME", home + "/.cache");
    MakeAndSet("XDG_RUNTIME_DIR", home + "/runtime");
    // The XDG rules want the runtime folder accessible to its owner alone.
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString Home() { return HomeFolder(); }

void RemoveHome()
{
    // An empty path would make QDir mean the current folder, and the removal would then delete
    // that.
    if (!HomeFolder().isEmpty())
        QDir(HomeFolder()).removeRecursively();
}

}  // namespace TestEnvironment
