// The program coming up as the user starts it: a process that makes the application, the
// data module (database connection and dictionary) and the main window (its pages,
// controllers and queries), shows the window and ends once it has painted; against a
// process of the same program that shows a minimal Qt window of the same size, in the same
// run. Both processes are this program started again, so both load the same libraries.
// Runs on the platform the environment names (QT_QPA_PLATFORM=xcb under a display for a
// real one), offscreen otherwise.
#include "bench/BenchSupport.h"
#include "database/Installer.h"
#include "model/DataModule.h"
#include "platform/engine/Aliases.h"
#include "platform/ui/Application.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/TestEnvironment.h"
#include "workspace/mainwindow/Main.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const ShowOption = "--show=";

// Shows the window and lets the events run until it has painted once; false when it did
// not paint in time.
bool ShowUntilPainted(QWidget& window)
{
    PaintCounter painted(&window);
    window.show();
    const QDeadlineTimer deadline(10000);
    while (painted.paints == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return painted.paints > 0;
}

// The started process: shows one window and ends at once, as soon as it has painted.
[[noreturn]] void ShowAndEnd(int argc, char** argv, const char* which)
{
    TApplication application(argc, argv);
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "main") == 0) {
        dataModule = std::make_unique<TpDataModule>();
        pDataModule = dataModule.get();
        window = std::make_unique<TpMainFormPeriodization>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(792, 579);
    }
    // Tearing down is no part of coming up.
    std::_Exit(ShowUntilPainted(*window) ? EXIT_SUCCESS : EXIT_FAILURE);
}

QString program;

void StartAndWait(benchmark::State& state, const QString& which)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {QString::fromLatin1(ShowOption) + which});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != EXIT_SUCCESS) {
            state.SkipWithError("the window was not shown");
            return;
        }
    }
}

void BM_MinimalWindow(benchmark::State& state) { StartAndWait(state, QStringLiteral("minimal")); }
void BM_MainWindow(benchmark::State& state) { StartAndWait(state, QStringLiteral("main")); }

// The time is the processes', not this one's: iterations are counted on the wall clock.
BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], ShowOption, std::strlen(ShowOption)) == 0)
        ShowAndEnd(argc, argv, argv[1] + std::strlen(ShowOption));
    // The started processes find the installed database through this home.
    TestEnvironment::IsolateFromUser();
    const auto removeHome = qScopeGuard(&TestEnvironment::RemoveHome);
    QCoreApplication application(argc, argv);
    program = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    const QString directory = TestEnvironment::Home() + QStringLiteral("/database");
    InstallDatabase(directory);
    EngineAliases::AddAlias(DatabaseAlias, directory);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("main window shown / minimal Qt window shown", "BM_MainWindow", "BM_MinimalWindow", 2.5);
    benchmark::Shutdown();
    return 0;
}
