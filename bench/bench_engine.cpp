// A year of schedule rows (365 days, 730 workouts, 5,840 intervals), each insert after its
// "SELECT MAX(ID) + 1 ID FROM <table>" query, in one transaction, then every row read back
// by ID: through TQuery as the mappers issue it (a statement object per operation, taken
// from the statement pool, its text written in the code, one identifier query kept per
// table as the data module keeps them);
// through TQuery with every text and name made at run time; and through raw SQLite prepared
// statements on the same table files. Prints the ratios of the medians of five repetitions.
#include "bench/BenchSupport.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Database.h"
#include "platform/engine/FieldDefs.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// The loops that write and the loops that read both take their counts from these three. Reading
// goes by ID from 1 up to the product, for example 365 * 2 * 8 = 5,840 intervals, so a change here
// reaches both halves on both sides.
constexpr int Days = 365;
constexpr int WorkoutsPerDay = 2;
constexpr int IntervalsPerWorkout = 8;

TTableDef Table(const char* name, std::vector<TFieldDef> fields)
{
    TTableDef def;
    def.TableName = QString::fromLatin1(name) + QStringLiteral(".DB");
    // ID goes in ahead of the caller's fields. The reads depend on this order: they take column 0
    // as the ID, column 1 as an integer and column 2 as text.
    def.Fields.push_back({QStringLiteral("ID"), TFieldType::ftInteger, 0});
    for (TFieldDef& field : fields)
        def.Fields.push_back(std::move(field));
    // The unique index on ID means a read by ID finds at most one row.
    def.Indexes.push_back(
        {QString::fromLatin1(name) + QStringLiteral("Index0"), {QStringLiteral("ID")}, ixPrimary | ixUnique});
    return def;
}

// Both sides run on tables made here through the engine, so column layout and indexes are the same
// for each.
void CreateScheduleTables(const QString& dir)
{
    const TFieldType i = TFieldType::ftInteger;
    const TTableDef defs[] = {Table("SCHEDULEDAYS", {{QStringLiteral("IDPRESCRIPTION"), i, 0},
                                                     {QStringLiteral("DAYDATE"), TFieldType::ftDate, 0}}),
                              Table("SCHEDULEDWORKOUTS", {{QStringLiteral("IDDAY"), i, 0},
                                                          {QStringLiteral("NAME"), TFieldType::ftString, 30},
                                                          {QStringLiteral("COLOR"), i, 0},
                                                          {QStringLiteral("NOTES"), TFieldType::ftString, 240},
                                                          {QStringLiteral("TIME0"), i, 0},
                                                          {QStringLiteral("CALORIES0"), i, 0},
                                                          {QStringLiteral("TIME1"), i, 0},
                                                          {QStringLiteral("CALORIES1"), i, 0},
                                                          {QStringLiteral("TIME2"), i, 0},
                                                          {QStringLiteral("CALORIES2"), i, 0},
                                                          {QStringLiteral("TIME3"), i, 0},
                                                          {QStringLiteral("CALORIES3"), i, 0}}),
                              Table("SCHEDULEDINTERVALS", {{QStringLiteral("IDWORKOUT"), i, 0},
                                                           {QStringLiteral("NAME"), TFieldType::ftString, 30},
                                                           {QStringLiteral("DURATION"), TFieldType::ftTime, 0},
                                                           {QStringLiteral("COLOR"), i, 0},
                                                           {QStringLiteral("INITIALHR"), i, 0},
                                                           {QStringLiteral("FINALHR"), i, 0}})};
    for (const TTableDef& def : defs) {
        TTable table;
        // The path becomes, for example, dir/SCHEDULEDAYS.DB. RawSide builds the same path by
        // itself for its ATTACH, so the two must change together.
        table.SetTableName(dir + QLatin1Char('/') + def.TableName);
        table.FieldDefs = def.Fields;
        table.IndexDefs = def.Indexes;
        table.CreateTable();
    }
}

// Both sides run these insert texts. EngineSide sets the parameters by name, but RawSide binds
// them by position, and SQLite numbers named parameters in order of first appearance. Moving a
// name inside VALUES therefore means changing the raw bind indexes too.
const char* const DayInsert =
    "INSERT INTO SCHEDULEDAYS (ID, IDPRESCRIPTION, DAYDATE) VALUES (:ID, :IDPRESCRIPTION, :DAYDATE)";
const char* const WorkoutInsert =
    "INSERT INTO SCHEDULEDWORKOUTS (ID, IDDAY, NAME, COLOR, NOTES, TIME0, CALORIES0, TIME1, CALORIES1, TIME2, "
    "CALORIES2, TIME3, CALORIES3) VALUES (:ID, :IDDAY, :NAME, :COLOR, :NOTES, :TIME0, :CALORIES0, :TIME1, "
    ":CALORIES1, :TIME2, :CALORIES2, :TIME3, :CALORIES3)";
const char* const IntervalInsert =
    "INSERT INTO SCHEDULEDINTERVALS (ID, IDWORKOUT, NAME, DURATION, COLOR, INITIALHR, FINALHR) VALUES (:ID, "
    ":IDWORKOUT, :NAME, :DURATION, :COLOR, :INITIALHR, :FINALHR)";

// Indexed by TableRows, as ReadsByID is, so the order of both arrays must follow that enum.
const char* const IdentifierQueries[] = {"SELECT MAX(ID) + 1 ID FROM SCHEDULEDAYS",
                                         "SELECT MAX(ID) + 1 ID FROM SCHEDULEDWORKOUTS",
                                         "SELECT MAX(ID) + 1 ID FROM SCHEDULEDINTERVALS"};
const char* const ReadsByID[] = {"SELECT * FROM SCHEDULEDAYS WHERE ID = :ID",
                                 "SELECT * FROM SCHEDULEDWORKOUTS WHERE ID = :ID",
                                 "SELECT * FROM SCHEDULEDINTERVALS WHERE ID = :ID"};
const char* const TimeNames[] = {"TIME0", "TIME1", "TIME2", "TIME3"};
const char* const CalorieNames[] = {"CALORIES0", "CALORIES1", "CALORIES2", "CALORIES3"};
enum TableRows { DayRows, WorkoutRows, IntervalRows };

// ---------------------------------------------------------------- through TQuery

// How a statement's text and parameter names reach TQuery: written in the code, the lines
// made once and their statement objects taken from the pool, and one identifier query kept
// per table, as the programs' mappers and data module do; or text and names made at run
// time for every statement, each in a statement object of its own.
enum class Texts { Shared, MadeAtRunTime };

// The database is registered under this name and each statement finds it by the same name.
const QString DatabaseName = QStringLiteral("DatabaseBench");

// YearOfSchedule needs three things of a side: a constructor taking the directory, WriteYear and
// ReadYear. The template argument picks the variant at compile time, so the choice adds no branch
// to the measured run.
template <Texts texts>
struct EngineSide {
    TDatabase database;
    // Made once for the run, as the programs' statement lines are.
    static inline std::map<const char*, TSQLStrings> lines;
    // Keyed by the address of the text, not its characters, which works because callers pass the
    // pointers held in IdentifierQueries. Declared after the database, so these statements are
    // destroyed before it.
    std::map<const char*, TStatementPool::Statement> identifierQueries;

    explicit EngineSide(const QString& dir)
    {
        database.SetDirectory(dir);
        database.SetDatabaseName(DatabaseName);
        database.Open();
    }

    // The return type differs between the variants: a pool handle for Shared, a unique_ptr for
    // MadeAtRunTime. Callers hold it with auto and use it through * and ->, so one WriteYear
    // serves both.
    auto Statement(const char* sql)
    {
        if constexpr (texts == Texts::Shared) {
            TSQLStrings& shared = lines[sql];
            // An empty entry is one that operator[] has just created, so the text is added on
            // first use only. The map is static and keeps its lines when the next iteration builds
            // a new EngineSide.
            if (shared.Count() == 0)
                shared.Add(QString::fromLatin1(sql));
            return TStatementPool::Take(DatabaseName, shared);
        } else {
            auto query = std::make_unique<TQuery>();
            query->SetDatabaseName(DatabaseName);
            query->SQL()->Add(QString::fromLatin1(sql));
            return query;
        }
    }

    // Shared hands the literal straight to ParamByName, while MadeAtRunTime builds a QString for
    // each call, so the cost of making names falls inside the measured time.
    static TParam* Param(TQuery& query, const char* name)
    {
        if constexpr (texts == Texts::Shared)
            return query.ParamByName(name);
        else
            return query.ParamByName(QString::fromLatin1(name));
    }

    int NextId(TableRows table)
    {
        const char* sql = IdentifierQueries[table];
        // Owns the query in the run-time variant until the function returns. It stays outside the
        // branch because the plain pointer below is used after the branch ends.
        std::unique_ptr<TQuery> made;
        TQuery* query = nullptr;
        if constexpr (texts == Texts::Shared) {
            // The first call for a table fills this entry and later calls reuse the same
            // statement.
            TStatementPool::Statement& kept = identifierQueries[sql];
            if (!kept)
                kept = Statement(sql);
            query = kept.get();
        } else {
            made = Statement(sql);
            query = made.get();
        }
        // Opening again for each identifier makes the query see the row inserted since the last
        // call. The value is read before Close.
        query->Open();
        const int id = query->FieldByName("ID")->AsInteger();
        query->Close();
        // MAX over an empty table is NULL, and so is NULL + 1. A result of 0 is taken as that case
        // and numbering starts at 1; with a highest ID of 7 the query gives 8.
        return id == 0 ? 1 : id;
    }

    void WriteYear()
    {
        // One transaction covers all 6,935 inserts (365 + 730 + 5,840) and the identifier query
        // before each, so the run pays for one commit. The identifier queries see the uncommitted
        // rows because they run on the same database.
        database.StartTransaction();
        const TDateTime first = EncodeDate(2024, 1, 1);
        for (int d = 0; d < Days; ++d) {
            // The identifier is fetched before the insert and kept, because the workouts below
            // store it as IDDAY. Workouts pass theirs to their intervals in the same way.
            const int dayId = NextId(DayRows);
            auto day = Statement(DayInsert);
            Param(*day, "ID")->SetAsInteger(dayId);
            Param(*day, "IDPRESCRIPTION")->SetAsInteger(1);
            // Adding a whole number moves the date by days: d = 364 gives 30 December, as 2024 is
            // a leap year.
            Param(*day, "DAYDATE")->SetAsDate(first + d);
            day->ExecSQL();
            for (int w = 0; w < WorkoutsPerDay; ++w) {
                const int workoutId = NextId(WorkoutRows);
                auto workout = Statement(WorkoutInsert);
                Param(*workout, "ID")->SetAsInteger(workoutId);
                Param(*workout, "IDDAY")->SetAsInteger(dayId);
                Param(*workout, "NAME")->SetAsString(QStringLiteral("Aerobic base"));
                Param(*workout, "COLOR")->SetAsInteger(0x00FF8000);
                Param(*workout, "NOTES")->SetAsString(QStringLiteral("Keep the talk test"));
                for (int k = 0; k < 4; ++k) {
                    // For k = 2 this sets TIME2 to 20, and the next line sets CALORIES2 to 100.
                    Param(*workout, TimeNames[k])->SetAsInteger(10 * k);
                    Param(*workout, CalorieNames[k])->SetAsInteger(50 * k);
                }
                workout->ExecSQL();
                for (int n = 0; n < IntervalsPerWorkout; ++n) {
                    const int intervalId = NextId(IntervalRows);
                    auto interval = Statement(IntervalInsert);
                    Param(*interval, "ID")->SetAsInteger(intervalId);
                    Param(*interval, "IDWORKOUT")->SetAsInteger(workoutId);
                    Param(*interval, "NAME")->SetAsString(QStringLiteral("Zone 1"));
                    Param(*interval, "DURATION")->SetAsTime(EncodeTime(0, 5, 0, 0));
                    Param(*interval, "COLOR")->SetAsInteger(0x0000FF00);
                    Param(*interval, "INITIALHR")->SetAsInteger(120 + n);
                    Param(*interval, "FINALHR")->SetAsInteger(130 + n);
                    interval->ExecSQL();
                }
            }
        }
        database.Commit();
    }

    // Relies on the IDs running from 1 to rows without gaps, which holds when WriteYear has filled
    // empty tables. The sum makes use of three columns of each row: the first workout gives 1 + 1
    // + 12, the last being the length of "Aerobic base".
    long long ReadTable(TableRows table, int rows)
    {
        long long sum = 0;
        for (int id = 1; id <= rows; ++id) {
            // A statement is taken for each row, as the mappers would, whereas RawSide keeps one
            // for the whole loop. That difference is part of what the ratio shows.
            auto query = Statement(ReadsByID[table]);
            Param(*query, "ID")->SetAsInteger(id);
            query->Open();
            sum += query->FieldByName("ID")->AsInteger() + query->Fields(1)->AsInteger();
            sum += query->Fields(2)->AsString().size();
        }
        return sum;
    }

    long long ReadYear()
    {
        return ReadTable(DayRows, Days) + ReadTable(WorkoutRows, Days * WorkoutsPerDay)
             + ReadTable(IntervalRows, Days * WorkoutsPerDay * IntervalsPerWorkout);
    }
};

// ---------------------------------------------------------------- raw SQLite

struct RawSide {
    sqlite3* db = nullptr;
    // Keyed by the characters of the text, so a string put together anew on each call still finds
    // its prepared statement.
    std::map<std::string, sqlite3_stmt*> statements;

    explicit RawSide(const QString& dir)
    {
        // A file main database, as the engine keeps, so that the commit over the three
        // files is atomic on both sides.
        sqlite3_open((QFile::encodeName(dir).toStdString() + "/.raw-main.db").c_str(), &db);
        // Each table file is attached under a schema name of its own. The statements can still
        // name tables without a schema, because SQLite searches the attached databases and each
        // table name occurs in one of them.
        for (const char* table : {"SCHEDULEDAYS", "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"}) {
            const std::string attach =
                "ATTACH DATABASE '" + QFile::encodeName(dir).toStdString() + "/" + table + ".DB' AS t_" + table;
            sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        }
    }
    ~RawSide()
    {
        // Statements must be finalized first: sqlite3_close refuses to close a connection that
        // still has prepared ones.
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    sqlite3_stmt* Statement(const std::string& sql)
    {
        // A reference into the map, so that sqlite3_prepare_v2 writes the new statement directly
        // into its entry.
        sqlite3_stmt*& stmt = statements[sql];
        if (!stmt)
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        return stmt;
    }

    int NextId(const char* table)
    {
        sqlite3_stmt* stmt = Statement(std::string("SELECT MAX(ID) + 1 ID FROM ") + table);
        sqlite3_step(stmt);
        // sqlite3_column_int reads NULL as 0, which is how an empty table reaches the test below.
        const int id = sqlite3_column_int(stmt, 0);
        // The reset comes after the column is read and lets the next step run the query afresh.
        sqlite3_reset(stmt);
        return id == 0 ? 1 : id;
    }

    static void Text(sqlite3_stmt* stmt, int index, const char* text)
    {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay valid
        // and unchanged until the statement has been stepped.
        sqlite3_bind_text(stmt, index, text, -1, SQLITE_STATIC);
    }

    // A reset leaves the bindings in place, so callers bind each parameter again before the next
    // Run.
    void Run(sqlite3_stmt* stmt)
    {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }

    void WriteYear()
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        char date[16];
        for (int d = 0; d < Days; ++d) {
            const int dayId = NextId("SCHEDULEDAYS");
            sqlite3_stmt* day = Statement(DayInsert);
            sqlite3_bind_int(day, 1, dayId);
            sqlite3_bind_int(day, 2, 1);
            // Months of 28 days keep every text a valid date: d = 30 gives 2024-02-03. From d =
            // 336 the month wraps to January and dates repeat, which the table accepts since its
            // unique index is on ID alone. The buffer can be reused because Run steps the insert
            // before the next day overwrites it.
            std::snprintf(date, sizeof date, "2024-%02d-%02d", d / 28 % 12 + 1, d % 28 + 1);
            Text(day, 3, date);
            Run(day);
            for (int w = 0; w < WorkoutsPerDay; ++w) {
                const int workoutId = NextId("SCHEDULEDWORKOUTS");
                sqlite3_stmt* workout = Statement(WorkoutInsert);
                sqlite3_bind_int(workout, 1, workoutId);
                sqlite3_bind_int(workout, 2, dayId);
                Text(workout, 3, "Aerobic base");
                sqlite3_bind_int(workout, 4, 0x00FF8000);
                Text(workout, 5, "Keep the talk test");
                for (int k = 0; k < 4; ++k) {
                    // TIME and CALORIES alternate from position 6: k = 0 binds 6 and 7, k = 3
                    // binds 12 and 13.
                    sqlite3_bind_int(workout, 6 + 2 * k, 10 * k);
                    sqlite3_bind_int(workout, 7 + 2 * k, 50 * k);
                }
                Run(workout);
                for (int n = 0; n < IntervalsPerWorkout; ++n) {
                    const int intervalId = NextId("SCHEDULEDINTERVALS");
                    sqlite3_stmt* interval = Statement(IntervalInsert);
                    sqlite3_bind_int(interval, 1, intervalId);
                    sqlite3_bind_int(interval, 2, workoutId);
                    Text(interval, 3, "Zone 1");
                    Text(interval, 4, "00:05:00.000");
                    sqlite3_bind_int(interval, 5, 0x0000FF00);
                    sqlite3_bind_int(interval, 6, 120 + n);
                    sqlite3_bind_int(interval, 7, 130 + n);
                    Run(interval);
                }
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    long long ReadTable(const char* table, int rows)
    {
        long long sum = 0;
        // Prepared once, ahead of the loop; each pass only binds, steps and resets.
        sqlite3_stmt* stmt = Statement(std::string("SELECT * FROM ") + table + " WHERE ID = :ID");
        for (int id = 1; id <= rows; ++id) {
            sqlite3_bind_int(stmt, 1, id);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                sum += sqlite3_column_int(stmt, 0) + sqlite3_column_int(stmt, 1) + sqlite3_column_bytes(stmt, 2);
            sqlite3_reset(stmt);
        }
        return sum;
    }

    long long ReadYear()
    {
        return ReadTable("SCHEDULEDAYS", Days) + ReadTable("SCHEDULEDWORKOUTS", Days * WorkoutsPerDay)
             + ReadTable("SCHEDULEDINTERVALS", Days * WorkoutsPerDay * IntervalsPerWorkout);
    }
};

// Out of line, so that callgrind counts what is measured alone:
// valgrind --tool=callgrind --toggle-collect='*WriteAndReadYear*' build/bin/bench_engine
template <typename Side>
[[gnu::noinline]] long long WriteAndReadYear(Side& side)
{
    // The write has committed before the first read starts.
    side.WriteYear();
    return side.ReadYear();
}

template <typename Side>
void YearOfSchedule(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory for each iteration gives empty tables, so identifiers start at 1 again
        // and no iteration inherits rows from the one before.
        QTemporaryDir dir;
        CreateScheduleTables(dir.path());
        {
            // The inner block sets the side's lifetime: it opens the files while timing is paused
            // and closes them after timing is paused again, before the directory is removed.
            Side side(dir.path());
            state.ResumeTiming();
            // Keeps the sum in use, so the compiler cannot discard the reads as having no effect.
            benchmark::DoNotOptimize(WriteAndReadYear(side));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_YearOfSchedule_TQuery(benchmark::State& state) { YearOfSchedule<EngineSide<Texts::Shared>>(state); }
void BM_YearOfSchedule_TQueryTextsMadeAtRunTime(benchmark::State& state)
{
    YearOfSchedule<EngineSide<Texts::MadeAtRunTime>>(state);
}
void BM_YearOfSchedule_RawSQLite(benchmark::State& state) { YearOfSchedule<RawSide>(state); }

// Each repetition runs for at least two seconds, and the five repetitions supply the median that
// MedianReporter stores under the function's name.
BENCHMARK(BM_YearOfSchedule_RawSQLite)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_YearOfSchedule_TQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_YearOfSchedule_TQueryTextsMadeAtRunTime)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered function names. If either benchmark did not run, for
    // example because of a filter on the command line, no line is printed. With medians of 100 ms
    // raw and 125 ms through TQuery it prints 1.25x and "met"; 135 ms would print "MISSED", and
    // the exit code stays 0 either way.
    reporter.PrintRatio("TQuery / raw SQLite", "BM_YearOfSchedule_TQuery", "BM_YearOfSchedule_RawSQLite", 1.3);
    reporter.PrintRatio("TQuery, texts made at run time / raw SQLite", "BM_YearOfSchedule_TQueryTextsMadeAtRunTime",
                        "BM_YearOfSchedule_RawSQLite", 1.3);
    benchmark::Shutdown();
    return 0;
}
