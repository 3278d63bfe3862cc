/*
 * Reads and changes the indexes of table files through SQLite directly, so a test can see what a
 * file really holds. Each stored index travels as one string, the name and the upper-case column
 * joined by a bar, and both public functions split that string again and keep the entries whose
 * name passes IsLookupIndex. Every helper call opens and closes its own connection, so the calls
 * share no state.
 */
#include "tests/support/LookupIndexFiles.h"

#include "platform/engine/TableFile.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

// Each stored index of the file with its first key column ("name|COLUMN").
QStringList StoredIndexes(const QString& path)
{
    sqlite3* db = nullptr;
    QStringList indexes;
    // Read-only without the create flag: a path that does not exist fails to open instead of
    // leaving a new empty file behind.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // SQLite may notice only here that the file is no database. The statement then stays null,
        // the first step returns an error code, and the list stays empty.
        sqlite3_prepare_v2(db,
                           "SELECT s.name, i.name FROM sqlite_schema s, pragma_index_info(s.name) i "
                           "WHERE s.type = 'index'",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes << QStringLiteral("%1|%2").arg(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))).toUpper());
        sqlite3_finalize(stmt);
    }
    // Stands outside the branch because a failed open can still hand out a connection to close;
    // closing null does nothing.
    sqlite3_close(db);
    return indexes;
}

void Exec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

QStringList MissingLookupIndexes(const QString& directory, const std::vector<LookupIndexes::TLookupColumn>& columns)
{
    QStringList missing;
    for (const LookupIndexes::TLookupColumn& column : columns) {
        const QString path = TableFile::Resolve(directory, column.TableName);
        // A column whose table file is not found counts as missing, since an empty list can match
        // nothing.
        const QStringList stored = path.isEmpty() ? QStringList() : StoredIndexes(path);
        const bool found = std::any_of(stored.begin(), stored.end(), [&](const QString& index) {
            // The bar splits "NAME|COLUMN" into section 0 and the rest. Both sides are compared in
            // upper case, as SQL column names ignore case.
            return LookupIndexes::IsLookupIndex(index.section('|', 0, 0))
                && index.section('|', 1) == column.FieldName.toUpper();
        });
        if (!found)
            missing << column.TableName + QLatin1Char('.') + column.FieldName;
    }
    return missing;
}

void DropLookupIndexes(const QString& directory)
{
    // StoredIndexes returns a finished list with its connection closed, so no open read is in the
    // way when Exec drops an index of the same file. Files that SQLite cannot read give an empty
    // list and are passed over.
    for (const QFileInfo& file : QDir(directory).entryInfoList(QDir::Files))
        for (const QString& index : StoredIndexes(file.filePath()))
            if (LookupIndexes::IsLookupIndex(index.section('|', 0, 0)))
                Exec(file.filePath(), QStringLiteral("DROP INDEX %1").arg(TableFile::Quoted(index.section('|', 0, 0))));
}
