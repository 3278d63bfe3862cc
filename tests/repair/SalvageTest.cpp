/*
 * Damages a table file in one of three ways, runs the repair or rebuild command on it, and
 * compares what is left with a copy taken before the damage. Each parameter case passes through
 * Fill, Damage and then the window, and is judged by the log, the row counts, the backup and the
 * folder's file list. The damage has to come before Start, so that the program meets the file
 * already broken. A second fixture takes write permission from the data folder and expects both
 * commands to stop with one message.
 */
#include "tests/repair/RepairFixture.h"

#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <sqlite3.h>
#include <unistd.h>

using namespace RepairFixture;

namespace {

enum TDamage { dgHalf, dgEmptied, dgGarbage };

// The outcome one damaged table must give. Recovered and lost need not add up to the rows there
// were: of 630 workouts, the cut file gives 367 back and "até 352" lost, a bound above the 263
// really gone. The 40 programs cut in half give 19 and "até 17", which leaves at least 4 to the
// sentence about the table's end.
struct SalvageCase {
    const char* table;
    TDamage damage;
    bool rebuild;
    int recovered;
    // Text rather than a number, because the log puts "até" before a count that is an upper bound.
    const char* lost;
    bool lastLost;
};

// A year of workouts with notes long enough to fill some fifty pages, a hundred near the end
// deleted (which must not come back), and programs whose scripts run over several overflow
// pages each.
void Fill(const QString& path, const QString& table)
{
    // The comparison is case-sensitive, and a name that does not match falls through to the
    // programs. In the day column (i + 1) / 2 is an integer division, so rows 1 and 2 share day 1
    // and row 730 falls on day 365.
    if (table == "SCHEDULEDWORKOUTS.DB")
        RawExec(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 730) "
                      "INSERT INTO SCHEDULEDWORKOUTS (ID, IDDAY, NAME, COLOR, NOTES, TIME0, CALORIES0) "
                      "SELECT i, (i + 1) / 2, 'Workout ' || i, 255 * i, printf('%.200c', 'n') || i, i % 90, "
                      "NULL FROM n; DELETE FROM SCHEDULEDWORKOUTS WHERE ID BETWEEN 601 AND 700");
    else
        RawExec(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                      "INSERT INTO TRAININGPRGS (ID, NAME, SCRIPT) "
                      "SELECT i, 'Program ' || i, printf('%.9000c', 's') || i FROM n");
}

void Damage(const QString& path, TDamage damage)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    if (damage == dgGarbage) {
        // The fixed seed gives the same bytes on each run; the exact counts expected of the
        // garbage cases depend on it.
        QRandomGenerator random(24);
        QByteArray garbage(4096, '\0');
        for (char& byte : garbage)
            byte = static_cast<char>(random.bounded(256));
        // Half the size need not be a page boundary, so the block may spoil parts of two
        // neighbouring pages. It overwrites in place and leaves the file's length as it was.
        ASSERT_TRUE(file.seek(size / 2));
        ASSERT_EQ(file.write(garbage), garbage.size());
    } else {
        ASSERT_TRUE(file.resize(damage == dgHalf ? size / 2 : 0));
    }
}

// The rows of the table that equal, in every value, a row of the same table in the other file.
int RowsAsTheyWere(const QString& path, const QString& original, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString name = table.section('.', 0, 0);
    sqlite3_exec(db, QStringLiteral("ATTACH '%1' AS original").arg(original).toUtf8().constData(), nullptr, nullptr,
                 nullptr);
    // INTERSECT compares rows column by column in table order and takes two NULLs as equal, so the
    // NULL calories do not drop a workout. It also folds equal rows into one: a row recovered
    // twice would count once here, and RowCount in the test is what would show it.
    const QByteArray sql =
        QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM main.%1 INTERSECT SELECT * FROM original.%1)")
            .arg(name)
            .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    // A statement that could not be prepared stays null, and stepping it gives an error code
    // instead of a row. The -1 then matches no expected count, not even the 0 of an emptied table.
    const int rows = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class SalvageOfADamagedFile : public RepairWindow, public ::testing::WithParamInterface<SalvageCase> {
protected:
    // Hidden files are listed so that a working file left behind shows up. Directories are not, so
    // a new backup folder makes no difference.
    QStringList DataFolderFiles() const
    {
        return QDir(database->Directory()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_P(SalvageOfADamagedFile, KeepsTheFileAndEveryReadableRowAndCountsTheRest)
{
    const SalvageCase& c = GetParam();
    const QString path = database->Path(c.table);
    Fill(path, c.table);
    // Kept apart from the data folder, so the untouched copy does not turn up among the files
    // compared below.
    QTemporaryDir keep;
    const QString original = keep.filePath("original.db");
    ASSERT_TRUE(QFile::copy(path, original));
    Damage(path, c.damage);
    const QByteArray damaged = Checksum(path);
    Start();
    // Taken after Start, so files the program may make while starting belong to the baseline.
    const QStringList filesBefore = DataFolderFiles();
    Choose(c.table);
    if (c.rebuild) {
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        Click(window->pBotaoReconstruir);
    } else {
        Click(window->pBotaoRepararTabela);
    }
    const QString counts = QStringLiteral("Tabela danificada: '%1'. Registros recuperados: %2. Registros perdidos: %3.")
                               .arg(c.table)
                               .arg(c.recovered)
                               .arg(QString::fromUtf8(c.lost))
                         + (c.lastLost ? QStringLiteral(" Os registros do fim da tabela também se perderam.") : "");
    const QString action = c.rebuild ? QStringLiteral("Ação : Reconstruir tabela")
                                     : QStringLiteral("Ação : Reparar tabela '%1'").arg(c.table);
    // The two lines skipped are in the log before the button is clicked.
    EXPECT_EQ(LogLines().mid(2), (QStringList{action, counts, c.rebuild ? "Concluído!" : "Concluído"}))
        << LogLines().join('\n').toStdString();
    // The total shows that nothing extra came back, such as the deleted workouts 601 to 700; the
    // match on the next line shows that each row kept its values.
    EXPECT_EQ(RowCount(path), c.recovered);
    EXPECT_EQ(RowsAsTheyWere(path, original, c.table), c.recovered);
    // The backup must hold the damaged bytes exactly, so what the repair could not read is still
    // there afterwards.
    EXPECT_EQ(Checksum(BackupFolder() + "BK0" + c.table), damaged);
    EXPECT_EQ(DataFolderFiles(), filesBefore) << DataFolderFiles().join(' ').toStdString();
    // With the log cleared, a verification that finds no damage leaves just its opening and
    // closing lines.
    window->pMemoMensagem->clear();
    Click(window->pBotaoVerificar);
    EXPECT_EQ(LogLines(), (QStringList{"Ação : Verificar a base de dados", "Concluído!"}))
        << LogLines().join('\n').toStdString();
}

// clang-format off
// 630 workouts and 40 programs: a cut file tells the row numbers of the pages that are gone but
// not how many of them were used, nor how many records followed the last page it still names.
INSTANTIATE_TEST_SUITE_P(Cases, SalvageOfADamagedFile, ::testing::Values(
    //           table                   damage      rebuild  recovered  lost       last lost
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgHalf,     false,   367,       "até 352", true},
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgHalf,     true,    367,       "até 352", true},
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgEmptied,  false,   0,         "0",       false},
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgEmptied,  true,    0,         "0",       false},
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgGarbage,  false,   614,       "até 16",  false},
    SalvageCase{"SCHEDULEDWORKOUTS.DB", dgGarbage,  true,    614,       "até 16",  false},
    SalvageCase{"TRAININGPRGS.db",      dgGarbage,  false,   39,        "1",       false},
    SalvageCase{"TRAININGPRGS.db",      dgHalf,     true,    19,        "até 17",  true}));
// clang-format on

class ReadOnlyFolder : public RepairWindow {};

TEST_F(ReadOnlyFolder, GivesOneBoxAndNoDone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    Start();
    const QString folder = database->Directory();
    // Reading and searching stay allowed, so the tables can still be opened; what is refused is
    // creating, renaming or deleting files in the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString message = QStringLiteral("Não é possível gravar na pasta de dados %1.\nVerifique as permissões da "
                                           "pasta e tente novamente.")
                                .arg(QDir::cleanPath(folder));
    {
        DialogScript script;
        script.ExpectBox(RebuildQuestion, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
        script.ExpectBox(message, QStringLiteral("Pasta de dados protegida"), MB_ICONERROR | MB_OK, IDOK);
        Click(window->pBotaoReconstruir);
    }
    // Each line of the box's text becomes a log line. The rebuild has logged its action before it
    // finds the folder protected, while the repair below logs the message alone.
    EXPECT_EQ(LogLines().mid(1), QStringList{"Ação : Reconstruir tabela"} + message.split('\n'));
    window->pMemoMensagem->clear();
    {
        DialogScript script;
        script.ExpectBox(message, QStringLiteral("Pasta de dados protegida"), MB_ICONERROR | MB_OK, IDOK);
        Click(window->pBotaoRepararTabela);
    }
    EXPECT_EQ(LogLines(), message.split('\n'));
    // The expectations above do not end the test when they fail, so this line is still reached.
    // Without write permission the folder's contents could not be removed afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(QDir(BackupFolder()).exists());
}

}  // namespace
