/*
 * Opens a table file under a lock, checks its structure and keeps its definition for as long as
 * the handle lives. The constructor takes the table lock first, then opens the SQLite connection,
 * then runs the check and reads the definition; teardown closes the connection before the lock
 * goes. The later queries all run on that one connection, and the full check remembers the data
 * version at which it last succeeded.
 */
#include "platform/engine/TableHandle.h"

#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableLock.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The first value of the statement's first row.
std::int64_t Number(sqlite3* db, const QString& sql)
{
    TableFile::Statement statement(db, sql);
    return statement.Step() ? sqlite3_column_int64(statement.stmt, 0) : 0;
}

// Runs a check pragma; anything but its one "ok" raises the code with the check's first
// finding.
void Check(sqlite3* db, const QString& pragma, std::uint16_t code, const QString& path)
{
    TableFile::Statement check(db, pragma);
    QStringList problems;
    while (check.Step())
        problems << check.Text(0);
    // A check without findings answers with the single row "ok". No row at all counts as a failure
    // too, and the error then carries just the code and the path.
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    std::vector<TDBError> errors{{code, EngineCode::Text(code)}, {code, QStringLiteral("Table: %1").arg(path)}};
    if (!problems.isEmpty())
        errors.push_back({code, problems.front()});
    EDBEngineError error(std::move(errors));
    error.SetTables({path});
    throw error;
}

// The pages and records of the file, without the values' checks: those come with the full
// check, which every index switch of a verification makes.
void CheckStructure(sqlite3* db, const QString& path)
{
    TableFile::Exec(db, QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    try {
        Check(db, QStringLiteral("PRAGMA quick_check"), EngineCode::CorruptFile, path);
    } catch (...) {
        // Called directly so that a failure to restore the setting cannot replace the exception in
        // flight. The setting belongs to the connection: left on, it would make the later
        // integrity_check pass over CHECK constraints.
        sqlite3_exec(db, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
        throw;
    }
    TableFile::Exec(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
}

}  // namespace

TTableHandle::TTableHandle(const QString& path, bool exclusive, int busyTimeoutMs, bool checkStructure) : path_(path)
{
    if (!QFileInfo::exists(path))
        throw EDBEngineError::OnTables(EngineCode::TableNotFound, {path});
    if (exclusive) {
        exclusive_ = std::make_unique<TableLock::Exclusive>(path);
    } else {
        TableLock::AcquireShared(path, busyTimeoutMs);
        shared_ = true;
    }
    try {
        db_ = TableFile::OpenConnection(path, false, busyTimeoutMs);
        CheckAndReadDefinition(checkStructure);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the connection and the
        // shared lock are let go here. exclusive_ is a finished member and releases itself.
        sqlite3_close(db_);
        if (shared_)
            TableLock::ReleaseShared(path);
        throw;
    }
}

void TTableHandle::CheckAndReadDefinition(bool checkStructure)
{
    try {
        if (checkStructure)
            CheckStructure(db_, path_);
        def_ = TableFile::ReadDefinition(db_);
    } catch (const EDBEngineError& e) {
        if (e.ErrorCode() != EngineCode::NotATable && e.ErrorCode() != EngineCode::CorruptFile)
            throw;
        throw EDBEngineError::OnTables(e.ErrorCode(), {path_}, e.Detail());
    }
}

TTableHandle::~TTableHandle()
{
    sqlite3_close(db_);
    if (shared_)
        TableLock::ReleaseShared(path_);
}

const TIndexDef* TTableHandle::Index(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // The pointer returned leads into def_, so it must not outlive the handle.
    for (const TIndexDef& index : def_.Indexes)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    throw EDBEngineError({{EngineCode::IndexNotFound, EngineCode::Text(EngineCode::IndexNotFound)},
                          {EngineCode::IndexNotFound, QStringLiteral("Index: %1").arg(name)}});
}

void TTableHandle::CheckValuesAndIndexes()
{
    // Read before the check: if another connection commits while it runs, the remembered version
    // is already old and the next call checks again.
    const std::int64_t version = DataVersion();
    if (checkedAt_ == version)
        return;
    Check(db_, QStringLiteral("PRAGMA integrity_check(%1)").arg(TableFile::Quoted(def_.TableName)),
          EngineCode::CorruptIndex, path_);
    // Not reached when the check raises, so a damaged table is examined anew on each call.
    checkedAt_ = version;
}

std::int64_t TTableHandle::DataVersion() const { return Number(db_, QStringLiteral("PRAGMA data_version")); }

std::int64_t TTableHandle::RecordCount() const
{
    return Number(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(TableFile::Quoted(def_.TableName)));
}
