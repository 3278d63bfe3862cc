#pragma once

#include "platform/engine/FieldDefs.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdint>

// How a table lives in its SQLite file: one table, declared column types that keep type
// and size ("VARCHAR(60)", "DATE", ...), checks that refuse values of the wrong type,
// triggers that cut strings to their size and keep the date or time part, the primary
// index either as the INTEGER PRIMARY KEY (its name in a constraint) or as a unique index
// marked primary, and the other indexes under their definition names.
namespace TableFile {

inline constexpr int ApplicationId = 0x56594D58;

// The file in directory whose name is tableName regardless of case ("AVALIADOS" or
// "avaliados.DB" both find "Avaliados.db"); empty when there is none.
QString Resolve(const QString& directory, const QString& tableName);
// Resolve, or the path a new table of that name gets (".db" added when it has no extension).
QString PathFor(const QString& directory, const QString& tableName);
// A path whose directory exists and whose file name is matched regardless of case.
QString ResolvePath(const QString& path);

// Whether the index is the table's row number: a primary key on one integer field.
bool IsRowidKey(const TTableDef& def, const TIndexDef& index);

// The name of the table inside a file: the file name up to its first dot.
QString TableNameOf(const QString& path);

QString DeclaredType(const TFieldDef& field);
TFieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType);
TFieldType TypeFromDeclaredType(const QString& declaredType, int* size = nullptr);

// Creates a table file at path (which must not exist) holding table tableName. With
// checked false the table has neither checks, triggers nor indexes (a side table that
// takes whatever a damaged table held).
void Create(const QString& path, const QString& tableName, const TTableDef& def, bool checked = true);

// The definition stored in the open database (schema "main" or an attached schema).
// Raises EDBEngineError NotATable when it holds no table, CorruptFile when it is damaged.
TTableDef ReadDefinition(sqlite3* db, const QString& schema = QStringLiteral("main"));

QString Quoted(const QString& identifier);

// The open file's table has no triggers but those that fit stored values to their fields.
bool HasOnlyFitTriggers(sqlite3* db, const QString& table);

// A prepared statement, finalized when it goes out of scope. Raises EDBEngineError.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // True on a row, false at the end.
    bool Step();
    QString Text(int column) const;
};

// Opens a table file with a busy timeout, never creating it. Raises EDBEngineError.
sqlite3* OpenConnection(const QString& path, bool readOnly, int busyTimeoutMs);
void Exec(sqlite3* db, const QString& sql);

// An EDBEngineError from a SQLite result code naming the given table files; the
// connection's message and the context go to its Detail only.
[[noreturn]] void Raise(sqlite3* db, int resultCode, const QString& context = QString(),
                        const QStringList& tables = QStringList());
std::uint16_t CodeOf(int extendedResultCode, const QString& message);

}  // namespace TableFile
