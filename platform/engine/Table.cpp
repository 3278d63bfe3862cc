/*
 * Opens, edits, creates, salvages and indexes a table kept in an SQLite file. DoOpen reads the
 * records in index order and appends each one's _rowid_ as an extra last column; DoPost and
 * DoDelete find the record by that number, not by its key. A unidirectional table keeps its SELECT
 * open and reads it in batches through DoFetchNext and DoFetchFirst, while others buffer all rows
 * at once. SetIndexName hands the open file and rows to the next DoOpen through switching_.
 * Creating or salvaging a table fills a new file beside the old one and renames it into place, and
 * requires the table to be closed.
 */
#include "platform/engine/Table.h"

#include "platform/engine/Connection.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableHandle.h"
#include "platform/engine/TableLock.h"
#include "platform/engine/TablePages.h"
#include "platform/engine/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

namespace {

constexpr int LockTimeoutMs = 5000;
constexpr std::size_t BatchRows = 1000;

// The new file lies in the table's own directory, so the later rename stays within one file
// system. The process id keeps two processes from using the same name: /data/A.db with purpose
// "new" in process 812 gives /data/.A.db.812.new.
QString NewFilePath(const QString& path, const char* purpose)
{
    const QFileInfo info(path);
    return info.absolutePath()
         + QStringLiteral("/.%1.%2.%3")
               .arg(info.fileName())
               .arg(QCoreApplication::applicationPid())
               .arg(QLatin1String(purpose));
}

void ReplaceFile(const QString& fresh, const QString& path)
{
    // SQLite finds a rollback journal by the database's file name. One left from the old file
    // would be taken for the new file's and could be played back into it, so it goes before the
    // rename.
    QFile::remove(path + QStringLiteral("-journal"));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        throw EDBEngineError(
            {{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)}, {EngineCode::WriteFailure, path}});
    }
}

[[noreturn]] void RaiseNotFound(const QString& path)
{
    throw EDBEngineError::OnTables(EngineCode::TableNotFound, {path});
}

// The table is keyed by these fields through its INTEGER PRIMARY KEY, which needs no build.
bool IsRowidKey(sqlite3* db, const TTableDef& def, const QStringList& keyFields)
{
    if (keyFields.size() != 1 || def.Indexes.empty() || !def.Indexes.front().Primary()
        || def.Indexes.front().Fields.join(';').compare(keyFields.front(), Qt::CaseInsensitive) != 0)
        return false;
    // SQLite creates no index entry for an INTEGER PRIMARY KEY, because the table itself is
    // ordered by it. A primary index that the definition lists but the schema does not hold by
    // name is therefore the row number.
    TableFile::Statement index(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1"));
    const QByteArray name = def.Indexes.front().Name.toUtf8();
    sqlite3_bind_text(index.stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return !index.Step();
}

}  // namespace

using TableFile::Statement;

// An open table: its file, the statements that write and re-read its records, each
// prepared on first use and kept while the table is open, so that copying many records
// prepares nothing per record, and what its rows were read in.
struct TTable::OpenState {
    // Declared first and so destroyed last: the statements below go before the handle whose
    // connection they were prepared on.
    std::unique_ptr<TTableHandle> file;
    std::unique_ptr<Statement> insert;
    std::unique_ptr<Statement> update;
    std::unique_ptr<Statement> reread;
    std::unique_ptr<Statement> remove;
    // The read of the records, kept while a unidirectional table is open, and where it stands.
    std::unique_ptr<Statement> cursor;
    // The fields plus one, for the _rowid_ at the end of each row.
    int cursorColumns = 0;
    bool cursorAtEnd = false;
    // Set once a further batch was fetched; until then the first batch is the one last read and
    // DoFetchFirst has nothing to do.
    bool pastFirstBatch = false;
    // The ORDER BY terms the rows were read with, ending in _rowid_.
    QStringList rowsOrder;
    // The file's data version taken just before the rows were read, or -1 when none were read yet.
    std::int64_t rowsReadAt = -1;
    // A post or delete went through this table since the read, so the buffered rows may no longer
    // be in index order.
    bool rowsWritten = false;
    bool fittingChecked = false;
    // Differs from -1, which means the search was made and found no such field, so a table without
    // one is not searched again.
    static constexpr int Unknown = -2;
    int rowidField = Unknown;

    int FindRowidField() const
    {
        // Only a lone key column declared INTEGER stands for the row number. With a key of A
        // INTEGER and B TEXT, found is A's index but keys is 2, so the result is -1.
        int found = -1;
        int keys = 0;
        const QByteArray table = Def().TableName.toUtf8();
        for (std::size_t i = 0; i < Def().Fields.size(); ++i) {
            const char* type = nullptr;
            int primaryKey = 0;
            if (sqlite3_table_column_metadata(Db(), "main", table.constData(),
                                              Def().Fields[i].Name.toUtf8().constData(), &type, nullptr, nullptr,
                                              &primaryKey, nullptr)
                    != SQLITE_OK
                || !primaryKey)
                continue;
            ++keys;
            if (type != nullptr && qstricmp(type, "INTEGER") == 0)
                found = static_cast<int>(i);
        }
        return keys == 1 ? found : -1;
    }

    // The next rows of the read, at most limit of them.
    void ReadRows(std::vector<std::vector<QVariant>>& rows, std::size_t limit)
    {
        // The end is remembered because SQLite starts a finished statement over when it is stepped
        // again. With 2500 records and a limit of 1000, three calls add 1000, 1000 and 500 rows,
        // and the third meets the end. Rows are appended; what the vector held stays.
        for (std::size_t read = 0; read < limit && !cursorAtEnd; ++read) {
            if (!cursor->Step()) {
                cursorAtEnd = true;
                break;
            }
            std::vector<QVariant>& row = rows.emplace_back();
            row.reserve(static_cast<std::size_t>(cursorColumns));
            for (int i = 0; i < cursorColumns; ++i)
                row.push_back(Values::Column(cursor->stmt, i));
        }
    }

    const TTableDef& Def() const { return file->Definition(); }
    sqlite3* Db() const { return file->Db(); }

    Statement& Prepared(std::unique_ptr<Statement>& statement, QString (*sqlOf)(const TTableDef&))
    {
        // SQLite compiles a table's triggers into a statement as it prepares it, so the trigger
        // setting is decided before the first write statement is made.
        if (!statement) {
            LeaveFittingToTheFields();
            statement = std::make_unique<Statement>(Db(), sqlOf(Def()));
        }
        return *statement;
    }

    // The fields' setters fit every value to its field, which is all the table's triggers
    // do for SQL writes; without them a post runs no trigger program and keeps no
    // statement journal.
    void LeaveFittingToTheFields()
    {
        // This switches off triggers for the whole connection, hence the check that the table has
        // none but the fitting ones. Otherwise they stay on, and DoPost reads back what they
        // changed. The schema is looked at once per open file.
        if (!fittingChecked && TableFile::HasOnlyFitTriggers(Db(), Def().TableName))
            sqlite3_db_config(Db(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        fittingChecked = true;
    }

    // The field that is the table's row number (its INTEGER PRIMARY KEY), or -1.
    int RowidField()
    {
        if (rowidField == Unknown)
            rowidField = FindRowidField();
        return rowidField;
    }

    // The rows read last are still the table's, in that order.
    bool RowsCurrent(const QStringList& order) const
    {
        // The order is compared by its terms, not by index name, so two indexes over the same
        // fields share their rows. A write through this table or a changed data version makes the
        // next switch read again.
        return rowsReadAt >= 0 && !rowsWritten && rowsOrder == order && file->DataVersion() == rowsReadAt;
    }
};

// A table switching to another index keeps its file, and its rows when their order stays.
struct TTable::Switching {
    std::unique_ptr<OpenState> open;
    std::vector<Row> rows;
};

TTable::TTable(QObject* owner) : TDataSet(owner) {}

// Closed here because in the base class's destructor a virtual call would no longer reach this
// class's DoClose.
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
    // Taken out of the member at once: if anything below throws, the file is released with the
    // locals and the next open starts afresh. For the same reason open_ is assigned only at the
    // end.
    const std::unique_ptr<Switching> switching = std::move(switching_);
    std::unique_ptr<OpenState> open;
    if (switching) {
        open = std::move(switching->open);
    } else {
        open = std::make_unique<OpenState>();
        open->file = std::make_unique<TTableHandle>(TablePath(), Exclusive, LockTimeoutMs);
    }
    const TTableDef& def = open->Def();
    const TIndexDef* order = open->file->Index(indexName_);
    // Definitions already present are kept. The columns below still come from the file's own
    // definition.
    if (FieldDefs.empty())
        FieldDefs = def.Fields;
    if (IndexDefs.empty())
        IndexDefs = def.Indexes;

    QStringList names;
    for (const TFieldDef& field : def.Fields) {
        columns.push_back(
            {field.Name, field.DataType == TFieldType::ftAutoInc ? TFieldType::ftInteger : field.DataType, field.Size});
        names << TableFile::Quoted(field.Name);
    }
    // Without a chosen index the records come in primary key order, provided the definition's
    // first index is the primary one.
    if (!order && !def.Indexes.empty() && def.Indexes.front().Primary())
        order = &def.Indexes.front();
    QStringList keys;
    if (order)
        for (const QString& field : order->Fields)
            keys << TableFile::Quoted(field);
    // The row number breaks ties, so records with equal keys have a definite order. An index on
    // Name;City sorts by Name, City, _rowid_; a table with neither a chosen index nor a primary
    // one sorts by _rowid_ alone.
    keys << QStringLiteral("_rowid_");
    // A unidirectional table has just one batch in its buffer, so it reads again even when the
    // order is the same.
    if (switching && !Unidirectional && open->RowsCurrent(keys)) {
        rows = std::move(switching->rows);
        open_ = std::move(open);
        return;
    }
    // Taken before the read: a change made by others meanwhile then makes the rows count as
    // outdated, not as current.
    open->rowsReadAt = open->file->DataVersion();
    open->cursor = std::make_unique<Statement>(
        open->Db(),
        QStringLiteral("SELECT %1, _rowid_ FROM %2 ORDER BY %3")
            .arg(names.join(QLatin1String(", ")), TableFile::Quoted(def.TableName), keys.join(QLatin1String(", "))));
    open->cursorColumns = static_cast<int>(names.size()) + 1;
    open->cursorAtEnd = false;
    open->pastFirstBatch = false;
    open->ReadRows(rows, Unidirectional ? BatchRows : std::numeric_limits<std::size_t>::max());
    // With every row buffered the cursor is dropped, and its absence is what makes DoFetchNext and
    // DoFetchFirst return false.
    if (!Unidirectional)
        open->cursor.reset();
    open->rowsOrder = keys;
    open->rowsWritten = false;
    open_ = std::move(open);
}

void TTable::DoClose() { open_.reset(); }

bool TTable::DoFetchNext(std::vector<Row>& rows)
{
    // True can come without new rows: with exactly 1000 records the first batch fills up before
    // the end is seen, and the next call finds it and adds nothing.
    if (!open_ || !open_->cursor || open_->cursorAtEnd)
        return false;
    open_->ReadRows(rows, BatchRows);
    open_->pastFirstBatch = true;
    return true;
}

bool TTable::DoFetchFirst(std::vector<Row>& rows)
{
    if (!open_ || !open_->cursor || !open_->pastFirstBatch)
        return false;
    // Runs the same prepared SELECT again from its first record, so what was written to the file
    // since can show up in this pass.
    sqlite3_reset(open_->cursor->stmt);
    open_->cursorAtEnd = false;
    open_->pastFirstBatch = false;
    open_->ReadRows(rows, BatchRows);
    return true;
}

void TTable::StartBatch()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Autocommit is off while a transaction is open, so a second StartBatch joins the first and
    // one CommitBatch ends both. IMMEDIATE takes the write lock now, so a lock held elsewhere is
    // met here and not in the middle of the batch.
    if (sqlite3_get_autocommit(open_->Db()))
        TableFile::Exec(open_->Db(), QStringLiteral("BEGIN IMMEDIATE"));
}

void TTable::CommitBatch()
{
    // Does nothing on a closed table or when no batch was started.
    if (Active() && !sqlite3_get_autocommit(open_->Db()))
        TableFile::Exec(open_->Db(), QStringLiteral("COMMIT"));
}

// The table and its indexes are checked once while the file stays as it is, so switching
// through every index checks the table once.
void TTable::SetIndexName(const QString& indexName)
{
    if (!Active()) {
        indexName_ = indexName;
        return;
    }
    // Both calls come before anything is changed, so an exception from them leaves the table open
    // on its old index.
    open_->file->Index(indexName);
    open_->file->CheckValuesAndIndexes();
    indexName_ = indexName;
    // The state is moved out before Close, so DoClose finds open_ empty and the file stays open
    // for DoOpen to take over.
    switching_ = std::make_unique<Switching>(Switching{std::move(open_), std::move(Rows())});
    Close();
    TDataSet::Open();
}

namespace {

// The fields' quoted names, and "?1" to "?n" for their values.
void ColumnsAndMarks(const TTableDef& def, QStringList& names, QStringList& marks)
{
    for (std::size_t i = 0; i < def.Fields.size(); ++i) {
        names << TableFile::Quoted(def.Fields[i].Name);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
}

QString InsertSql(const TTableDef& def)
{
    QStringList names;
    QStringList marks;
    ColumnsAndMarks(def, names, marks);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(TableFile::Quoted(def.TableName), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

// For fields A and B this gives SET A = ?1, B = ?2 WHERE _rowid_ = ?3, with the names quoted. The
// row number's mark follows those of the fields, which is where DoPost binds it.
QString UpdateSql(const TTableDef& def)
{
    QStringList names;
    QStringList marks;
    ColumnsAndMarks(def, names, marks);
    QStringList sets;
    for (qsizetype i = 0; i < names.size(); ++i)
        sets << names[i] + QLatin1String(" = ") + marks[i];
    return QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?%3")
        .arg(TableFile::Quoted(def.TableName), sets.join(QLatin1String(", ")))
        .arg(def.Fields.size() + 1);
}

QString DeleteSql(const TTableDef& def)
{
    return QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?1").arg(TableFile::Quoted(def.TableName));
}

QString RereadSql(const TTableDef& def)
{
    QStringList names;
    QStringList marks;
    ColumnsAndMarks(def, names, marks);
    return QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1")
        .arg(names.join(QLatin1String(", ")), TableFile::Quoted(def.TableName));
}

}  // namespace

void TTable::DoPost(Row& record, int rowIndex)
{
    // Before an insert the buffer of a unidirectional table is emptied, so appending many records
    // does not gather them in memory.
    if (Unidirectional && rowIndex < 0)
        Rows().clear();
    const TTableDef& def = open_->Def();
    sqlite3* db = open_->Db();
    open_->rowsWritten = true;
    const std::size_t fieldCount = def.Fields.size();
    // This counter includes changes made by triggers, unlike the plain count of the last
    // statement. A difference of 1 after the write means the record alone was written; a trigger
    // that updates it makes the difference 2.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db);
    {
        Statement& write =
            rowIndex >= 0 ? open_->Prepared(open_->update, UpdateSql) : open_->Prepared(open_->insert, InsertSql);
        const StatementUse use(write.stmt);
        for (std::size_t i = 0; i < fieldCount; ++i)
            Values::Bind(write.stmt, static_cast<int>(i) + 1, record[i]);
        if (rowIndex >= 0)
            Values::Bind(write.stmt, static_cast<int>(fieldCount) + 1, record[fieldCount]);
        write.Step();
    }
    // Makes room for the row number behind the fields. An edited record already carries it; a new
    // one gets the number SQLite just gave it.
    record.resize(fieldCount + 1);
    if (rowIndex < 0)
        record[fieldCount] = QVariant(static_cast<qint64>(sqlite3_last_insert_rowid(db)));
    // The fields hold their stored form already, so the record reads back as it was bound
    // unless a trigger fitted a value or the table numbered the record itself.
    const int keyField = open_->RowidField();
    if (sqlite3_total_changes64(db) - changesBefore == 1
        && (keyField < 0 || !record[static_cast<std::size_t>(keyField)].isNull()))
        return;
    Statement& reread = open_->Prepared(open_->reread, RereadSql);
    const StatementUse use(reread.stmt);
    Values::Bind(reread.stmt, 1, record[fieldCount]);
    if (reread.Step())
        for (std::size_t i = 0; i < fieldCount; ++i)
            record[i] = Values::Column(reread.stmt, static_cast<int>(i));
}

void TTable::DoDelete(const Row& record)
{
    open_->rowsWritten = true;
    Statement& remove = open_->Prepared(open_->remove, DeleteSql);
    const StatementUse use(remove.stmt);
    // The row number sits right behind the fields. Deleting by it hits one record even when the
    // table has no key or holds equal records.
    Values::Bind(remove.stmt, 1, record[open_->Def().Fields.size()]);
    remove.Step();
}

namespace {

// The field whose value a record leaves to its row number (the INTEGER PRIMARY KEY), or -1.
int RowNumberField(const TTableDef& def)
{
    for (const TIndexDef& index : def.Indexes)
        if (TableFile::IsRowidKey(def, index))
            for (std::size_t i = 0; i < def.Fields.size(); ++i)
                if (def.Fields[i].Name.compare(index.Fields.front(), Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i);
    return -1;
}

bool IsKeyConflict(int extendedCode)
{
    // A missing required value or a failed CHECK is a constraint error as well; only the extended
    // code tells these from a repeated key.
    return extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY || extendedCode == SQLITE_CONSTRAINT_UNIQUE;
}

// Rows named by the file that did not come back, and the row numbers of the pages that are
// gone (for the last pages, up to the highest row number known).
std::int64_t LostRows(const TablePages::TScan& scan, const std::vector<std::int64_t>& recovered,
                      const std::vector<std::int64_t>& refused)
{
    // The set operations and the binary searches below need sorted input. FillFromPages sorts
    // recovered and refused before the call, and KnownRows must come in ascending order.
    std::vector<std::int64_t> named;
    std::set_union(scan.KnownRows.begin(), scan.KnownRows.end(), refused.begin(), refused.end(),
                   std::back_inserter(named));
    std::vector<std::int64_t> lost;
    std::set_difference(named.begin(), named.end(), recovered.begin(), recovered.end(), std::back_inserter(lost));
    // Counts the rows greater than above and not greater than upTo: of 3, 5 and 8, with above 3
    // and upTo 8, it counts 2.
    const auto countIn = [](const std::vector<std::int64_t>& rows, std::int64_t above, std::int64_t upTo) {
        return std::upper_bound(rows.begin(), rows.end(), upTo) - std::upper_bound(rows.begin(), rows.end(), above);
    };
    const std::int64_t highest = std::max(named.empty() ? 0 : named.back(), recovered.empty() ? 0 : recovered.back());
    std::int64_t missing = static_cast<std::int64_t>(lost.size());
    // Each gap adds the row numbers in it that were neither recovered nor counted as lost already.
    // With 1, 2, 3 and 10 named, and 1, 2 and 10 recovered, 3 is lost. A gap from 2 to 9 spans 7
    // numbers, less that one, so it adds 6 and the total is 7. Numbers no record used count too.
    for (const TablePages::TScan::TGap& gap : scan.Gaps) {
        const std::int64_t above = gap.First.value_or(0);
        const std::int64_t upTo = gap.Last.value_or(highest);
        if (upTo > above)
            missing += upTo - above - countIn(recovered, above, upTo) - countIn(lost, above, upTo);
    }
    return missing;
}

// Copies the records read from the damaged file's pages into the new file. A record that
// repeats a key already copied is an older copy of it left on another page; one the
// definition refuses is lost.
TTable::TSalvage FillFromPages(const QString& fresh, const TTableDef& def, const QString& damagedPath)
{
    sqlite3* db = TableFile::OpenConnection(fresh, false, LockTimeoutMs);
    const auto close = qScopeGuard([db] { sqlite3_close(db); });
    // One transaction for all the records spares a commit for each. If reading or inserting
    // throws, closing the connection rolls back what was inserted.
    TableFile::Exec(db, QStringLiteral("BEGIN"));
    std::vector<std::int64_t> recovered;
    std::vector<std::int64_t> refused;
    TablePages::TScan scan;
    {
        Statement insert(db, InsertSql(def));
        const int key = RowNumberField(def);
        scan = TablePages::ReadRecords(damagedPath, [&](std::int64_t rowid, TablePages::Record& values) {
            // A record with fewer values than the definition has fields is filled up with nulls;
            // surplus values are dropped.
            values.resize(def.Fields.size());
            // SQLite stores null in the record for an INTEGER PRIMARY KEY and keeps the value only
            // as the row number. Without this step the new table would number the record itself,
            // and its key would change.
            if (key >= 0 && values[static_cast<std::size_t>(key)].isNull())
                values[static_cast<std::size_t>(key)] = QVariant(static_cast<qint64>(rowid));
            for (std::size_t i = 0; i < values.size(); ++i)
                Values::Bind(insert.stmt, static_cast<int>(i) + 1, values[i]);
            const int rc = sqlite3_step(insert.stmt);
            // Read right after the step, as later calls on the connection can replace it.
            const int extended = sqlite3_extended_errcode(db);
            sqlite3_reset(insert.stmt);
            // Of records with the same key the first one read stays. A later copy goes into
            // neither list, a record refused for another reason counts as lost, and any other
            // error ends the salvage.
            if (rc == SQLITE_DONE)
                recovered.push_back(rowid);
            else if (rc != SQLITE_CONSTRAINT)
                TableFile::Raise(db, rc, fresh);
            else if (!IsKeyConflict(extended))
                refused.push_back(rowid);
        });
    }
    TableFile::Exec(db, QStringLiteral("COMMIT"));
    std::sort(recovered.begin(), recovered.end());
    std::sort(refused.begin(), refused.end());
    // True asks for gaps whose last row number is known, false for those open at the end of the
    // table.
    const auto gapsWhere = [&scan](bool bounded) {
        return std::any_of(scan.Gaps.begin(), scan.Gaps.end(),
                           [bounded](const TablePages::TScan::TGap& gap) { return gap.Last.has_value() == bounded; });
    };
    return {static_cast<std::int64_t>(recovered.size()), LostRows(scan, recovered, refused), gapsWhere(true),
            gapsWhere(false)};
}

}  // namespace

void TTable::CreateTable()
{
    ReplaceWithNewFile([](const QString&, const TTableDef&) {});
}

TTable::TSalvage TTable::CreateTableFromPages(const QString& damagedPath)
{
    TSalvage salvage;
    // The damaged file is read before the new one is renamed, so it is still in place then even if
    // it is this table's own file.
    ReplaceWithNewFile(
        [&](const QString& fresh, const TTableDef& def) { salvage = FillFromPages(fresh, def, damagedPath); });
    return salvage;
}

void TTable::ReplaceWithNewFile(const std::function<void(const QString& fresh, const TTableDef& def)>& fill)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    const QString path = TablePath();
    if (!QFileInfo(path).absoluteDir().exists())
        throw EDBEngineError({{EngineCode::DirectoryNotFound, EngineCode::Text(EngineCode::DirectoryNotFound)},
                              {EngineCode::DirectoryNotFound, path}});
    TTableDef def{TableFile::TableNameOf(path), FieldDefs, IndexDefs};
    // Taken before the new file is made and held past the rename, so the table is not replaced
    // while others use it under the lock.
    TableLock::Exclusive lock(path);
    const QString fresh = NewFilePath(path, "new");
    // An earlier process with the same id may have left a file of this name.
    QFile::remove(fresh);
    TableFile::Create(fresh, def.TableName, def);
    // The old table is untouched until fill has returned. When it throws, just the new file and
    // its journal are removed. Fill must have closed its connection by the time it returns,
    // because the file is renamed next.
    try {
        fill(fresh, def);
    } catch (...) {
        QFile::remove(fresh + QStringLiteral("-journal"));
        QFile::remove(fresh);
        throw;
    }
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
    // A journal left behind would be taken for that of a later table with the same name.
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::remove(path))
        throw EDBEngineError(
            {{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)}, {EngineCode::WriteFailure, path}});
}

void TTable::AddIndex(const QString& name, const QString& fields, int options)
{
    const QString path = TablePath();
    if (!QFileInfo::exists(path))
        RaiseNotFound(path);
    // Empty parts are skipped, so "Name;City;" gives two fields.
    const QStringList keyFields = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    TableLock::AcquireShared(path, LockTimeoutMs);
    // Null until the file is open: the outer handler closes it in either case, and sqlite3_close
    // does nothing on null.
    sqlite3* db = nullptr;
    try {
        db = TableFile::OpenConnection(path, false, LockTimeoutMs);
        const TTableDef def = TableFile::ReadDefinition(db);
        const bool primary = options & ixPrimary;
        const bool keyedAlready = primary && IsRowidKey(db, def, keyFields);
        if (!keyedAlready) {
            QStringList quoted;
            for (int i = 0; i < keyFields.size(); ++i)
                quoted << TableFile::Quoted(keyFields[i])
                              + (i == 0 && primary ? QStringLiteral(" /* primary */") : QString());
            // Dropping and creating share one transaction. If the new index cannot be built, say
            // because a unique one meets repeated values, the rollback brings the old index of
            // that name back.
            TableFile::Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
            try {
                TableFile::Exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(TableFile::Quoted(name)));
                TableFile::Exec(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                        .arg((options & (ixUnique | ixPrimary)) ? QStringLiteral("UNIQUE ") : QString(),
                                             TableFile::Quoted(name), TableFile::Quoted(def.TableName),
                                             quoted.join(QLatin1String(", "))));
                TableFile::Exec(db, QStringLiteral("COMMIT"));
            } catch (...) {
                // The result is ignored so that the first error is the one passed on.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    } catch (...) {
        sqlite3_close(db);
        TableLock::ReleaseShared(path);
        throw;
    }
    // The connection is closed before the shared lock is released, here as in the handler above.
    sqlite3_close(db);
    TableLock::ReleaseShared(path);
}
