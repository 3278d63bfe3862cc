// The program itself, started as real processes from a folder of their own, so that the
// lock file beside the executable is this test's.
#include "database/Installer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/workspace/ProgramProcess.h"

#include <QFile>

#include <unistd.h>

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Ready());
        InstallDatabase(DefaultDatabaseDirectory());
    }

    QProcess& Start(const QString& record) { return program.Start(record); }
    static bool WaitForMainWindow() { return ProgramProcesses::WaitForMainWindow().IsValid(); }
    QString Record(const QString& name) const { return program.Record(name); }

    ProgramProcesses program;
    QTemporaryDir& folder = program.folder;
};

}  // namespace

TEST_F(StartupTest, ASecondCopyShowsTheAlreadyRunningBoxAndEndsAndANewOneStartsAfterTheFirstEnds)
{
    QProcess& first = Start("first.txt");
    ASSERT_TRUE(WaitForMainWindow()) << first.readAllStandardError().toStdString();

    QFile lock(folder.filePath("lck.dat"));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("a"), lock.readAll());

    QProcess& second = Start("second.txt");
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ("Erro\t10\tJá existe uma Ruzevovoravi sendo executado.\\nEsta execução será encerrada.\n",
              Record("second.txt"));
    EXPECT_EQ(QProcess::Running, first.state());
    EXPECT_EQ(QString(), Record("first.txt"));

    // The system drops the lock with the process, however it ends.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    Start("third.txt");
    EXPECT_TRUE(WaitForMainWindow());
    EXPECT_EQ(QString(), Record("third.txt"));
    EXPECT_EQ(1, QFile(folder.filePath("lck.dat")).size());
}

TEST_F(StartupTest, AFolderWhereTheLockFileCannotBeCreatedEndsTheProgramWithTheCreateBox)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    QTemporaryDir records;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    QProcess& process = Start(records.filePath("record.txt"));
    const bool finished = process.waitForFinished(20000);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(finished);
    EXPECT_EQ(0, process.exitCode());
    QFile record(records.filePath("record.txt"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ("Erro\t10\tErro ao criar dados da aplicação - 001.\\nO aplicativo será encerrado.\\n\\nO arquivo \"" +
                  folder.filePath("lck.dat") +
                  "\", que impede que duas cópias do programa rodem ao mesmo tempo, não pôde ser criado: não há "
                  "permissão de gravação na pasta.\n",
              QString::fromUtf8(record.readAll()));
}

// A lock file that cannot be opened (here a link to a folder that does not exist) says which
// file and why.
TEST_F(StartupTest, ALockFileThatCannotBeOpenedEndsTheProgramWithTheOpenBox)
{
    ASSERT_TRUE(QFile::link(folder.filePath("missing/lck.dat"), folder.filePath("lck.dat")));
    QProcess& process = Start("record.txt");
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(0, process.exitCode());
    EXPECT_EQ("Erro\t10\tErro ao avaliar dados da aplicação - 002.\\nO aplicativo será encerrado.\\n\\nO arquivo \"" +
                  folder.filePath("lck.dat") +
                  "\", que impede que duas cópias do programa rodem ao mesmo tempo, não pôde ser aberto: a pasta onde "
                  "ele fica não existe.\n",
              Record("record.txt"));
}
