// Takes the single-instance lock of a file in a process of its own and keeps it until its
// standard input closes:
//   ui_lock_holder PATH                      the lock of that file
//   ui_lock_holder --own-folder [--installed] [--user UID]
//                                            the lock file of a program in the holder's own
//                                            folder (installed there with --installed), as
//                                            TInstanceLock::PathFor places it
// Prints the outcome (Locked, CreateFailed, OpenFailed, HeldElsewhere) on a line, with
// --own-folder the path on a second one; the exit code is 0 when it held the lock, 1
// otherwise. --user: started by the superuser, who may write anywhere, it first becomes that
// user, so that a folder without write permission is closed to it.
#include "platform/ui/InstanceLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <string>
#include <unistd.h>

namespace {

bool BecomeUser(const char* uid)
{
    const auto id = static_cast<uid_t>(std::stoul(uid));
    return ::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool ownFolder = argc >= 2 && std::strcmp(argv[1], "--own-folder") == 0;
    const bool installed = ownFolder && argc >= 3 && std::strcmp(argv[2], "--installed") == 0;
    const int userAt = installed ? 3 : 2;
    const bool asUser = ownFolder && argc == userAt + 2 && std::strcmp(argv[userAt], "--user") == 0;
    if (!(argc == userAt || asUser) || (asUser && !BecomeUser(argv[userAt + 1])))
        return 2;
    QCoreApplication app(argc, argv);
    const QString path =
        ownFolder ? TInstanceLock::PathFor(QCoreApplication::applicationDirPath(), QStringLiteral("ui_lock_holder"),
                                           QStringLiteral("lck.dat"), installed)
                  : app.arguments()[1];
    TInstanceLock lock;
    const TInstanceLock::TResult result = lock.Acquire(path);
    const char* names[] = {"Locked", "CreateFailed", "OpenFailed", "HeldElsewhere"};
    std::printf("%s\n", names[static_cast<int>(result)]);
    if (ownFolder)
        std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    if (result != TInstanceLock::TResult::Locked)
        return 1;
    while (std::fgetc(stdin) != EOF) {}
    return 0;
}
