#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

enum TTransIsolation { tiDirtyRead, tiReadCommitted, tiRepeatableRead };

class TDatabase;

// The session: every database with a name, so that a query or table naming a database
// finds its connection. Making the session inactive closes every database.
class TSession {
public:
    TDatabase* FindDatabase(const QString& databaseName) const;
    // Raises EDatabaseError when no database has that name.
    TDatabase* DatabaseByName(const QString& databaseName) const;
    bool Active() const { return active_; }
    void SetActive(bool active);
    // Asks every database to detach the table's file; false when one still needs it.
    bool ReleaseTable(const QString& path);

private:
    friend class TDatabase;
    void Register(TDatabase* database);
    void Unregister(TDatabase* database);
    void SetActiveQuietly() { active_ = true; }
    std::vector<TDatabase*> databases_;
    bool active_ = true;
};

// The default session of the program.
TSession* Session();

// A connection to the directory of tables behind an alias. Inside, an empty main SQLite
// file in that directory (so a transaction over several files commits atomically) that
// attaches a table's file the first time a statement names the table, at most ten at once;
// a transaction spans every file it writes.
class TDatabase : public QObject {
    Q_OBJECT
public:
    explicit TDatabase(QObject* owner = nullptr);
    ~TDatabase() override;

    // The empty file a connection keeps in the data directory so that SQLite can commit a
    // transaction over several table files atomically.
    static QString MainFileName() { return QStringLiteral(".engine-main.db"); }

    QString AliasName() const { return aliasName_; }
    void SetAliasName(const QString& aliasName);
    // The name queries and tables use to find this connection ("DatabaseVYMEX").
    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& databaseName);
    // A directory used instead of an alias (tests, tools); the alias wins when both are set.
    void SetDirectory(const QString& directory);

    TTransIsolation TransIsolation = tiReadCommitted;
    bool KeepConnection = true;
    bool HandleShared = false;
    bool LoginPrompt = false;

    // Connecting resolves the alias; a missing alias or directory raises EDBEngineError.
    bool Connected() const;
    void SetConnected(bool connected);
    void Open();
    void Close();

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // The directory of the tables, absolute, without a trailing separator.
    QString Directory() const;
    // Full path of a table's file, matched regardless of case; the given name with ".db"
    // (when it has no extension) in the directory when no file exists yet.
    QString TablePath(const QString& tableName) const;

    // Milliseconds a statement waits for another program's write to finish.
    int BusyTimeout = 5000;

    // Detaches the table's file when no transaction uses it, so another operation can take
    // the table exclusively. False when this connection still needs it.
    bool ReleaseTable(const QString& path);

    struct Connection;
    Connection& Handle();

private:
    void Connect();
    void Disconnect();

    QString aliasName_;
    QString databaseName_;
    QString directory_;
    std::unique_ptr<Connection> connection_;
};
