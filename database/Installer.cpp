/*
 * Creates the database in a hidden folder beside its destination, fills it, and renames it into
 * place in one step. InstallDatabase leads the way: it refuses to go on over a damaged alias file,
 * builds only when nothing exists at the target, then sees to the alias. Other functions wrap it
 * for the default folder and for a program's first use. Failures travel as exceptions up to
 * InstallDefaultDatabaseTelling, which turns them into a message and false. The alias comes last,
 * so a failed build registers nothing.
 */
#include "database/Installer.h"

#include "database/InstalledRows.h"
#include "database/Schema.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString InstallerDatabaseName = QStringLiteral("DatabaseInstaller");

void CreateTables(const QString& databaseName)
{
    // Each table is created from its schema entry alone; rows follow later, in FillTables.
    for (const TTableDef& definition : DatabaseSchema()) {
        TTable table;
        table.SetDatabaseName(databaseName);
        table.SetTableName(definition.TableName);
        table.FieldDefs = definition.Fields;
        table.IndexDefs = definition.Indexes;
        table.CreateTable();
    }
}

// For GOALS.DB with the columns ID and GOAL this gives "INSERT INTO GOALS (ID, GOAL) VALUES (:ID,
// :GOAL)". The lookup always finds a definition, since the rows carry a table name taken from the
// schema.
QString InsertStatement(const TInstalledRows& rows)
{
    QStringList names;
    QStringList parameters;
    for (const TFieldDef& column : rows.Columns) {
        names << column.Name;
        parameters << ':' + column.Name;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(TableNameOf(*FindTableDef(rows.TableName)), names.join(", "), parameters.join(", "));
}

void Bind(TParam& param, const TFieldDef& column, const QVariant& value)
{
    // The parameters are reused from row to row, so a null has to clear what the previous row left
    // there.
    if (value.isNull()) {
        param.Clear();
        return;
    }
    switch (column.DataType) {
    case TFieldType::ftInteger: param.SetAsInteger(value.toInt()); break;
    case TFieldType::ftFloat: param.SetAsFloat(value.toDouble()); break;
    case TFieldType::ftBoolean: param.SetAsBoolean(value.toBool()); break;
    case TFieldType::ftDate: param.SetAsDate(QDateToDateTime(value.toDate())); break;
    case TFieldType::ftTime: param.SetAsTime(QTimeToDateTime(value.toTime())); break;
    // Strings and memos arrive here; ConvertCell lets no non-null value of another type through.
    default: param.SetAsString(value.toString()); break;
    }
}

void InsertRows(const QString& databaseName, const TInstalledRows& rows)
{
    // One statement serves all rows of the table; only its parameters change between executions.
    // With no rows it is never executed.
    TQuery insert;
    insert.SetDatabaseName(databaseName);
    insert.SQL()->Add(InsertStatement(rows));
    for (const std::vector<QVariant>& row : rows.Rows) {
        for (size_t i = 0; i < rows.Columns.size(); ++i)
            Bind(*insert.ParamByName(rows.Columns[i].Name), rows.Columns[i], row[i]);
        insert.ExecSQL();
    }
}

void FillTables(TDatabase& database, const TLibraryTranslation& translate)
{
    // Read and converted before the transaction starts, so an error in a data file shows up before
    // the first insert.
    const std::vector<TInstalledRows> all = InstalledRows(translate);
    // One transaction spans all tables: an error in any row rolls back the rows of every table,
    // and the exception goes on to the caller.
    database.StartTransaction();
    try {
        for (const TInstalledRows& rows : all)
            InsertRows(database.DatabaseName(), rows);
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

void BuildDatabase(const QString& directory, const TLibraryTranslation& translate)
{
    UseLookupIndexes();
    TDatabase database;
    database.SetDatabaseName(InstallerDatabaseName);
    database.SetDirectory(directory);
    database.Open();
    CreateTables(database.DatabaseName());
    FillTables(database, translate);
    // Closed before returning because BuildInto renames the directory next.
    database.Close();
}

void SyncDirectory(const QString& directory)
{
    // Syncing a directory makes a rename inside it survive a power loss. Failure is ignored: the
    // move has already succeeded by then.
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Moves the finished database into place unless something got there first (another
// installer running at the same time): false then, and the built copy is discarded.
bool MoveIntoPlace(const QString& built, const QString& directory)
{
    // RENAME_NOREPLACE makes the check and the move one atomic step. A plain rename would replace
    // an empty directory at the target.
    if (::renameat2(AT_FDCWD, QFile::encodeName(built).constData(), AT_FDCWD, QFile::encodeName(directory).constData(),
                    RENAME_NOREPLACE)
        == 0) {
        // The parent is synced, because it holds the renamed entry.
        SyncDirectory(QFileInfo(directory).absolutePath());
        return true;
    }
    if (errno == EEXIST || errno == ENOTEMPTY)
        return false;
    throw EInOutError(QStringLiteral("Cannot move the database into %1: %2").arg(directory, std::strerror(errno)));
}

bool AliasNamesAnExistingDirectory()
{
    const std::optional<QString> aliased = EngineAliases::FindAlias(DatabaseAliasName);
    // A missing alias, a vanished directory and a path that names a plain file all give false.
    return aliased && QFileInfo(*aliased).isDir();
}

void RegisterAlias(const QString& directory)
{
    // An alias that names another existing directory is kept, even when the database was just
    // installed elsewhere.
    if (!AliasNamesAnExistingDirectory())
        EngineAliases::AddAlias(DatabaseAliasName, directory);
}

// Builds the database beside target and moves it there; false when another installer got
// there first.
bool BuildInto(const QString& target, const TLibraryTranslation& translate)
{
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(parent));
    // A sibling of the target is on the same file system, which rename requires. For a target
    // ending in "vymex/database" the folder is named ".database-install-" plus six random
    // characters.
    QTemporaryDir building(QStringLiteral("%1/.%2-install-XXXXXX").arg(parent, QFileInfo(target).fileName()));
    if (!building.isValid())
        throw EInOutError(QStringLiteral("Cannot create a folder in %1: %2").arg(parent, building.errorString()));
    BuildDatabase(building.path(), translate);
    const bool moved = MoveIntoPlace(building.path(), target);
    // After a move there is nothing left to remove under the old name. Otherwise, and when an
    // exception leaves this function earlier, the destructor deletes the unfinished or surplus
    // copy.
    building.setAutoRemove(!moved);
    return moved;
}

// A damaged alias file may be all that says where the user's tables are: nothing is
// installed while it is found.
void RefuseOverDamagedAliases()
{
    const std::optional<EngineAliases::TDamagedFile> damaged = EngineAliases::SetAsideIfDamaged();
    if (!damaged)
        return;
    throw EInOutError(
        QStringLiteral("The alias file %1 cannot be read (%2)%3; nothing was installed, so that the "
                       "database it names is the one the programs open once the file is mended")
            .arg(damaged->Path, damaged->Reason,
                 damaged->KeptAs.isEmpty() ? QString() : QStringLiteral(" and was kept as %1").arg(damaged->KeptAs)));
}

}  // namespace

QString DefaultDatabaseDirectory()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset and an empty variable both read as empty, and both lead to the fallback.
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/vymex/database");
}

TInstallResult InstallDatabase(const QString& directory, const TLibraryTranslation& translate)
{
    RefuseOverDamagedAliases();
    const QString target = QFileInfo(directory).absoluteFilePath();
    // BuildInto can still return false if the target appears during the build; the result is then
    // AlreadyPresent, as if it had been there from the start.
    const bool installed = !QFileInfo::exists(target) && BuildInto(target, translate);
    RegisterAlias(target);
    return installed ? TInstallResult::Installed : TInstallResult::AlreadyPresent;
}

bool InstallDefaultDatabaseTelling(const TLibraryTranslation& translate)
{
    const QString directory = DefaultDatabaseDirectory();
    try {
        if (InstallDatabase(directory, translate) == TInstallResult::Installed) {
            std::printf("Installed the database in %s\n", qPrintable(directory));
            std::fflush(stdout);  // the program runs on; its output may be a pipe
        }
        // True also when the database was already present, which prints nothing.
        return true;
    } catch (const Exception& error) {
        std::fprintf(stderr, "Cannot install the database in %s: %s\n", qPrintable(directory), error.what());
        return false;
    }
}

void InstallDatabaseOnFirstUse(const TLibraryTranslation& translate)
{
    // The program tells its user of a damaged file (TakeDamagedFile) and finds no alias.
    if (EngineAliases::SetAsideIfDamaged())
        return;
    // An alias is enough to skip installation here, even if its directory is gone; the result of
    // the attempt is ignored, as the message has been printed.
    if (!EngineAliases::FindAlias(DatabaseAliasName))
        InstallDefaultDatabaseTelling(translate);
}
