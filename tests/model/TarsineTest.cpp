/*
 * Checks the import of an assessment result file: reading its thirteen lines into a TTarsine, the
 * message left in Failure when a line is refused, and the copy of the values into an evaluation. A
 * test writes Result.qvr into a temporary folder, and TTarsine finds that folder through the
 * exchange path in the registry and the global pSystem. UseFolder therefore has to run before
 * ReadResultFile, and SetUp does it for the usual case. Most contents come from ResultLines, a
 * valid file in which a test changes the part it is about.
 */
#include "model/Tarsine.h"
#include "model/SystemConfig.h"
#include "tests/model/RegistryStore.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString VymexKey = QStringLiteral("Software\\Talvoran\\Vymex");

// Builds a complete file with CRLF line ends. By line: 1 subject, 2 resting heart rate, 3 heart
// rate at the threshold, 4 peak, 5 predicted peak, 6 VO2 at the threshold, 7 peak VO2, 8 heart
// rate at the second minute, 9 fitness class, 10 threshold in percent of the peak, 11 day, 12
// month, 13 year. The line numbers in the expected messages depend on this order.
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
        // Values left by an earlier run are removed first, so the TSystem made in UseFolder meets
        // only the path written there.
        RegistryStore::Remove();
        ASSERT_TRUE(folder.isValid());
        UseFolder(folder.path());
    }

    void TearDown() override
    {
        system.reset();
        pSystem = nullptr;
        // Cleared after the TSystem is destroyed, so that nothing it might still store on its way
        // out reaches the next test.
        RegistryStore::Remove();
    }

    // Can be called again within a test to change the folder. The path is written before the new
    // TSystem is built, so it is in place whenever that object reads it. The assignment destroys
    // the previous TSystem, which is why pSystem must be set again right after it.
    void UseFolder(const QString& path)
    {
        RegistryStore::WriteString(VymexKey, "DataExchangePath", path);
        system = std::make_unique<TSystem>();
        pSystem = system.get();
    }

    // Opening with WriteOnly truncates the file, so in a loop each case sees its own bytes alone.
    // Without the Text flag the line ends are written as given. The QFile closes when it goes out
    // of scope, so the content is on disk before the test reads it. The file goes into the
    // temporary folder even when UseFolder has chosen another one.
    void Write(const QByteArray& content)
    {
        QFile file(folder.filePath("Result.qvr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder;
    std::unique_ptr<TSystem> system;
};

// Records the setters the import uses, in their order.
struct TEvaluationRecorder {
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
    // The second and third cases cross the separators: a point read under a German locale, where
    // the comma is the decimal sign, and a comma read under the C locale. A conversion that
    // followed the current locale would fail them.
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
    // Cuts in front of the line end that precedes the year, so the text stops right after the
    // month and has exactly 12 lines.
    const QByteArray twelveLines = complete.left(complete.lastIndexOf("\r\n2024"));
    // The text keeps its %1, which the loop below fills with the file's description; joining with
    // + leaves that placeholder alone.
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

// Each line holds its number and nothing else, within what a person can have; 0 is a value
// the assessment program did not measure and is read. Of two measured values, the resting
// heart rate is below the threshold's, which is not above the peak's, and the threshold's
// VO2 is not above the peak VO2.
TEST_F(ResultFile, EachLineIsItsNumberWithinWhatAPersonCanHave)
{
    // Replaces one line, counted from 1. Splitting at the line feed leaves a carriage return at
    // the end of each piece, so the new value needs its own to keep the line end whole.
    const auto withLine = [](int number, const QByteArray& value) {
        QList<QByteArray> lines = ResultLines("31.5", "42.0").split('\n');
        lines[number - 1] = value + "\r";
        return lines.join('\n');
    };
    const QString whole = "\"%1\" is not a whole number.";
    const QString oneDecimal = "\"%1\" is not a number with one decimal, such as 31.5.";
    const QString heartRate = "%1 of %2 bpm is impossible: it must be between 0 (not measured) and 300 bpm.";
    const QString vo2 = "%1 of %2 ml/kg/min is impossible: it must be between 0 (not measured) and 150 ml/kg/min.";
    const QString range = "%1 is %2, which is impossible: it must be between %3 and %4.";
    const QString fitness = "The fitness class", toPeak = "The VO2 at the threshold in percent of the peak";
    // clang-format off
    const struct {
        int line;
        // Values with a null byte give their length, as the constructor would otherwise stop at
        // that byte. Their literals are split because \0 followed by digits would be read as one
        // octal escape: "1\050" is two characters, not four.
        QByteArray value;
        // Control characters appear in the message as visible symbols: U+2400 for a null byte and
        // U+2409 for a tab.
        QString reason;  // empty: read
    } cases[] = {
        {4,  QByteArray("1\0" "50", 4), whole.arg(QString("1") + QChar(0x2400) + "50")},
        {13, QByteArray("2\0" "024", 5), whole.arg(QString("2") + QChar(0x2400) + "024")},
        {2,  " 61",          whole.arg(" 61")},
        {2,  "61 ",          whole.arg("61 ")},
        {2,  "6a1",          whole.arg("6a1")},
        {2,  "+61",          ""},
        {8,  "2147483648",   whole.arg("2147483648")},
        {2,  "-5",           heartRate.arg("The resting heart rate", "-5")},
        {2,  "0",            ""},
        {3,  "301",          heartRate.arg("The heart rate at the threshold", "301")},
        {4,  "300",          ""},
        {4,  "2147483647",   heartRate.arg("The peak heart rate", "2147483647")},
        {5,  "-2147483648",  heartRate.arg("The predicted peak heart rate", "-2147483648")},
        {5,  "0",            ""},
        {8,  "999",          heartRate.arg("The heart rate two minutes into recovery", "999")},
        {8,  "0",            ""},
        {6,  "0.0",          ""},
        {7,  "0,0",          ""},
        {6,  "-0.5",         vo2.arg("The VO2 at the threshold", "-0.5")},
        {7,  "150,0",        ""},
        {7,  "150.1",        vo2.arg("The peak VO2", "150.1")},
        {7,  "9999.0",       vo2.arg("The peak VO2", "9999.0")},
        {6,  QByteArray("31\0" "5", 4), oneDecimal.arg(QString("31") + QChar(0x2400) + "5")},
        {6,  "31 5",         oneDecimal.arg("31 5")},
        {6,  "31a5",         oneDecimal.arg("31a5")},
        {6,  "31.5\t",       oneDecimal.arg(QString("31.5") + QChar(0x2409))},
        {9,  "-1",           ""},
        {9,  "4",            ""},
        {9,  "5",            range.arg(fitness, "5", "-1", "4")},
        {9,  "100000",       range.arg(fitness, "100000", "-1", "4")},
        {10, "0",            ""},
        {10, "100",          ""},
        {10, "101",          range.arg(toPeak, "101", "0", "100")},
        {10, "-2147483648",  range.arg(toPeak, "-2147483648", "0", "100")},
        {13, "1899",         range.arg("The year", "1899", "1900", "2100")},
        {13, "1900",         ""},
        {13, "2100",         ""},
        {13, "2101",         range.arg("The year", "2101", "1900", "2100")},
        {3,  "61",           "The heart rate at the threshold (61 bpm) must be above the resting heart rate (61 bpm)."},
        {3,  "60",           "The heart rate at the threshold (60 bpm) must be above the resting heart rate (61 bpm)."},
        {3,  "62",           ""},
        {3,  "0",            ""},
        {4,  "149",          "The peak heart rate (149 bpm) must not be below the heart rate at the threshold (150 bpm)."},
        {4,  "150",          ""},
        {4,  "0",            ""},
        {7,  "31.4",         "The peak VO2 (31.4 ml/kg/min) must not be below the VO2 at the threshold (31.5 ml/kg/min)."},
        {7,  "31,5",         ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The two traces add the line number and the value to a failure report, since the cases
        // share the same checks.
        SCOPED_TRACE(c.line);
        SCOPED_TRACE(c.value.toStdString());
        Write(withLine(c.line, c.value));
        TTarsine tarsine;
        EXPECT_EQ(c.reason.isEmpty(), tarsine.ReadResultFile());
        // The number is filled in first. The path and the reason then go in together in one call,
        // so a percent sign followed by a digit in the path is not taken for a placeholder.
        const QString failure = QStringLiteral("Line %1 of the result file \"%2\": %3")
                                    .arg(c.line)
                                    .arg(folder.filePath("Result.qvr"), c.reason);
        EXPECT_EQ(c.reason.isEmpty() ? QString() : failure, tarsine.Failure);
    }
}

// A file whose writer was stopped in the middle of the year is refused, not read as the
// year 202.
TEST_F(ResultFile, AFileCutInItsLastLineIsRefused)
{
    const QByteArray complete = ResultLines("31.5", "42.0");
    // The last "4" before a line end is the final digit of 2024, so the file ends in "202" without
    // a line end. That is a whole number, and only the lower limit of 1900 for the year catches
    // it.
    Write(complete.left(complete.lastIndexOf("4\r\n")));
    TTarsine tarsine;
    EXPECT_FALSE(tarsine.ReadResultFile());
    EXPECT_EQ("Line 13 of the result file \"" + folder.filePath("Result.qvr")
                  + "\": The year is 202, which is impossible: it must be between 1900 and 2100.",
              tarsine.Failure);
}

// What the assessment program writes for values it did not measure.
TEST_F(ResultFile, ValuesNotMeasuredReadAsZero)
{
    Write("17\r\n0\r\n0\r\n0\r\n0\r\n0.0\r\n0,0\r\n0\r\n-1\r\n0\r\n14\r\n3\r\n2024\r\n");
    TTarsine tarsine;
    ASSERT_TRUE(tarsine.ReadResultFile()) << tarsine.Failure.toStdString();
    // One sum is enough for the five heart rates: negative ones are refused, so they can add up to
    // 0 only if each is 0.
    EXPECT_EQ(tarsine.RestingHR + tarsine.VTHR + tarsine.PeakHR + tarsine.PredictedPeakHR + tarsine.SecondMinuteHR, 0);
    EXPECT_EQ(tarsine.VTVO2, 0.0f);
    EXPECT_EQ(tarsine.PeakVO2, 0.0f);
    // The fitness class is the exception among these values: its line holds -1, which is kept as
    // it is, because 0 to 4 are accepted there too.
    EXPECT_EQ(tarsine.FitnessScore, -1);
    EXPECT_EQ(tarsine.VTToPeak, 0);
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
    // Nothing has been written yet, so the folder exists but the file does not. The message
    // carries the system's reason for that.
    TTarsine missingFile;
    EXPECT_FALSE(missingFile.ReadResultFile());
    EXPECT_EQ("The result file \"" + folder.filePath("Result.qvr") + "\" cannot be read: No such file or directory.",
              missingFile.Failure);

    UseFolder(folder.filePath("absent"));
    TTarsine missingFolder;
    EXPECT_FALSE(missingFolder.ReadResultFile());

    // With no folder set, a result file in the working folder must not be picked up.
    Write(ResultLines("31.5", "42.0"));
    // The working folder belongs to the whole process, so it is saved here and put back at the
    // end. The checks in between use EXPECT, which lets the test go on to that last step after a
    // failure.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // With an empty path, the bare file name would resolve to the working folder, where a valid
    // file now lies. A read that succeeded here would mean the empty setting was not checked.
    UseFolder("");
    TTarsine noFolder;
    EXPECT_FALSE(noFolder.ReadResultFile());
    EXPECT_EQ("No exchange folder is set, so there is no result file to read.", noFolder.Failure);
    QDir::setCurrent(previous);
}

TEST_F(ResultFile, CopiesTheMeasuredValuesInTheAssessmentsOrder)
{
    Write(ResultLines("31.5", "42.0"));
    TTarsine tarsine;
    ASSERT_TRUE(tarsine.ReadResultFile());
    TEvaluationRecorder evaluation;
    tarsine.CopyToEvaluation(&evaluation);
    // The order differs from that of the file: peak VO2 is set before the VO2 at the threshold,
    // and the predicted peak comes after the percentage. 42.0 is recorded as "42" because arg
    // drops trailing zeros.
    EXPECT_EQ(evaluation.calls,
              (QStringList{"RestingHR 61", "VTHR 150", "PeakHR 180", "PeakVO2 42", "VTVO2 31.5", "VTToPeak 75",
                           "PredictedPeakHR 185", "SecondMinuteHR 140", "FitnessScore 2"}));
}
