#pragma once

#include "platform/engine/FieldDefs.h"

#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace TableLock {
class Exclusive;
}

// A table file open for this program: its connection, its share of the table lock (or the
// table held alone) and its stored definition. Opening checks the file's structure; the
// full check of the table's values and indexes is done on request, and only again once
// another connection has changed the file.
class TTableHandle {
public:
    // Raises EDBEngineError: TableNotFound, a lock conflict, CorruptFile or NotATable. With
    // checkStructure false only the definition is read (for a look at the field types).
    TTableHandle(const QString& path, bool exclusive, int busyTimeoutMs, bool checkStructure = true);
    ~TTableHandle();
    TTableHandle(const TTableHandle&) = delete;
    TTableHandle& operator=(const TTableHandle&) = delete;

    const QString& Path() const { return path_; }
    sqlite3* Db() const { return db_; }
    const TTableDef& Definition() const { return def_; }
    // The index of that name regardless of case; null for the empty name (the primary
    // order). Raises EDBEngineError IndexNotFound when the table has no such index.
    const TIndexDef* Index(const QString& name) const;

    // Raises EDBEngineError CorruptIndex when a value or an index is damaged.
    void CheckValuesAndIndexes();
    // The count of commits other connections have made to the file since it was opened.
    std::int64_t DataVersion() const;
    std::int64_t RecordCount() const;

private:
    void CheckAndReadDefinition(bool checkStructure);

    QString path_;
    sqlite3* db_ = nullptr;
    TTableDef def_;
    std::unique_ptr<TableLock::Exclusive> exclusive_;
    bool shared_ = false;
    std::optional<std::int64_t> checkedAt_;
};
