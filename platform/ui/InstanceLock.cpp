#include "platform/ui/InstanceLock.h"

#include "platform/core/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether this user may write the file, or create it in its folder when it is missing.
bool MayWriteAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), F_OK) == 0)
        return ::access(name.constData(), W_OK) == 0;
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

}  // namespace

TInstanceLock::~TInstanceLock()
{
    if (handle_ >= 0)
        ::close(handle_);
}

int TInstanceLock::CreateWithOneByte(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        return errno == EEXIST ? 0 : errno;  // EEXIST: another copy created it first
    const ssize_t written = ::write(file, "a", 1);
    // A write that stores nothing without an error is a full disk.
    const int error = written == 1 ? 0 : written < 0 ? errno : ENOSPC;
    ::close(file);
    if (error != 0)
        ::unlink(name.constData());
    return error;
}

QString TInstanceLock::PathFor(const QString& programFolder, const QString& programName, const QString& fileName,
                               bool installed)
{
    const QString beside = programFolder + u'/' + fileName;
    if (!installed && MayWriteAt(beside))
        return beside;
    const QString runtime = UserRuntimeFolder();
    if (runtime.isEmpty() || !IsPrivateFolder(runtime))
        return {};
    const QString folder = runtime + u'/' + programName;
    return MakePrivateFolder(folder) ? folder + u'/' + fileName : QString();
}

TInstanceLock::TResult TInstanceLock::Acquire(const QString& path)
{
    if (handle_ >= 0)
        return TResult::Locked;
    if (path.isEmpty()) {
        error_ = 0;
        return TResult::CreateFailed;
    }
    error_ = QFileInfo::exists(path) ? 0 : CreateWithOneByte(path);
    if (error_ != 0)
        return TResult::CreateFailed;
    // Write access is what an exclusive record lock needs here; the content is never written.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        error_ = errno;
        return TResult::OpenFailed;
    }
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = 1;
    region.l_len = 1;
    // An open-file-description lock: held by this handle alone, not by whichever descriptor
    // of the process happens to close the file first.
    if (::fcntl(file, F_OFD_SETLK, &region) != 0) {
        ::close(file);
        return TResult::HeldElsewhere;
    }
    handle_ = file;
    return TResult::Locked;
}
