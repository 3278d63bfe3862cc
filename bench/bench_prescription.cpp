// A full-year prescription (365 days, two workouts a day, eight intervals each, two
// assessments with three zones) saved and loaded through the model, against raw SQLite
// writing and reading the same rows of the same table files in the same run; and loads of
// a month, a year and four years of such a schedule, and of a month among ten other years,
// to show that a load grows with its own size only.
//
// The raw side runs the statements the model's save and load are made of, prepared once:
// the save takes each identifier with "SELECT MAX(ID) + 1" and inserts the row, in one
// transaction; the load selects each row set by its owner's identifier (prescription,
// assessments, zones, days in date order, workouts, intervals) and reads every column.
// A second write baseline inserts the rows with known identifiers and no identifier query.
// Both sides commit over a real main file, so a commit over several table files is atomic.
// Ratios are printed for wall-clock time (what the user waits for, commits included) and for
// CPU time (the work of the layers above SQLite, without the disk).
//
// Beside them, subjects created in one go (each checked for its code, as every save does):
// 16,000 against 8,000, to show that the check does not grow with the table.
#include "bench/BenchSupport.h"
#include "database/Installer.h"
#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "model/WriteTransaction.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The model's prescription and the raw writer both follow these counts. A full year makes 1
// prescription, 2 assessments, 6 zones, 365 days, 730 workouts and 5,840 intervals: 6,944 rows.
// The zone count steers the raw writer only, since the model makes its zones in RebuildZones.
constexpr int Days = 365;
constexpr int WorkoutsPerDay = 2;
constexpr int IntervalsPerWorkout = 8;
constexpr int Evaluations = 2;
constexpr int ZonesPerEvaluation = 3;

// The tables RawDatabase attaches and Clear empties. A table that a save writes to but that is
// absent here would keep its rows from one iteration to the next.
const char* const TreeTables[] = {"PRESCRIPTIONS", "PHYSICALASSESS",    "SCHEDULEDTRAININGZONES",
                                  "SCHEDULEDAYS",  "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"};

// The installed database, the data module, the configuration and one subject, for the run.
struct Environment {
    // Declared first and so destroyed last: the directory is removed after the objects that work
    // on the database inside it are gone.
    QTemporaryDir home;
    QString directory;
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<TSystem> system;
    std::unique_ptr<TSubject> subject;

    Environment()
    {
        directory = home.path() + "/database";
        InstallDatabase(directory);
        // The alias is registered after the database is installed in its directory and before the
        // data module is made.
        EngineAliases::AddAlias(DatabaseAlias, directory);
        dataModule = std::make_unique<TpDataModule>();
        pDataModule = dataModule.get();
        system = std::make_unique<TSystem>();
        pSystem = system.get();
        pSystem->Operator->SetName("Bench Operator");
        subject = std::make_unique<TSubject>();
        subject->SetName("Bench Subject");
        subject->SetGender("Female");
        subject->SetBirthDate(EncodeDate(1985, 5, 5));
        subject->Save();
    }

    // Takes things down in the reverse order of the constructor. Each global pointer is cleared
    // before its object is destroyed, so it never points to a dead one.
    ~Environment()
    {
        subject.reset();
        pSystem = nullptr;
        system.reset();
        pDataModule = nullptr;
        dataModule.reset();
    }
};

// Set by main for the duration of the run. The benchmarks and RawDatabase read it, so none of them
// can be used before main has made the environment.
Environment* env = nullptr;

// What the tree tables hold: prescriptions of these numbers of days, saved in this order.
std::vector<int> stored;
// Runs parallel to stored, entry for entry; the two lists are filled together in Stored and
// emptied together in RawDatabase::Clear.
std::vector<int> storedIds;

// A prescription of the given number of days from 1 January 2024, every day with two
// workouts of eight intervals, and two assessments with their zones.
std::unique_ptr<TExercisePrescription> Prescription(int days)
{
    auto prescription = std::make_unique<TExercisePrescription>();
    // The environment keeps ownership; all prescriptions made here point to the same subject.
    prescription->Subject = env->subject.get();
    const TDateTime first = EncodeDate(2024, 1, 1);
    prescription->SetInitialDate(first);
    // Sixty days after 1 January 2024 is 1 March, the date the raw writer stores as text.
    prescription->SetNextEvaluationDate(first + 60);
    for (int e = 0; e < Evaluations; ++e) {
        // The first assessment falls on the first day and the second 180 days later, on 29 June
        // 2024, even in a prescription of a single month. The new one is then fetched as the
        // current evaluation.
        prescription->NewEvaluation(first + 180 * e);
        TPhysicalEvaluation* evaluation = prescription->GetCurrentEvaluation();
        evaluation->SetRestingHR(60);
        evaluation->SetVTHR(150 + e);
        evaluation->SetPeakHR(180);
        evaluation->SetPredictedPeakHR(185);
        evaluation->SetSecondMinuteHR(120);
        evaluation->SetVTVO2(31.5f);
        evaluation->SetPeakVO2(42.0f);
        evaluation->SetGoal("Endurance");
        // Called once the heart rates and the other values of the assessment are set.
        evaluation->RebuildZones();
    }
    for (int d = 0; d < days; ++d) {
        // Days are added in date order, and each becomes the current day that the next line
        // fetches. A month of 31 days gets 62 workouts and 496 intervals.
        prescription->Schedule->NewDay(first + d);
        TScheduleDay* day = prescription->Schedule->GetCurrentDay();
        for (int w = 0; w < WorkoutsPerDay; ++w) {
            TScheduledWorkout* workout = day->NewWorkout();
            workout->SetName("Aerobic base");
            workout->SetColor(0x00FF8000);
            workout->SetNotes("Keep the talk test");
            for (int n = 0; n < IntervalsPerWorkout; ++n) {
                TScheduledWorkoutInterval* interval = workout->NewInterval();
                interval->SetName("Zone 1");
                interval->SetDuration(EncodeTime(0, 5, 0, 0));
                interval->SetColor(0x0000FF00);
                interval->SetInitialHR(120 + n);
                interval->SetFinalHR(130 + n);
            }
        }
    }
    return prescription;
}

std::unique_ptr<TExercisePrescription> FullYear() { return Prescription(Days); }

// ---------------------------------------------------------------- raw SQLite

class RawDatabase {
public:
    // A main database that is a real file, as the engine keeps one, so that a commit over
    // several table files is atomic on both sides.
    RawDatabase()
    {
        const QByteArray main = QFile::encodeName(env->home.filePath("raw-main.db"));
        sqlite3_open(main.constData(), &db_);
        for (const char* table : TreeTables) {
            // The path comes from the model's own database object, so the raw side reads and
            // writes the very files the model uses. The data module must exist by now.
            const std::string path = QFile::encodeName(pDataModule->pDatabase->TablePath(table)).toStdString();
            Exec("ATTACH DATABASE '" + path + "' AS raw_" + table);
        }
    }
    ~RawDatabase()
    {
        // SQLite does not close a connection while prepared statements remain on it, so they are
        // finalized first.
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    // A copy would finalize the same statements and close the same connection a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs SQL that returns no rows and throws on failure, so a missing table stops the run
    // instead of giving a fast but empty measurement.
    void Exec(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite and may be null, so it is copied before it is freed
            // and the exception is thrown.
            const std::string error = message != nullptr ? message : "";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + error);
        }
    }

    // Returns the statement for a text, preparing it on first use and keeping it for the life of
    // the connection. A failed preparation throws and leaves a null entry, so a later call for
    // that text tries again.
    sqlite3_stmt* Statement(const std::string& sql)
    {
        sqlite3_stmt*& stmt = statements_[sql];
        if (stmt == nullptr && sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        return stmt;
    }

    // Empties the tables and forgets what Stored noted about them. The two belong together: the
    // save benchmarks fill the tables without noting it, and the empty lists make the next Stored
    // call build its prescriptions anew instead of trusting old identifiers.
    void Clear()
    {
        for (const char* table : TreeTables)
            Exec(std::string("DELETE FROM ") + table);
        stored.clear();
        storedIds.clear();
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// SQLite keeps the pointer and makes no copy, so the text has to outlive the execution of the row.
// Callers pass literals or strings held in dates_.
void Text(sqlite3_stmt* stmt, int index, const char* text) { sqlite3_bind_text(stmt, index, text, -1, SQLITE_STATIC); }

// The reset makes the statement ready for the bindings of its next row.
void Run(sqlite3_stmt* stmt)
{
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
}

// The writes of a full year, each row after its identifier query or with a known one.
class RawWriter {
public:
    // The dates are formatted here, ahead of WriteYear, so that this work stays out of the
    // measured time. Entry 59, for example, is "2024-02-29".
    RawWriter(RawDatabase& db, bool identifierQueries) : db_(db), identifierQueries_(identifierQueries)
    {
        for (int d = 0; d < Days; ++d)
            dates_.push_back(QDate(2024, 1, 1).addDays(d).toString(Qt::ISODate).toStdString());
    }

    // Out of line, so that callgrind counts it alone (--toggle-collect='*RawWriter::WriteYear*',
    // against '*TPersistentObject::Save*' for the model).
    [[gnu::noinline]] void WriteYear()
    {
        db_.Exec("BEGIN");
        const int prescription = Next("PRESCRIPTIONS");
        sqlite3_stmt* row = db_.Statement("INSERT INTO PRESCRIPTIONS(ID, IDSUBJECT, INITIALDATE, NEXTEVALDATE, "
                                          "DAYSOFWEEKAV, OPERATORNAME) VALUES (?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int(row, 1, prescription);
        sqlite3_bind_int(row, 2, 1);
        Text(row, 3, "2024-01-01");
        Text(row, 4, "2024-03-01");
        sqlite3_bind_int(row, 5, 252);
        Text(row, 6, "Bench Operator");
        Run(row);
        for (int e = 0; e < Evaluations; ++e)
            WriteEvaluation(prescription, e);
        for (int d = 0; d < Days; ++d) {
            const int day = Next("SCHEDULEDAYS");
            sqlite3_stmt* dayRow =
                db_.Statement("INSERT INTO SCHEDULEDAYS(ID, IDPRESCRIPTION, DAYDATE) VALUES (?, ?, ?)");
            sqlite3_bind_int(dayRow, 1, day);
            sqlite3_bind_int(dayRow, 2, prescription);
            Text(dayRow, 3, dates_[static_cast<std::size_t>(d)].c_str());
            Run(dayRow);
            for (int w = 0; w < WorkoutsPerDay; ++w)
                WriteWorkout(day);
        }
        db_.Exec("COMMIT");
    }

private:
    // Gives the next identifier by one of two routes. Without queries it counts up a number per
    // table, which starts at 0 and so yields 1, 2, 3. With queries it asks the table; an empty one
    // gives null, read as 0 and turned into 1. The query route sees a row only after its insert,
    // so each identifier has to be used before the next is requested.
    int Next(const char* table)
    {
        int& known = known_[table];
        if (!identifierQueries_)
            return ++known;
        sqlite3_stmt* stmt = db_.Statement(std::string("SELECT MAX(ID) + 1 ID FROM ") + table);
        sqlite3_step(stmt);
        const int id = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        return id == 0 ? 1 : id;
    }

    void WriteEvaluation(int prescription, int e)
    {
        const int evaluation = Next("PHYSICALASSESS");
        sqlite3_stmt* row = db_.Statement(
            "INSERT INTO PHYSICALASSESS(ID, IDPRESCRIPTION, ASSESSDATE, RESTINGHR, VTHR, PEAKHR, PEAKVO2, PREDPKHR, "
            "VTVO2, FITNESSCORE, VTTOPEAK, SECONDMINHR, GOAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int(row, 1, evaluation);
        sqlite3_bind_int(row, 2, prescription);
        Text(row, 3, "2024-01-01");
        sqlite3_bind_int(row, 4, 60);
        // The assessments get 150 and 151, as in the model's prescription.
        sqlite3_bind_int(row, 5, 150 + e);
        sqlite3_bind_int(row, 6, 180);
        sqlite3_bind_double(row, 7, 42.0);
        sqlite3_bind_int(row, 8, 185);
        sqlite3_bind_double(row, 9, 31.5);
        sqlite3_bind_int(row, 10, -1);
        sqlite3_bind_int(row, 11, 0);
        sqlite3_bind_int(row, 12, 120);
        Text(row, 13, "Endurance");
        Run(row);
        for (int z = 0; z < ZonesPerEvaluation; ++z) {
            sqlite3_stmt* zone =
                db_.Statement("INSERT INTO SCHEDULEDTRAININGZONES(ID, IDEVALUATION, ZONENUMBER, COLOR, "
                              "INITIALHR, FINALHR) VALUES (?, ?, ?, ?, ?, ?)");
            // Next runs and resets a statement of its own while this one is being bound; that is
            // allowed because they are separate prepared statements.
            sqlite3_bind_int(zone, 1, Next("SCHEDULEDTRAININGZONES"));
            sqlite3_bind_int(zone, 2, evaluation);
            sqlite3_bind_int(zone, 3, z);
            sqlite3_bind_int(zone, 4, 255);
            // The three zones become 127 to 142, 147 to 162 and 167 to 182.
            sqlite3_bind_int(zone, 5, 127 + 20 * z);
            sqlite3_bind_int(zone, 6, 142 + 20 * z);
            Run(zone);
        }
    }

    void WriteWorkout(int day)
    {
        const int workout = Next("SCHEDULEDWORKOUTS");
        sqlite3_stmt* row = db_.Statement("INSERT INTO SCHEDULEDWORKOUTS(ID, IDDAY, NAME, COLOR, NOTES, TIME0, "
                                          "CALORIES0, TIME1, CALORIES1, TIME2, CALORIES2, TIME3, CALORIES3) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int(row, 1, workout);
        sqlite3_bind_int(row, 2, day);
        Text(row, 3, "Aerobic base");
        sqlite3_bind_int(row, 4, 0x00FF8000);
        Text(row, 5, "Keep the talk test");
        // Parameters 6 to 13 are the four pairs of time and calories, all written as 0.
        for (int k = 6; k <= 13; ++k)
            sqlite3_bind_int(row, k, 0);
        Run(row);
        for (int n = 0; n < IntervalsPerWorkout; ++n) {
            sqlite3_stmt* interval = db_.Statement("INSERT INTO SCHEDULEDINTERVALS(ID, NAME, IDWORKOUT, DURATION, "
                                                   "COLOR, INITIALHR, FINALHR) VALUES (?, ?, ?, ?, ?, ?, ?)");
            // The name comes before the workout's identifier in this column list, unlike in the
            // table definitions of the engine benchmark, so the numbers below follow this order.
            sqlite3_bind_int(interval, 1, Next("SCHEDULEDINTERVALS"));
            Text(interval, 2, "Zone 1");
            sqlite3_bind_int(interval, 3, workout);
            Text(interval, 4, "00:05:00.000");
            sqlite3_bind_int(interval, 5, 0x0000FF00);
            sqlite3_bind_int(interval, 6, 120 + n);
            sqlite3_bind_int(interval, 7, 130 + n);
            Run(interval);
        }
    }

    RawDatabase& db_;
    bool identifierQueries_;
    // The last identifier given out per table, used when no identifier queries are made. It starts
    // empty with each writer, which is why RawSave makes a new one after clearing the tables.
    std::map<std::string, int> known_;
    std::vector<std::string> dates_;
};

// What a plain reader keeps of a row: every column as a value.
struct RawRow {
    // Values are sorted by the type SQLite reports for them, so a value's place in the table is
    // not kept, only the order among values of its kind.
    std::vector<long long> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

// Walks from the prescription down to the intervals, one query per owner, and keeps all rows read.
// The same few statements serve the whole walk, each bound to a new owner's identifier.
class RawReader {
public:
    explicit RawReader(RawDatabase& db) : db_(db) {}

    // Returns the number of rows read, 6,944 for a full year written with the counts above.
    // Clearing the list keeps its memory, so later iterations do not have to grow it again.
    std::size_t ReadYear(int prescription)
    {
        rows_.clear();
        Select("SELECT * FROM PRESCRIPTIONS WHERE ID = ?", prescription);
        for (int evaluation : Select("SELECT * FROM PHYSICALASSESS WHERE IDPRESCRIPTION = ?", prescription))
            Select("SELECT * FROM SCHEDULEDTRAININGZONES WHERE IDEVALUATION = ?", evaluation);
        // Each Select has collected its identifiers and reset its statement before the loop body
        // starts, so the inner queries can be reused for each owner while the outer loop goes
        // through a finished list.
        for (int day : Select("SELECT * FROM SCHEDULEDAYS WHERE IDPRESCRIPTION = ? ORDER BY DAYDATE", prescription))
            for (int workout : Select("SELECT * FROM SCHEDULEDWORKOUTS WHERE IDDAY = ?", day))
                Select("SELECT * FROM SCHEDULEDINTERVALS WHERE IDWORKOUT = ?", workout);
        return rows_.size();
    }

private:
    // The identifiers of the rows read.
    std::vector<int> Select(const char* sql, int key)
    {
        sqlite3_stmt* stmt = db_.Statement(sql);
        sqlite3_bind_int(stmt, 1, key);
        std::vector<int> ids;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            RawRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row.integers.push_back(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: row.reals.push_back(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT:
                    // SQLite's text pointer lasts only until the next step or reset, so the
                    // characters are copied into the row.
                    row.texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                    break;
                // A null or a blob is kept as an empty text.
                default: row.texts.emplace_back(); break;
                }
            // Takes the first integer of the row as its identifier, so ID has to come before the
            // other integer columns and must not be null.
            ids.push_back(static_cast<int>(row.integers.front()));
            rows_.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return ids;
    }

    RawDatabase& db_;
    std::vector<RawRow> rows_;
};

// ---------------------------------------------------------------- benchmarks

void BM_Save_Model(benchmark::State& state)
{
    // A second connection to the table files, used just to empty them between saves; the measured
    // work goes through the model's own database.
    RawDatabase cleaner;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the tables and building the prescription happen with the timer stopped, so each
        // save starts from the same empty state and only Save is measured.
        cleaner.Clear();
        auto prescription = FullYear();
        state.ResumeTiming();
        prescription->Save();
        state.PauseTiming();
        // Frees the whole tree of days, workouts and intervals before the timer runs again.
        prescription.reset();
        state.ResumeTiming();
    }
}

void RawSave(benchmark::State& state, bool identifierQueries)
{
    // Lives across the iterations, so the statements are prepared in the first one and reused in
    // the later ones.
    RawDatabase db;
    for (auto _ : state) {
        state.PauseTiming();
        db.Clear();
        // A new writer starts its identifiers at 1 again, which fits the tables just emptied.
        RawWriter writer(db, identifierQueries);
        state.ResumeTiming();
        writer.WriteYear();
    }
}

void BM_Save_RawWithIdentifierQueries(benchmark::State& state) { RawSave(state, true); }
void BM_Save_RawInsertsOnly(benchmark::State& state) { RawSave(state, false); }

// The identifier of the last of the prescriptions, saved into emptied tables unless they
// hold exactly these already.
int Stored(const std::vector<int>& prescriptions)
{
    // The library calls a benchmark function several times, for its repetitions and to settle the
    // number of iterations. The comparison avoids saving the same prescriptions again each time.
    // Order counts as well as content, because the last entry is the one to be loaded.
    if (stored != prescriptions) {
        // The temporary connection is closed at the end of this statement, before the model starts
        // to save.
        RawDatabase().Clear();
        for (int days : prescriptions) {
            auto prescription = Prescription(days);
            prescription->Save();
            storedIds.push_back(prescription->GetID());
            stored.push_back(days);
        }
    }
    // For ten years followed by a month this is the identifier of the month. The list must not be
    // empty.
    return storedIds.back();
}

int SavedYear() { return Stored({Days}); }

// Loads the prescription into a new object in each iteration, so nothing loaded earlier can be
// reused from it. Creating the object is part of the measured time, destroying it is not.
void LoadThroughModel(benchmark::State& state, int id)
{
    for (auto _ : state) {
        auto prescription = std::make_unique<TExercisePrescription>();
        prescription->Subject = env->subject.get();
        prescription->Load(id);
        benchmark::DoNotOptimize(prescription->Schedule->Days.Count());
        state.PauseTiming();
        prescription.reset();
        state.ResumeTiming();
    }
}

constexpr int Month = 31;
// 1,461 days, one leap day included: from 1 January 2024 to 31 December 2027.
constexpr int FourYears = 4 * Days + 1;

// The prescription is saved while the argument is worked out, before the measured loop begins, so
// the preparation does not count.
void BM_Load_Model(benchmark::State& state) { LoadThroughModel(state, SavedYear()); }
void BM_Load_Model_Month(benchmark::State& state) { LoadThroughModel(state, Stored({Month})); }
void BM_Load_Model_FourYears(benchmark::State& state) { LoadThroughModel(state, Stored({FourYears})); }
void BM_Load_Model_MonthAmongTenYears(benchmark::State& state)
{
    // The month is saved last and is therefore the one loaded; the ten years before it only make
    // the tables larger.
    LoadThroughModel(state, Stored({Days, Days, Days, Days, Days, Days, Days, Days, Days, Days, Month}));
}

void BM_Load_Raw(benchmark::State& state)
{
    // Saved through the model, so the raw reader and BM_Load_Model read the same stored rows.
    const int id = SavedYear();
    RawDatabase db;
    RawReader reader(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.ReadYear(id));
}

// ---------------------------------------------------------------- subjects

// Leaves the table with the run's own subject only.
void RemoveCreatedSubjects()
{
    auto query = NewStatement({"DELETE FROM AVALIADOS WHERE ID <> :ID"});
    query->ParamByName("ID")->SetAsInteger(env->subject->GetID());
    query->ExecSQL();
}

// Out of line, so that callgrind counts it alone (--toggle-collect='*SaveNewSubjects*').
[[gnu::noinline]] void SaveNewSubjects(int count)
{
    TWriteTransaction transaction;
    for (int n = 0; n < count; ++n) {
        TSubject subject;
        subject.SetName(QStringLiteral("Subject %1").arg(n));
        subject.SetCode(QString::number(100000 + n));
        subject.SetBirthDate(EncodeDate(1980, 1, 1) + n % 9000);
        subject.Save();
    }
    transaction.Commit();
}

void BM_CreateSubjects(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RemoveCreatedSubjects();
        state.ResumeTiming();
        SaveNewSubjects(static_cast<int>(state.range(0)));
    }
    RemoveCreatedSubjects();
}

BENCHMARK(BM_Save_RawInsertsOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Save_RawWithIdentifierQueries)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Save_Model)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Load_Raw)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Load_Model)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Load_Model_FourYears)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Load_Model_Month)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Load_Model_MonthAmongTenYears)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_CreateSubjects)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    TestEnvironment::IsolateFromUser();
    const auto removeHome = qScopeGuard(&TestEnvironment::RemoveHome);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Environment environment;
    env = &environment;
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The median of runs: at most 1.3x; no run over 1.5x.
    reporter.PrintRatio("save: model / raw inserts only", "BM_Save_Model", "BM_Save_RawInsertsOnly", 1.3);
    reporter.PrintRatio("save: model / raw inserts with identifier query", "BM_Save_Model",
                        "BM_Save_RawWithIdentifierQueries", 1.5);
    reporter.PrintRatio("load a year: model / raw selects", "BM_Load_Model", "BM_Load_Raw", 2.0);
    reporter.PrintRatio("load: four years / one year", "BM_Load_Model_FourYears", "BM_Load_Model", 5.0);
    reporter.PrintRatio("load a month: among ten other years / alone", "BM_Load_Model_MonthAmongTenYears",
                        "BM_Load_Model_Month", 2.0);
    reporter.PrintRatio("subjects: 16,000 in one go / 8,000", "BM_CreateSubjects/16000", "BM_CreateSubjects/8000", 2.0);
    env = nullptr;
    benchmark::Shutdown();
    return 0;
}
