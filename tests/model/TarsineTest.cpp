/*
 * Feeds result files to TTarsine::ReadResultFile and checks the values read, the reason given in
 * Failure and the calls made by CopyToEvaluation. The reader finds its folder through pSystem:
 * UseFolder stores the path in the registry, then builds a new TSystem that loads it. That order
 * matters, since a system built earlier would not see the new path. ResultLines makes a complete
 * file of thirteen lines, tests vary single lines of it, and Write puts it in the temporary folder
 * as Result.qvr.
 */
#include "model/Tarsine.h"
#include "model/SystemConfig.h"
#include "tests/model/RegistryStore.h"
#include "tests/support/LocaleScope.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString VymexKey = QStringLiteral("Software\\Talvoran\\Vymex");

QByteArray ResultLines(const QByteArray& vtVO2, const QByteArray& peakVO2, const QByteArray& day = "14",
                       const QByteArray& month = "3")
{
    return "17\r\n61\r\n150\r\n180\r\n185\r\n" + vtVO2 + "\r\n" + peakVO2 + "\r\n140\r\n2\r\n75\r\n" + day + "\r\n"
         + month + "\r\n2024\r\n";
}

class ResultFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistryStore::Remove();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        UseFolder(folder.path());
    }

    void TearDown() override
    {
        system.reset();
        // pSystem does not own the system, so it is cleared to keep it from pointing at the
        // destroyed object.
        pSystem = nullptr;
        RegistryStore::Remove();
    }

    void UseFolder(const QString& path)
    {
        RegistryStore::WriteString(VymexKey, "DataExchangePath", path);
        // The new system is complete before the assignment destroys the old one. Until the next
        // line pSystem still points at the old one, so the two lines belong together.
        system = std::make_unique<TSystem>();
        pSystem = system.get();
    }

    void Write(const QByteArray& content)
    {
        // Opening with WriteOnly empties an existing file, so cases in a loop do not mix. The file
        // is closed when the function returns, which puts the content on disk before it is read.
        QFile file(folder.filePath("Result.qvr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<TSystem> system;
};

// Records the setters the import uses, in their order.
struct TEvaluationRecorder {
    // CopyToEvaluation accepts this recorder in place of a real evaluation, so the setters must
    // keep the names and arguments it calls. Floats are written without trailing zeros: 42.0
    // becomes "PeakVO2 42".
    QStringList calls;
    void SetRestingHR(int v) { calls << QStringLiteral("RestingHR %1").arg(v); }
    void SetVTHR(int v) { calls << QStringLiteral("VTHR %1").arg(v); }
    void SetPeakHR(int v) { calls << QStringLiteral("PeakHR %1").arg(v); }
    void SetPeakVO2(float v) { calls << QStringLiteral("PeakVO2 %1").arg(v); }
    void SetVTVO2(float v) { calls << QStringLiteral("VTVO2 %1").arg(v); }
    void SetVTToPeak(int v) { calls << QStringLiteral("VTToPeak %1").arg(v); }
    void SetPredictedPeakHR(int v) { calls << QStringLiteral("PredictedPeakHR %1").arg(v); }
    void SetSecondMinuteHR(int v) { calls << QStringLiteral("SecondMinuteHR %1").arg(v); }
    void SetFitnessScore(int v) { calls << QStringLiteral("FitnessScore %1").arg(v); }
};
}  // namespace

TEST_F(ResultFile, ReadsOneDecimalWhateverSeparatorWriterAndReaderUse)
{
    // The separator in the file and the one of the current locale vary independently: a point is
    // read under German rules, and a comma under the C locale.
    const struct {
        QLocale locale;
        QByteArray vt, peak;
    } cases[] = {
        {QLocale::c(), "31.5", "42.0"},
        {QLocale(QLocale::German, QLocale::Germany), "31.5", "42.0"},
        {QLocale::c(), "31,5", "42,0"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "31,5", "42,0"},
    };
    for (const auto& c : cases) {
        // The locale is in place before the file is read, since the conversion of the numbers is
        // what it could disturb.
        const LocaleScope scope(c.locale);
        Write(ResultLines(c.vt, c.peak));
        TTarsine tarsine;
        ASSERT_TRUE(tarsine.ReadResultFile()) << c.vt.constData() << " under " << c.locale.name().toStdString();
        EXPECT_FLOAT_EQ(tarsine.VTVO2, 31.5f);
        EXPECT_FLOAT_EQ(tarsine.PeakVO2, 42.0f);
        EXPECT_EQ(tarsine.SubjectID, 17);
        EXPECT_EQ(tarsine.RestingHR, 61);
        EXPECT_EQ(tarsine.VTHR, 150);
        EXPECT_EQ(tarsine.PeakHR, 180);
        EXPECT_EQ(tarsine.PredictedPeakHR, 185);
        EXPECT_EQ(tarsine.SecondMinuteHR, 140);
        EXPECT_EQ(tarsine.FitnessScore, 2);
        EXPECT_EQ(tarsine.VTToPeak, 75);
        EXPECT_EQ(tarsine.AssessDate, EncodeDate(2024, 3, 14));
    }
}

TEST_F(ResultFile, MalformedFilesReadFalseWithTheLineAndTheReasonAndKeepWhatWasConverted)
{
    const QByteArray complete = ResultLines("31.5", "42.0");
    // Cuts off the last line together with the line end before it, so the file ends in the month
    // with no line end and has exactly twelve lines.
    const QByteArray twelveLines = complete.left(complete.lastIndexOf("\r\n2024"));
    // The %1 stays in the returned text and is filled with the name of the file when the case is
    // compared.
    const auto notOneDecimal = [](const char* line) {
        return QStringLiteral("Line 6 of %1: \"") + line + "\" is not a number with one decimal, such as 31.5.";
    };
    const struct {
        const char* what;
        QByteArray content;
        QString reason;
    } cases[] = {
        {"two decimals", ResultLines("31.55", "42.0"), notOneDecimal("31.55")},
        {"no decimal", ResultLines("42", "42.0"), notOneDecimal("42")},
        {"two separators", ResultLines("31..5", "42.0"), notOneDecimal("31..5")},
        {"empty VO2", ResultLines("", "42.0"), notOneDecimal("")},
        {"31 February", ResultLines("31.5", "42.0", "31", "2"),
         "Lines 11 to 13 of %1: day 31, month 2, year 2024 is not a date that exists."},
        {"month 13", ResultLines("31.5", "42.0", "1", "13"),
         "Lines 11 to 13 of %1: day 1, month 13, year 2024 is not a date that exists."},
        {"12 lines", twelveLines, "Line 13 of %1: The file ends before this line (it has 12 lines; 13 are needed)."},
        {"letters in a heart rate", "17\r\n6a1\r\n", "Line 2 of %1: \"6a1\" is not a whole number."},
        {"empty file", "", "Line 1 of %1: \"\" is not a whole number."},
    };
    const QString file = "the result file \"" + folder.filePath("Result.qvr") + "\"";
    for (const auto& c : cases) {
        Write(c.content);
        TTarsine tarsine;
        EXPECT_FALSE(tarsine.ReadResultFile()) << c.what;
        EXPECT_EQ(c.reason.arg(file), tarsine.Failure) << c.what;
    }
    Write(ResultLines("31.55", "42.0"));
    TTarsine tarsine;
    ASSERT_FALSE(tarsine.ReadResultFile());
    EXPECT_EQ(tarsine.PredictedPeakHR, 185) << "lines before the failure keep their values";
    EXPECT_EQ(tarsine.VTVO2, 0.0f);
}

// Values no person can have: heart rates outside 1 to 300 bpm, VO2 not above 0 or above
// 150 ml/kg/min. The bounds themselves are read.
TEST_F(ResultFile, ImpossibleValuesReadFalseWithTheLineAndTheReason)
{
    // Splitting at the line feed leaves a carriage return at the end of each line, so the new
    // value needs one too. The number counts from 1 as in the messages, hence the index number -
    // 1.
    const auto withLine = [](int number, const QByteArray& value) {
        QList<QByteArray> lines = ResultLines("31.5", "42.0").split('\n');
        lines[number - 1] = value + "\r";
        return lines.join('\n');
    };
    const QString heartRate = "%1 of %2 bpm is impossible: it must be between 1 and 300 bpm.";
    const QString vo2 = "%1 of %2 ml/kg/min is impossible: it must be above 0 and at most 150 ml/kg/min.";
    // The cases stand on both sides of each bound: 1 and 300 are read while 0 and 301 are not, and
    // 0.1 and 150,0 are read while 0.0 and 150.1 are not. The largest and smallest 32-bit integers
    // still convert, so they must fail for their range and not as malformed numbers.
    const struct {
        int line;
        QByteArray value;
        QString reason;  // empty: read
    } cases[] = {
        {2, "-5", heartRate.arg("The resting heart rate", "-5")},
        {2, "0", heartRate.arg("The resting heart rate", "0")},
        {2, "1", ""},
        {3, "301", heartRate.arg("The heart rate at the threshold", "301")},
        {3, "300", ""},
        {4, "2147483647", heartRate.arg("The peak heart rate", "2147483647")},
        {5, "-2147483648", heartRate.arg("The predicted peak heart rate", "-2147483648")},
        {8, "999", heartRate.arg("The heart rate two minutes into recovery", "999")},
        {6, "0.0", vo2.arg("The VO2 at the threshold", "0.0")},
        {6, "0.1", ""},
        {7, "9999.0", vo2.arg("The peak VO2", "9999.0")},
        {7, "150.1", vo2.arg("The peak VO2", "150.1")},
        {7, "150,0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Write(withLine(c.line, c.value));
        TTarsine tarsine;
        EXPECT_EQ(c.reason.isEmpty(), tarsine.ReadResultFile());
        // The path and the reason go in with one call, so a percent sign followed by a digit in
        // the path is not taken for a place to fill.
        const QString failure = QStringLiteral("Line %1 of the result file \"%2\": %3")
                                    .arg(c.line)
                                    .arg(folder.filePath("Result.qvr"), c.reason);
        EXPECT_EQ(c.reason.isEmpty() ? QString() : failure, tarsine.Failure);
    }
}

TEST_F(ResultFile, LinesAfterTheThirteenthAndAnyLineEndAreAccepted)
{
    QByteArray lines = ResultLines("31.5", "42.0");
    lines.replace("\r\n150\r\n", "\n150\r").append("garbage\r\n").append(QByteArray(100000, 'x'));
    Write(lines);
    TTarsine tarsine;
    EXPECT_TRUE(tarsine.ReadResultFile());
    EXPECT_EQ(tarsine.VTHR, 150);
}

TEST_F(ResultFile, MissingFileFolderOrEmptyFolderSettingReadsFalse)
{
    TTarsine missingFile;
    EXPECT_FALSE(missingFile.ReadResultFile());
    EXPECT_EQ("The result file \"" + folder.filePath("Result.qvr") + "\" cannot be read: No such file or directory.",
              missingFile.Failure);

    // The folder named here is never created, so the reader meets a missing folder and not just a
    // missing file.
    UseFolder(folder.filePath("absent"));
    TTarsine missingFolder;
    EXPECT_FALSE(missingFolder.ReadResultFile());

    // With no folder set, a result file in the working folder must not be picked up.
    Write(ResultLines("31.5", "42.0"));
    const QString previous = QDir::currentPath();
    // An empty folder setting could turn the name into a relative path. Making the folder with a
    // valid file the current one would let such a read succeed and be noticed.
    QDir::setCurrent(folder.path());
    UseFolder("");
    TTarsine noFolder;
    EXPECT_FALSE(noFolder.ReadResultFile());
    EXPECT_EQ("No exchange folder is set, so there is no result file to read.", noFolder.Failure);
    // The current folder belongs to the whole process, so it must be put back for later tests. The
    // checks above do not abort, so this line is reached even when they fail.
    QDir::setCurrent(previous);
}

TEST_F(ResultFile, CopiesTheMeasuredValuesInTheAssessmentsOrder)
{
    Write(ResultLines("31.5", "42.0"));
    TTarsine tarsine;
    ASSERT_TRUE(tarsine.ReadResultFile());
    TEvaluationRecorder evaluation;
    tarsine.CopyToEvaluation(&evaluation);
    // The order differs from the file: peak VO2 is set before the VO2 at the threshold, though it
    // is the later line. Subject and date are not among the calls.
    EXPECT_EQ(evaluation.calls,
              (QStringList{"RestingHR 61", "VTHR 150", "PeakHR 180", "PeakVO2 42", "VTVO2 31.5", "VTToPeak 75",
                           "PredictedPeakHR 185", "SecondMinuteHR 140", "FitnessScore 2"}));
}
