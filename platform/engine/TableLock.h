#pragma once

#include <QString>

// Table-in-use locks between programs: flock on the table's file, shared while a program
// has the table open or attached, exclusive while it deletes, re-creates, packs or
// rebuilds it. Within the program one descriptor per file is shared by every holder and
// closed only when the last lets go, so closing it never drops SQLite's own locks.
namespace TableLock {

// Waits up to timeoutMs for an exclusive holder to finish, then raises EDBEngineError
// TableLocked. A file that does not exist raises TableNotFound.
void AcquireShared(const QString& path, int timeoutMs);
void ReleaseShared(const QString& path);

// Holds a table exclusively for its lifetime; acquiring fails at once with EDBEngineError
// TableInUse when another program or another holder in this program has it. A file that
// does not exist yet is held by nothing.
class Exclusive {
public:
    explicit Exclusive(const QString& path);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    QString path_;
    int fd_ = -1;
};

// Asks every database of the session to let go of the file (detaching it when no
// transaction uses it).
void ReleaseFromSession(const QString& path);

}  // namespace TableLock
