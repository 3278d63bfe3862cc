#pragma once

#include <QString>

// The single-instance lock: a lock file whose one byte of content is "a" and whose byte at
// offset 1 is locked exclusively for as long as this object lives (the program keeps it
// for its whole run; the system drops the lock when the process ends in any way).
class TInstanceLock {
public:
    enum class TResult {
        Locked,         // this process holds the lock
        CreateFailed,   // the missing file could not be created with its one byte
        OpenFailed,     // the file could not be opened
        HeldElsewhere,  // another process holds the lock
    };

    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Where a program keeps its lock file: in a private folder named after the program in the
    // user's runtime folder when it is installed, whoever may write its folder (so that one
    // copy runs per user and nothing is left among the system's programs); beside the
    // executable in a build tree while this user can write there, else in the runtime folder
    // too. Empty when no place can be had.
    static QString PathFor(const QString& programFolder, const QString& programName, const QString& fileName,
                           bool installed);

    // Creates the file when missing, opens it and takes the lock without waiting.
    TResult Acquire(const QString& path);
    bool IsLocked() const { return handle_ >= 0; }
    // The system's error number of a failed creation or opening (errno), 0 otherwise.
    int Error() const { return error_; }

private:
    // 0 when the file exists with its one byte; the system's error number otherwise.
    static int CreateWithOneByte(const QString& path);
    int handle_ = -1;
    int error_ = 0;
};
