#pragma once

#include "platform/engine/Database.h"
#include "platform/engine/FieldDefs.h"
#include "platform/engine/RecentTexts.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <vector>

// A prepared statement kept for the connection's life, with what running it needs: the
// attached table files it uses, its parameter names and its result columns.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<QString> schemas;
    std::vector<QString> paramNames;  // upper case, without the leading ':'
    // Whether the names a statement object parses from the same text come in this order,
    // found at the first binding: binding then takes them by position.
    enum class TParamOrder { poUnknown, poSame, poDiffers };
    TParamOrder paramOrder = TParamOrder::poUnknown;
    struct Column {
        QString Name;
        TFieldType Type = TFieldType::ftUnknown;
        int Size = 0;
    };
    std::vector<Column> columns;
    ~CachedStatement();
};

// Resets a statement and lets go of its bound values when its use ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

struct TDatabase::Connection {
    static constexpr int MaxAttached = 10;

    Connection(const QString& directory, int busyTimeoutMs);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The cached statement for the SQL text, its tables attached. Raises EDBEngineError.
    CachedStatement& Prepare(const QString& sql);
    // Raises the connection's last error as an EDBEngineError.
    [[noreturn]] void RaiseLast(int resultCode, const QString& context = QString(), const QStringList& tables = {});
    // Raises the last error of running the statement: its SQL, or the table files it uses
    // when another program holds them.
    [[noreturn]] void RaiseStatement(int resultCode, const CachedStatement& statement, const QString& sql);

    bool Release(const QString& path);
    bool InTransaction() const { return sqlite3_get_autocommit(db) == 0; }

    sqlite3* db = nullptr;
    QString directory;

private:
    struct Attached {
        QString schema;
        QString path;
        std::uint64_t lastUse = 0;
    };

    sqlite3* OpenMain(const QString& path) const;
    static bool MainNeedsRenewal(sqlite3* opened);
    void Attach(const QString& path, const QString& schema, const std::vector<QString>& pinned);
    void MakeRoom(const std::vector<QString>& pinned);
    void Detach(std::size_t index);
    void Touch(const QString& schema);
    void ShareSchemaNames(CachedStatement& statement) const;
    void ForgetStatementsOn(const QString& schema);
    static QString SchemaFor(const QString& path);

    int busyTimeoutMs_;
    std::vector<Attached> attached_;
    std::uint64_t clock_ = 0;
    // Statements whose tables are all attached: a detached file may come back changed (the
    // table re-created meanwhile), so detaching forgets every statement on it.
    QHash<QString, std::shared_ptr<CachedStatement>> cache_;
    RecentTexts<CachedStatement> recent_;  // emptied whenever a statement leaves the cache
};
