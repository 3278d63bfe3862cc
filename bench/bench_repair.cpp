// The repair utility's verify, rebuild, repair and pack of a table of 100,000 rows
// (scheduled intervals, with the engine's lookup index; --rows=N for another size), each
// against SQLite doing the same work on a copy of the same file in the same run: verify
// against "PRAGMA integrity_check"; rebuild and repair, which both copy the rows, against
// copying them into a fresh file of the same schema with one INSERT ... SELECT in one
// transaction; pack against copying the file (the backup) and a VACUUM. Prints the ratios
// of the medians.
#include "bench/BenchSupport.h"
#include "database/Installer.h"
#include "platform/engine/Database.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "repair/DataModuleRovezo.h"
#include "repair/RovezoTbl.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

int Rows = 100000;
const QString TableFileName = QStringLiteral("SCHEDULEDINTERVALS.DB");

// sqlite3_open creates a missing file, which is how the rebuild's fresh database comes into being.
// The caller owns the returned handle and must close it with sqlite3_close.
sqlite3* Open(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    return db;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so its text is copied before it is freed; the exception
        // needs it afterwards.
        const std::string error = message != nullptr ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(sql + ": " + error);
    }
}

// The installed database with 100,000 intervals, the repair data module and its window.
struct Environment {
    // Declared first so that it is destroyed last: the window and the data module are gone before
    // the directory is deleted.
    QTemporaryDir home;
    QString directory;
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<TpFrmPrincipalReparador> window;

    Environment()
    {
        directory = home.path() + QStringLiteral("/database");
        InstallDatabase(directory);
        sqlite3* db = Open(TablePath());
        // The recursive query counts i from 1 to 100,000. The integer division (i + 7) / 8 puts
        // eight intervals in each workout: i = 1 to 8 give 1, i = 9 gives 2 and i = 100,000 gives
        // 12,500. A single INSERT is a single implicit transaction, so the filling does not commit
        // row by row.
        Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(Rows)
                     + ") INSERT INTO SCHEDULEDINTERVALS (ID, IDWORKOUT, NAME, DURATION, COLOR, INITIALHR, FINALHR) "
                       "SELECT i, (i + 7) / 8, 'Zone ' || (i % 5), '00:05:00.000', 65280, 120 + i % 40, 130 + i % 40 "
                       "FROM n");
        sqlite3_close(db);
        dataModule = std::make_unique<TpDataModule>();
        window = std::make_unique<TpFrmPrincipalReparador>();
        // CheckNothingFailed takes any text in this memo as a failure, so whatever the start-up
        // wrote there has to go.
        window->pMemoMensagem->clear();
    }

    QString TablePath() const { return directory + QLatin1Char('/') + TableFileName; }
    TTable* Table() const { return dataModule->FindTable(QStringLiteral("pTableSCHEDULEDINTERVALS")); }
    void RemoveBackups() const { QDir(directory + QStringLiteral("/ReparadorBAK")).removeRecursively(); }

    // A command that logged an engine error measured a failure, not the work.
    void CheckNothingFailed(benchmark::State& state) const
    {
        const QString log = window->pMemoMensagem->toPlainText();
        if (!log.isEmpty())
            state.SkipWithError(("the command logged: " + log).toStdString().c_str());
        // Counted by SQLite, so that the check adds nothing to the command's peak memory.
        sqlite3* db = Open(TablePath());
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM SCHEDULEDINTERVALS", -1, &count, nullptr);
        const bool allThere = sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == Rows;
        sqlite3_finalize(count);
        sqlite3_close(db);
        if (!allThere)
            state.SkipWithError("the table lost rows");
    }
};

// Benchmark functions receive only their State, so they reach the environment through this
// pointer. main sets it before the run starts.
Environment* env = nullptr;

// A copy of the table file beside it, for SQLite's side.
QString CopyOfTable()
{
    const QString copy = env->home.path() + QStringLiteral("/copy.db");
    // QFile::copy refuses to overwrite, so an earlier copy is removed first and each caller gets
    // the table as it stands at that moment.
    QFile::remove(copy);
    QFile::copy(env->TablePath(), copy);
    return copy;
}

void BM_Verify_Rovezo(benchmark::State& state)
{
    for (auto _ : state)
        VerifyTable(env->window.get(), env->Table());
    env->CheckNothingFailed(state);
}

void BM_Verify_IntegrityCheck(benchmark::State& state)
{
    const QString copy = CopyOfTable();
    for (auto _ : state) {
        // Opening and closing are inside the timed loop, so each pass starts with a new connection
        // and an empty SQLite page cache.
        sqlite3* db = Open(copy);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

void BM_Rebuild_Rovezo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        env->RemoveBackups();
        state.ResumeTiming();
        RebuildTable(env->window.get(), env->Table());
    }
    env->CheckNothingFailed(state);
}

// The statements that make the table, its indexes and its triggers, from the file itself.
std::vector<std::string> SchemaOf(const QString& path)
{
    sqlite3* db = Open(path);
    sqlite3_stmt* stmt = nullptr;
    // The comparison yields 1 for tables and 0 for the rest, so tables come before the indexes and
    // triggers that refer to them. Automatic indexes have no SQL and are left out; SQLite makes
    // them again with their table.
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY type = 'table' DESC, rowid",
                       -1, &stmt, nullptr);
    std::vector<std::string> statements;
    // The column text is valid only until the next step, so each statement is copied into a
    // string.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        statements.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return statements;
}

void BM_Rebuild_InsertSelect(benchmark::State& state)
{
    const QString copy = CopyOfTable();
    const std::vector<std::string> schema = SchemaOf(copy);
    const QString fresh = env->home.path() + QStringLiteral("/fresh.db");
    for (auto _ : state) {
        state.PauseTiming();
        // The CREATE statements need an empty database; tables left by the previous pass would
        // make them fail.
        QFile::remove(fresh);
        state.ResumeTiming();
        sqlite3* db = Open(fresh);
        // One transaction around the schema means one commit instead of one for each statement.
        Exec(db, "BEGIN");
        for (const std::string& statement : schema)
            Exec(db, statement);
        Exec(db, "COMMIT");
        Exec(db, "ATTACH DATABASE '" + QFile::encodeName(copy).toStdString() + "' AS source");
        Exec(db, "BEGIN");
        // SELECT * matches columns by position, which holds because both tables come from the same
        // CREATE statement. The indexes already exist, so their upkeep is part of the measured
        // insert.
        Exec(db, "INSERT INTO main.SCHEDULEDINTERVALS SELECT * FROM source.SCHEDULEDINTERVALS");
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
}

void BM_Repair_Rovezo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        env->RemoveBackups();
        env->window->pMemoMensagem->clear();
        state.ResumeTiming();
        RepairTable(env->window.get(), env->Table());
    }
    // A sound repair logs its action and its end, nothing else.
    if (env->window->pMemoMensagem->toPlainText().count(QLatin1Char('\n')) == 1)
        env->window->pMemoMensagem->clear();
    env->CheckNothingFailed(state);
}

void BM_Pack_Rovezo(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        env->RemoveBackups();
        state.ResumeTiming();
        PackTable(env->window.get(), env->Table());
    }
    env->CheckNothingFailed(state);
}

void BM_Pack_BackupAndVacuum(benchmark::State& state)
{
    // Taken once, before the loop, so after the first pass VACUUM works on a file that is already
    // compact. PackTable likewise gets the same table on each pass.
    const QString copy = CopyOfTable();
    const QString backup = env->home.path() + QStringLiteral("/backup.db");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backup);
        state.ResumeTiming();
        QFile::copy(copy, backup);
        sqlite3* db = Open(copy);
        // VACUUM cannot run inside a transaction, so there is no BEGIN here.
        Exec(db, "VACUUM");
        sqlite3_close(db);
    }
}

BENCHMARK(BM_Verify_IntegrityCheck)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Verify_Rovezo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Rebuild_InsertSelect)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Rebuild_Rovezo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Repair_Rovezo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Pack_BackupAndVacuum)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Pack_Rovezo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// Takes --rows=N out of the arguments.
void ReadRowCount(int& argc, char** argv)
{
    const std::string flag = "--rows=";
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with(flag))
            Rows = std::stoi(std::string(argv[i]).substr(flag.size()));
        else
            argv[kept++] = argv[i];
    argc = kept;
}

}  // namespace

int main(int argc, char** argv)
{
    ReadRowCount(argc, argv);
    TestEnvironment::IsolateFromUser();
    const auto removeHome = qScopeGuard(&TestEnvironment::RemoveHome);
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Environment environment;
    env = &environment;
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("verify: Rovezo / integrity_check", "BM_Verify_Rovezo", "BM_Verify_IntegrityCheck", 2.0);
    reporter.PrintRatio("rebuild: Rovezo / INSERT ... SELECT", "BM_Rebuild_Rovezo", "BM_Rebuild_InsertSelect", 3.0);
    reporter.PrintRatio("repair: Rovezo / INSERT ... SELECT", "BM_Repair_Rovezo", "BM_Rebuild_InsertSelect", 3.0);
    reporter.PrintRatio("pack: Rovezo / backup and VACUUM", "BM_Pack_Rovezo", "BM_Pack_BackupAndVacuum", 1.5);
    env = nullptr;
    benchmark::Shutdown();
    return 0;
}
