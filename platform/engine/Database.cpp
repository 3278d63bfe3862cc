/*
 * Keeps named databases findable through a session and gives each open one a SQLite connection
 * that attaches table files as statements ask for them. Prepare compiles the SQL, reads the
 * missing table's name from SQLite's error, attaches that table's file and compiles again, then
 * caches the result. Attached files are limited, so MakeRoom detaches the least recently used one
 * that neither the statement at hand nor a transaction needs. Detaching also drops the cached
 * statements that use the file and gives back its shared lock. Connections open on demand through
 * Handle, and closing one rolls back its open transaction.
 */
#include "platform/engine/Database.h"

#include "platform/engine/Aliases.h"
#include "platform/engine/Connection.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/LookupIndexes.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableLock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <string_view>

// ---------------------------------------------------------------- session

TSession* Session()
{
    // Built on the first call, so a database constructed during static initialization can already
    // register itself.
    static TSession session;
    return &session;
}

TDatabase* TSession::FindDatabase(const QString& databaseName) const
{
    // Statements mostly name their database with the very string it was given.
    for (TDatabase* database : databases_)
        if (database->DatabaseName().isSharedWith(databaseName))
            return database;
    // The slower pass compares the text, also without regard to case; when several names match,
    // the database registered first wins.
    for (TDatabase* database : databases_)
        if (database->DatabaseName() == databaseName
            || database->DatabaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

TDatabase* TSession::DatabaseByName(const QString& databaseName) const
{
    TDatabase* database = FindDatabase(databaseName);
    if (!database)
        throw EDatabaseError(QStringLiteral("Database '%1' not found").arg(databaseName));
    return database;
}

// Deactivating closes the connections, which rolls back open transactions; activating only sets
// the flag, and databases reconnect when they are next used.
void TSession::SetActive(bool active)
{
    active_ = active;
    if (!active)
        for (TDatabase* database : databases_)
            database->Close();
}

bool TSession::ReleaseTable(const QString& path)
{
    bool released = true;
    // The call stands before "&& released" so that the remaining databases are still asked after
    // one has refused.
    for (TDatabase* database : databases_)
        released = database->ReleaseTable(path) && released;
    return released;
}

// The list holds plain pointers and owns nothing. SetDatabaseName registers on each renaming, so a
// database already listed is not added again.
void TSession::Register(TDatabase* database)
{
    if (std::find(databases_.begin(), databases_.end(), database) == databases_.end())
        databases_.push_back(database);
}

void TSession::Unregister(TDatabase* database)
{
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

// ---------------------------------------------------------------- cached statements

CachedStatement::~CachedStatement() { sqlite3_finalize(stmt); }

// ---------------------------------------------------------------- connection

namespace {

// The start of SQLite's message for an unknown table; Prepare cuts the table name out of what
// follows it.
const QLatin1String NoSuchTable("no such table: ");

// Why the database's folder cannot be used, said for the user.
QString WhyNoFolder(const QString& directory, const QString& alias)
{
    if (directory.isEmpty())
        return alias.isEmpty() ? QStringLiteral("No database folder is set.")
                               : QStringLiteral("The database alias \"%1\" in \"%2\" gives no folder name.")
                                     .arg(alias, EngineAliases::ConfigPath());
    const QString folder = alias.isEmpty()
                             ? QStringLiteral("The database folder \"%1\"").arg(directory)
                             : QStringLiteral("The folder \"%1\" of the database alias \"%2\"").arg(directory, alias);
    // Connect gets here only when the path is not a folder, so a path that exists must be a file.
    return QFileInfo::exists(directory) ? folder + QStringLiteral(" is a file, not a folder.")
                                        : folder + QStringLiteral(" does not exist.");
}

// Collects the attached files a statement uses, and refuses to create or write anything in
// the main database: every program shares that file, and a table there would hide the table
// file of the same name.
int AuthorizeStatement(void* data, int action, const char* name, const char*, const char* schema, const char*)
{
    // Some actions, such as a plain SELECT, come without a name or schema and concern no
    // particular file.
    if (!name || !schema)
        return SQLITE_OK;
    const bool writes = action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    const bool creates = action == SQLITE_CREATE_TABLE || action == SQLITE_CREATE_INDEX || action == SQLITE_CREATE_VIEW
                      || action == SQLITE_CREATE_TRIGGER;
    const QString schemaName = QString::fromUtf8(schema);
    // Denying makes the compilation fail, so such a statement never reaches the cache; reading the
    // main database stays allowed.
    if (schemaName == QLatin1String("main"))
        return writes || creates ? SQLITE_DENY : SQLITE_OK;
    if (schemaName == QLatin1String("temp") || (action != SQLITE_READ && !writes))
        return SQLITE_OK;
    // The pointer leads to the schema list of the statement being compiled; a file named several
    // times in the SQL is listed once.
    auto& schemas = *static_cast<std::vector<QString>*>(data);
    if (std::find(schemas.begin(), schemas.end(), schemaName) == schemas.end())
        schemas.push_back(schemaName);
    return SQLITE_OK;
}

void DescribeStatement(CachedStatement& statement)
{
    sqlite3_stmt* stmt = statement.stmt;
    // SQLite numbers parameters from 1 and columns from 0, so parameter i ends up at paramNames[i
    // - 1].
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        // Skips the prefix character and ignores case: ":code" becomes "CODE". A bare "?" has no
        // name and gets an empty entry, which keeps the later positions right.
        statement.paramNames.push_back(name ? QString::fromUtf8(name + 1).toUpper() : QString());
    }
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        CachedStatement::Column column;
        column.Name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        // An expression such as COUNT(*) has no declared type, so its column keeps the default
        // type and size.
        if (const char* declared = sqlite3_column_decltype(stmt, i))
            column.Type = TableFile::TypeFromDeclaredType(QString::fromUtf8(declared), &column.Size);
        statement.columns.push_back(column);
    }
}

// Whether SQL text follows the first statement (not only blanks, semicolons and comments).
bool MoreStatementsFollow(const char* tail, const char* end)
{
    // After "SELECT 1; -- done" the tail is blanks and a comment without a line end: find gives
    // npos, min cuts that to the remaining length, and the result is false. After "SELECT 1;
    // SELECT 2" the loop stops at the second "S" and the result is true.
    while (tail < end) {
        const std::string_view rest(tail, static_cast<std::size_t>(end - tail));
        if (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';')
            ++tail;
        else if (rest.starts_with("--"))
            tail += std::min(rest.size(), rest.find('\n'));
        else if (rest.starts_with("/*"))
            tail += rest.find("*/") == std::string_view::npos ? rest.size() : rest.find("*/") + 2;
        else
            return true;
    }
    return false;
}

}  // namespace

TDatabase::Connection::Connection(const QString& directoryPath, int busyTimeoutMs)
    : directory(directoryPath), busyTimeoutMs_(busyTimeoutMs)
{
    // SQLite commits a transaction over several attached files atomically only through a
    // super-journal, which it keeps beside a main database that is a real file.
    const QString mainFile = directoryPath + QLatin1Char('/') + TDatabase::MainFileName();
    db = OpenMain(mainFile);
    // The file is made anew once. If it could not be removed, the second check finds the same
    // contents and the file is given up.
    if (db && MainNeedsRenewal(db)) {
        sqlite3_close(db);
        QFile::remove(mainFile);
        db = OpenMain(mainFile);
        if (db && MainNeedsRenewal(db)) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    // With an in-memory main database the tables still work, but SQLite then commits a transaction
    // atomically only within each single file.
    if (!db)
        db = OpenMain(QStringLiteral(":memory:"));
    if (!db)
        throw EDBEngineError(EngineCode::OutOfMemory);
}

sqlite3* TDatabase::Connection::OpenMain(const QString& path) const
{
    sqlite3* opened = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &opened, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(opened);
        return nullptr;
    }
    sqlite3_extended_result_codes(opened, 1);
    sqlite3_busy_timeout(opened, busyTimeoutMs_);
    return opened;
}

bool TDatabase::Connection::MainNeedsRenewal(sqlite3* opened)
{
    // The main database holds nothing by design: one that is no database, or that holds a
    // table (which would hide a table file), is made anew.
    sqlite3_stmt* stmt = nullptr;
    // Opening does not read the file yet; this statement is the first to look at its header and
    // schema.
    const int prepared = sqlite3_prepare_v2(opened, "SELECT 1 FROM main.sqlite_schema", -1, &stmt, nullptr);
    // Extended result codes are on, so the low byte holds the basic code: 779
    // (SQLITE_CORRUPT_INDEX) & 0xFF is 11, SQLITE_CORRUPT. Other errors, such as a busy file, do
    // not lead to renewal.
    const bool renew = (prepared & 0xFF) == SQLITE_NOTADB || (prepared & 0xFF) == SQLITE_CORRUPT
                    || (prepared == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW);
    sqlite3_finalize(stmt);
    return renew;
}

TDatabase::Connection::~Connection()
{
    // The order matters: SQLite will not detach a file that a transaction still uses, and
    // sqlite3_close refuses while statements are not finalized.
    if (InTransaction())
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_.clear();
    while (!attached_.empty())
        Detach(attached_.size() - 1);
    sqlite3_close(db);
}

void TDatabase::Connection::RaiseLast(int resultCode, const QString& context, const QStringList& tables)
{
    TableFile::Raise(db, resultCode, context, tables);
}

void TDatabase::Connection::RaiseStatement(int resultCode, const CachedStatement& statement, const QString& sql)
{
    // Turns the schema names the authorizer collected back into file paths, so that the error
    // names the tables involved.
    QStringList tables;
    for (const Attached& a : attached_)
        if (std::find(statement.schemas.begin(), statement.schemas.end(), a.schema) != statement.schemas.end())
            tables << a.path;
    TableFile::Raise(db, resultCode, sql.simplified(), tables);
}

QString TDatabase::Connection::SchemaFor(const QString& path)
{
    // "Order-Items.db" becomes "t_order_items_db". Lower case gives one spelling for plain string
    // comparison, and the prefix keeps a file called "main" or "temp" apart from SQLite's own
    // schemas.
    QString schema = QStringLiteral("t_") + QFileInfo(path).fileName().toLower();
    for (QChar& c : schema)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return schema;
}

// Looks in recent_ first, then in cache_, and compiles only when both miss. The reference returned
// points into cache_ and stays good until the statement is dropped there, which attaching another
// file can cause through MakeRoom and Detach.
CachedStatement& TDatabase::Connection::Prepare(const QString& sql)
{
    if (CachedStatement* recent = recent_.Find(sql)) {
        // A cached statement counts as use of its files too; without this, MakeRoom would take
        // busy files for idle ones.
        for (const QString& schema : recent->schemas)
            Touch(schema);
        return *recent;
    }
    const auto found = cache_.constFind(sql);
    if (found != cache_.constEnd()) {
        for (const QString& schema : (*found)->schemas)
            Touch(schema);
        recent_.Remember(sql, found->get());
        return **found;
    }
    const QByteArray text = sql.toUtf8();
    // Schemas this statement is known to need. Without them, making room for its second table
    // could detach its first.
    std::vector<QString> pinned;
    QStringList missing;
    // A join of two tables not yet attached takes three passes: the first attaches one table, the
    // second the other, and the third compiles.
    for (;;) {
        // A new object for each pass, so that schemas collected by a failed compilation do not end
        // up in the finished statement.
        auto statement = std::make_shared<CachedStatement>();
        sqlite3_set_authorizer(db, AuthorizeStatement, &statement->schemas);
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement->stmt, &tail);
        // Taken off at once: the ATTACH and DETACH statements further on run without it, and it
        // must not keep a pointer into this pass's statement.
        sqlite3_set_authorizer(db, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            // SQLite reports success without a statement when the text is empty or holds only
            // comments.
            if (!statement->stmt)
                throw EDBEngineError(EngineCode::QueryError, QStringLiteral("Empty SQL statement."));
            // Running the first statement alone would pass the others over in silence.
            if (MoreStatementsFollow(tail, text.constData() + text.size()))
                throw EDBEngineError(EngineCode::QueryError,
                                     QStringLiteral("One statement at a time: %1").arg(sql.simplified()));
            ShareSchemaNames(*statement);
            for (const QString& schema : statement->schemas)
                Touch(schema);
            DescribeStatement(*statement);
            // The reference is taken before the pointer moves into the cache; the statement itself
            // stays where it is on the heap.
            CachedStatement& result = *statement;
            cache_.insert(sql, std::move(statement));
            recent_.Remember(sql, &result);
            return result;
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        if (!message.startsWith(NoSuchTable))
            RaiseLast(rc, sql.simplified());
        // Drops a schema qualifier: "no such table: main.Stock" gives "Stock".
        const QString table = message.mid(NoSuchTable.size()).section(QLatin1Char('.'), -1);
        const QString path = TableFile::Resolve(directory, table);
        // A table reported a second time was not helped by attaching its file, so the loop ends
        // here instead of running forever.
        if (path.isEmpty() || missing.contains(table, Qt::CaseInsensitive))
            throw EDBEngineError::OnTables(EngineCode::TableNotFound, {table});
        missing << table;
        const QString schema = SchemaFor(path);
        pinned.insert(pinned.end(), statement->schemas.begin(), statement->schemas.end());
        // When the schema is already attached there is nothing to attach; if the table is still
        // not found, the next pass raises the error.
        if (std::none_of(attached_.begin(), attached_.end(), [&](const Attached& a) { return a.schema == schema; }))
            Attach(path, schema, pinned);
        pinned.push_back(schema);
    }
}

// A statement's schema names are the attached files' own strings (ShareSchemaNames).
void TDatabase::Connection::Touch(const QString& schema)
{
    for (Attached& a : attached_)
        if (a.schema.isSharedWith(schema) || a.schema == schema) {
            // A counter rather than a time, so two uses never tie and their order is exact.
            a.lastUse = ++clock_;
            return;
        }
}

void TDatabase::Connection::ShareSchemaNames(CachedStatement& statement) const
{
    // Assigning a QString shares its data, so Touch can later recognize the schema by comparing
    // pointers before it compares text.
    for (QString& schema : statement.schemas)
        for (const Attached& a : attached_)
            if (a.schema == schema)
                schema = a.schema;
}

// Makes sure one more file can be attached. With last uses 7, 3 and 9 and the file of use 3
// pinned, the file of use 7 is detached.
void TDatabase::Connection::MakeRoom(const std::vector<QString>& pinned)
{
    if (static_cast<int>(attached_.size()) < MaxAttached)
        return;
    std::size_t victim = attached_.size();
    for (std::size_t i = 0; i < attached_.size(); ++i) {
        const Attached& a = attached_[i];
        if (std::find(pinned.begin(), pinned.end(), a.schema) != pinned.end())
            continue;
        // A file that a transaction reads or writes cannot be detached, and its changes are not
        // yet committed.
        if (sqlite3_txn_state(db, a.schema.toUtf8().constData()) != SQLITE_TXN_NONE)
            continue;
        if (victim == attached_.size() || a.lastUse < attached_[victim].lastUse)
            victim = i;
    }
    // The index past the end still means that no candidate was found.
    if (victim == attached_.size())
        throw EDBEngineError(EngineCode::TooManyTables,
                             QStringLiteral("More than %1 tables are in use by one transaction.").arg(MaxAttached));
    Detach(victim);
}

void TDatabase::Connection::Attach(const QString& path, const QString& schema, const std::vector<QString>& pinned)
{
    MakeRoom(pinned);
    // Taken before SQLite opens the file. From here on a failure must give it back, either
    // directly below or through Detach.
    TableLock::AcquireShared(path, busyTimeoutMs_);
    sqlite3_stmt* stmt = nullptr;
    // The path is bound as a value, so quotes in a folder name need no escaping; a schema name
    // gets quoted.
    const QString sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(TableFile::Quoted(schema));
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray file = QFile::encodeName(path);
        // SQLite copies the text, because the byte array ends with this block while the statement
        // is finalized after it.
        sqlite3_bind_text(stmt, 1, file.constData(), static_cast<int>(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        TableLock::ReleaseShared(path);
        RaiseLast(rc, path, {path});
    }
    // Listed before the definition is checked, so that a failed check can be undone with an
    // ordinary Detach.
    attached_.push_back({schema, path, ++clock_});
    try {
        const TTableDef def = TableFile::ReadDefinition(db, schema);
        // The name stored in the definition has to match the file's, apart from case; a table file
        // copied under a new name is refused as NotATable.
        if (def.TableName.compare(TableFile::TableNameOf(path), Qt::CaseInsensitive) != 0)
            throw EDBEngineError(EngineCode::NotATable);
    } catch (const EDBEngineError& e) {
        Detach(attached_.size() - 1);
        throw EDBEngineError::OnTables(e.ErrorCode(), {path}, e.Detail());
    }
}

void TDatabase::Connection::Detach(std::size_t index)
{
    // A copy, because the erase below destroys the entry while its schema and path are still
    // needed.
    const Attached a = attached_[index];
    const QString sql = QStringLiteral("DETACH DATABASE %1").arg(TableFile::Quoted(a.schema));
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // When SQLite refuses, the entry, the cached statements and the lock stay as they were, in
    // line with the file still being attached.
    if (rc != SQLITE_OK)
        RaiseLast(rc, a.path);
    attached_.erase(attached_.begin() + static_cast<std::ptrdiff_t>(index));
    ForgetStatementsOn(a.schema);
    TableLock::ReleaseShared(a.path);
}

void TDatabase::Connection::ForgetStatementsOn(const QString& schema)
{
    // recent_ is given plain pointers to statements cache_ owns, so it is emptied before any of
    // them is erased. The same SQL later goes through Prepare again, which attaches the file anew.
    recent_.Clear();
    for (auto it = cache_.begin(); it != cache_.end();) {
        const std::vector<QString>& schemas = (*it)->schemas;
        if (std::find(schemas.begin(), schemas.end(), schema) != schemas.end())
            it = cache_.erase(it);
        else
            ++it;
    }
}

bool TDatabase::Connection::Release(const QString& path)
{
    // Attached paths are compared as exact text, so the argument is made absolute first.
    const QString key = QFileInfo(path).absoluteFilePath();
    for (std::size_t i = 0; i < attached_.size(); ++i) {
        if (attached_[i].path != key)
            continue;
        if (sqlite3_txn_state(db, attached_[i].schema.toUtf8().constData()) != SQLITE_TXN_NONE)
            return false;
        Detach(i);
        return true;
    }
    // A file that is not attached counts as released.
    return true;
}

// ---------------------------------------------------------------- database

TDatabase::TDatabase(QObject* owner) : QObject(owner) {}

TDatabase::~TDatabase()
{
    // Closes while still registered and then leaves the session, which would otherwise keep a
    // pointer to a destroyed object.
    Disconnect();
    Session()->Unregister(this);
}

void TDatabase::SetAliasName(const QString& aliasName)
{
    // An open connection belongs to the old folder; the next use connects to the new one.
    Close();
    aliasName_ = aliasName;
}

// Only the lookup name changes: an open connection stays open, and an empty name takes the
// database out of the session.
void TDatabase::SetDatabaseName(const QString& databaseName)
{
    databaseName_ = databaseName;
    if (databaseName.isEmpty())
        Session()->Unregister(this);
    else
        Session()->Register(this);
}

void TDatabase::SetDirectory(const QString& directory)
{
    Close();
    directory_ = directory;
}

bool TDatabase::Connected() const { return connection_ != nullptr; }

void TDatabase::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::Open()
{
    if (!connection_)
        Connect();
}

void TDatabase::Close() { Disconnect(); }

void TDatabase::Connect()
{
    QString directory = directory_;
    if (!aliasName_.isEmpty()) {
        const std::optional<QString> found = EngineAliases::FindAlias(aliasName_);
        // Three entries for one failure: the general text, the alias concerned and an explanation
        // for the user.
        if (!found)
            throw EDBEngineError({{EngineCode::AliasNotFound, EngineCode::Text(EngineCode::AliasNotFound)},
                                  {EngineCode::AliasNotFound, QStringLiteral("Alias: %1").arg(aliasName_)},
                                  {EngineCode::AliasNotFound,
                                   QStringLiteral("No database alias \"%1\" is registered in \"%2\"; installing "
                                                  "the database registers it.")
                                       .arg(aliasName_, EngineAliases::ConfigPath())}});
        directory = *found;
    }
    const QFileInfo info(directory);
    if (directory.isEmpty() || !info.isDir())
        throw EDBEngineError(
            {{EngineCode::DirectoryNotFound, EngineCode::Text(EngineCode::DirectoryNotFound)},
             {EngineCode::DirectoryNotFound,
              QStringLiteral("Directory: %1").arg(directory.isEmpty() ? QStringLiteral("(none)") : directory)},
             {EngineCode::DirectoryNotFound, WhyNoFolder(directory, aliasName_)}});
    // Opening a database makes the session active again, without going through SetActive.
    Session()->SetActiveQuietly();
    // Absolute and without "..", doubled or trailing separators: "/data/old/../shop/" becomes
    // "/data/shop".
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // A database installed before the engine kept its lookup indexes gets them here.
    LookupIndexes::AddMissing(path, BusyTimeout);
    // Assigned last, so an error in any step before leaves the database closed.
    connection_ = std::make_unique<Connection>(path, BusyTimeout);
}

void TDatabase::Disconnect() { connection_.reset(); }

// Connects on first use, so callers need not open the database; the reference lasts until the next
// Close.
TDatabase::Connection& TDatabase::Handle()
{
    Open();
    return *connection_;
}

void TDatabase::StartTransaction()
{
    Connection& connection = Handle();
    // SQLite does not nest BEGIN, so a second start is refused with a clear message.
    if (connection.InTransaction())
        throw EDatabaseError(QStringLiteral("A transaction is already active"));
    TableFile::Exec(connection.db, QStringLiteral("BEGIN"));
}

void TDatabase::Commit()
{
    // Asks without connecting: a closed database has no transaction, and opening one just to
    // commit would make no sense.
    if (!InTransaction())
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    TableFile::Exec(connection_->db, QStringLiteral("COMMIT"));
}

void TDatabase::Rollback()
{
    // Unlike Commit, this does nothing when no transaction is active, so error handling can call
    // it without checking.
    if (InTransaction())
        TableFile::Exec(connection_->db, QStringLiteral("ROLLBACK"));
}

bool TDatabase::InTransaction() const { return connection_ && connection_->InTransaction(); }

QString TDatabase::Directory() const
{
    if (connection_)
        return connection_->directory;
    // Before connecting the folder is worked out anew each time and not checked for existence. An
    // unknown alias falls back to the directory set, where Connect would raise.
    if (!aliasName_.isEmpty())
        if (const std::optional<QString> found = EngineAliases::FindAlias(aliasName_))
            return QDir::cleanPath(QFileInfo(*found).absoluteFilePath());
    return directory_.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(directory_).absoluteFilePath());
}

QString TDatabase::TablePath(const QString& tableName) const { return TableFile::PathFor(Directory(), tableName); }

// Without a connection no file is attached, so the answer is true and none is opened for it.
bool TDatabase::ReleaseTable(const QString& path) { return !connection_ || connection_->Release(path); }
