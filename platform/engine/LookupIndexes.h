#pragma once

#include "platform/engine/FieldDefs.h"

#include <QString>

#include <sqlite3.h>

#include <vector>

// Indexes the engine keeps on its own on the columns by which statements find rows other
// than by their key (a child table's rows by their parent's ID), so that such reads need no
// full scan. A program names those columns once, before it creates or opens tables. They
// belong to the engine, not to any table's definition: definitions read back from a file
// leave them out, and every table created with such a column gets its index whatever its
// definition says.
namespace LookupIndexes {

struct TLookupColumn {
    QString TableName;  // without the file's extension, matched regardless of case
    QString FieldName;
};

void SetColumns(std::vector<TLookupColumn> columns);

bool IsLookupIndex(const QString& indexName);

// The names of the lookup indexes a table of that name and those fields has.
QStringList IndexNamesFor(const QString& tableName, const std::vector<TFieldDef>& fields);

// Creates in the open file (its "main" schema) the lookup indexes its table lacks, within
// the caller's transaction. Raises EDBEngineError.
void CreateMissing(sqlite3* db, const TTableDef& def);

// Adds the missing lookup indexes to the table files of a directory, each in a write of its
// own. A file that is damaged, held by another program or cannot be written is left as it
// is: the table works without them, and the next opening tries again.
void AddMissing(const QString& directory, int busyTimeoutMs);

}  // namespace LookupIndexes
