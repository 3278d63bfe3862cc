/*
 * Installs the database into temporary folders and checks the files on disk, what the engine reads
 * back and what the alias names afterwards. One fixture calls InstallDatabase directly, one runs
 * the built executable as a child process, and one redirects this process's own config and data
 * folders. Snapshot serves all three: taken before and after a call, it shows whether anything was
 * touched. Table contents are read through a TDatabase opened under a name, which TTable and
 * TQuery use to find it, so the connection comes first.
 */
#include "database/Installer.h"

#include "database/InstalledRows.h"
#include "database/Schema.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"
#include "tests/support/DamagedAliasFiles.h"
#include "tests/support/LookupIndexFiles.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Name, size, modification time and content hash of every entry of a folder.
std::map<QString, QString> Snapshot(const QString& directory)
{
    // The modification time is part of each value, so a file rewritten with identical bytes still
    // counts as changed.
    std::map<QString, QString> entries;
    for (const QFileInfo& entry :
         QDir(directory).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        QByteArray hash;
        // A subfolder, or a file that cannot be opened, keeps an empty hash and is compared by
        // size and time alone.
        if (entry.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries[entry.fileName()] = QStringLiteral("%1 %2 %3")
                                        .arg(entry.size())
                                        .arg(entry.lastModified().toMSecsSinceEpoch())
                                        .arg(QString::fromLatin1(hash));
    }
    return entries;
}

class Installer : public ::testing::Test {
protected:
    QString Directory() const { return folder_.path() + "/vymex/database"; }
    QString Parent() const { return folder_.path() + "/vymex"; }

    // A connection to the installed tables, as the programs open them.
    TDatabase& Connect()
    {
        // The assignment destroys any earlier connection before the name is set below, so two
        // connections of this fixture never hold the name at once.
        database_ = std::make_unique<TDatabase>();
        database_->SetDatabaseName("InstallerTest");
        database_->SetDirectory(Directory());
        database_->Open();
        return *database_;
    }

    // The query comes back unopened. It reaches the tables through the database name, so Connect
    // has to run before the caller opens it.
    std::unique_ptr<TQuery> Query(const QString& sql)
    {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName("InstallerTest");
        query->SQL()->Add(sql);
        return query;
    }

    // Members are destroyed in reverse order, so the connection goes before the folder with its
    // files. Swapping the declarations would remove the tables under an open connection.
    QTemporaryDir folder_;
    std::unique_ptr<TDatabase> database_;
};

TEST_F(Installer, AFreshDirectoryGetsEveryTableWithTheFieldsAndIndexesOfItsDefinition)
{
    ASSERT_EQ(InstallDatabase(Directory()), TInstallResult::Installed);

    // One main file is expected beside one file per table. Hidden files are listed too, so a stray
    // one fails the comparison; sorting both lists leaves only the names to matter.
    QStringList expectedFiles{TDatabase::MainFileName()};
    for (const TTableDef& definition : DatabaseSchema())
        expectedFiles << definition.TableName;
    QStringList files = QDir(Directory()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    expectedFiles.sort();
    EXPECT_EQ(files, expectedFiles);
    EXPECT_EQ(QDir(Parent()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"database"});  // no temporary folder left beside it

    Connect();
    for (const TTableDef& definition : DatabaseSchema()) {
        SCOPED_TRACE(definition.TableName.toStdString());
        TTable table;
        table.SetDatabaseName("InstallerTest");
        table.SetTableName(definition.TableName);
        table.SetActive(true);
        // The sizes are asserted because the loop indexes both lists with one counter and could
        // run past the end of the shorter.
        ASSERT_EQ(table.FieldDefs.size(), definition.Fields.size());
        for (size_t i = 0; i < definition.Fields.size(); ++i) {
            EXPECT_EQ(table.FieldDefs[i].Name, definition.Fields[i].Name);
            EXPECT_EQ(table.FieldDefs[i].DataType, definition.Fields[i].DataType);
            EXPECT_EQ(table.FieldDefs[i].Size, definition.Fields[i].Size);
        }
        ASSERT_EQ(table.IndexDefs.size(), definition.Indexes.size());
        for (size_t i = 0; i < definition.Indexes.size(); ++i) {
            EXPECT_EQ(table.IndexDefs[i].Name, definition.Indexes[i].Name);
            EXPECT_EQ(table.IndexDefs[i].Fields, definition.Indexes[i].Fields);
            EXPECT_EQ(table.IndexDefs[i].Primary(), definition.Indexes[i].Primary());
            EXPECT_EQ(table.IndexDefs[i].Unique(), definition.Indexes[i].Unique());
        }
    }
}

// The definitions read back are the schema's alone (above); the engine's lookup indexes
// are stored beside them.
TEST_F(Installer, EveryLookupColumnHasTheEnginesIndex)
{
    ASSERT_EQ(InstallDatabase(Directory()), TInstallResult::Installed);
    // With no lookup columns, the next check would find nothing missing and pass without testing
    // anything.
    ASSERT_FALSE(LookupColumns().empty());
    EXPECT_EQ(MissingLookupIndexes(Directory(), LookupColumns()), QStringList());
}

TEST_F(Installer, EveryTableHoldsExactlyItsInstalledRows)
{
    InstallDatabase(Directory());
    Connect();
    std::map<QString, const TInstalledRows*> installed;
    // The map below holds pointers into this vector, so it has to stay alive and unchanged until
    // the last lookup.
    const std::vector<TInstalledRows> all = InstalledRows();
    for (const TInstalledRows& rows : all)
        installed[rows.TableName] = &rows;

    for (const TTableDef& definition : DatabaseSchema()) {
        SCOPED_TRACE(definition.TableName.toStdString());
        const auto query = Query("SELECT * FROM " + TableNameOf(definition));
        query->Open();
        const auto found = installed.find(definition.TableName);
        if (found == installed.end()) {
            EXPECT_TRUE(query->IsEmpty());
            continue;
        }
        const TInstalledRows& rows = *found->second;
        ASSERT_EQ(query->RecordCount(), static_cast<int>(rows.Rows.size()));
        // The query has no ORDER BY, yet rows are compared by position: they have to come back in
        // the order InstalledRows lists them.
        for (const std::vector<QVariant>& row : rows.Rows) {
            for (size_t i = 0; i < rows.Columns.size(); ++i) {
                const TFieldDef& column = rows.Columns[i];
                const TField& field = *query->FieldByName(column.Name);
                SCOPED_TRACE(column.Name.toStdString() + " of row " + std::to_string(query->RecNo()));
                // Each type is compared through its own accessor. Doubles may differ by a few
                // units in the last place, times are reduced to the time of day, and a type
                // without a case is compared as text.
                switch (column.DataType) {
                case TFieldType::ftInteger: EXPECT_EQ(field.AsInteger(), row[i].toInt()); break;
                case TFieldType::ftFloat: EXPECT_DOUBLE_EQ(field.AsFloat(), row[i].toDouble()); break;
                case TFieldType::ftBoolean: EXPECT_EQ(field.AsBoolean(), row[i].toBool()); break;
                case TFieldType::ftTime: EXPECT_EQ(DateTimeToQTime(field.AsDateTime()), row[i].toTime()); break;
                default: EXPECT_EQ(field.AsString(), row[i].toString()); break;
                }
            }
            query->Next();
        }
    }
}

// The parent is compared too: its snapshot holds the modification time of the database folder and
// would show a temporary folder left beside it.
TEST_F(Installer, ASecondRunChangesNothing)
{
    ASSERT_EQ(InstallDatabase(Directory()), TInstallResult::Installed);
    const auto before = Snapshot(Directory());
    const auto parentBefore = Snapshot(Parent());
    EXPECT_EQ(InstallDatabase(Directory()), TInstallResult::AlreadyPresent);
    EXPECT_EQ(Snapshot(Directory()), before);
    EXPECT_EQ(Snapshot(Parent()), parentBefore);
}

// The only file there is plain text, not a table, and that is enough for AlreadyPresent: the
// folder does not have to hold a complete database.
TEST_F(Installer, AnythingAlreadyAtTheDirectoryIsLeftAlone)
{
    QDir().mkpath(Directory());
    QFile own(Directory() + "/GOALS.DB");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
    own.close();
    const auto before = Snapshot(Directory());
    EXPECT_EQ(InstallDatabase(Directory()), TInstallResult::AlreadyPresent);
    EXPECT_EQ(Snapshot(Directory()), before);
}

// First a plain file occupies the parent's path, so the folder cannot be created and the install
// throws. With that file gone, a leftover folder beside the target must not matter.
TEST_F(Installer, AFailedInstallCreatesNothingAndALeftOverTemporaryFolderDoesNotStopTheNext)
{
    QFile blocking(Parent());
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocking.close();
    EXPECT_THROW(InstallDatabase(Directory()), EInOutError);
    EXPECT_FALSE(QFileInfo(Directory()).exists());
    blocking.remove();

    QDir().mkpath(Parent() + "/.database-install-abc123");  // left by an install that was killed
    EXPECT_EQ(InstallDatabase(Directory()), TInstallResult::Installed);
    // Hidden files are not listed here, so the tables alone are counted; the main file, which the
    // first test finds by listing hidden files as well, does not show up.
    EXPECT_EQ(QDir(Directory()).entryList(QDir::Files).size(), DatabaseSchema().size());
}

// The alias first names a folder that does not exist, so the install points it at the new
// database; the lookup uses another letter case than the entry. Then it names an existing, empty
// folder, which is enough for it to be kept. By that time the database is present.
TEST_F(Installer, TheAliasNamesTheDatabaseUnlessItAlreadyNamesAnExistingOne)
{
    EngineAliases::AddAlias("DadarUdavariruzuzo", folder_.path() + "/gone");
    InstallDatabase(Directory());
    EXPECT_EQ(EngineAliases::FindAlias("dadarudavariruzuzo"), std::optional<QString>(Directory()));

    const QString elsewhere = folder_.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    EngineAliases::AddAlias(DatabaseAliasName, elsewhere);
    InstallDatabase(Directory());
    EXPECT_EQ(EngineAliases::FindAlias(DatabaseAliasName), std::optional<QString>(elsewhere));
}

TEST_F(Installer, TheInstalledTablesAreReachedThroughTheAlias)
{
    InstallDatabase(Directory());
    TDatabase database;
    database.SetAliasName("DADARUDAVARIRUZUZO");
    database.SetDatabaseName("DatabaseVYMEX");
    database.Open();
    TQuery goals;
    goals.SetDatabaseName("DatabaseVYMEX");
    goals.SQL()->Add("select * from goals");
    goals.Open();
    EXPECT_FALSE(goals.IsEmpty());
}

// The variables are set in the child's environment alone, so this process keeps its own values
// while the program sees an empty home.
class InstallDatabaseProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment_.insert("HOME", home_.path());
        environment_.insert("XDG_DATA_HOME", home_.path() + "/data");
        environment_.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        // A fatal failure in SetUp keeps the test body from running, so a missing program is
        // reported by its path.
        ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << Program().toStdString();
    }

    static QString Program() { return QCoreApplication::applicationDirPath() + "/InstallDatabase"; }
    QString Directory() const { return home_.path() + "/data/vymex/database"; }

    void Start(QProcess& process) const
    {
        process.setProcessEnvironment(environment_);
        process.start(Program(), {});
        process.waitForStarted();
    }

    int Run() const
    {
        QProcess process;
        Start(process);
        process.waitForFinished(60000);
        // A crash gives -1, so it cannot pass for the exit code 0 the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Whether the directory holds every table with all the rows of its largest one.
    bool IsComplete() const
    {
        if (QDir(Directory()).entryList(QDir::Files).size() != static_cast<qsizetype>(DatabaseSchema().size()))
            return false;
        // Opened by directory, not by alias: the program writes its aliases under the child's
        // config folder, which this process does not use.
        TDatabase database;
        database.SetDatabaseName("CompletenessCheck");
        database.SetDirectory(Directory());
        database.Open();
        TQuery query;
        query.SetDatabaseName("CompletenessCheck");
        query.SQL()->Add("SELECT * FROM WORKOUTINTERVALS");
        query.Open();
        for (const TInstalledRows& rows : InstalledRows())
            if (rows.TableName == "WORKOUTINTERVALS.DB")
                return query.RecordCount() == static_cast<int>(rows.Rows.size());
        return false;
    }

    QTemporaryDir home_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(InstallDatabaseProgram, InstallsIntoTheUsersDataFolderOnceAndThenLeavesItAlone)
{
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(IsComplete());
    EXPECT_TRUE(QFile(home_.path() + "/config/vymex/aliases.json").exists());
    const auto before = Snapshot(Directory());
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Snapshot(Directory()), before);
}

// The delays spread the kills over different stages of the install. The rounds share one home, so
// each starts from what the killed one left, and once a round completes the database, the later
// ones find it present.
TEST_F(InstallDatabaseProgram, AnInstallKilledAtAnyMomentLeavesNoDatabaseOrACompleteOne)
{
    for (int delay : {0, 5, 10, 20, 40, 80, 160, 320}) {
        SCOPED_TRACE(delay);
        QProcess process;
        Start(process);
        QThread::msleep(static_cast<unsigned long>(delay));
        process.kill();
        // The kill does not wait for the process to end; without this wait the folder could change
        // while it is examined.
        process.waitForFinished(60000);
        EXPECT_TRUE(!QFileInfo::exists(Directory()) || IsComplete());
    }
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(IsComplete());
}

}  // namespace

namespace {

// A fresh user: config and data folders of its own for the test.
class FreshUser : public ::testing::Test {
protected:
    // The tests below call the installer within this process, so its own environment has to
    // change; TearDown puts the saved values back.
    void SetUp() override
    {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            saved_.emplace_back(variable, qgetenv(variable));
            qputenv(variable, QFile::encodeName(home_.path() + "/" + variable));
        }
    }
    void TearDown() override
    {
        for (const auto& [variable, value] : saved_)
            qputenv(variable, value);
    }

    QTemporaryDir home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

// The programs' first start installs the database only while no alias names one: an alias
// naming a folder that is gone (a disk not mounted) is left for the program to report rather
// than replaced by a new database.
TEST_F(FreshUser, TheFirstUseInstallsTheDatabaseAndLaterUsesLeaveTheAliasAlone)
{
    InstallDatabaseOnFirstUse();
    EXPECT_EQ(EngineAliases::FindAlias(DatabaseAliasName), std::optional<QString>(DefaultDatabaseDirectory()));
    EXPECT_EQ(QDir(DefaultDatabaseDirectory()).entryList(QDir::Files).size(), DatabaseSchema().size());

    // The alias now names a missing folder. InstallDatabase would redirect such an alias, as an
    // Installer test above shows, but the first-use call has to leave it and install nothing.
    ASSERT_TRUE(QDir(DefaultDatabaseDirectory()).removeRecursively());
    InstallDatabaseOnFirstUse();
    EXPECT_FALSE(QFileInfo::exists(DefaultDatabaseDirectory()));
    EXPECT_EQ(EngineAliases::FindAlias(DatabaseAliasName), std::optional<QString>(DefaultDatabaseDirectory()));
}

// A damaged alias file may be all that says where the user's tables are: the first use sets
// it aside whole and installs nothing, so the program finds no alias, the tables stay as
// they were and the kept file is what was there; the installer refuses too.
TEST_F(FreshUser, ADamagedAliasFileIsKeptAsideAndNothingIsInstalledOverIt)
{
    const QString tables = home_.path() + "/my-tables";
    ASSERT_EQ(InstallDatabase(tables), TInstallResult::Installed);
    const auto before = Snapshot(tables);
    for (const TDamagedAliasFile& damaged : DamagedAliasFiles(tables)) {
        SCOPED_TRACE(damaged.what);
        for (const auto& install :
             {std::function<void()>([] { InstallDatabaseOnFirstUse(); }),
              std::function<void()>([] { EXPECT_THROW(InstallDatabase(DefaultDatabaseDirectory()), EInOutError); })}) {
            // Written anew for each call, because the install before it moved the damaged file
            // aside.
            ASSERT_TRUE(WriteAliasFile(damaged.content));
            install();
            EXPECT_FALSE(QFileInfo::exists(DefaultDatabaseDirectory()));
            EXPECT_EQ(EngineAliases::FindAlias(DatabaseAliasName), std::nullopt);
            const QStringList aside = AliasFilesSetAside();
            // The count of one holds in later rounds only because each round removes the kept file
            // at its end.
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(FileContent(aside.first()), damaged.content);
            EXPECT_EQ(Snapshot(tables), before);
            EXPECT_TRUE(EngineAliases::TakeDamagedFile().has_value()) << "left for the program to tell";
            QFile::remove(aside.first());
        }
    }
}

}  // namespace
