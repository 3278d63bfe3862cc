/*
 * Tests the physical evaluation on an installed database: heart rate bounds, training zones,
 * VT-to-peak percentage, fitness class and the import of a result file. Heart rates and the
 * configured zones go in, RebuildZones turns them into scheduled zones, and saving the
 * prescription writes these as rows. Replaced zones wait in the removed tail of the list until
 * that save deletes their rows. Expected zones are written as number:initial-final, in list order.
 */
#include "model/Tarsine.h"
#include "platform/core/Exceptions.h"
#include "tests/model/TrainingDatabase.h"

#include <QDir>

#include <limits>

namespace {
class Evaluations : public AssessmentDatabase {
protected:
    void SetHeartRates(int resting, int vt, int peak)
    {
        evaluation->SetRestingHR(resting);
        evaluation->SetVTHR(vt);
        evaluation->SetPeakHR(peak);
    }

    QStringList ZoneBounds() const { return Bounds(*evaluation); }

    // Takes the evaluation as an argument so that loaded copies can be compared as well. It stops
    // at Count, so replaced zones in the tail are left out.
    static QStringList Bounds(const TPhysicalEvaluation& evaluation)
    {
        QStringList bounds;
        for (int i = 0; i < evaluation.Zones.Count(); ++i) {
            const auto* zone = evaluation.Zones.Items(i);
            bounds
                << QStringLiteral("%1:%2-%3").arg(zone->GetNumber()).arg(zone->GetInitialHR()).arg(zone->GetFinalHR());
        }
        return bounds;
    }
};
}  // namespace

TEST_F(Evaluations, NewAssessmentIsUndeterminedIncompleteAndWithoutZones)
{
    // -1 stands for a class not yet determined, as 0 is a real result of the calculation.
    EXPECT_EQ(evaluation->GetFitnessScore(), -1);
    EXPECT_EQ(evaluation->Zones.TotalCount(), 0);
    EXPECT_FALSE(evaluation->IsComplete());
    // IsComplete needs every value set from here to the peak VO2, so it stays false until the last
    // of them is given.
    SetHeartRates(60, 150, 180);
    evaluation->SetPredictedPeakHR(185);
    evaluation->SetSecondMinuteHR(120);
    evaluation->SetVTVO2(31.5f);
    EXPECT_FALSE(evaluation->IsComplete()) << "no peak VO2";
    evaluation->SetPeakVO2(42.0f);
    EXPECT_TRUE(evaluation->IsComplete()) << "fitness, VT-to-peak, goal and date are not needed";
}

TEST_F(Evaluations, ZonesOfTheDefaultConfigurationAreSortedAndWidened)
{
    // Zone 0 starts at 85 percent of the VT rate: 127.5, cut to 127.
    SetHeartRates(60, 150, 180);
    evaluation->RebuildZones();
    EXPECT_EQ(ZoneBounds(), (QStringList{"0:127-142", "1:150-165", "2:165-180"}));

    // VT and peak are only 4 beats apart. Zone 1 is stretched from 100 to 105, so zone 2 has to
    // start at 105 and end at 110 to avoid an overlap.
    SetHeartRates(60, 100, 104);
    evaluation->RebuildZones();
    EXPECT_EQ(ZoneBounds(), (QStringList{"0:85-95", "1:100-105", "2:105-110"}))
        << "the shift of a narrow zone carries on to the next one";
    EXPECT_EQ(evaluation->Zones.TotalCount(), 6) << "the first build waits in the removed tail";

    pSystem->Config->NumberOfZones = 1;
    evaluation->RebuildZones();
    EXPECT_EQ(ZoneBounds(), (QStringList{"0:85-95"}));
}

TEST_F(Evaluations, HeartRateBoundsTruncateAndCapBelowTheNextReference)
{
    SetHeartRates(60, 150, 180);
    evaluation->SetPredictedPeakHR(190);
    // Results are cut, not rounded: 85 percent of 150 is 127.5 and gives 127. A resting bound
    // stops one below VT (300 percent of 60 is 180, held at 149) and a VT bound one below peak
    // (130 percent of 150 is 195, held at 179). Peak and predicted peak have no cap, so 150
    // percent of 180 gives 270. References outside the enumeration give 0.
    const struct {
        int reference, percent, expected;
    } cases[] = {
        {zrResting, 100, 60}, {zrResting, 300, 149}, {zrVT, 85, 127}, {zrVT, 130, 179},
        {zrPeak, 150, 270},   {zrMax, 95, 180},      {5, 100, 0},     {-1, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluation->CalculateHeartRate(static_cast<TZoneReference>(c.reference), c.percent), c.expected)
            << "reference " << c.reference << " at " << c.percent << " %";
    // With VT and peak at 0 the caps are 0 - 1, so both bounds come out as -1 whatever the
    // percentage.
    SetHeartRates(60, 0, 0);
    EXPECT_EQ(evaluation->CalculateHeartRate(zrResting, 100), -1);
    EXPECT_EQ(evaluation->CalculateHeartRate(zrVT, 100), -1);
}

// Typed heart rates and stored percentages have no bounds: products and caps beyond the
// integer range are held at it (the sanitizer run checks that nothing overflows on the way).
TEST_F(Evaluations, HeartRateBoundsBeyondTheIntegerRangeAreHeldAtIt)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Covers both the product and the cap. 110 percent of the largest integer is held at the
    // maximum, or at one below it where a cap applies. A cap taken from the smallest integer
    // cannot go one lower, so it stays there. In the last row the percentage is the huge factor,
    // not the heart rate.
    const struct {
        int resting, vt, peak, reference, percent, expected;
    } cases[] = {
        {most, most, most, zrResting, 110, most - 1}, {60, most, most, zrVT, 110, most - 1},
        {60, 150, most, zrPeak, 110, most},           {60, 150, least, zrPeak, 110, least},
        {60, 150, most, zrPeak, -110, least},         {60, least, 180, zrResting, 100, least},
        {60, 150, least, zrVT, 100, least},           {60, 150, 180, zrPeak, most, most},
    };
    for (const auto& c : cases) {
        SetHeartRates(c.resting, c.vt, c.peak);
        EXPECT_EQ(evaluation->CalculateHeartRate(static_cast<TZoneReference>(c.reference), c.percent), c.expected)
            << c.resting << " " << c.vt << " " << c.peak << " reference " << c.reference << " at " << c.percent;
    }
    // Widening a zone at the top of the range must not wrap its end round to a negative number,
    // which would put it below its start.
    SetHeartRates(most, most, most);
    evaluation->RebuildZones();
    for (int i = 0; i < evaluation->Zones.Count(); ++i) {
        const auto* zone = evaluation->Zones.Items(i);
        EXPECT_LE(zone->GetInitialHR(), zone->GetFinalHR()) << "zone " << zone->GetNumber();
    }
}

TEST_F(Evaluations, VTToPeakIsTruncatedFromSinglePrecision)
{
    // A peak of 0 gives 0 instead of a division. 5.1f is stored slightly below 5.1, so 5.1 of 10
    // is just under 51 percent and is cut to 50. 35.5 of 42 is 84.5 and gives 84. A tiny peak
    // makes a quotient too large for an integer, which is held at the maximum.
    const struct {
        float vt, peak;
        int expected;
    } cases[] = {{30.0f, 0.0f, 0},
                 {30.0f, 40.0f, 75},
                 {5.1f, 10.0f, 50},
                 {35.5f, 42.0f, 84},
                 {50.0f, 1e-10f, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        evaluation->SetVTVO2(c.vt);
        evaluation->SetPeakVO2(c.peak);
        evaluation->CalculateVTToPeak();
        EXPECT_EQ(evaluation->GetVTToPeak(), c.expected) << c.vt << " / " << c.peak;
    }
}

TEST_F(Evaluations, FitnessClassOfSampleSubjectsThroughTheInstalledTable)
{
    // The Female rows lie on either side of a class limit, 22.8 against 22.7. The birth dates put
    // ages on or next to a birthday, where counting by calendar year alone would give another age.
    // An unknown gender gives class 0 however high the VO2 is.
    const struct {
        const char* gender;
        TDateTime birth;
        float peakVO2;
        TFitnessScore expected;
    } cases[] = {
        {"Male", EncodeDate(1999, 3, 2), 46.5f, 3},  // 24 on the assessment date
        {"Male", EncodeDate(1999, 3, 2), 52.5f, 4},
        {"Female", EncodeDate(1969, 3, 1), 22.8f, 1},  // 55 that day
        {"Female", EncodeDate(1969, 3, 1), 22.7f, 0},
        {"Male", EncodeDate(1964, 3, 2), 36.5f, 2},  // 59, the day before turning 60
        {"Unknown", EncodeDate(1990, 1, 1), 60.0f, 0},
    };
    for (const auto& c : cases) {
        TSubject person;
        person.SetGender(c.gender);
        person.SetBirthDate(c.birth);
        evaluation->SetPeakVO2(c.peakVO2);
        // Age is taken on the assessment date, not today, so the results do not change as time
        // passes.
        evaluation->CalculateFitnessScore(person.GetGender(), person.GetAge(evaluation->GetAssessDate()));
        EXPECT_EQ(evaluation->GetFitnessScore(), c.expected) << c.gender << " " << c.peakVO2;
    }
}

TEST_F(Evaluations, EqualUpperBoundsSortAsTheExchangeLoopLeavesThem)
{
    // A and B tie at 104 and C has 100. Exchanging A with C puts C first and leaves B ahead of A.
    for (const char* zone : {"A", "B", "C"}) {
        TScheduledTrainingZone* built = evaluation->NewZone();
        built->SetNumber(zone[0] - 'A');
        built->SetFinalHR(zone[0] == 'C' ? 100 : 104);
    }
    evaluation->SortZones();
    EXPECT_EQ(ZoneBounds(), (QStringList{"2:0-100", "1:0-104", "0:0-104"})) << "C, B, A";
}

TEST_F(Evaluations, BuildZoneFindsTheLiveZoneOfThatNumber)
{
    SetHeartRates(60, 150, 180);
    const TTrainingZone& configured = *pSystem->Config->Zones[1];
    TScheduledTrainingZone* first = evaluation->BuildZone(configured);
    // A second build with the same number returns the first object, so the list does not gain a
    // duplicate.
    EXPECT_EQ(evaluation->BuildZone(configured), first);
    EXPECT_EQ(first->GetColor(), configured.GetColor());
    EXPECT_EQ(evaluation->Zones.Count(), 1);
}

TEST_F(Evaluations, RebuildOfStoredZonesReplacesTheirRowsAtTheNextSave)
{
    SetHeartRates(60, 150, 180);
    evaluation->RebuildZones();
    // Gives the three zones stored rows 1 to 3, which the rebuild below has to replace.
    prescription->Save();
    const QStringList before =
        Rows("SELECT ID, ZONENUMBER, INITIALHR, FINALHR FROM SCHEDULEDTRAININGZONES ORDER BY ID");
    ASSERT_EQ(before, (QStringList{"1|0|127|142", "2|1|150|165", "3|2|165|180"}));

    // Only the configured zones changed: the rebuild alone must reach the save.
    pSystem->Config->SetZone(0, 255, zrResting, 100, zrVT, 80);
    // The heart rates are the same as before. Zone 0 now runs from 100 percent of 60 to 80 percent
    // of 150, that is 60 to 120.
    prescription->RebuildZones();
    EXPECT_EQ(evaluation->Zones.Count(), 3);
    EXPECT_EQ(evaluation->Zones.TotalCount(), 6);
    // Without this mark on the prescription, its save would see nothing to do and keep the old
    // rows.
    EXPECT_NE(prescription->GetChildState(), psStored);
    prescription->Save();
    EXPECT_EQ(Rows("SELECT ID, ZONENUMBER, INITIALHR, FINALHR FROM SCHEDULEDTRAININGZONES ORDER BY ID"),
              (QStringList{"4|0|60|120", "5|1|150|165", "6|2|165|180"}));
    EXPECT_EQ(evaluation->Zones.TotalCount(), 3) << "the removed zones were freed with their rows";
}

TEST_F(Evaluations, LoadingSortsZonesWhateverOrderTheTableGives)
{
    // Saved without zones, so that the rows inserted next, out of order on purpose, are the only
    // ones of evaluation 1.
    prescription->Save();
    Exec({"INSERT INTO SCHEDULEDTRAININGZONES(ID, IDEVALUATION, ZONENUMBER, COLOR, INITIALHR, FINALHR) VALUES ",
          "(1, 1, 2, 255, 165, 180), (2, 1, 0, 65535, 127, 142), (3, 1, 1, 65280, 150, 165)"});
    // Loading the evaluation by its own identifier and loading it through its prescription are
    // both checked, as each must leave the zones sorted.
    TExercisePrescription owner;
    TPhysicalEvaluation byID(&owner);
    byID.Load(1);
    EXPECT_EQ(Bounds(byID), (QStringList{"0:127-142", "1:150-165", "2:165-180"}));
    auto loaded = NewPrescription();
    loaded->Load(prescription->GetID());
    EXPECT_EQ(Bounds(*loaded->GetCurrentEvaluation()), (QStringList{"0:127-142", "1:150-165", "2:165-180"}));
}

TEST_F(Evaluations, ResultFileImportSetsTheRealAssessment)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("Result.qvr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One value per line. The second to tenth lines are, in order, the values checked below:
    // resting, VT, peak and predicted peak rates, VT and peak VO2, second minute rate, fitness
    // class and VT-to-peak.
    file.write("17\r\n61\r\n150\r\n180\r\n185\r\n31.5\r\n42.0\r\n140\r\n2\r\n75\r\n14\r\n3\r\n2024\r\n");
    file.close();
    RegistryStore::WriteString("Software\\Talvoran\\Vymex", "DataExchangePath", folder.path());
    // Reads the path just written to the registry, so it has to run before ReadResultFile looks
    // for the file.
    pSystem->Config->LoadDataExchangePath();
    TTarsine tarsine;
    ASSERT_TRUE(tarsine.ReadResultFile());

    // Brings the states to psStored first. A new object ignores change marks, so without this save
    // the import could not show psChanged.
    prescription->Save();
    tarsine.CopyToEvaluation(prescription->GetCurrentEvaluation());
    EXPECT_EQ(evaluation->GetRestingHR(), 61);
    EXPECT_EQ(evaluation->GetVTHR(), 150);
    EXPECT_EQ(evaluation->GetPeakHR(), 180);
    EXPECT_EQ(evaluation->GetPredictedPeakHR(), 185);
    EXPECT_FLOAT_EQ(evaluation->GetVTVO2(), 31.5f);
    EXPECT_FLOAT_EQ(evaluation->GetPeakVO2(), 42.0f);
    EXPECT_EQ(evaluation->GetSecondMinuteHR(), 140);
    EXPECT_EQ(evaluation->GetFitnessScore(), 2);
    EXPECT_EQ(evaluation->GetVTToPeak(), 75);
    EXPECT_EQ(evaluation->GetState(), psChanged);
    EXPECT_EQ(prescription->GetChildState(), psChanged) << "the import reaches the next save";
}
