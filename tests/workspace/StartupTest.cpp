// The program itself, started as real processes from a folder of their own, so that the
// lock file beside the executable is this test's.
#include "database/Installer.h"
#include "platform/engine/Aliases.h"
#include "platform/registry/Registry.h"
#include "tests/model/RegistryStore.h"
#include "tests/support/DamagedAliasFiles.h"
#include "tests/support/FileChecksum.h"
#include "tests/support/InstallTree.h"
#include "tests/support/TestEnvironment.h"
#include "tests/workspace/ProgramProcess.h"

#include <QFile>
#include <QScopeGuard>

#include <unistd.h>

namespace {

// The already-running box as the box recorder writes it.
const QString AlreadyRunningRecord =
    QStringLiteral("Erro\t10\tJá existe uma Ruzevovoravi sendo executado.\\nEsta execução será encerrada.\n");

// Starts copies of the program through ProgramProcesses, with the database installed beforehand so
// that a start can get as far as the main window. Each start names a record file, in which the
// boxes that copy showed are written; an empty record means it showed none.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(processes.Ready());
        InstallDatabase(DefaultDatabaseDirectory());
    }

    // Tests keep the returned reference while they start further copies, so the earlier QProcess
    // objects have to stay where they are.
    QProcess& Start(const QString& record) { return processes.Start(record); }
    static bool WaitForMainWindow() { return ProgramProcesses::WaitForMainWindow().IsValid(); }
    QString Record(const QString& name) const { return processes.Record(name); }

    // Must stay declared before the three references below, which are bound to its members in
    // declaration order. Assigning through them changes what processes itself holds, so a test
    // does that before its Start.
    ProgramProcesses processes;
    QTemporaryDir& folder = processes.folder;
    QString& program = processes.program;
    QProcessEnvironment& environment = processes.environment;
};

}  // namespace

TEST_F(StartupTest, ASecondCopyShowsTheAlreadyRunningBoxAndEndsAndANewOneStartsAfterTheFirstEnds)
{
    QProcess& first = Start("first.txt");
    // The second copy may start only when the first is up; otherwise the two would race for the
    // lock and either could be the one refused.
    ASSERT_TRUE(WaitForMainWindow()) << first.readAllStandardError().toStdString();

    QFile lock(folder.filePath("lck.dat"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("a"), lock.readAll());

    QProcess& second = Start("second.txt");
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ(AlreadyRunningRecord, Record("second.txt"));
    EXPECT_EQ(QProcess::Running, first.state());
    // The refusal belongs to the second copy alone: the first keeps running and has shown no box.
    EXPECT_EQ(QString(), Record("first.txt"));

    // The system drops the lock with the process, however it ends.
    first.kill();
    // The lock is held until the process is really gone, so the third copy has to wait for the end
    // and not just for the kill.
    ASSERT_TRUE(first.waitForFinished(10000));
    Start("third.txt");
    EXPECT_TRUE(WaitForMainWindow());
    EXPECT_EQ(QString(), Record("third.txt"));
    // The killed copy had no chance to remove its file, so the third one started with it in place:
    // what counts is the lock, not that the file exists. The size is still one byte, so starting
    // again does not make the file grow.
    EXPECT_EQ(1, QFile(folder.filePath("lck.dat")).size());
}

TEST_F(StartupTest, AProgramFolderTheUserCannotWriteKeepsTheLockInTheRuntimeFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders (the platform tests cover this as another user)";
    // The program folder is about to become read-only, so the records need a folder of their own.
    QTemporaryDir records;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    QProcess& first = Start(records.filePath("first.txt"));
    // The outcomes are kept in variables and asserted after the permissions are back. An ASSERT
    // here would leave the test at once, with the folder still read-only and its contents
    // impossible to remove.
    const bool started = WaitForMainWindow();
    QProcess& second = Start(records.filePath("second.txt"));
    const bool refused = second.waitForFinished(20000);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(started) << first.readAllStandardError().toStdString();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(QFile::exists(folder.filePath("lck.dat")));
    // The lock has moved to the user's runtime folder, and the second copy, started from the same
    // read-only folder, finds it there and is refused.
    EXPECT_EQ(1, QFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/VymexPeriod/lck.dat").size());
    QFile record(records.filePath("second.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(AlreadyRunningRecord, QString::fromUtf8(record.readAll()));
}

TEST_F(StartupTest, NoPlaceForTheLockFileEndsTheProgramWithTheCreateBox)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders (the platform tests cover this as another user)";
    QTemporaryDir records;
    QTemporaryDir openRuntime;
    // A runtime folder that other users can read and write is not accepted for the lock. With the
    // program folder read-only as well, both places are ruled out, which is what the expected box
    // says.
    QFile::setPermissions(openRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::WriteOther | QFile::ExeOther);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", openRuntime.path());
    QProcess& process = Start(records.filePath("record.txt"));
    const bool finished = process.waitForFinished(20000);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(finished);
    // Ending on a box is an orderly exit with code 0, here as for a second copy, so the record is
    // what tells the cases apart.
    EXPECT_EQ(0, process.exitCode());
    QFile record(records.filePath("record.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ("Erro\t10\tErro ao criar dados da aplicação - 001.\\nO aplicativo será encerrado.\\n\\nNem a pasta do "
              "programa \""
                  + folder.path()
                  + "\" nem a pasta de execução do usuário aceitam o arquivo que impede que "
                    "duas cópias do programa rodem ao mesmo tempo.\n",
              QString::fromUtf8(record.readAll()));
}

// A lock file that cannot be opened (here a link to a folder that does not exist) says which
// file and why.
TEST_F(StartupTest, ALockFileThatCannotBeOpenedEndsTheProgramWithTheOpenBox)
{
    // The program folder stays writable, so this is not the case of having no place for the file.
    // Opening through the link fails because a file can be created at the link's target but its
    // missing parent folder cannot. The box names the link's path, not the target's.
    ASSERT_TRUE(QFile::link(folder.filePath("missing/lck.dat"), folder.filePath("lck.dat")));
    QProcess& process = Start("record.txt");
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(0, process.exitCode());
    EXPECT_EQ(
        "Erro\t10\tErro ao avaliar dados da aplicação - 002.\\nO aplicativo será encerrado.\\n\\nO arquivo \""
            + folder.filePath("lck.dat")
            + "\", que impede que duas cópias do programa rodem ao mesmo tempo, não pôde ser aberto: a pasta onde "
              "ele fica não existe.\n",
        Record("record.txt"));
}

// The program as a package installs it, started by a user who never ran it. Its bin folder is
// the test's to write, as /usr/bin is root's and ~/.local/bin a per-user install's owner's: the
// lock goes into the runtime folder all the same.
TEST_F(StartupTest, TheInstalledProgramStartsForANewUserWithItsDictionaryAndRefusesASecondCopy)
{
    const QString prefix = folder.filePath("prefix");
    ASSERT_TRUE(InstallBuildInto(prefix));
    // From here on the installed copy is started, not the build's own.
    program = prefix + "/bin/VymexPeriod";
    const QString home = folder.filePath("new-user");
    environment.insert("HOME", home);
    // Both are set along with HOME, because values inherited from the test's environment would
    // take precedence over the folders derived from HOME.
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");

    QProcess& first = Start("first.txt");
    ASSERT_TRUE(WaitForMainWindow()) << first.readAllStandardError().toStdString();
    QProcess& second = Start("second.txt");
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(AlreadyRunningRecord, Record("second.txt"));
    EXPECT_EQ(QString(), Record("first.txt"));
    EXPECT_FALSE(QFile::exists(prefix + "/bin/lck.dat"));
    EXPECT_EQ(1, QFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/VymexPeriod/lck.dat").size());

    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    // The new home held no database, so the first start installed one there; the one SetUp
    // installed is not used. The output is read after the process has ended, so it is complete,
    // and the exact match allows no other line.
    EXPECT_EQ("Installed the database in " + home + "/.local/share/vymex/database\n",
              QString::fromUtf8(first.readAllStandardOutput()));
    EXPECT_FALSE(QString::fromUtf8(first.readAllStandardError()).contains("dictionary"))
        << "the dictionary is found under share/vymex";
}

// A damaged alias file, the tables in the default folder: the first start tells where the
// file was kept and ends on the missing alias, with nothing installed and no table touched;
// the next start finds the tables where they are and opens them.
TEST_F(StartupTest, ADamagedAliasFileIsToldAndTheTablesAreReachedAgainOnTheNextStart)
{
    const QString tables = DefaultDatabaseDirectory();
    const QString aliases = EngineAliases::ConfigPath();
    const QStringList before = FolderChecksums(tables);
    const QString unknown = "Vymex Rorurododozor\t10\tUnknown database.\\nAlias: DADARUDAVARIRUZUZO\\nNo database "
                            "alias \"DADARUDAVARIRUZUZO\" is registered in \""
                          + aliases + "\"; installing the database registers it.";
    const QString english = "Vymex Rorurododozor\t30\tThe alias file \"%1\" could not be read (%2), so the database it "
                            "names cannot be found. Nothing was installed in its place and no table was touched.\\nThe "
                            "damaged file was kept as \"%3\": mend it and put it back as \"%1\" to reach the database "
                            "again.";
    const QString portuguese =
        "Vymex Rorurododozor\t30\tO arquivo de apelidos \"%1\" não pôde ser lido (%2); por isso a "
        "base de dados que ele indica não pode ser encontrada. Nada foi instalado no lugar dela "
        "e nenhuma tabela foi alterada.\\nO arquivo danificado foi guardado como \"%3\": "
        "corrija-o e coloque-o de volta como \"%1\" para voltar a usar a base de dados.";
    // Removes the language setting however the test ends, also when an ASSERT leaves it early.
    const auto clearSettings = qScopeGuard([] { RegistryStore::Remove(); });
    const std::vector<TDamagedAliasFile> damages = DamagedAliasFiles(tables);
    // Holds references to the damages list and the two box texts, so these must outlive the cases
    // and the list must not change.
    struct Case {
        const TDamagedAliasFile& damaged;
        int language;
        const QString& box;
    };
    std::vector<Case> cases;
    for (const TDamagedAliasFile& damaged : damages)
        cases.push_back({damaged, 0, english});
    // Each kind of damage runs in English; the first one runs again in Portuguese to cover the
    // translated text.
    cases.push_back({damages.front(), 1, portuguese});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged.what);
        {
            // The inner block destroys the registry object before the program, a process of its
            // own, is started to read the language.
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey("Software\\Talvoran\\Vymex\\Rorurododozor", true));
            registry.WriteInteger("Language", c.language);
        }
        ASSERT_TRUE(WriteAliasFile(c.damaged.content));
        QProcess& first = Start("first.txt");
        ASSERT_TRUE(first.waitForFinished(20000));
        const QStringList aside = AliasFilesSetAside();
        ASSERT_EQ(aside.size(), 1) << first.readAllStandardError().toStdString();
        // The two boxes must come in this order: the damage first, then the missing alias. The
        // second stays in English in the Portuguese case too. Passing all three values to one
        // arg() call fills them in a single pass, so a percent sign in a path is not taken for a
        // placeholder.
        EXPECT_EQ(processes.RecordLines("first.txt"),
                  (QStringList{c.box.arg(aliases, c.damaged.reason, aside.first()), unknown}));
        EXPECT_EQ(FileContent(aside.first()), c.damaged.content);
        EXPECT_EQ(FolderChecksums(tables), before);

        QProcess& next = Start("next.txt");
        EXPECT_TRUE(WaitForMainWindow()) << next.readAllStandardError().toStdString();
        EXPECT_EQ(Record("next.txt"), QString());
        next.kill();
        ASSERT_TRUE(next.waitForFinished(10000));
        // The damaged file is out of the way by now, and the second start has registered the alias
        // again for the tables in the default folder.
        EXPECT_EQ(EngineAliases::FindAlias(DatabaseAliasName), std::optional<QString>(tables));
        EXPECT_EQ(FolderChecksums(tables), before);
        // The records and the kept file go before the next case, which would otherwise find two
        // files set aside, or could read an earlier case's record.
        for (const char* record : {"first.txt", "next.txt"})
            QFile::remove(folder.filePath(record));
        QFile::remove(aside.first());
    }
}
