/*
 * Installs a database into a temporary folder once for the suite, then runs the fitness lookup
 * against it with subjects chosen near the limits of the age bands and score ranges. Setup opens a
 * connection under a fixed name, and the query in Classify finds that connection by the name, so
 * both strings have to match. The cases share this one database and just read from it.
 */
#include "database/Installer.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Classifies subjects through the lookup the assessment runs on the installed table.
class FitnessScore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        // The target is a subfolder that does not exist yet, because the installer leaves a
        // directory that is already there alone.
        InstallDatabase(folder_->path() + "/database");
        database_ = std::make_unique<TDatabase>();
        database_->SetDatabaseName("FitnessScoreTest");
        database_->SetDirectory(folder_->path() + "/database");
        database_->Open();
    }

    static void TearDownTestSuite()
    {
        // The connection goes first: resetting the QTemporaryDir deletes the files it has open.
        database_.reset();
        folder_.reset();
    }

    static int Classify(const char* gender, int age, float peakVO2)
    {
        TQuery query;
        query.SetDatabaseName("FitnessScoreTest");
        // IDADE and SCORE act as exclusive upper limits, so several rows can match a young or
        // unfit subject. Without an ORDER BY the first row the engine returns decides, which makes
        // the order of the FITNESSCORE rows part of the result.
        query.SQL()->Add(
            "SELECT CLASSIFICACAO FROM FITNESSCORE WHERE SEXO=:GENDER AND IDADE > :AGE AND SCORE > :PEAKVO2");
        query.ParamByName("GENDER")->SetAsString(gender);
        query.ParamByName("AGE")->SetAsInteger(age);
        query.ParamByName("PEAKVO2")->SetAsFloat(peakVO2);
        query.Open();
        return query.FieldByName("CLASSIFICACAO")->AsInteger();
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline std::unique_ptr<TDatabase> database_;
};

TEST_F(FitnessScore, ClassifiesSubjectsByGenderAgeBandAndPeakVO2)
{
    struct TCase {
        const char* Gender;
        int Age;
        // Kept in single precision because rounding matters here: 22.8f is about 22.7999992, so a
        // limit stored as exactly 22.8 would still be greater and give class 0 where 1 is
        // expected.
        float PeakVO2;
        int Expected;
    };
    // clang-format off
    const TCase cases[] = {
        // both ends of printed ranges, men 20-29: <33.0 | 33.0-36.4 | 36.5-42.4 | 42.5-46.4 | 46.5-52.4 | >52.4
        {"M", 25, 32.9f, 0}, {"M", 25, 33.0f, 0}, {"M", 25, 36.4f, 0}, {"M", 25, 36.5f, 1},
        {"M", 25, 42.4f, 1}, {"M", 25, 42.5f, 2}, {"M", 25, 46.4f, 2}, {"M", 25, 46.5f, 3},
        {"M", 25, 52.4f, 3}, {"M", 25, 52.5f, 4}, {"M", 25, 75.0f, 4},
        // ends whose single-precision value lies below the printed one (22.8 -> 22.7999...)
        {"F", 55, 22.7f, 0}, {"F", 55, 22.8f, 1}, {"M", 45, 33.5f, 0}, {"M", 45, 33.6f, 1},
        {"M", 65, 32.2f, 1}, {"M", 65, 32.3f, 2}, {"F", 35, 40.0f, 3}, {"F", 35, 40.1f, 4},
        // band edges: the age in whole years decides the band
        {"M", 19, 42.5f, 1}, {"M", 20, 42.5f, 2}, {"M", 29, 45.0f, 2}, {"M", 30, 45.0f, 3},
        {"M", 59, 36.5f, 2}, {"M", 60, 36.5f, 3},
        {"F", 19, 30.0f, 0}, {"F", 20, 30.0f, 1}, {"F", 59, 31.0f, 2}, {"F", 60, 31.0f, 3},
        // the youngest band serves younger subjects, the oldest has no upper age
        {"M", 12, 50.0f, 2}, {"M", 0, 34.9f, 0}, {"F", 12, 41.9f, 3}, {"F", 12, 42.0f, 4},
        {"F", 80, 18.0f, 0}, {"F", 80, 20.2f, 1}, {"F", 80, 31.5f, 4}, {"M", 80, 44.3f, 4},
        {"M", 120, 26.1f, 1},
    };
    // clang-format on
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Gender << " age " << c.Age << " VO2 " << c.PeakVO2);
        EXPECT_EQ(Classify(c.Gender, c.Age, c.PeakVO2), c.Expected);
    }
}

TEST_F(FitnessScore, AnUnknownGenderMatchesNoRowAndReadsAsPoor)
{
    // A score of 60.0 is far above the lowest class for known genders, so the 0 comes from reading
    // a field of an empty result.
    EXPECT_EQ(Classify("X", 30, 60.0f), 0);
    EXPECT_EQ(Classify("", 30, 60.0f), 0);
}

}  // namespace
