/*
 * Supplies the repair tests with a private database copy, a prepared registry and a running repair
 * window, plus helpers that stage and inspect table damage. The database is installed once and
 * copied for each test, and the alias is pointed at the copy, so damage never reaches the
 * installed one. SetUp prepares registry and copy, the test stages its data, and only then does
 * Start build the data module and the window; TearDown undoes this in reverse.
 */
#include "tests/repair/RepairFixture.h"

#include "database/Installer.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Field.h"
#include "platform/engine/Table.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <sqlite3.h>

namespace RepairFixture {

namespace {

// The database as installed, once per test run; each test works on a copy of it.
QString PristineDatabase()
{
    // A static local is initialised once, so the first caller pays for the installation and later
    // ones just get the path.
    static const QString directory = [] {
        const QString path = TestEnvironment::Home() + QStringLiteral("/installed-database");
        InstallDatabase(path);
        return path;
    }();
    return directory;
}

// Copies the files directly in the folder, not its subfolders. QFile::copy does not overwrite,
// which suits a target that has just been created.
void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

}  // namespace

DatabaseCopy::DatabaseCopy()
{
    // The trailing "/" is needed because Path() simply appends the file name; the alias gets the
    // same folder without it.
    directory_ = folder_.path() + QStringLiteral("/data.v2/");
    CopyFolder(PristineDatabase(), directory_);
    EngineAliases::AddAlias(QString::fromLatin1(DatabaseAliasName), QDir::cleanPath(directory_));
}

void ClearRegistry() { QFile::remove(TRegistry::StorePath()); }

void SetPeriodizationLanguage(std::optional<int> language)
{
    // The key is created even when no language is given. In that case a value already stored
    // stays, so call ClearRegistry first to have it absent.
    TRegistry registry;
    registry.OpenKey(QStringLiteral("Software\\Talvoran\\VYMEX\\Rorurododozor"), true);
    if (language)
        registry.WriteInteger(QStringLiteral("Language"), *language);
}

const QString RebuildQuestion =
    QStringLiteral("Este procedimento poderá levar alguns minutos.\nSerá feita uma cópia de segurança da(s) "
                   "tabela(s).\nÉ extremamente "
                   "indicado que, uma vez iniciado,\no processo não seja interrompido! \n\nDeseja continuar?");

void RawExec(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    // Without the create flag a wrong path fails here instead of leaving a new, empty database
    // behind.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the result is asserted last, so the
    // connection is closed even when the SQL failed.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

int RowCount(const QString& path)
{
    TTable table;
    table.SetTableName(path);
    table.Open();
    return table.RecordCount();
}

QStringList IndexNames(const QString& path)
{
    TTable table;
    table.SetTableName(path);
    table.Open();
    QStringList names;
    for (const TIndexDef& index : table.IndexDefs)
        names << index.Name;
    return names;
}

void AddSubjects(const QString& path, int count)
{
    // One transaction around all rows avoids a commit per row. Each %1 takes the same number: id 3
    // gives 'Subject 3', born 1970-01-04, with 'M3'.
    QString sql = QStringLiteral("BEGIN;");
    for (int id = 1; id <= count; ++id)
        sql += QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Matricula) VALUES (%1, 'Subject %1', "
                              "date('1970-01-01', '+%1 days'), 'M%1');")
                   .arg(id);
    RawExec(path, sql + QStringLiteral("COMMIT;"));
}

void AddDuplicateSubject(const QString& path)
{
    // The schema text is edited so that the index no longer counts as unique, the duplicate is
    // inserted, and the text is changed back. Each RawExec opens its own connection, so the insert
    // reads the altered schema. Subject 1 must exist and ID 4 must be free, as after
    // AddSubjects(path, 3).
    RawExec(path, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                                 "'CREATE UNIQUE INDEX', 'CREATE INDEX') WHERE name = 'NomeDataNasc';"));
    RawExec(path, QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Matricula) "
                                 "SELECT 4, Nome, DataNascimento, 'DUP' FROM Avaliados WHERE ID = 1;"));
    RawExec(path, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                                 "'CREATE INDEX', 'CREATE UNIQUE INDEX') WHERE name = 'NomeDataNasc';"));
}

void RepairWindow::SetUp()
{
    // Clearing removes the whole registry file, so it has to come before the language is written.
    ClearRegistry();
    SetPeriodizationLanguage(1);
    database = std::make_unique<DatabaseCopy>();
}

void RepairWindow::Start()
{
    dataModule = std::make_unique<TpDataModule>();
    window = std::make_unique<TpFrmPrincipalReparador>();
    window->show();
    // Waits until the window is really on screen, so that the simulated clicks and keys reach a
    // shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void RepairWindow::TearDown()
{
    // Window and data module go before the files they work on. In tests that never called Start
    // both pointers are empty and the resets do nothing.
    window.reset();
    dataModule.reset();
    database.reset();
}

void RepairWindow::Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void RepairWindow::Choose(const QString& tableName)
{
    QComboBox* list = window->pComboBoxTabelas;
    const int index = list->findText(tableName);
    // findText gives -1 for an unknown name, and the loop below would then never reach it. The
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_GE(index, 0) << tableName.toStdString();
    list->setFocus();
    // The keyboard moves the choice one item at a time, as a user's arrow keys do.
    while (list->currentIndex() != index)
        QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

QStringList RepairWindow::LogLines() const { return window->pMemoMensagem->toPlainText().split(QLatin1Char('\n')); }

TTable* RepairWindow::Table(const QString& componentName) const { return dataModule->FindTable(componentName); }

}  // namespace RepairFixture
