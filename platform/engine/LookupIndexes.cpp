/*
 * Works out from one process-wide list of columns which lookup indexes a table should have,
 * compares that with the indexes in its file, and creates the difference. SetColumns has to run
 * first, since with an empty list no index is ever wanted. AddMissing opens each listed table
 * itself and writes in a transaction of its own, while CreateMissing serves callers that already
 * hold a connection and a transaction.
 */
#include "platform/engine/LookupIndexes.h"

#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableLock.h"

#include <QStringList>

#include <algorithm>

namespace LookupIndexes {

namespace {

const QLatin1String Prefix("lookup$");

std::vector<TLookupColumn>& Columns()
{
    static std::vector<TLookupColumn> columns;
    return columns;
}

QString IndexNameOf(const QString& fieldName) { return Prefix + fieldName.toUpper(); }

QStringList ExistingIndexNames(sqlite3* db)
{
    TableFile::Statement indexes(db, QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'index'"));
    QStringList names;
    while (indexes.Step())
        names << indexes.Text(0);
    return names;
}

// The listed fields of the table that have no lookup index in the file yet.
std::vector<QString> MissingFields(sqlite3* db, const TTableDef& def)
{
    std::vector<QString> missing;
    const QStringList wanted = IndexNamesFor(def.TableName, def.Fields);
    if (wanted.isEmpty())
        return missing;
    const QStringList existing = ExistingIndexNames(db);
    // Cutting off the prefix gives the field back in upper case, lookup$PARENTID becoming
    // PARENTID; SQLite matches ASCII column names regardless of case.
    for (const QString& name : wanted)
        if (!existing.contains(name, Qt::CaseInsensitive))
            missing.push_back(name.mid(Prefix.size()));
    return missing;
}

bool PassesQuickCheck(sqlite3* db)
{
    // The limit of 1 ends the check at the first problem found.
    TableFile::Statement check(db, QStringLiteral("PRAGMA quick_check(1)"));
    return check.Step() && check.Text(0) == QLatin1String("ok");
}

// A file's connection and its share of the table lock, both let go of at the end.
class FileWrite {
public:
    FileWrite(const QString& path, int busyTimeoutMs) : path_(path)
    {
        TableLock::AcquireShared(path, 0);
        try {
            db_ = TableFile::OpenConnection(path, false, busyTimeoutMs);
        } catch (...) {
            // The destructor does not run when the constructor throws, so the share of the lock
            // has to be given back here.
            TableLock::ReleaseShared(path);
            throw;
        }
    }
    ~FileWrite()
    {
        // Autocommit is off only between BEGIN and COMMIT, so a write broken off by an exception
        // is undone here. The lock goes last, once the connection has left the file.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        TableLock::ReleaseShared(path_);
    }
    FileWrite(const FileWrite&) = delete;
    FileWrite& operator=(const FileWrite&) = delete;

    sqlite3* Db() const { return db_; }

private:
    QString path_;
    sqlite3* db_ = nullptr;
};

void AddMissingTo(const QString& path, int busyTimeoutMs)
{
    const FileWrite file(path, busyTimeoutMs);
    const TTableDef def = TableFile::ReadDefinition(file.Db());
    if (MissingFields(file.Db(), def).empty() || !PassesQuickCheck(file.Db()))
        return;
    // IMMEDIATE takes the write lock at the start. CreateMissing then looks for the missing
    // indexes again under it, so one that another program added since the first look is not
    // created twice.
    TableFile::Exec(file.Db(), QStringLiteral("BEGIN IMMEDIATE"));
    CreateMissing(file.Db(), def);
    TableFile::Exec(file.Db(), QStringLiteral("COMMIT"));
}

}  // namespace

void SetColumns(std::vector<TLookupColumn> columns) { Columns() = std::move(columns); }

bool IsLookupIndex(const QString& indexName) { return indexName.startsWith(Prefix, Qt::CaseInsensitive); }

QStringList IndexNamesFor(const QString& tableName, const std::vector<TFieldDef>& fields)
{
    QStringList names;
    for (const TLookupColumn& column : Columns()) {
        if (column.TableName.compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        // A listed column that these fields lack is passed over, as no index could be made on it.
        const bool present = std::any_of(fields.begin(), fields.end(), [&](const TFieldDef& field) {
            return field.Name.compare(column.FieldName, Qt::CaseInsensitive) == 0;
        });
        if (present)
            names << IndexNameOf(column.FieldName);
    }
    return names;
}

void CreateMissing(sqlite3* db, const TTableDef& def)
{
    for (const QString& field : MissingFields(db, def))
        TableFile::Exec(db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                .arg(TableFile::Quoted(IndexNameOf(field)), TableFile::Quoted(def.TableName),
                                     TableFile::Quoted(field)));
}

void AddMissing(const QString& directory, int busyTimeoutMs)
{
    QStringList tables;
    // Several columns of one table give one entry, so its file is opened and checked once.
    for (const TLookupColumn& column : Columns())
        if (!tables.contains(column.TableName, Qt::CaseInsensitive))
            tables << column.TableName;
    for (const QString& table : tables) {
        const QString path = TableFile::Resolve(directory, table);
        if (path.isEmpty())
            continue;
        try {
            AddMissingTo(path, busyTimeoutMs);
        } catch (const EDBEngineError&) {
            // Left for the next opening: the table works without them.
        }
    }
}

}  // namespace LookupIndexes
