/*
 * Keeps one entry per absolute path for the locks this program holds, and backs each with flock on
 * the table's file. Shared holders raise a count on one descriptor, while an exclusive holder
 * leaves a marker that turns away others in the program before flock is tried. Shared requests
 * poll until their time is up; exclusive ones try once.
 */
#include "platform/engine/TableLock.h"

#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace TableLock {

namespace {

// With fd 0 or above, count shared holders use that descriptor; fd -1 with count 1 marks an
// exclusive holder.
struct Holder {
    int fd = -1;
    int count = 0;
};

QHash<QString, Holder>& Holders()
{
    static QHash<QString, Holder> holders;
    return holders;
}

QString KeyOf(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the lock
// after it is closed here.
int OpenForLock(const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); }

// The lock was taken on the inode the path still names (not on a file replaced meanwhile).
bool StillNamed(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

[[noreturn]] void RaiseLock(std::uint16_t code, const QString& path)
{
    throw EDBEngineError(EngineCode::LockConflict(code, {path}));
}

}  // namespace

void AcquireShared(const QString& path, int timeoutMs)
{
    const QString key = KeyOf(path);
    // Inserts an entry with count 0 when there is none, so the failure paths below remove it
    // again.
    Holder& existing = Holders()[key];
    if (existing.count > 0 && existing.fd < 0)
        RaiseLock(EngineCode::TableLocked, path);
    if (existing.count > 0) {
        ++existing.count;
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int fd = OpenForLock(key);
        if (fd < 0) {
            Holders().remove(key);
            RaiseLock(EngineCode::TableNotFound, path);
        }
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            if (StillNamed(fd, key)) {
                Holder& holder = Holders()[key];
                holder.fd = fd;
                holder.count = 1;
                // Only a lock conflict is waited out; other errors raise at once. With timeoutMs
                // 25 the tries come at about 0, 10, 20 and 30 ms, and the last one raises.
                return;
            }
        } else if (errno != EWOULDBLOCK || waited.elapsed() >= timeoutMs) {
            ::close(fd);
            Holders().remove(key);
            RaiseLock(EngineCode::TableLocked, path);
        }
        ::close(fd);
        QThread::msleep(10);
    }
}

void ReleaseShared(const QString& path)
{
    const QString key = KeyOf(path);
    auto it = Holders().find(key);
    // An exclusive marker has fd -1 and is left for its own destructor.
    if (it == Holders().end() || it->fd < 0)
        return;
    if (--it->count > 0)
        return;
    ::close(it->fd);
    Holders().erase(it);
}

Exclusive::Exclusive(const QString& path) : path_(KeyOf(path))
{
    // Comes before the count is read, so that tables the session can let go of do not count as in
    // use.
    ReleaseFromSession(path_);
    auto it = Holders().find(path_);
    if (it != Holders().end() && it->count > 0)
        RaiseLock(EngineCode::TableInUse, path);
    fd_ = OpenForLock(path_);
    // With no descriptor, no marker is recorded and the destructor has nothing to undo.
    if (fd_ < 0)
        return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        RaiseLock(EngineCode::TableInUse, path);
    }
    Holders()[path_] = Holder{-1, 1};
}

Exclusive::~Exclusive()
{
    if (fd_ < 0)
        return;
    Holders().remove(path_);
    ::close(fd_);
}

void ReleaseFromSession(const QString& path) { Session()->ReleaseTable(path); }

}  // namespace TableLock
