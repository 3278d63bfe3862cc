/*
 * Turns a table definition into a SQLite file and reads it back, finds table files by name
 * regardless of case, and reports SQLite failures as EDBEngineError. Create builds the SQL from
 * DeclaredType, CreateTableSql and FitTriggers; ReadDefinition recovers the definition from the
 * text SQLite keeps in sqlite_schema. The two share an unwritten format: type words, the key's
 * constraint name and the primary mark in an index must be changed on both sides together, and
 * files already written still carry the old form. Statement and Exec end in Raise on an error,
 * which picks the engine code through CodeOf.
 */
#include "platform/engine/TableFile.h"

#include "platform/engine/EngineErrors.h"
#include "platform/engine/LookupIndexes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace TableFile {

namespace {

// FitTriggers creates triggers under these names and HasOnlyFitTriggers recognises them by the
// same names. With other suffixes, the triggers in existing files would count as foreign.
QString FitTriggerName(const QString& table, bool onInsert)
{
    return table + (onInsert ? QStringLiteral("_fit_insert") : QStringLiteral("_fit_update"));
}

bool MatchesTableName(const QString& fileName, const QString& tableName)
{
    // A name with a dot is compared as a whole file name, so any extension can be asked for.
    if (tableName.contains(QLatin1Char('.')))
        return fileName.compare(tableName, Qt::CaseInsensitive) == 0;
    // Without a dot the extension must be exactly db, counted from the first dot: "Avaliados"
    // matches "avaliados.DB" but not "Avaliados.old.db", whose rest is "old.db". A file name that
    // starts with a dot does not match.
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot > 0 && fileName.left(dot).compare(tableName, Qt::CaseInsensitive) == 0
        && fileName.mid(dot + 1).compare(QLatin1String("db"), Qt::CaseInsensitive) == 0;
}

// Gives the CHECK condition for one column. SQLite converts a value to the column's affinity
// before it runs the check, so '12' arrives in an INTEGER column as the integer 12 and 3 in a
// FLOAT column as 3.0; what fails is a value that could not be converted. NULL passes for each
// known type.
QString TypeCheck(const TFieldDef& field)
{
    const QString c = Quoted(field.Name);
    switch (field.DataType) {
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        // SQLite integers have 64 bits; the range keeps the stored value within a signed 32-bit
        // field.
        return QStringLiteral("%1 IS NULL OR (typeof(%1)='integer' AND %1 BETWEEN -2147483648 AND 2147483647)").arg(c);
    case TFieldType::ftString:
    case TFieldType::ftMemo: return QStringLiteral("typeof(%1) IN ('text','null')").arg(c);
    case TFieldType::ftDate:
        // The trailing * lets a date with a time after it pass, because checks run before the
        // AFTER triggers that cut the value to its date part.
        return QStringLiteral(
                   "%1 IS NULL OR (typeof(%1)='text' AND %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')")
            .arg(c);
    case TFieldType::ftTime:
        // Accepts a plain time or a full date and time; the fit trigger afterwards reduces the
        // second form to its time part.
        return QStringLiteral("%1 IS NULL OR (typeof(%1)='text' AND (%1 GLOB '[0-9][0-9]:[0-9][0-9]*' OR %1 GLOB "
                              "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:*'))")
            .arg(c);
    case TFieldType::ftFloat: return QStringLiteral("typeof(%1) IN ('real','null')").arg(c);
    case TFieldType::ftBoolean: return QStringLiteral("%1 IS NULL OR %1 IN (0,1)").arg(c);
    case TFieldType::ftGraphic:
    case TFieldType::ftBlob: return QStringLiteral("typeof(%1) IN ('blob','null')").arg(c);
    case TFieldType::ftUnknown: break;
    }
    return {};
}

// The expression that fits a stored value to its field, or empty when nothing is cut.
struct Fit {
    QString Overlong;  // condition on NEW
    QString Fitted;    // new value
};

// Pairs the test for a value that is too long with the expression that shortens it. The fitted
// value must no longer meet the test, or the triggers would find the row overlong again.
Fit FitOf(const TFieldDef& field)
{
    const QString c = Quoted(field.Name);
    switch (field.DataType) {
    case TFieldType::ftString:
        // A string field without a positive size has no limit to cut to, so it gets no trigger
        // part.
        if (field.Size <= 0)
            return {};
        return {QStringLiteral("length(NEW.%1) > %2").arg(c).arg(field.Size),
                QStringLiteral("substr(%1, 1, %2)").arg(c).arg(field.Size)};
    case TFieldType::ftDate:
        // The first 10 characters are the date: '2024-01-02 10:30:00' becomes '2024-01-02'.
        return {QStringLiteral("length(NEW.%1) > 10").arg(c), QStringLiteral("substr(%1, 1, 10)").arg(c)};
    case TFieldType::ftTime:
        // A time up to '10:30:00.123' has 12 characters and stays. A longer value starts with a
        // date and a space, 11 characters, so the time begins at position 12: '2024-01-02
        // 10:30:00' becomes '10:30:00'.
        return {QStringLiteral("length(NEW.%1) > 12").arg(c), QStringLiteral("substr(%1, 12)").arg(c)};
    default: return {};
    }
}

// Builds one insert and one update trigger for the whole table rather than a pair per field.
// Returns an empty list when no field has anything to cut.
QStringList FitTriggers(const TTableDef& def, const QString& table)
{
    QStringList overlong;
    QStringList sets;
    for (const TFieldDef& field : def.Fields) {
        const Fit fit = FitOf(field);
        if (fit.Overlong.isEmpty())
            continue;
        overlong << fit.Overlong;
        const QString c = Quoted(field.Name);
        QString condition = fit.Overlong;
        // The trigger's WHEN sees the row as NEW, but the UPDATE in its body reads the columns by
        // plain name, so the same test is reused without the prefix.
        condition.replace(QLatin1String("NEW."), QString());
        // The trigger fires when at least one field is too long, so each field is tested again
        // here and those that fit keep their value.
        sets << QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(c, condition, fit.Fitted);
    }
    if (overlong.isEmpty())
        return {};
    // The UPDATE touches just the row that fired the trigger, found by its row number. When it
    // follows an insert it can reach the update trigger, whose WHEN is then false because the
    // values already fit.
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE _rowid_ = NEW._rowid_; END")
                             .arg(overlong.join(QLatin1String(" OR ")), Quoted(table), sets.join(QLatin1String(", ")));
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2").arg(Quoted(FitTriggerName(table, true)), Quoted(table))
            + body,
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2").arg(Quoted(FitTriggerName(table, false)), Quoted(table))
            + body};
}

// Builds the CREATE TABLE statement. The row number key is written even when checked is false, so
// SQLite still refuses duplicates of that key in an unchecked table.
QString CreateTableSql(const QString& table, const TTableDef& def, bool checked)
{
    // A row number key goes into its column's definition, where SQLite makes it the rowid itself;
    // Create skips the same index later. Other indexes are left to Create.
    const TIndexDef* rowidKey = nullptr;
    for (const TIndexDef& index : def.Indexes)
        if (IsRowidKey(def, index))
            rowidKey = &index;
    QStringList columns;
    for (const TFieldDef& field : def.Fields) {
        if (field.Name.isEmpty() || field.DataType == TFieldType::ftUnknown)
            throw EDBEngineError(EngineCode::InvalidParameter,
                                 QStringLiteral("Invalid field definition '%1'.").arg(field.Name));
        QString column = Quoted(field.Name) + QLatin1Char(' ') + DeclaredType(field);
        const bool isKey = rowidKey && field.Name.compare(rowidKey->Fields.front(), Qt::CaseInsensitive) == 0;
        // The constraint carries the index name, since a rowid key has no index entry of its own
        // to hold it. PrimaryConstraintName reads it back.
        if (isKey)
            column += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(Quoted(rowidKey->Name));
        else if (field.DataType == TFieldType::ftAutoInc)
            column += QStringLiteral(" PRIMARY KEY");
        // SQLite accepts AUTOINCREMENT only straight after PRIMARY KEY on an INTEGER column, so
        // this must follow the key text and come before the check.
        if (field.DataType == TFieldType::ftAutoInc)
            column += QStringLiteral(" AUTOINCREMENT");
        // The check is named after its field, so SQLite's failure message, which Raise puts in the
        // error's detail, tells which field was refused.
        if (checked)
            column += QStringLiteral(" CONSTRAINT %1 CHECK(%2)").arg(Quoted(field.Name), TypeCheck(field));
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(table), columns.join(QLatin1String(", ")));
}

}  // namespace

bool IsRowidKey(const TTableDef& def, const TIndexDef& index)
{
    // A key of several fields cannot be the rowid; Create writes it as a marked unique index
    // instead.
    if (!index.Primary() || index.Fields.size() != 1)
        return false;
    for (const TFieldDef& field : def.Fields)
        if (field.Name.compare(index.Fields.front(), Qt::CaseInsensitive) == 0)
            return field.DataType == TFieldType::ftInteger || field.DataType == TFieldType::ftAutoInc;
    return false;
}

// Makes a name usable as an SQL identifier, which cannot be bound as a parameter. Inner quotes are
// doubled: My"Table becomes "My""Table".
QString Quoted(const QString& identifier)
{
    QString quoted = identifier;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Statement::Statement(sqlite3* connection, const QString& sql) : db(connection)
{
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the statement is released
        // here. After a failed prepare it is null, which sqlite3_finalize ignores.
        sqlite3_finalize(stmt);
        Raise(db, rc);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt); }

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Raise(db, rc);
    return false;
}

// An SQL NULL gives a null QString. The text is copied, so it outlives the next Step.
QString Statement::Text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

// Goes through the directory listing instead of testing a path, so the match does not depend on
// whether the file system tells case apart.
QString Resolve(const QString& directory, const QString& tableName)
{
    const QDir dir(directory);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QString found;
    for (const QString& entry : entries) {
        if (!MatchesTableName(entry, tableName))
            continue;
        // An exact spelling wins over an earlier match; otherwise the first match stays. With
        // "AVALIADOS.DB" and "Avaliados.db" side by side, asking for "Avaliados.db" gives the
        // second.
        if (entry == tableName || found.isEmpty())
            found = entry;
    }
    return found.isEmpty() ? QString() : dir.absoluteFilePath(found);
}

QString PathFor(const QString& directory, const QString& tableName)
{
    const QString found = Resolve(directory, tableName);
    if (!found.isEmpty())
        return found;
    const QString fileName = tableName.contains(QLatin1Char('.')) ? tableName : tableName + QStringLiteral(".db");
    return QDir(directory).absoluteFilePath(fileName);
}

QString ResolvePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.absoluteFilePath();
    // The file name follows the rules of Resolve, so a path ending in "avaliados" also finds
    // "Avaliados.db". An unmatched path comes back absolute but otherwise as given.
    const QString found = Resolve(info.absolutePath(), info.fileName());
    return found.isEmpty() ? info.absoluteFilePath() : found;
}

QString TableNameOf(const QString& path) { return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0); }

// The first word must stay one that TypeFromDeclaredType knows. The second word in MEMO TEXT and
// GRAPHIC BLOB gives SQLite the column affinity, which MEMO or GRAPHIC alone would not. An
// auto-increment field is declared as a plain INTEGER, and ReadDefinition tells it apart by the
// AUTOINCREMENT keyword.
QString DeclaredType(const TFieldDef& field)
{
    switch (field.DataType) {
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QStringLiteral("INTEGER");
    // A string without a size is declared with 20, and reads back with that size.
    case TFieldType::ftString: return QStringLiteral("VARCHAR(%1)").arg(field.Size > 0 ? field.Size : 20);
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftTime: return QStringLiteral("TIME");
    case TFieldType::ftFloat: return QStringLiteral("FLOAT");
    case TFieldType::ftBoolean: return QStringLiteral("BOOLEAN");
    case TFieldType::ftMemo: return QStringLiteral("MEMO TEXT(%1)").arg(field.Size);
    case TFieldType::ftGraphic: return QStringLiteral("GRAPHIC BLOB(%1)").arg(field.Size);
    case TFieldType::ftBlob: return QStringLiteral("BLOB(%1)").arg(field.Size);
    case TFieldType::ftUnknown: break;
    }
    return {};
}

TFieldType TypeFromDeclaredType(const QString& declaredType, int* size)
{
    // Takes the first word and a number in brackets, skipping what stands between: "MEMO
    // TEXT(240)" gives MEMO and 240. Without a number the size is 0, and a text that does not
    // match gives ftUnknown.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([A-Za-z_]+)[^(]*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const QRegularExpressionMatch match = pattern.match(declaredType);
    const QString word = match.captured(1).toUpper();
    if (size)
        *size = match.captured(2).toInt();
    if (word == QLatin1String("INTEGER") || word == QLatin1String("INT"))
        return TFieldType::ftInteger;
    if (word == QLatin1String("VARCHAR") || word == QLatin1String("CHAR"))
        return TFieldType::ftString;
    if (word == QLatin1String("DATE"))
        return TFieldType::ftDate;
    if (word == QLatin1String("TIME"))
        return TFieldType::ftTime;
    if (word == QLatin1String("FLOAT") || word == QLatin1String("REAL") || word == QLatin1String("DOUBLE"))
        return TFieldType::ftFloat;
    if (word == QLatin1String("BOOLEAN"))
        return TFieldType::ftBoolean;
    if (word == QLatin1String("MEMO") || word == QLatin1String("TEXT"))
        return TFieldType::ftMemo;
    if (word == QLatin1String("GRAPHIC"))
        return TFieldType::ftGraphic;
    if (word == QLatin1String("BLOB"))
        return TFieldType::ftBlob;
    return TFieldType::ftUnknown;
}

TFieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType)
{
    TFieldDef field;
    field.Name = name;
    field.DataType = TypeFromDeclaredType(declaredType, &field.Size);
    return field;
}

void Exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The message copy is not needed, because Raise reads the text from the connection itself.
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        Raise(db, rc);
}

// The caller owns the connection and must close it. It is opened without SQLite's mutex, so two
// threads must not use it at the same time.
sqlite3* OpenConnection(const QString& path, bool readOnly, int busyTimeoutMs)
{
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when opening fails. Its message has to be copied before
        // the close, which still has to be done.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        const std::uint16_t code = rc == SQLITE_CANTOPEN ? EngineCode::TableNotFound : CodeOf(rc, message);
        throw EDBEngineError({{code, EngineCode::Text(code)}, {code, path}});
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return db;
}

// Runs the schema statements in one transaction. When one fails, the file is closed and deleted
// and the error passed on, so no half-built table stays behind; that is also why path must not
// name an existing file.
void Create(const QString& path, const QString& tableName, const TTableDef& def, bool checked)
{
    if (def.Fields.empty())
        throw EDBEngineError(EngineCode::InvalidParameter, QStringLiteral("A table needs at least one field."));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        throw EDBEngineError(
            {{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)}, {EngineCode::WriteFailure, path}});
    }
    sqlite3_extended_result_codes(db, 1);
    try {
        Exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        Exec(db, QStringLiteral("BEGIN"));
        Exec(db, CreateTableSql(tableName, def, checked));
        if (checked) {
            for (const TIndexDef& index : def.Indexes) {
                if (IsRowidKey(def, index))
                    continue;
                QStringList fields;
                for (int i = 0; i < index.Fields.size(); ++i)
                    fields << Quoted(index.Fields[i])
                                  + (i == 0 && index.Primary() ? QStringLiteral(" /* primary */") : QString());
                Exec(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                             .arg(index.Unique() ? QStringLiteral("UNIQUE ") : QString(), Quoted(index.Name),
                                  Quoted(tableName), fields.join(QLatin1String(", "))));
            }
            // These indexes belong to no definition; ReadDefinition leaves them out when it reads
            // the file.
            LookupIndexes::CreateMissing(db, TTableDef{tableName, def.Fields, {}});
            for (const QString& trigger : FitTriggers(def, tableName))
                Exec(db, trigger);
        }
        Exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // The connection is closed first, since Windows does not delete a file that is still open.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

namespace {

// Finds the quoted name directly before PRIMARY KEY, so the named checks of other columns do not
// match, and undoes the doubling of Quoted. An unnamed key gives an empty name.
QString PrimaryConstraintName(const QString& createSql)
{
    static const QRegularExpression pattern(QStringLiteral("CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+PRIMARY\\s+KEY"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString name = pattern.match(createSql).captured(1);
    return name.replace(QLatin1String("\"\""), QLatin1String("\""));
}

}  // namespace

TTableDef ReadDefinition(sqlite3* db, const QString& schema)
{
    const QString s = Quoted(schema);
    TTableDef def;
    QString createSql;
    {
        // The underscore is escaped because LIKE treats it as a wildcard. The filter drops
        // SQLite's own tables, such as sqlite_sequence, which AUTOINCREMENT adds and which would
        // otherwise make the count 2.
        Statement tables(db, QStringLiteral("SELECT name, sql FROM %1.sqlite_schema WHERE type = 'table' AND name NOT "
                                            "LIKE 'sqlite\\_%' ESCAPE '\\'")
                                 .arg(s));
        int count = 0;
        while (tables.Step()) {
            def.TableName = tables.Text(0);
            createSql = tables.Text(1);
            ++count;
        }
        if (count != 1)
            throw EDBEngineError(EngineCode::NotATable);
    }
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    QStringList keyColumns;
    {
        Statement columns(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(s, Quoted(def.TableName)));
        while (columns.Step()) {
            TFieldDef field = FieldFromDeclaredType(columns.Text(1), columns.Text(2));
            // Column 5 of table_info is the column's position in the primary key, counted from 1,
            // and 0 for a column outside it.
            if (sqlite3_column_int(columns.stmt, 5) > 0) {
                keyColumns << field.Name;
                if (autoIncrement)
                    field.DataType = TFieldType::ftAutoInc;
            }
            def.Fields.push_back(field);
        }
    }
    if (keyColumns.size() == 1)
        def.Indexes.push_back({PrimaryConstraintName(createSql), keyColumns, ixPrimary | ixUnique});
    // Indexes that SQLite creates by itself for constraints have no SQL text and are skipped. Row
    // order gives the order of creation.
    Statement indexes(db, QStringLiteral("SELECT name, sql FROM %1.sqlite_schema WHERE type = 'index' AND tbl_name = "
                                         "?1 AND sql IS NOT NULL ORDER BY rowid")
                              .arg(s));
    // The UTF-8 bytes are a temporary, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(indexes.stmt, 1, def.TableName.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    while (indexes.Step()) {
        TIndexDef index;
        index.Name = indexes.Text(0);
        if (LookupIndexes::IsLookupIndex(index.Name))
            continue;
        const QString sql = indexes.Text(1);
        if (sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive))
            index.Options |= ixUnique;
        if (sql.contains(QLatin1String("/* primary */")))
            index.Options |= ixPrimary;
        Statement info(db, QStringLiteral("PRAGMA %1.index_info(%2)").arg(s, Quoted(index.Name)));
        while (info.Step())
            index.Fields << info.Text(2);
        // A marked primary index goes to the front, where a row number key would stand too.
        if (index.Primary())
            def.Indexes.insert(def.Indexes.begin(), index);
        else
            def.Indexes.push_back(index);
    }
    return def;
}

// Compares trigger names, not their bodies. A table without triggers gives true.
bool HasOnlyFitTriggers(sqlite3* db, const QString& table)
{
    Statement triggers(db, QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type = 'trigger'"));
    const QStringList fit{FitTriggerName(table, true), FitTriggerName(table, false)};
    while (triggers.Step())
        if (!fit.contains(triggers.Text(0), Qt::CaseInsensitive))
            return false;
    return true;
}

// Looks at the full extended code first, then at its low byte, the general code. 2067, a unique
// constraint, is caught by the first switch as KeyViolation; 1299, a NOT NULL constraint, falls
// through, and 1299 & 0xFF = 19 gives ValueOutOfRange.
std::uint16_t CodeOf(int extendedResultCode, const QString& message)
{
    using namespace EngineCode;
    switch (extendedResultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return KeyViolation;
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_DATATYPE: return TypeMismatch;
    default: break;
    }
    switch (extendedResultCode & 0xFF) {
    case SQLITE_CONSTRAINT: return ValueOutOfRange;
    case SQLITE_MISMATCH: return TypeMismatch;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return RecordLocked;
    case SQLITE_CORRUPT: return CorruptFile;
    case SQLITE_NOTADB: return NotATable;
    case SQLITE_FULL: return DiskFull;
    case SQLITE_IOERR:
        // Just these two codes count as read failures; other I/O errors, including a plain
        // SQLITE_IOERR, are reported as write failures.
        return (extendedResultCode == SQLITE_IOERR_READ || extendedResultCode == SQLITE_IOERR_SHORT_READ)
                 ? ReadFailure
                 : WriteFailure;
    case SQLITE_CANTOPEN: return TableNotFound;
    case SQLITE_READONLY:
    case SQLITE_PERM: return WriteFailure;
    case SQLITE_NOMEM: return OutOfMemory;
    case SQLITE_RANGE: return InvalidParameter;
    case SQLITE_AUTH: return NotSupported;
    case SQLITE_TOOBIG: return ValueOutOfRange;
    // SQLite uses this one code for many SQL errors, so the start of its message is what tells
    // them apart.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return TableNotFound;
        if (message.startsWith(QLatin1String("too many attached")))
            return TooManyTables;
        if (message.startsWith(QLatin1String("no such index")))
            return IndexNotFound;
        if (message.startsWith(QLatin1String("no such column")))
            return FieldNotFound;
        return QueryError;
    default: return EngineFailure;
    }
}

void Raise(sqlite3* db, int resultCode, const QString& context, const QStringList& tables)
{
    // Call this before anything else uses the connection, since SQLite keeps only the latest error
    // there. Without a connection, the general text for the code is used.
    const int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    // The connection's extended code counts only if it refines the code passed in: 2067 and 19
    // share the low byte 19, so 2067 is used. If they differ, it belongs to another call and
    // resultCode is used.
    const std::uint16_t code = CodeOf((extended & 0xFF) == (resultCode & 0xFF) ? extended : resultCode, message);
    // Another program holds the table: the user is told which and what to do, not the SQL.
    if (EngineCode::Category(code) == EngineCode::CatLockConflict)
        throw EDBEngineError(EngineCode::LockConflict(code, tables));
    QString detail = message;
    if (!context.isEmpty())
        detail += QStringLiteral(" (%1)").arg(context);
    throw EDBEngineError::OnTables(code, tables, detail);
}

}  // namespace TableFile
