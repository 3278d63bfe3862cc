/*
 * Keeps a case-insensitive tree of typed settings in one JSON file shared between processes.
 * Public operations that touch the file take a StoreLock first and then call ReadStore and, for
 * changes, WriteStore, neither of which locks by itself. An opened key leaves a snapshot of its
 * values in the object; reads are answered from that snapshot, while writes go to a freshly read
 * store and then refresh it. Two process-wide slots sit behind this: the last parsed store with
 * its file stamp, and the last damage report waiting to be collected.
 */
#include "platform/registry/Registry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <utility>

namespace {
const QChar Separator = u'\\';
const QString IntegerType = QStringLiteral("integer");
const QString TextType = QStringLiteral("text");

// Holds the store's side lock file locked exclusively for its lifetime.
class StoreLock {
public:
    StoreLock()
    {
        // The lock lives on a separate file because WriteStore replaces the store file: a lock on
        // the old inode would not stop a process that opens the new one.
        const QString path = TRegistry::StorePath() + QStringLiteral(".lock");
        QDir().mkpath(QFileInfo(path).absolutePath());
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding
        // the lock on.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // This waits until the lock is free. flock treats each open separately, so creating a
        // second StoreLock while one is alive in the same thread would wait forever. If opening or
        // locking fails, fd_ stays -1 and the caller has to ask Held().
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~StoreLock()
    {
        // Closing the only descriptor releases the lock.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice and release the lock early.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::optional<TRegistry::TDamagedStore>& PendingDamage()
{
    static std::optional<TRegistry::TDamagedStore> damage;
    return damage;
}

void SetAside(const QString& path, const QString& reason)
{
    const QString aside = SetDamagedFileAside(path);
    std::fprintf(stderr, "registry: %s cannot be read (%s); %s\n", qPrintable(path), qPrintable(reason),
                 !aside.isEmpty() ? qPrintable(QStringLiteral("kept as %1, starting empty").arg(aside))
                                  : "it could not be moved aside, settings read as missing");
    // There is one slot: a second damaged store found before TakeDamagedStore is called replaces
    // the first report.
    PendingDamage() = TRegistry::TDamagedStore{path, aside, reason};
}

// What tells one version of the store file from another: a write replaces the file, an
// outside writer changes its time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The change time also moves when a writer sets the modification time back, so such an edit is
    // still noticed.
    timespec changed{};

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat info {};
    // Any failure of stat gives no stamp, not only a missing file, and ReadStore then treats the
    // store as empty.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// The store as this process last read or wrote it, parsed once and reused while the file
// stays that version.
struct ParsedStore {
    QString path;
    FileStamp stamp;
    QJsonObject store;
};

std::optional<ParsedStore>& LastParsed()
{
    static std::optional<ParsedStore> parsed;
    return parsed;
}

void Remember(const QString& path, const QJsonObject& store)
{
    // Called while the writer still holds the lock, so the stamp belongs to the file just written.
    // Without a stamp the cache is dropped, which forces the next read to parse.
    const std::optional<FileStamp> stamp = StampOf(path);
    if (stamp)
        LastParsed() = ParsedStore{path, *stamp, store};
    else
        LastParsed().reset();
}

bool IsWellFormed(const QJsonDocument& document)
{
    if (!document.isObject())
        return false;
    const QJsonObject keys = document.object();
    // Only the top level is checked: every key must map to an object. The entries inside are
    // checked one by one in ReadValue, so one bad value does not condemn the whole file.
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (!it.value().isObject())
            return false;
    return true;
}

// Reads the store; the caller holds the lock. A missing file is an empty store.
QJsonObject ReadStore()
{
    const QString path = TRegistry::StorePath();
    // The stamp is taken before the content is read. If an outside writer changes the file in
    // between, the remembered stamp is the older one, so the next call sees a difference and
    // parses again.
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp)
        return {};
    const std::optional<ParsedStore>& parsed = LastParsed();
    // The path is compared too, because StorePath is worked out anew on each call.
    if (parsed && parsed->path == path && parsed->stamp == *stamp)
        return parsed->store;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "registry: %s cannot be opened: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError) {
        SetAside(path, error.errorString());
        return {};
    }
    if (!IsWellFormed(document)) {
        SetAside(path, QStringLiteral("not an object of keys"));
        return {};
    }
    LastParsed() = ParsedStore{path, *stamp, document.object()};
    return document.object();
}

bool WriteStore(const QJsonObject& store)
{
    const QString path = TRegistry::StorePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes a temporary file and renames it over the store in commit, so readers see
    // the old or the new content, never half of one. An earlier write error makes commit fail,
    // which is why write is not checked by itself. The caller must hold the lock.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(store).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    Remember(path, store);
    return true;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference to the
// resulting segments.
QStringList Segments(const QString& path) { return path.split(Separator, Qt::SkipEmptyParts); }

// The stored spelling of a name among an object's members, or a null string.
QString FindMember(const QJsonObject& object, const QString& name)
{
    // A linear search, since QJsonObject's own lookup is case sensitive. If two members differ
    // only in case, the first in iteration order wins.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

// A key exists with its own entry or as the parent of one; the root always exists.
bool KeyIn(const QJsonObject& store, const QString& path)
{
    if (path.isEmpty() || !FindMember(store, path).isNull())
        return true;
    // The separator belongs to the prefix: otherwise 'Soft' would count as the parent of
    // 'Software\A'.
    const QString prefix = path + Separator;
    for (auto it = store.begin(); it != store.end(); ++it)
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Makes the key and every key above it, reusing the spelling already stored; returns the
// key's stored path.
QString CreateKey(QJsonObject& store, const QString& path)
{
    QString stored;
    for (const QString& segment : Segments(path)) {
        // Each level builds on the stored spelling of the one above: with 'Software' present,
        // 'software\Editor' becomes 'Software\Editor'. An empty path creates nothing and returns
        // an empty string.
        const QString wanted = stored.isEmpty() ? segment : stored + Separator + segment;
        QString existing = FindMember(store, wanted);
        if (existing.isNull()) {
            existing = wanted;
            store.insert(existing, QJsonObject());
        }
        stored = existing;
    }
    return stored;
}

// The key's stored path: its own entry's spelling, or else the spelling asked for.
QString StoredPath(const QJsonObject& store, const QString& path)
{
    const QString existing = FindMember(store, path);
    // The fallback serves keys that exist only as a parent of others and so have no entry whose
    // spelling could be used.
    return existing.isNull() ? path : existing;
}
}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

QString TRegistry::StorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
         + QStringLiteral("/vymex/registry.json");
}

QString TRegistry::CurrentPath() const { return currentKey_; }

std::optional<TRegistry::TDamagedStore> TRegistry::TakeDamagedStore()
{
    // The slot is emptied in the same step, so a report is handed out once.
    return std::exchange(PendingDamage(), std::nullopt);
}

QString TRegistry::Resolve(const QString& key) const
{
    // Splitting and joining normalises the path. With 'Software\A' open, 'B' gives 'Software\A\B',
    // '\B' gives 'B', and an empty key gives the open key itself.
    const QString path = Segments(key).join(Separator);
    if (key.startsWith(Separator) || !keyOpen_ || currentKey_.isEmpty())
        return path;
    return path.isEmpty() ? currentKey_ : currentKey_ + Separator + path;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString path = Resolve(key);
    // The lock spans the read and the possible write, so no other holder can change the store
    // between the check and the creation.
    const StoreLock lock;
    QJsonObject store = ReadStore();
    QString stored;
    if (KeyIn(store, path))
        stored = StoredPath(store, path);
    else if (!canCreate || !lock.Held())
        return false;
    else {
        stored = CreateKey(store, path);
        if (!WriteStore(store))
            return false;
    }
    currentKey_ = stored;
    keyOpen_ = true;
    // A key that exists only as a parent has no entry, and toObject then gives an empty set of
    // values. Later changes by others stay unseen until the key is opened again or a value is
    // written through this object.
    values_ = store.value(stored).toObject();
    return true;
}

bool TRegistry::KeyExists(const QString& key)
{
    const QString path = Resolve(key);
    const StoreLock lock;
    // This looks at the current file, whereas ValueExists looks only at the snapshot of the open
    // key.
    return KeyIn(ReadStore(), path);
}

bool TRegistry::ValueExists(const QString& name) { return !FindMember(values_, name).isNull(); }

void TRegistry::CloseKey()
{
    currentKey_.clear();
    keyOpen_ = false;
    values_ = QJsonObject();
}

QJsonValue TRegistry::ReadValue(const QString& name, const QString& type) const
{
    const QString stored = FindMember(values_, name);
    if (stored.isNull())
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    const QJsonObject entry = values_.value(stored).toObject();
    const QJsonValue value = entry.value(QStringLiteral("value"));
    const bool typeMatches = entry.value(QStringLiteral("type")).toString() == type;
    const bool shapeMatches =
        type == IntegerType ? value.isDouble() && value.toDouble() == value.toInt() : value.isString();
    if (!typeMatches || !shapeMatches)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}

void TRegistry::WriteValue(const QString& name, const QString& type, const QJsonValue& value)
{
    const StoreLock lock;
    // Starting from the current store instead of the snapshot is what preserves values that others
    // wrote since the key was opened.
    QJsonObject store = ReadStore();
    // The key may have vanished from the file since it was opened, so it is made again where
    // needed, along with its parents.
    const QString key = CreateKey(store, currentKey_);
    QJsonObject values = store.value(key).toObject();
    const QString existing = FindMember(values, name);
    // An existing value keeps its stored spelling, but its type is replaced along with its
    // content: writing text over an integer makes it text.
    values.insert(existing.isNull() ? name : existing,
                  QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
    store.insert(key, values);
    // Nothing is written without the lock. The exception leaves before the two assignments below,
    // so after a failure the object still shows its former values.
    if (!lock.Held() || !WriteStore(store))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
    currentKey_ = key;
    values_ = values;
}

int TRegistry::ReadInteger(const QString& name) { return ReadValue(name, IntegerType).toInt(); }

// Booleans are stored as integers 0 and 1. Any nonzero integer reads as true, but an entry typed
// as text raises, even if it holds '1'.
bool TRegistry::ReadBool(const QString& name) { return ReadInteger(name) != 0; }

QString TRegistry::ReadString(const QString& name) { return ReadValue(name, TextType).toString(); }

void TRegistry::WriteInteger(const QString& name, int value) { WriteValue(name, IntegerType, value); }

void TRegistry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteString(const QString& name, const QString& value) { WriteValue(name, TextType, value); }
