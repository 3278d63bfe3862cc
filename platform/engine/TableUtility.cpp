/*
 * Offers table maintenance as functions that return an error code: counting and describing a
 * table's fields and indexes, and rebuilding a damaged table. TUInit hands out a session, which
 * the table functions check through Guarded before their work runs; TUExit ends it. A rebuild
 * copies the table to the backup, reads what it can from that copy into a fresh file beside the
 * table, and puts the fresh file in the table's place as its last step. Rows the new table refuses
 * go to separate tables, sorted by key violations and other problems.
 */
#include "platform/engine/TableUtility.h"

#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableLock.h"
#include "platform/engine/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

struct TTableUtilitySession {};

namespace {

constexpr int BusyTimeoutMs = 5000;

std::vector<std::unique_ptr<TTableUtilitySession>>& Sessions()
{
    // Holds the sessions by pointer, so a handle keeps its address when the vector grows.
    static std::vector<std::unique_ptr<TTableUtilitySession>> sessions;
    return sessions;
}

bool IsSession(hTUSes session)
{
    // Compares addresses without following the pointer, so an ended or made-up handle can be
    // tested as well.
    return session
        && std::any_of(Sessions().begin(), Sessions().end(), [&](const auto& s) { return s.get() == session; });
}

template <typename Operation>
std::uint16_t Guarded(hTUSes session, Operation operation)
{
    if (!IsSession(session))
        return EngineCode::InvalidHandle;
    return EngineCode::ResultOf(operation);
}

// A connection closed when it goes out of scope.
struct Connection {
    sqlite3* db;
    Connection(const QString& path, bool readOnly) : db(TableFile::OpenConnection(path, readOnly, BusyTimeoutMs)) {}
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

QString ExistingTable(const QString& tablePath)
{
    const QString path = TableFile::ResolvePath(tablePath);
    if (!QFileInfo::exists(path))
        throw EDBEngineError::OnTables(EngineCode::TableNotFound, {tablePath});
    return path;
}

TTableDef DefinitionOf(const QString& path)
{
    Connection connection(path, true);
    return TableFile::ReadDefinition(connection.db);
}

TTableDef DefinitionFrom(const TTableDescriptor& desc)
{
    TTableDef def;
    for (const TFieldDesc& field : desc.FieldDescs)
        def.Fields.push_back(FieldDefOf(field));
    // Carries over the name, the fields and the primary and unique flags. TableName stays unset
    // here; Rebuild fills it in from the path.
    for (const TIndexDesc& index : desc.IndexDescs)
        def.Indexes.push_back(
            {index.Name, index.Fields, (index.Primary ? ixPrimary : 0) | (index.Unique ? ixUnique : 0)});
    return def;
}

void CopyReplacing(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy refuses to overwrite an existing file, so an earlier copy has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw EDBEngineError(
            {{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)}, {EngineCode::WriteFailure, to}});
}

struct Finding {
    std::uint16_t code;
    QString message;
    qint64 rowid;
};

using Record = std::vector<QVariant>;

using RowTaker = std::function<void(qint64 rowid, Record& record)>;

// Hands every row that can be read from a damaged table to take, one at a time: forward in
// rowid order until the damage, then backward from the end down to it.
void ReadReadableRows(sqlite3* db, const QString& table, int columns, std::vector<Finding>& findings,
                      const RowTaker& take)
{
    // Stays empty until the first row is read, which keeps "nothing read" apart from a row
    // numbered 0.
    std::optional<qint64> lastRead;
    // Runs one query from the bound on and notes the last row number it delivered. True means the
    // scan ran to its end; false means it stopped at an error or could not be prepared.
    const auto scan = [&](const QString& sql, qint64 bound, std::optional<qint64>& last) -> bool {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return false;
        }
        const auto finalize = qScopeGuard([stmt] { sqlite3_finalize(stmt); });
        sqlite3_bind_int64(stmt, 1, bound);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Record record;
            record.reserve(static_cast<std::size_t>(columns));
            // Column 0 is the row number, so the table's own values start at 1.
            for (int i = 0; i < columns; ++i)
                record.push_back(Values::Column(stmt, i + 1));
            last = sqlite3_column_int64(stmt, 0);
            take(*last, record);
        }
        return rc == SQLITE_DONE;
    };
    const QString quoted = TableFile::Quoted(table);
    // NOT INDEXED keeps SQLite from going through an index, which may be damaged itself or
    // disagree with the table.
    if (scan(QStringLiteral("SELECT _rowid_, * FROM %1 NOT INDEXED WHERE _rowid_ > ?1 ORDER BY _rowid_").arg(quoted),
             std::numeric_limits<qint64>::min(), lastRead))
        return;
    std::optional<qint64> nextRead;
    // Bounded by the last row of the forward scan, so no row is delivered twice. With rows 1 to
    // 100 and damage from 40 to 45, the first scan gives 1 to 39 and this one 100 down to 46.
    scan(QStringLiteral("SELECT _rowid_, * FROM %1 NOT INDEXED WHERE _rowid_ > ?1 ORDER BY _rowid_ DESC").arg(quoted),
         lastRead.value_or(std::numeric_limits<qint64>::min()), nextRead);
    // One finding covers the whole stretch between the two scans, here from 39 to 46 in that
    // example, even if several damaged places lie within it. It is filed under the last row read
    // before the damage, or 0 if there was none.
    findings.push_back({EngineCode::CorruptFile,
                        QStringLiteral("Unreadable records between record %1 and record %2.")
                            .arg(lastRead.value_or(0))
                            .arg(nextRead ? QString::number(*nextRead) : QStringLiteral("the end")),
                        lastRead.value_or(0)});
}

// A prepared insert of whole rows into the one table of a file.
class RowInsert {
public:
    RowInsert(sqlite3* db, const QString& table, std::size_t fieldCount) : db_(db), fieldCount_(fieldCount)
    {
        QStringList marks;
        for (std::size_t i = 0; i < fieldCount; ++i)
            marks << QStringLiteral("?%1").arg(i + 1);
        const QString sql =
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(TableFile::Quoted(table), marks.join(QLatin1String(", ")));
        const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            // The destructor does not run for an object whose constructor throws, so the statement
            // is finalized here.
            sqlite3_finalize(stmt_);
            TableFile::Raise(db, rc);
        }
    }
    ~RowInsert() { sqlite3_finalize(stmt_); }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    // Stores the row (missing values null); SQLITE_DONE, or the failure's extended code and
    // message.
    int Store(const Record& row, QString& message)
    {
        // Binds each parameter again for every row, because sqlite3_reset leaves the former
        // bindings in place and a short row would otherwise take over values from the one before.
        for (std::size_t i = 0; i < fieldCount_; ++i)
            Values::Bind(stmt_, static_cast<int>(i) + 1, i < row.size() ? row[i] : QVariant());
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_DONE) {
            // Code and message are fetched before the reset, while they still describe the failed
            // step.
            rc = sqlite3_extended_errcode(db_);
            message = QString::fromUtf8(sqlite3_errmsg(db_));
        }
        sqlite3_reset(stmt_);
        return rc;
    }

private:
    sqlite3* db_;
    std::size_t fieldCount_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Replaces the file at path with a new table holding these rows, written in one transaction. A row
// that cannot be stored raises an error, unlike in Rebuild, which sets such rows aside. checked is
// passed on to TableFile::Create; Rebuild gives false for the rows its new table has refused.
void WriteRows(const QString& path, const TTableDef& def, const std::vector<Record>& rows, bool checked)
{
    QFile::remove(path);
    TableFile::Create(path, TableFile::TableNameOf(path), def, checked);
    Connection connection(path, false);
    TableFile::Exec(connection.db, QStringLiteral("BEGIN"));
    {
        RowInsert insert(connection.db, TableFile::TableNameOf(path), def.Fields.size());
        for (const Record& row : rows) {
            QString message;
            if (const int rc = insert.Store(row, message); rc != SQLITE_DONE)
                throw EDBEngineError(
                    {{TableFile::CodeOf(rc, message), EngineCode::Text(TableFile::CodeOf(rc, message))},
                     {TableFile::CodeOf(rc, message), QStringLiteral("%1 (%2)").arg(message, path)}});
        }
    }
    TableFile::Exec(connection.db, QStringLiteral("COMMIT"));
}

void WriteFindings(const QString& path, const std::vector<Finding>& findings)
{
    TTableDef def;
    def.Fields = {{QStringLiteral("ERRORCODE"), TFieldType::ftInteger, 0},
                  {QStringLiteral("MESSAGE"), TFieldType::ftString, 240},
                  {QStringLiteral("RECORDNUMBER"), TFieldType::ftInteger, 0}};
    std::vector<Record> rows;
    for (const Finding& finding : findings)
        rows.push_back(
            {QVariant(static_cast<qint64>(finding.code)), QVariant(finding.message), QVariant(finding.rowid)});
    WriteRows(path, def, rows, true);
}

// Any exception before the final rename leaves the table file itself in place. Refused rows and
// unreadable stretches are not exceptions: they are gathered, and the rebuild carries on.
void Rebuild(const QString& tablePath, const QString& backupName, const QString& keyViolName,
             const QString& problemName, const TTableDescriptor& desc)
{
    const QString path = ExistingTable(tablePath);
    // A descriptor with fields sets the new structure, indexes included; with none, the table
    // keeps the definition stored in its file.
    TTableDef def = desc.FieldDescs.empty() ? DefinitionOf(path) : DefinitionFrom(desc);
    def.TableName = TableFile::TableNameOf(path);
    TableLock::Exclusive lock(path);
    CopyReplacing(path, backupName);
    // A journal left by an interrupted write belongs to the file's state. Copied under the
    // backup's name, it lets SQLite roll that write back when the backup is opened.
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        CopyReplacing(path + QStringLiteral("-journal"), backupName + QStringLiteral("-journal"));

    std::vector<Finding> findings;
    const QFileInfo info(path);
    // Placed in the table's own directory because rename cannot cross file systems. For a table
    // file T.dat and process 4711 the name is .T.dat.4711.rebuild.
    const QString fresh =
        info.absolutePath()
        + QStringLiteral("/.%1.%2.rebuild").arg(info.fileName()).arg(QCoreApplication::applicationPid());
    QFile::remove(fresh);
    TableFile::Create(fresh, def.TableName, def);
    std::vector<Record> keyViolations;
    std::vector<Record> problems;
    try {
        // Opened for writing since rolling back a leftover journal changes the file. Reading from
        // the backup leaves the table untouched meanwhile.
        Connection source(backupName, false);
        const TTableDef stored = TableFile::ReadDefinition(source.db);
        Connection target(fresh, false);
        TableFile::Exec(target.db, QStringLiteral("BEGIN"));
        {
            RowInsert insert(target.db, def.TableName, def.Fields.size());
            ReadReadableRows(source.db, stored.TableName, static_cast<int>(stored.Fields.size()), findings,
                             [&](qint64 rowid, Record& record) {
                                 // Fields are matched by position, not by name. Going from 5
                                 // stored fields to 3 drops the last two; going from 3 to 5 leaves
                                 // the new ones null.
                                 record.resize(def.Fields.size());
                                 QString message;
                                 const int rc = insert.Store(record, message);
                                 if (rc == SQLITE_DONE)
                                     return;
                                 const std::uint16_t code = TableFile::CodeOf(rc, message);
                                 // The refused row keeps its old row number in the finding, while
                                 // its values, already in the new shape, go to one of the two
                                 // lists.
                                 findings.push_back({code, message, rowid});
                                 (code == EngineCode::KeyViolation ? keyViolations : problems).push_back(record);
                             });
        }
        TableFile::Exec(target.db, QStringLiteral("COMMIT"));
        // These tables are written before the swap, so a failure here still leaves the old table
        // where it was.
        if (!keyViolations.empty())
            WriteRows(keyViolName, def, keyViolations, false);
        if (!problems.empty())
            WriteRows(problemName, def, problems, false);
        if (!findings.empty() && !desc.ErrorTableName.isEmpty())
            WriteFindings(desc.ErrorTableName, findings);
        // Must go before the new file takes the name, or SQLite could take the old journal for the
        // new file's and write old pages into it.
        QFile::remove(path + QStringLiteral("-journal"));
        // Replaces the table in one step, so another program finds either the old file or the
        // complete new one under that name.
        if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0)
            throw EDBEngineError(EngineCode::WriteFailure, path);
    } catch (...) {
        // The connections were closed when the block above was left, so nothing of this function
        // still has the half-built file open.
        QFile::remove(fresh);
        throw;
    }
}

}  // namespace

std::uint16_t TUInit(hTUSes& session)
{
    Sessions().push_back(std::make_unique<TTableUtilitySession>());
    session = Sessions().back().get();
    return EngineCode::Success;
}

std::uint16_t TUGetCRTblDescCount(hTUSes session, const QString& tablePath, std::uint16_t& fieldCount,
                                  std::uint16_t& indexCount, std::uint16_t& securityCount,
                                  std::uint16_t& validityCheckCount, std::uint16_t& refIntegrityCount,
                                  std::uint16_t& optionalParamCount, std::uint16_t& optionalDataLength)
{
    return Guarded(session, [&] {
        // Comes before the assignments, so the counts keep their former values when the table is
        // missing or cannot be read.
        const TTableDef def = DefinitionOf(ExistingTable(tablePath));
        fieldCount = static_cast<std::uint16_t>(def.Fields.size());
        indexCount = static_cast<std::uint16_t>(def.Indexes.size());
        // The definition read here holds fields and indexes; the remaining counts are reported as
        // zero.
        securityCount = validityCheckCount = refIntegrityCount = optionalParamCount = optionalDataLength = 0;
    });
}

std::uint16_t TUFillCRTblDesc(hTUSes session, TTableDescriptor& desc, const QString& tablePath, const QString&)
{
    return Guarded(session, [&] {
        const TTableDef def = DefinitionOf(ExistingTable(tablePath));
        // The lists are replaced, not added to, and the rest of the descriptor, such as
        // ErrorTableName, is left alone.
        desc.FieldDescs.clear();
        // Fields and indexes are numbered from 1 in the order of the definition.
        for (std::size_t i = 0; i < def.Fields.size(); ++i)
            desc.FieldDescs.push_back(FieldDescOf(def.Fields[i], static_cast<int>(i) + 1));
        desc.IndexDescs.clear();
        for (std::size_t i = 0; i < def.Indexes.size(); ++i) {
            const TIndexDef& index = def.Indexes[i];
            desc.IndexDescs.push_back(
                {index.Name, static_cast<std::uint16_t>(i + 1), index.Primary(), index.Unique(), index.Fields});
        }
    });
}

// Only tablePath goes through ExistingTable; the other names are used as given. Success does not
// mean that all rows were kept: refused rows show up in the tables keyViolName and problemName,
// and the findings are written when desc names an error table.
std::uint16_t TURebuildTable(hTUSes session, const QString& tablePath, const QString&, const QString& backupName,
                             const QString& keyViolName, const QString& problemName, TTableDescriptor& desc)
{
    return Guarded(session, [&] { Rebuild(tablePath, backupName, keyViolName, problemName, desc); });
}

// Needs no session, so the code of a failed or rejected call can be turned into text at any time.
std::uint16_t TUGetErrorString(std::uint16_t code, QString& text)
{
    text = EngineCode::Text(code);
    return EngineCode::Success;
}

std::uint16_t TUExit(hTUSes& session)
{
    if (!IsSession(session))
        return EngineCode::InvalidHandle;
    std::erase_if(Sessions(), [&](const auto& s) { return s.get() == session; });
    // Cleared after the erase, whose condition still compares with this handle.
    session = nullptr;
    return EngineCode::Success;
}
