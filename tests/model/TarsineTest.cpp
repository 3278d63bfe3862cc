#include "model/SystemConfig.h"
#include "model/Tarsine.h"
#include "tests/model/RegistryStore.h"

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
    return "17\r\n61\r\n150\r\n180\r\n185\r\n" + vtVO2 + "\r\n" + peakVO2 + "\r\n140\r\n2\r\n75\r\n" + day + "\r\n" +
           month + "\r\n2024\r\n";
}

class ResultFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistryStore::Remove();
        ASSERT_TRUE(folder.isValid());
        UseFolder(folder.path());
    }

    void TearDown() override
    {
        system.reset();
        pSystem = nullptr;
        RegistryStore::Remove();
        QLocale::setDefault(QLocale::c());
    }

    void UseFolder(const QString& path)
    {
        RegistryStore::WriteString(VymexKey, "DataExchangePath", path);
        system = std::make_unique<TSystem>();
        pSystem = system.get();
    }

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
        QLocale::setDefault(c.locale);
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

TEST_F(ResultFile, MalformedFilesReadFalseAndKeepWhatWasConverted)
{
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"two decimals", ResultLines("31.55", "42.0")},
        {"no decimal", ResultLines("42", "42.0")},
        {"two separators", ResultLines("31..5", "42.0")},
        {"empty VO2", ResultLines("", "42.0")},
        {"31 February", ResultLines("31.5", "42.0", "31", "2")},
        {"month 13", ResultLines("31.5", "42.0", "1", "13")},
        {"12 lines", ResultLines("31.5", "42.0").left(ResultLines("31.5", "42.0").lastIndexOf("2024"))},
        {"letters in a heart rate", "17\r\n6a1\r\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        Write(c.content);
        TTarsine tarsine;
        EXPECT_FALSE(tarsine.ReadResultFile()) << c.what;
    }
    Write(ResultLines("31.55", "42.0"));
    TTarsine tarsine;
    ASSERT_FALSE(tarsine.ReadResultFile());
    EXPECT_EQ(tarsine.PredictedPeakHR, 185) << "lines before the failure keep their values";
    EXPECT_EQ(tarsine.VTVO2, 0.0f);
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

    UseFolder(folder.filePath("absent"));
    TTarsine missingFolder;
    EXPECT_FALSE(missingFolder.ReadResultFile());

    // With no folder set, a result file in the working folder must not be picked up.
    Write(ResultLines("31.5", "42.0"));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    UseFolder("");
    TTarsine noFolder;
    EXPECT_FALSE(noFolder.ReadResultFile());
    QDir::setCurrent(previous);
}

TEST_F(ResultFile, CopiesTheMeasuredValuesInTheAssessmentsOrder)
{
    Write(ResultLines("31.5", "42.0"));
    TTarsine tarsine;
    ASSERT_TRUE(tarsine.ReadResultFile());
    TEvaluationRecorder evaluation;
    tarsine.CopyToEvaluation(&evaluation);
    EXPECT_EQ(evaluation.calls,
              (QStringList{"RestingHR 61", "VTHR 150", "PeakHR 180", "PeakVO2 42", "VTVO2 31.5", "VTToPeak 75",
                           "PredictedPeakHR 185", "SecondMinuteHR 140", "FitnessScore 2"}));
}
