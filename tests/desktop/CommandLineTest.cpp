// What the installed programs answer on their command line, before and without a display.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A negative exitCode is not the program's own: -1 means it did not start or finish in time, -2
// that it crashed. Tests that expect 0, 1 or 2 fail on both.
struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

TRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Programs are taken from the folder of the test executable, not from PATH, so they have to be
    // built beside it.
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, arguments);
    // Also false when the program could not be started; a window left open would end here after 20
    // seconds.
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return {};
    }
    // exitCode() means nothing after a crash, so only the error output is passed on.
    if (process.exitStatus() != QProcess::NormalExit)
        return {-2, {}, QString::fromLocal8Bit(process.readAllStandardError())};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Neither a display nor the offscreen platform: whatever answers must not open a window.
QProcessEnvironment WithoutDisplay(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // Settings and data folders lead to the caller's temporary folder, so whatever a program
    // writes there shows up when the test looks whether it is still empty.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        environment.insert(name, home);
    return environment;
}

// The display test names its two programs itself and leaves out InstallDatabase, as it starts them
// with no arguments.
const QStringList Programs = {"VymexPeriod", "Rovezo", "InstallDatabase"};

QString UsageFirstLine(const QString& program) { return "Usage: " + program + " [--help | --version]\n"; }

}  // namespace

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutADisplayAndTouchNothing)
{
    // One folder serves all the runs and is checked once at the end, hidden files included.
    QTemporaryDir home;
    for (const QString& program : Programs) {
        SCOPED_TRACE(program.toStdString());
        for (const QString help : {"--help", "-h"}) {
            const TRun run = RunProgram(program, {help}, WithoutDisplay(home.path()));
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(UsageFirstLine(program))) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains("--version  show the version and exit")) << run.out.toStdString();
            EXPECT_EQ(run.err, QString());
        }
        const TRun version = RunProgram(program, {"--version"}, WithoutDisplay(home.path()));
        EXPECT_EQ(version.exitCode, 0);
        // Compared whole, so nothing may come before or after the version line.
        EXPECT_EQ(version.out, program + " 1.0.0.0\n");
        EXPECT_EQ(version.err, QString());
    }
    // InstallDatabase --help used to install a database.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(CommandLine, AnythingElseIsRefusedWithTheUsageAndExitCodeTwo)
{
    QTemporaryDir home;
    // clang-format off
    const struct {
        // An option after --help or --version is refused as an unexpected argument, even one that
        // would be unknown on its own: --bogus alone gives "unknown option", after --help
        // "unexpected argument".
        QStringList arguments;
        QString complaint;
    } cases[] = {
        {{"--bogus"},            "unknown option '--bogus'"},
        {{"-x"},                 "unknown option '-x'"},
        {{"file.txt"},           "unexpected argument 'file.txt'"},
        {{"--help", "--bogus"},  "unexpected argument '--bogus'"},
        {{"--version", "extra"}, "unexpected argument 'extra'"},
    };
    // clang-format on
    for (const QString& program : Programs)
        for (const auto& [arguments, complaint] : cases) {
            SCOPED_TRACE((program + u' ' + arguments.join(u' ')).toStdString());
            const TRun run = RunProgram(program, arguments, WithoutDisplay(home.path()));
            EXPECT_EQ(run.exitCode, 2);
            // The refusal goes to standard error alone, so a script reading the output gets
            // nothing.
            EXPECT_EQ(run.out, QString());
            EXPECT_TRUE(run.err.startsWith(program + ": " + complaint + "\n" + UsageFirstLine(program)))
                << run.err.toStdString();
        }
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The toolkit alone aborts (exit 134) with a paragraph about reinstalling.
TEST(CommandLine, WithoutADisplayAWindowedProgramSaysSoInOneLineAndEndsWithExitCodeOne)
{
    QTemporaryDir home;
    // clang-format off
    const struct {
        const char* variable;
        // The case of display :93 needs a machine with no X server under that number.
        const char* value;
        QString reason;
    } cases[] = {
        {nullptr,           nullptr, "no display to open a window on (DISPLAY is not set)"},
        {"DISPLAY",         ":93",   "could not connect to display :93"},
        {"QT_QPA_PLATFORM", "none",  "Could not find the Qt platform plugin \"none\" in \"\""},
    };
    // clang-format on
    for (const QString program : {"VymexPeriod", "Rovezo"})
        for (const auto& [variable, value, reason] : cases) {
            SCOPED_TRACE((program + u' ' + reason).toStdString());
            // Made anew for each case, so the variable of one case does not stay set in the next.
            QProcessEnvironment environment = WithoutDisplay(home.path());
            if (variable != nullptr)
                environment.insert(variable, value);
            const TRun run = RunProgram(program, {}, environment);
            EXPECT_EQ(run.exitCode, 1);
            // The whole error output is compared: a further warning from the toolkit fails the
            // test.
            EXPECT_EQ(run.err, program + ": cannot start: " + reason + "\n");
        }
}
