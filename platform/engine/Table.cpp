#include "platform/engine/Table.h"

#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableLock.h"
#include "platform/engine/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int LockTimeoutMs = 5000;

struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* connection, const QString& sql) : db(connection)
    {
        const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            TableFile::Raise(db, rc);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Step()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            TableFile::Raise(db, rc);
        return false;
    }
};

void Check(sqlite3* db, const QString& pragma, std::uint16_t code, const QString& path)
{
    Statement check(db, pragma);
    QStringList problems;
    while (check.Step())
        problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0)));
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    std::vector<TDBError> errors{{code, EngineCode::Text(code)}, {code, QStringLiteral("Table: %1").arg(path)}};
    if (!problems.isEmpty())
        errors.push_back({code, problems.front()});
    throw EDBEngineError(std::move(errors));
}

QString NewFilePath(const QString& path, const char* purpose)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.%1.%2.%3").arg(info.fileName()).arg(QCoreApplication::applicationPid()).arg(QLatin1String(purpose));
}

void ReplaceFile(const QString& fresh, const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        throw EDBEngineError({{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)},
                              {EngineCode::WriteFailure, path}});
    }
}

[[noreturn]] void RaiseNotFound(const QString& path)
{
    throw EDBEngineError({{EngineCode::TableNotFound, EngineCode::Text(EngineCode::TableNotFound)},
                          {EngineCode::TableNotFound, QStringLiteral("Table: %1").arg(path)}});
}

const TIndexDef* FindIndex(const TTableDef& def, const QString& name)
{
    for (const TIndexDef& index : def.Indexes)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

// The table is keyed by these fields through its INTEGER PRIMARY KEY, which needs no build.
bool IsRowidKey(sqlite3* db, const TTableDef& def, const QStringList& keyFields)
{
    if (keyFields.size() != 1 || def.Indexes.empty() || !def.Indexes.front().Primary()
        || def.Indexes.front().Fields.join(';').compare(keyFields.front(), Qt::CaseInsensitive) != 0)
        return false;
    Statement index(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1"));
    const QByteArray name = def.Indexes.front().Name.toUtf8();
    sqlite3_bind_text(index.stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return !index.Step();
}

}  // namespace

// An open table: its connection, its lock and its stored definition.
struct TTable::OpenState {
    QString path;
    sqlite3* db = nullptr;
    TTableDef def;
    std::unique_ptr<TableLock::Exclusive> exclusive;
    bool shared = false;

    ~OpenState()
    {
        sqlite3_close(db);
        if (shared)
            TableLock::ReleaseShared(path);
    }
};

TTable::TTable(QObject* owner) : TDataSet(owner) {}

TTable::~TTable() { Close(); }

QString TTable::TablePath() const
{
    if (databaseName_.isEmpty())
        return TableFile::ResolvePath(tableName_);
    return Session()->DatabaseByName(databaseName_)->TablePath(tableName_);
}

bool TTable::Exists() const { return QFileInfo::exists(TablePath()); }

void TTable::DoOpen(std::vector<Column>& columns, std::vector<Row>& rows)
{
    auto open = std::make_unique<OpenState>();
    open->path = TablePath();
    if (!QFileInfo::exists(open->path))
        RaiseNotFound(open->path);
    if (Exclusive) {
        open->exclusive = std::make_unique<TableLock::Exclusive>(open->path);
    } else {
        TableLock::AcquireShared(open->path, LockTimeoutMs);
        open->shared = true;
    }
    open->db = TableFile::OpenConnection(open->path, false, LockTimeoutMs);
    try {
        Check(open->db, QStringLiteral("PRAGMA quick_check"), EngineCode::CorruptFile, open->path);
        open->def = TableFile::ReadDefinition(open->db);
    } catch (const EDBEngineError& e) {
        if (e.ErrorCode() != EngineCode::NotATable && e.ErrorCode() != EngineCode::CorruptFile)
            throw;
        throw EDBEngineError({{e.ErrorCode(), EngineCode::Text(e.ErrorCode())},
                              {e.ErrorCode(), QStringLiteral("Table: %1").arg(open->path)}});
    }
    if (!indexName_.isEmpty() && !FindIndex(open->def, indexName_))
        throw EDBEngineError({{EngineCode::IndexNotFound, EngineCode::Text(EngineCode::IndexNotFound)},
                              {EngineCode::IndexNotFound, QStringLiteral("Index: %1").arg(indexName_)}});
    if (FieldDefs.empty())
        FieldDefs = open->def.Fields;
    if (IndexDefs.empty())
        IndexDefs = open->def.Indexes;

    QStringList names;
    for (const TFieldDef& field : open->def.Fields) {
        columns.push_back({field.Name, field.DataType == TFieldType::ftAutoInc ? TFieldType::ftInteger : field.DataType,
                           field.Size});
        names << TableFile::Quoted(field.Name);
    }
    const TIndexDef* order = indexName_.isEmpty() ? nullptr : FindIndex(open->def, indexName_);
    if (!order && !open->def.Indexes.empty() && open->def.Indexes.front().Primary())
        order = &open->def.Indexes.front();
    QStringList keys;
    if (order)
        for (const QString& field : order->Fields)
            keys << TableFile::Quoted(field);
    keys << QStringLiteral("_rowid_");
    Statement select(open->db, QStringLiteral("SELECT %1, _rowid_ FROM %2 ORDER BY %3")
                                   .arg(names.join(QLatin1String(", ")), TableFile::Quoted(open->def.TableName),
                                        keys.join(QLatin1String(", "))));
    const int count = static_cast<int>(names.size()) + 1;
    while (select.Step()) {
        Row row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            row.push_back(Values::Column(select.stmt, i));
        rows.push_back(std::move(row));
    }
    open_ = std::move(open);
}

void TTable::DoClose() { open_.reset(); }

void TTable::StartBatch()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (sqlite3_get_autocommit(open_->db))
        TableFile::Exec(open_->db, QStringLiteral("BEGIN IMMEDIATE"));
}

void TTable::CommitBatch()
{
    if (Active() && !sqlite3_get_autocommit(open_->db))
        TableFile::Exec(open_->db, QStringLiteral("COMMIT"));
}

void TTable::SetIndexName(const QString& indexName)
{
    if (!Active()) {
        indexName_ = indexName;
        return;
    }
    if (!indexName.isEmpty() && !FindIndex(open_->def, indexName))
        throw EDBEngineError({{EngineCode::IndexNotFound, EngineCode::Text(EngineCode::IndexNotFound)},
                              {EngineCode::IndexNotFound, QStringLiteral("Index: %1").arg(indexName)}});
    Check(open_->db, QStringLiteral("PRAGMA integrity_check(%1)").arg(TableFile::Quoted(open_->def.TableName)),
          EngineCode::CorruptIndex, open_->path);
    indexName_ = indexName;
    Close();
    TDataSet::Open();
}

void TTable::DoPost(Row& record, int rowIndex)
{
    const TTableDef& def = open_->def;
    const std::size_t fieldCount = def.Fields.size();
    QStringList names;
    QStringList marks;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        names << TableFile::Quoted(def.Fields[i].Name);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    const QString table = TableFile::Quoted(def.TableName);
    QString sql;
    if (rowIndex >= 0) {
        QStringList sets;
        for (std::size_t i = 0; i < fieldCount; ++i)
            sets << names[static_cast<int>(i)] + QLatin1String(" = ") + marks[static_cast<int>(i)];
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?%3").arg(table, sets.join(QLatin1String(", "))).arg(fieldCount + 1);
    } else {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    {
        Statement write(open_->db, sql);
        for (std::size_t i = 0; i < fieldCount; ++i)
            Values::Bind(write.stmt, static_cast<int>(i) + 1, record[i]);
        if (rowIndex >= 0)
            Values::Bind(write.stmt, static_cast<int>(fieldCount) + 1, record[fieldCount]);
        write.Step();
    }
    record.resize(fieldCount + 1);
    if (rowIndex < 0)
        record[fieldCount] = QVariant(static_cast<qint64>(sqlite3_last_insert_rowid(open_->db)));
    Statement reread(open_->db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1").arg(names.join(QLatin1String(", ")), table));
    Values::Bind(reread.stmt, 1, record[fieldCount]);
    if (reread.Step())
        for (std::size_t i = 0; i < fieldCount; ++i)
            record[i] = Values::Column(reread.stmt, static_cast<int>(i));
}

void TTable::DoDelete(const Row& record)
{
    Statement remove(open_->db,
                     QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?1").arg(TableFile::Quoted(open_->def.TableName)));
    Values::Bind(remove.stmt, 1, record[open_->def.Fields.size()]);
    remove.Step();
}

void TTable::CreateTable()
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    const QString path = TablePath();
    if (!QFileInfo(path).absoluteDir().exists())
        throw EDBEngineError({{EngineCode::DirectoryNotFound, EngineCode::Text(EngineCode::DirectoryNotFound)},
                              {EngineCode::DirectoryNotFound, path}});
    TTableDef def{TableFile::TableNameOf(path), FieldDefs, IndexDefs};
    TableLock::Exclusive lock(path);
    const QString fresh = NewFilePath(path, "new");
    QFile::remove(fresh);
    TableFile::Create(fresh, def.TableName, def);
    ReplaceFile(fresh, path);
}

void TTable::DeleteTable()
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    const QString path = TablePath();
    if (!QFileInfo::exists(path))
        RaiseNotFound(path);
    TableLock::Exclusive lock(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::remove(path))
        throw EDBEngineError({{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)},
                              {EngineCode::WriteFailure, path}});
}

void TTable::AddIndex(const QString& name, const QString& fields, int options)
{
    const QString path = TablePath();
    if (!QFileInfo::exists(path))
        RaiseNotFound(path);
    const QStringList keyFields = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    TableLock::AcquireShared(path, LockTimeoutMs);
    sqlite3* db = nullptr;
    try {
        db = TableFile::OpenConnection(path, false, LockTimeoutMs);
        const TTableDef def = TableFile::ReadDefinition(db);
        const bool primary = options & ixPrimary;
        const bool keyedAlready = primary && IsRowidKey(db, def, keyFields);
        if (!keyedAlready) {
            QStringList quoted;
            for (int i = 0; i < keyFields.size(); ++i)
                quoted << TableFile::Quoted(keyFields[i]) + (i == 0 && primary ? QStringLiteral(" /* primary */") : QString());
            TableFile::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            try {
                TableFile::Exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(TableFile::Quoted(name)));
                TableFile::Exec(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                        .arg((options & (ixUnique | ixPrimary)) ? QStringLiteral("UNIQUE ") : QString(),
                                             TableFile::Quoted(name), TableFile::Quoted(def.TableName),
                                             quoted.join(QLatin1String(", "))));
                TableFile::Exec(db, QStringLiteral("COMMIT"));
            } catch (...) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    } catch (...) {
        sqlite3_close(db);
        TableLock::ReleaseShared(path);
        throw;
    }
    sqlite3_close(db);
    TableLock::ReleaseShared(path);
}
