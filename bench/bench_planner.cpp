// The year planner of the main window as the user meets it: a year switch onto a year whose
// every day holds a workout, and the drop of a twelve-week macrocycle from the side bar onto
// an empty planner, each until the window has painted, against one full repaint of the
// planner showing that year in the same run. Counts the planner's paints of each and prints
// the ratios of the medians.
#include "bench/BenchSupport.h"
#include "database/Installer.h"
#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/Subject.h"
#include "model/TrainingProgramItem.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/YearPlanner.h"
#include "tests/support/CompleteAssessment.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/TestEnvironment.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int Recovery30 = 13;     // an installed workout
constexpr int AerobicSeason = 46;  // an installed twelve-week macrocycle
constexpr int FullYear = 2025;
constexpr int EmptyYear = 2024;

// The installed database, the data module, the main window shown on the planner page with
// an open prescription of one subject, a complete assessment and 2025 filled day by day.
struct Environment {
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<TpMainFormPeriodization> window;
    TPrescriptionController* controller = nullptr;
    std::unique_ptr<DialogScript> noBoxes;

    explicit Environment(const QString& home)
    {
        const QString directory = home + QStringLiteral("/database");
        InstallDatabase(directory);
        EngineAliases::AddAlias(DatabaseAlias, directory);
        dataModule = std::make_unique<TpDataModule>();
        pDataModule = dataModule.get();
        auto subject = std::make_unique<TQuery>();
        subject->SetDatabaseName(DatabaseVYMEX);
        subject->SQL()->Add(QStringLiteral("INSERT INTO AVALIADOS (ID, NOME) VALUES (1, 'Ana')"));
        subject->ExecSQL();
        // A box or dialog would wait for a user: the run stops instead.
        DialogScript::SetFailureReporter([](const QString& message) {
            std::fprintf(stderr, "unexpected: %s\n", qPrintable(message));
            std::abort();
        });
        noBoxes = std::make_unique<DialogScript>();
        window = std::make_unique<TpMainFormPeriodization>();
        window->show();
        QApplication::processEvents();
        controller = pPrescriptionController;
        controller->CurrentSubject = std::make_unique<TSubject>();
        controller->CurrentSubject->Load(1);
        controller->NewPrescription();
        TExercisePrescription& prescription = *controller->CurrentPrescription;
        prescription.Schedule->SetAvailableDays(252);
        AddCompleteAssessment(prescription, EncodeDate(EmptyYear, 2, 1));
        TWorkout workout;
        workout.Load(Recovery30);
        for (TDateTime day = EncodeDate(FullYear, 1, 1); day <= EncodeDate(FullYear, 12, 31); day += 1)
            prescription.ScheduleWorkout(&workout, day);
        window->SetFormState(stPrescriptionPlanner);
        ShowYear(EmptyYear);
    }

    ~Environment()
    {
        window.reset();
        noBoxes.reset();
        pDataModule = nullptr;
        dataModule.reset();
    }

    TYearPlanner& Planner() const { return *window->YearPlanner; }

    // The year on the planner, painted.
    void ShowYear(int year) const
    {
        Planner().SetYear(year);
        QApplication::processEvents();
    }

    // Drops the macrocycle on a Monday of the empty year, as the side bar's drag delivers it.
    void DropMacrocycle() const
    {
        TDateTime monday = EncodeDate(EmptyYear, 3, 4);
        QPoint cell;
        for (int y = 0; y < Planner().height() && cell.isNull(); ++y)
            for (int x = 0; x < Planner().width() && cell.isNull(); ++x) {
                TDateTime found = 0;
                if (Planner().DateAtPoint(x, y, found) && found == monday)
                    cell = QPoint(x + 2, y + 2);
            }
        window->DraggedItemID = AerobicSeason;
        Planner().OnDragDrop(&Planner(), window->pDBTreeViewMacrocycles, cell.x(), cell.y());
        QApplication::processEvents();
    }

    // Takes the dropped workouts off the empty year again; the number of days they were on.
    int RemoveDropped() const
    {
        TSchedule& schedule = *controller->CurrentPrescription->Schedule;
        int removed = 0;
        for (int i = schedule.Days.Count() - 1; i >= 0; --i) {
            schedule.SelectDay(i);
            int year = 0;
            int month = 0;
            int day = 0;
            DecodeDate(schedule.GetCurrentDay()->GetDate(), year, month, day);
            if (year == EmptyYear) {
                schedule.RemoveCurrentDay();
                ++removed;
            }
        }
        Planner().ClearCells();
        QApplication::processEvents();
        return removed;
    }
};

Environment* env = nullptr;

void BM_FullRepaint(benchmark::State& state)
{
    env->ShowYear(FullYear);
    for (auto _ : state)
        env->Planner().repaint();
    env->ShowYear(EmptyYear);
}

// The paints of the timed part of each iteration, per iteration.
class TimedPaints {
public:
    explicit TimedPaints(QWidget* widget) : counter_(widget) {}
    // Paints of the untimed part are not counted.
    template <typename Work>
    void Untimed(Work untimed)
    {
        const int before = counter_.paints;
        untimed();
        untimedPaints_ += counter_.paints - before;
    }
    benchmark::Counter PerIteration() const
    {
        return benchmark::Counter(counter_.paints - untimedPaints_, benchmark::Counter::kAvgIterations);
    }

private:
    PaintCounter counter_;
    int untimedPaints_ = 0;
};

void BM_YearSwitch(benchmark::State& state)
{
    TimedPaints paints(&env->Planner());
    for (auto _ : state) {
        env->ShowYear(FullYear);
        state.PauseTiming();
        paints.Untimed([] { env->ShowYear(EmptyYear); });
        state.ResumeTiming();
    }
    state.counters["paints"] = paints.PerIteration();
}

void BM_MacrocycleDrop(benchmark::State& state)
{
    TimedPaints paints(&env->Planner());
    for (auto _ : state) {
        env->DropMacrocycle();
        state.PauseTiming();
        paints.Untimed([&] {
            if (env->RemoveDropped() < 40)
                state.SkipWithError("the macrocycle's workouts were not placed");
        });
        state.ResumeTiming();
    }
    state.counters["paints"] = paints.PerIteration();
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_YearSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_MacrocycleDrop)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    TestEnvironment::IsolateFromUser();
    const auto removeHome = qScopeGuard(&TestEnvironment::RemoveHome);
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Environment environment(TestEnvironment::Home());
    env = &environment;
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("year switch onto a full year / one full repaint", "BM_YearSwitch", "BM_FullRepaint", 10.0);
    reporter.PrintRatio("macrocycle drop / one full repaint", "BM_MacrocycleDrop", "BM_FullRepaint", 10.0);
    reporter.PrintCounter("planner paints per year switch", "BM_YearSwitch", "paints", 3.0);
    reporter.PrintCounter("planner paints per macrocycle drop", "BM_MacrocycleDrop", "paints", 3.0);
    env = nullptr;
    benchmark::Shutdown();
    return 0;
}
