/*
 * Drives the repair and pack commands of the repair window on real table files and checks the log,
 * the progress bars, the backups and the tables afterwards. Tests stage damage or deleted rows
 * before Start, choose a table or leave the choice open to work on all of them, and then click the
 * command. One test starts a second process that keeps a table open, because a pack must be
 * refused while another program uses it; TearDown ends that process before the files are removed.
 */
#include "tests/repair/RepairFixture.h"

#include "platform/engine/Field.h"
#include "platform/engine/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include <set>

using namespace RepairFixture;

namespace {

const QString PackQuestion = QStringLiteral(
    "Este procedimento poderá levar alguns minutos.\nÉ extremamente indicado que, uma vez iniciado,\no processo de "
    "COMPACTAÇÃO não seja interrompido! \n\nDeseja continuar?");

// The values a progress bar takes while it is watched.
struct BarValues {
    // The connection is tied to the "watching" object and ends with it. That member is declared
    // after "values" and so destroyed first, which keeps a late signal from writing into a list
    // that is gone. valueChanged fires only on a real change, so setting the value a bar already
    // has is not recorded.
    explicit BarValues(QProgressBar* bar)
    {
        QObject::connect(bar, &QProgressBar::valueChanged, &watching, [this](int value) { values << value; });
    }
    QList<int> values;
    QObject watching;
};

// The values of a bar over a command on every table: the first table's, then each next
// table's starting from 0.
QList<int> EveryTable(const QList<int>& first, const QList<int>& each)
{
    // The first table's values stand alone, followed by 15 repeats that each begin with 0, for 16
    // tables in all. EveryTable({30, 100}, {30, 100}) starts 30, 100, 0, 30, 100 and holds 2 + 15
    // * 3 = 47 values.
    QList<int> values = first;
    for (int table = 1; table < 16; ++table)
        values << 0 << each;
    return values;
}

class RepairAndPack : public RepairWindow {
protected:
    void TearDown() override
    {
        // The process gets the end of its input and five seconds to finish before it is killed. It
        // must be gone before the base class deletes the folder with the table it holds.
        if (holder.state() != QProcess::NotRunning) {
            holder.closeWriteChannel();
            if (!holder.waitForFinished(5000))
                holder.kill();
        }
        RepairWindow::TearDown();
    }
    QString Subjects() const { return database->Path(QStringLiteral("Avaliados.db")); }
    void Pack()
    {
        DialogScript script;
        // Only the question is queued, so a further box, such as the one for a busy table, fails
        // the test.
        script.ExpectBox(PackQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        Click(window->pBotaoCompactar);
    }
    // A second program that keeps the table open, as the periodization program does.
    void HoldOpenInAnotherProcess(const QString& path)
    {
        holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/repair_table_holder"), {path});
        ASSERT_TRUE(holder.waitForStarted());
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        // Waiting for this line, not just for the process to start, ensures that the test goes on
        // only after the helper has reported itself ready.
        ASSERT_EQ(holder.readLine().trimmed(), "ready");
    }
    QProcess holder;
};

TEST_F(RepairAndPack, RepairSetsDuplicateKeysAsideInTheDataDirectory)
{
    AddSubjects(Subjects(), 3);
    AddDuplicateSubject(Subjects());
    ASSERT_EQ(RowCount(Subjects()), 4);
    Start();
    Choose("Avaliados.db");
    // Moves the bar off zero so that the command's reset shows up as the leading 0 in the recorded
    // values.
    window->pProgressBarReconstrucao->setValue(5);
    BarValues progress(window->pProgressBarReconstrucao);
    Click(window->pBotaoRepararTabela);
    // The first two lines were logged before the command, at the start and on choosing the table,
    // and are skipped.
    EXPECT_EQ(LogLines().mid(2), (QStringList{"Ação : Reparar tabela 'Avaliados.db'", "Concluído"}));
    EXPECT_EQ(progress.values, (QList<int>{0, 10, 30, 50, 75, 100}));

    TTable repaired;
    repaired.SetTableName(Subjects());
    repaired.Open();
    std::set<QString> keys;
    // Name and birth date together form the unique key. Three rows with three different keys mean
    // that just one of the two equal subjects was taken out.
    for (repaired.First(); !repaired.Eof(); repaired.Next())
        keys.insert(repaired.FieldByName("Nome")->AsString() + repaired.FieldByName("DataNascimento")->AsString());
    EXPECT_EQ(repaired.RecordCount(), 3);
    EXPECT_EQ(keys.size(), 3u);
    // Closed because the second repair further down works on this same table.
    repaired.Close();

    TTable setAside;
    setAside.SetTableName(database->Path(QStringLiteral("KeyViol_Avaliados.db")));
    setAside.Open();
    ASSERT_EQ(setAside.RecordCount(), 1);
    // Of the two equal subjects it is the later one, ID 4, that is set aside; subject 1 keeps its
    // place.
    EXPECT_EQ(setAside.FieldByName("Matricula")->AsString(), "DUP");
    EXPECT_TRUE(QFile::exists(database->Path(QStringLiteral("Rebuild_Avaliados.db"))));
    EXPECT_TRUE(QFile::exists(BackupFolder() + QStringLiteral("BK0Avaliados.db")));

    // The library's next backup takes the next free number.
    Click(window->pBotaoRepararTabela);
    EXPECT_TRUE(QFile::exists(BackupFolder() + QStringLiteral("BK1Avaliados.db")));
}

TEST_F(RepairAndPack, RepairOfAMissingTableCreatesItEmpty)
{
    // The table can still be chosen with its file gone, so the repair has to build it from its
    // definition, index included.
    ASSERT_TRUE(QFile::remove(database->Path(QStringLiteral("GOALS.DB"))));
    Start();
    Choose("GOALS.DB");
    Click(window->pBotaoRepararTabela);
    EXPECT_EQ(
        LogLines().mid(2),
        (QStringList{"Ação : Reparar tabela 'GOALS.DB'",
                     "Tabela danificada: 'GOALS.DB'. Registros recuperados: 0. Registros perdidos: 0.", "Concluído"}));
    EXPECT_EQ(RowCount(database->Path(QStringLiteral("GOALS.DB"))), 0);
    EXPECT_EQ(IndexNames(database->Path(QStringLiteral("GOALS.DB"))), QStringList{"pTableGOALSIndex0"});
}

TEST_F(RepairAndPack, PackShrinksATableWithDeletedRows)
{
    AddSubjects(Subjects(), 400);
    RawExec(Subjects(), QStringLiteral("DELETE FROM Avaliados WHERE ID > 10"));
    // Measured after the delete: SQLite keeps freed pages in the file, so removing 390 of 400 rows
    // does not shrink it by itself, and any loss in size comes from the pack.
    const qint64 before = QFileInfo(Subjects()).size();
    Start();
    Choose("Avaliados.db");
    Pack();
    EXPECT_EQ(LogLines().mid(2), (QStringList{"Ação : Compactar a base de dados", "Concluído!"}));
    EXPECT_LT(QFileInfo(Subjects()).size(), before);
    EXPECT_EQ(RowCount(Subjects()), 10);
    // The backup has the size from before the pack, which shows it was taken first.
    EXPECT_EQ(QFileInfo(BackupFolder() + QStringLiteral("BK0Avaliados.db")).size(), before);
    EXPECT_EQ(window->pProgressBarReconstrucao->value(), 100);
}

TEST_F(RepairAndPack, PackOfEveryTableStartsBothBarsFromZeroForEach)
{
    // No table is chosen here, which makes the command work on all of them; the log therefore has
    // no line for a choice.
    Start();
    BarValues rebuild(window->pProgressBarReconstrucao);
    BarValues verification(window->pProgressBarVerificacao);
    Pack();
    EXPECT_EQ(LogLines(),
              (QStringList{"Selecione uma base de dados.", "Ação : Compactar a base de dados", "Concluído!"}));
    EXPECT_EQ(rebuild.values, EveryTable({30, 100}, {30, 100}));
    const QList<int> verify{50, 60, 70, 80, 90, 100};
    EXPECT_EQ(verification.values, EveryTable(verify, verify));
    EXPECT_EQ(QDir(BackupFolder()).entryList({"BK0*"}, QDir::Files).size(), 16);
}

TEST_F(RepairAndPack, PackIsRefusedWhileAnotherProgramHoldsTheTable)
{
    AddSubjects(Subjects(), 400);
    RawExec(Subjects(), QStringLiteral("DELETE FROM Avaliados WHERE ID > 10"));
    // A checksum rather than a row count, so that any rewrite of the file would show, even one
    // that keeps the rows.
    const QByteArray before = Checksum(Subjects());
    HoldOpenInAnotherProcess(Subjects());
    Start();
    Choose("Avaliados.db");
    {
        DialogScript script;
        script.ExpectBox(PackQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        // The busy notice comes after the user has agreed to the question, so the two boxes are
        // queued in that order.
        script.ExpectBox(QStringLiteral("Para continuar com a compactação é necessário\nque todos os usuários saiam da "
                                        "Ruzevovoravi."),
                         QStringLiteral("Tabela ocupada!"), MB_OK, IDOK);
        Click(window->pBotaoCompactar);
    }
    EXPECT_EQ(Checksum(Subjects()), before);
    // The bar and the last log line end up the same as after a pack that ran; only the notice and
    // the unchanged checksum tell the refusal apart.
    EXPECT_EQ(window->pProgressBarReconstrucao->value(), 100);
    EXPECT_EQ(LogLines().back(), "Concluído!");
}

}  // namespace
