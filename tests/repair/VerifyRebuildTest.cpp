/*
 * Drives the window's verify, rebuild and reindex buttons on healthy, broken and missing tables,
 * and checks the log, the progress bars, the files and the backups they leave. A test prepares the
 * table files first, then calls Start, chooses a table where the command is to work on one, and
 * clicks. Without a choice the command covers the whole database. Tests that expect boxes beyond
 * the rebuild question script them in the order they appear, and two tests also call the backup
 * functions directly.
 */
#include "tests/repair/RepairFixture.h"

#include "platform/engine/Field.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace RepairFixture;

namespace {

class VerifyAndRebuild : public RepairWindow {
protected:
    void Rebuild()
    {
        // The script has to exist before the click, because the box is answered while the click is
        // still being handled.
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        Click(window->pBotaoReconstruir);
    }
    QString Subjects() const { return database->Path(QStringLiteral("Avaliados.db")); }
};

TEST_F(VerifyAndRebuild, EveryHealthyTableVerifiesToTheEnd)
{
    AddSubjects(Subjects(), 3);
    Start();
    Click(window->pBotaoVerificar);
    EXPECT_EQ(LogLines(),
              (QStringList{"Selecione uma base de dados.", "Ação : Verificar a base de dados", "Concluído!"}));
    EXPECT_EQ(window->pProgressBarVerificacao->value(), 100);
}

TEST_F(VerifyAndRebuild, DamagedTableFileGivesTheEngineLines)
{
    AddSubjects(Subjects(), 3);
    QFile file(Subjects());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so these 100 bytes replace the SQLite header at the start and
    // the rest of the file stays. Closing it puts them on disk before the program opens the table.
    file.write(QByteArray(100, 'x'));
    file.close();
    Start();
    Choose("Avaliados.db");
    Click(window->pBotaoVerificar);
    const QStringList lines = LogLines();
    // Seven lines keep the checks below apart: index 4 is the code, and the last two are then 5
    // and 6 at the least.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[2], "Ação : Verificar a base de dados");
    EXPECT_TRUE(lines[4].startsWith("Codigo : 23")) << lines[4].toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Tabela : Avaliados.db", "Concluído!"}));
    // The log closes with "Concluído!" even so; it is the bar, short of half, that shows the check
    // broke off.
    EXPECT_LT(window->pProgressBarVerificacao->value(), 50);
}

TEST_F(VerifyAndRebuild, RebuildKeepsTheRowsAndNumbersItsBackups)
{
    AddSubjects(Subjects(), 5);
    // A table whose name only begins like this one's.
    QFile::copy(Subjects(), database->Path(QStringLiteral("Avaliados2.db")));
    Start();
    Choose("Avaliados.db");
    Rebuild();
    EXPECT_EQ(LogLines().mid(2), (QStringList{"Ação : Reconstruir tabela", "Concluído!"}));
    EXPECT_EQ(window->pProgressBarReconstrucao->value(), 100);
    EXPECT_EQ(window->pProgressBarVerificacao->value(), 100);
    EXPECT_EQ(RowCount(Subjects()), 5);
    // A backup that picked files by the beginning of their name would leave BK0Avaliados2.db here
    // too.
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files), QStringList{"BK0Avaliados.db"});

    // The second run takes the next number and leaves the first backup in place.
    Rebuild();
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files), (QStringList{"BK0Avaliados.db", "BK1Avaliados.db"}));
    // Read through the engine rather than with SQL, to see that after two rebuilds the table still
    // opens with its fields, its last row and both indexes.
    TTable rebuilt;
    rebuilt.SetTableName(Subjects());
    rebuilt.Open();
    ASSERT_EQ(rebuilt.RecordCount(), 5);
    rebuilt.Last();
    EXPECT_EQ(rebuilt.FieldByName("ID")->AsInteger(), 5);
    EXPECT_EQ(rebuilt.FieldByName("Nome")->AsString(), "Subject 5");
    EXPECT_EQ(rebuilt.FieldByName("Matricula")->AsString(), "M5");
    EXPECT_EQ(rebuilt.IndexDefs.size(), 2u);
}

// Three subjects and a duplicate make four rows: the copy takes the first three and stops with the
// bar at 50. The row left out can still be found in BK0, whose bytes equal the table before the
// rebuild.
TEST_F(VerifyAndRebuild, RowThatBreaksAUniqueIndexStopsTheCopyAndKeepsTheRowsBeforeIt)
{
    AddSubjects(Subjects(), 3);
    AddDuplicateSubject(Subjects());
    const QByteArray before = Checksum(Subjects());
    Start();
    Choose("Avaliados.db");
    Rebuild();
    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[2], "Ação : Reconstruir tabela");
    EXPECT_TRUE(lines[4].startsWith("Codigo : ")) << lines[4].toStdString();
    EXPECT_TRUE(lines.contains("Tabela : Avaliados.db"));
    EXPECT_EQ(lines.back(), "Concluído com falhas: veja as mensagens acima.");
    EXPECT_EQ(window->pProgressBarReconstrucao->value(), 50);
    EXPECT_EQ(RowCount(Subjects()), 3);
    EXPECT_EQ(Checksum(BackupFolder() + "BK0Avaliados.db"), before);
}

TEST_F(VerifyAndRebuild, MissingTableIsCreatedEmpty)
{
    ASSERT_TRUE(QFile::remove(database->Path(QStringLiteral("GOALS.DB"))));
    Start();
    Choose("GOALS.DB");
    {
        // The question comes first and the notice second: the user hears of the missing table
        // after agreeing to the rebuild.
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        script.ExpectBox(QStringLiteral("A tabela 'GOALS.DB' não foi encontrada.\nSerá criada uma tabela vazia."),
                         QStringLiteral("Tabela não encontrada"), MB_ICONINFORMATION | MB_OK, IDOK);
        Click(window->pBotaoReconstruir);
    }
    EXPECT_EQ(LogLines().back(), "Concluído!");
    EXPECT_EQ(RowCount(database->Path(QStringLiteral("GOALS.DB"))), 0);
    // The index shows that the new table got its definition and is more than an empty file.
    EXPECT_EQ(IndexNames(database->Path(QStringLiteral("GOALS.DB"))), QStringList{"pTableGOALSIndex0"});
}

TEST_F(VerifyAndRebuild, TableThatCannotBeExaminedEndsTheCommandOnEveryTable)
{
    // The table's index file is there, its data file is not.
    ASSERT_TRUE(QFile::remove(database->Path(QStringLiteral("GOALS.DB"))));
    // An empty index file is enough to change the outcome: a table with no files at all is created
    // anew, as in the test above, while this one gives an error box.
    QFile index(database->Path(QStringLiteral("GOALS.PX")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    Start();
    {
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        script.ExpectBox(QStringLiteral("Erro ao abrir tabela 'GOALS.DB'!"), Application->Title(), MB_OK | MB_ICONSTOP,
                         IDOK);
        Click(window->pBotaoReconstruir);
    }
    // The command ends at the error, so no closing line follows its action.
    EXPECT_EQ(LogLines(), (QStringList{"Selecione uma base de dados.", "Ação : Reconstruir tabela"}));
    // Avaliados was backed up before the command reached GOALS, and no other table got a backup.
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files), QStringList{"BK0Avaliados.db"});
    // Leaving early must still put the normal cursor back.
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(VerifyAndRebuild, TableWithAnAutoIncrementFieldIsNeverRebuilt)
{
    const QString path = database->Path(QStringLiteral("Usuario.DB"));
    ASSERT_TRUE(QFile::remove(path));
    // Takes the place of the usual table under the same file name, this time with an ftAutoInc
    // field.
    TTable counted;
    counted.SetTableName(path);
    counted.FieldDefs = {{"Numero", TFieldType::ftAutoInc, 0}, {"Nome", TFieldType::ftString, 100}};
    counted.CreateTable();
    const QByteArray before = Checksum(path);
    Start();
    Choose("Usuario.DB");
    Rebuild();
    EXPECT_EQ(LogLines().mid(2), (QStringList{"Ação : Reconstruir tabela",
                                              "Tabela: 'Usuario.DB' possui campo do tipo 'AutoIncrement'. "
                                              "Reconstrução abortada para esta tabela.",
                                              "Concluído!"}));
    // The refusal comes before the backup, hence the unchanged file and no backup folder, yet the
    // command still closes with "Concluído!".
    EXPECT_EQ(Checksum(path), before);
    EXPECT_FALSE(QDir(BackupFolder()).exists());
}

TEST_F(VerifyAndRebuild, BackupsZeroToThousandAndOnePresentStopTheRebuild)
{
    AddSubjects(Subjects(), 2);
    QDir().mkpath(BackupFolder());
    // Both ends count, so 1002 names are taken. The files are empty, as the name alone makes a
    // number used.
    for (int n = 0; n <= 1001; ++n) {
        QFile taken(BackupFolder() + QStringLiteral("BK%1Avaliados.db").arg(n));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    const QByteArray before = Checksum(Subjects());
    Start();
    Choose("Avaliados.db");
    TTable* subjects = Table("pTableAvaliados");
    QString copyPath;
    {
        DialogScript script;
        script.ExpectBox(QStringLiteral("Muitos backups no diretório '") + database->Directory() + "ReparadorBAK",
                         QStringLiteral("Erro no backup"), MB_ICONERROR | MB_OK, IDOK);
        // Called directly to see the result code, which the button does not hand back.
        EXPECT_EQ(BackupTable(window.get(), subjects, copyPath), BackupTooMany);
    }
    // A null string equals an empty one in Qt, so this holds as long as no path was written.
    EXPECT_EQ(copyPath, "");
    {
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        script.ExpectBox(QStringLiteral("Muitos backups no diretório '") + database->Directory() + "ReparadorBAK",
                         QStringLiteral("Erro no backup"), MB_ICONERROR | MB_OK, IDOK);
        Click(window->pBotaoReconstruir);
    }
    // Without a backup the rebuild must not touch the table, and the count of 1002 shows that no
    // backup was added or removed.
    EXPECT_EQ(Checksum(Subjects()), before);
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files).size(), 1002);
}

TEST_F(VerifyAndRebuild, BackupReportsTheCopyOfTheDataFileAndMeasuresTheTable)
{
    AddSubjects(Subjects(), 2);
    Start();
    TTable* subjects = Table("pTableAvaliados");
    // The table has just its data file here, so the two sizes agree.
    EXPECT_EQ(TableFilesSize(window.get(), subjects), QFileInfo(Subjects()).size());
    EXPECT_EQ(FileSize(window.get(), database->Path("NoSuchFile.db")), 0);
    EXPECT_GT(DiskFreeSpace(window.get()), std::int64_t{1} << 20);
    QString copyPath;
    EXPECT_EQ(BackupTable(window.get(), subjects, copyPath), BackupDone);
    EXPECT_EQ(copyPath, BackupFolder() + "BK0Avaliados.db");
    // With "0" passed in, the backup is still made, as BK1 shows, but the string comes back
    // unchanged instead of receiving the path.
    QString noPath = QStringLiteral("0");
    EXPECT_EQ(BackupTable(window.get(), subjects, noPath), BackupDone);
    EXPECT_EQ(noPath, "0");
    EXPECT_TRUE(QFile::exists(BackupFolder() + "BK1Avaliados.db"));
    // Without its data file the table has nothing to copy, which has a result of its own.
    ASSERT_TRUE(QFile::remove(database->Path("TRAININGPRGS.db")));
    EXPECT_EQ(BackupTable(window.get(), Table("pTableTRAININGPRGS"), copyPath), BackupNoFiles);
}

TEST_F(VerifyAndRebuild, ReindexRestoresADroppedIndex)
{
    AddSubjects(Subjects(), 3);
    RawExec(Subjects(), QStringLiteral("DROP INDEX \"NomeDataNasc\""));
    // Confirms the starting point: had the index not been dropped, the last checks would pass
    // without any reindexing.
    ASSERT_EQ(IndexNames(Subjects()), QStringList{"IndiceID"});
    Start();
    Choose("Avaliados.db");
    // No box is scripted, since this command asks no question.
    Click(window->pBotaoRefazerIndices);
    EXPECT_EQ(LogLines().mid(2), (QStringList{"Ação : Reconstruir os índices", "Concluído!"}));
    EXPECT_EQ(IndexNames(Subjects()), (QStringList{"IndiceID", "NomeDataNasc"}));
    EXPECT_EQ(window->pProgressBarVerificacao->value(), 100);
}

}  // namespace
