// A year of schedule rows (365 days, 730 workouts, 5,840 intervals), each insert after its
// "SELECT MAX(ID) + 1 ID FROM <table>" query, in one transaction, then every row read back
// by ID: once through TQuery as the mappers issue it (a statement object per operation) and
// once through raw SQLite prepared statements on the same table files. Prints the ratio of
// the medians of five repetitions.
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

constexpr int Days = 365;
constexpr int WorkoutsPerDay = 2;
constexpr int IntervalsPerWorkout = 8;

TTableDef Table(const char* name, std::vector<TFieldDef> fields)
{
    TTableDef def;
    def.TableName = QString::fromLatin1(name) + QStringLiteral(".DB");
    def.Fields.push_back({QStringLiteral("ID"), TFieldType::ftInteger, 0});
    for (TFieldDef& field : fields)
        def.Fields.push_back(std::move(field));
    def.Indexes.push_back({QString::fromLatin1(name) + QStringLiteral("Index0"), {QStringLiteral("ID")}, ixPrimary | ixUnique});
    return def;
}

void CreateScheduleTables(const QString& dir)
{
    const TFieldType i = TFieldType::ftInteger;
    const TTableDef defs[] = {
        Table("SCHEDULEDAYS", {{QStringLiteral("IDPRESCRIPTION"), i, 0}, {QStringLiteral("DAYDATE"), TFieldType::ftDate, 0}}),
        Table("SCHEDULEDWORKOUTS",
              {{QStringLiteral("IDDAY"), i, 0}, {QStringLiteral("NAME"), TFieldType::ftString, 30}, {QStringLiteral("COLOR"), i, 0},
               {QStringLiteral("NOTES"), TFieldType::ftString, 240}, {QStringLiteral("TIME0"), i, 0},
               {QStringLiteral("CALORIES0"), i, 0}, {QStringLiteral("TIME1"), i, 0}, {QStringLiteral("CALORIES1"), i, 0},
               {QStringLiteral("TIME2"), i, 0}, {QStringLiteral("CALORIES2"), i, 0}, {QStringLiteral("TIME3"), i, 0},
               {QStringLiteral("CALORIES3"), i, 0}}),
        Table("SCHEDULEDINTERVALS",
              {{QStringLiteral("IDWORKOUT"), i, 0}, {QStringLiteral("NAME"), TFieldType::ftString, 30},
               {QStringLiteral("DURATION"), TFieldType::ftTime, 0}, {QStringLiteral("COLOR"), i, 0},
               {QStringLiteral("INITIALHR"), i, 0}, {QStringLiteral("FINALHR"), i, 0}})};
    for (const TTableDef& def : defs) {
        TTable table;
        table.SetTableName(dir + QLatin1Char('/') + def.TableName);
        table.FieldDefs = def.Fields;
        table.IndexDefs = def.Indexes;
        table.CreateTable();
    }
}

const char* const DayInsert = "INSERT INTO SCHEDULEDAYS (ID, IDPRESCRIPTION, DAYDATE) VALUES (:ID, :IDPRESCRIPTION, :DAYDATE)";
const char* const WorkoutInsert =
    "INSERT INTO SCHEDULEDWORKOUTS (ID, IDDAY, NAME, COLOR, NOTES, TIME0, CALORIES0, TIME1, CALORIES1, TIME2, "
    "CALORIES2, TIME3, CALORIES3) VALUES (:ID, :IDDAY, :NAME, :COLOR, :NOTES, :TIME0, :CALORIES0, :TIME1, "
    ":CALORIES1, :TIME2, :CALORIES2, :TIME3, :CALORIES3)";
const char* const IntervalInsert =
    "INSERT INTO SCHEDULEDINTERVALS (ID, IDWORKOUT, NAME, DURATION, COLOR, INITIALHR, FINALHR) VALUES (:ID, "
    ":IDWORKOUT, :NAME, :DURATION, :COLOR, :INITIALHR, :FINALHR)";

// ---------------------------------------------------------------- through TQuery

struct EngineSide {
    TDatabase database;
    explicit EngineSide(const QString& dir)
    {
        database.SetDirectory(dir);
        database.SetDatabaseName(QStringLiteral("DatabaseBench"));
        database.Open();
    }

    static std::unique_ptr<TQuery> Statement(std::initializer_list<QString> lines)
    {
        auto query = std::make_unique<TQuery>();
        query->SetDatabaseName(QStringLiteral("DatabaseBench"));
        for (const QString& line : lines)
            query->SQL()->Add(line);
        return query;
    }

    static int NextId(const QString& table)
    {
        auto query = Statement({QStringLiteral("SELECT MAX(ID) + 1 ID FROM "), table});
        query->Open();
        const int id = query->FieldByName(QStringLiteral("ID"))->AsInteger();
        query->Close();
        return id == 0 ? 1 : id;
    }

    void WriteYear()
    {
        database.StartTransaction();
        const TDateTime first = EncodeDate(2024, 1, 1);
        for (int d = 0; d < Days; ++d) {
            const int dayId = NextId(QStringLiteral("SCHEDULEDAYS"));
            auto day = Statement({QString::fromLatin1(DayInsert)});
            day->ParamByName(QStringLiteral("ID"))->SetAsInteger(dayId);
            day->ParamByName(QStringLiteral("IDPRESCRIPTION"))->SetAsInteger(1);
            day->ParamByName(QStringLiteral("DAYDATE"))->SetAsDate(first + d);
            day->ExecSQL();
            for (int w = 0; w < WorkoutsPerDay; ++w) {
                const int workoutId = NextId(QStringLiteral("SCHEDULEDWORKOUTS"));
                auto workout = Statement({QString::fromLatin1(WorkoutInsert)});
                workout->ParamByName(QStringLiteral("ID"))->SetAsInteger(workoutId);
                workout->ParamByName(QStringLiteral("IDDAY"))->SetAsInteger(dayId);
                workout->ParamByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Aerobic base"));
                workout->ParamByName(QStringLiteral("COLOR"))->SetAsInteger(0x00FF8000);
                workout->ParamByName(QStringLiteral("NOTES"))->SetAsString(QStringLiteral("Keep the talk test"));
                for (int k = 0; k < 4; ++k) {
                    workout->ParamByName(QStringLiteral("TIME%1").arg(k))->SetAsInteger(10 * k);
                    workout->ParamByName(QStringLiteral("CALORIES%1").arg(k))->SetAsInteger(50 * k);
                }
                workout->ExecSQL();
                for (int n = 0; n < IntervalsPerWorkout; ++n) {
                    const int intervalId = NextId(QStringLiteral("SCHEDULEDINTERVALS"));
                    auto interval = Statement({QString::fromLatin1(IntervalInsert)});
                    interval->ParamByName(QStringLiteral("ID"))->SetAsInteger(intervalId);
                    interval->ParamByName(QStringLiteral("IDWORKOUT"))->SetAsInteger(workoutId);
                    interval->ParamByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Zone 1"));
                    interval->ParamByName(QStringLiteral("DURATION"))->SetAsTime(EncodeTime(0, 5, 0, 0));
                    interval->ParamByName(QStringLiteral("COLOR"))->SetAsInteger(0x0000FF00);
                    interval->ParamByName(QStringLiteral("INITIALHR"))->SetAsInteger(120 + n);
                    interval->ParamByName(QStringLiteral("FINALHR"))->SetAsInteger(130 + n);
                    interval->ExecSQL();
                }
            }
        }
        database.Commit();
    }

    static long long ReadTable(const QString& table, int rows)
    {
        long long sum = 0;
        for (int id = 1; id <= rows; ++id) {
            auto query = Statement({QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = :ID")});
            query->ParamByName(QStringLiteral("ID"))->SetAsInteger(id);
            query->Open();
            sum += query->FieldByName(QStringLiteral("ID"))->AsInteger() + query->Fields(1)->AsInteger();
            sum += query->Fields(2)->AsString().size();
        }
        return sum;
    }

    long long ReadYear()
    {
        return ReadTable(QStringLiteral("SCHEDULEDAYS"), Days) + ReadTable(QStringLiteral("SCHEDULEDWORKOUTS"), Days * WorkoutsPerDay)
               + ReadTable(QStringLiteral("SCHEDULEDINTERVALS"), Days * WorkoutsPerDay * IntervalsPerWorkout);
    }
};

// ---------------------------------------------------------------- raw SQLite

struct RawSide {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;

    explicit RawSide(const QString& dir)
    {
        // A file main database, as the engine keeps, so that the commit over the three
        // files is atomic on both sides.
        sqlite3_open((QFile::encodeName(dir).toStdString() + "/.raw-main.db").c_str(), &db);
        for (const char* table : {"SCHEDULEDAYS", "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"}) {
            const std::string attach = "ATTACH DATABASE '" + QFile::encodeName(dir).toStdString() + "/" + table + ".DB' AS t_" + table;
            sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        }
    }
    ~RawSide()
    {
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    sqlite3_stmt* Statement(const std::string& sql)
    {
        sqlite3_stmt*& stmt = statements[sql];
        if (!stmt)
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        return stmt;
    }

    int NextId(const char* table)
    {
        sqlite3_stmt* stmt = Statement(std::string("SELECT MAX(ID) + 1 ID FROM ") + table);
        sqlite3_step(stmt);
        const int id = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        return id == 0 ? 1 : id;
    }

    static void Text(sqlite3_stmt* stmt, int index, const char* text) { sqlite3_bind_text(stmt, index, text, -1, SQLITE_STATIC); }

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

template <typename Side>
void YearOfSchedule(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CreateScheduleTables(dir.path());
        {
            Side side(dir.path());
            state.ResumeTiming();
            side.WriteYear();
            benchmark::DoNotOptimize(side.ReadYear());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_YearOfSchedule_TQuery(benchmark::State& state) { YearOfSchedule<EngineSide>(state); }
void BM_YearOfSchedule_RawSQLite(benchmark::State& state) { YearOfSchedule<RawSide>(state); }

BENCHMARK(BM_YearOfSchedule_RawSQLite)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_YearOfSchedule_TQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("TQuery / raw SQLite", "BM_YearOfSchedule_TQuery", "BM_YearOfSchedule_RawSQLite", 1.3);
    benchmark::Shutdown();
    return 0;
}
