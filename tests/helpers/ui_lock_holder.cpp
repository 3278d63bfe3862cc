// Takes the single-instance lock of a file in a process of its own and keeps it until its
// standard input closes:  ui_lock_holder PATH
// Prints the outcome (Locked, CreateFailed, OpenFailed, HeldElsewhere) on a line; the exit
// code is 0 when it held the lock, 1 otherwise.
#include "platform/ui/InstanceLock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    TInstanceLock lock;
    const TInstanceLock::TResult result = lock.Acquire(app.arguments()[1]);
    const char* names[] = {"Locked", "CreateFailed", "OpenFailed", "HeldElsewhere"};
    std::printf("%s\n", names[static_cast<int>(result)]);
    std::fflush(stdout);
    if (result != TInstanceLock::TResult::Locked)
        return 1;
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
