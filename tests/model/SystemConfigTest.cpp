/*
 * Checks how a TSystemConfig is filled from the registry store, which setters mark it as modified,
 * and what Save writes back. A config loads itself when it is constructed, so a test first puts
 * its values in the store, either through RegistryStore or with an earlier Save, and then builds
 * the config that should see them. All tests share one store, which the fixture removes before and
 * after each of them. Zones are compared field by field with the rows of DefaultZones or with a
 * literal row.
 */
#include "model/SystemConfig.h"
#include "model/Operator.h"
#include "platform/core/Exceptions.h"
#include "tests/model/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {
// The keys build on one another and must stay in this order, because constants at namespace scope
// are initialised from top to bottom.
const QString VymexKey = QStringLiteral("Software\\Talvoran\\Vymex");
const QString ProgramKey = VymexKey + QStringLiteral("\\Rorurododozor");
const QString ZonesKey = ProgramKey + QStringLiteral("\\Training Zones");

class SystemConfig : public ::testing::Test {
protected:
    // Removing the store before the test as well as after it keeps values left by an aborted run
    // from being read as settings.
    void SetUp() override { RegistryStore::Remove(); }
    void TearDown() override { RegistryStore::Remove(); }
};

struct TZoneValues {
    int color;
    TZoneReference initialRef;
    int initialPerc;
    TZoneReference finalRef;
    int finalPerc;
};

// The index selects the zone and is also the number that zone must report, so this checks that
// Zones is kept in number order. The index is not checked against the size of Zones.
void ExpectZone(const TSystemConfig& config, int index, const TZoneValues& expected)
{
    const TTrainingZone& zone = *config.Zones[static_cast<std::size_t>(index)];
    EXPECT_EQ(zone.GetColor(), expected.color) << "zone " << index;
    EXPECT_EQ(zone.GetInitialRef(), expected.initialRef) << "zone " << index;
    EXPECT_EQ(zone.GetInitialPerc(), expected.initialPerc) << "zone " << index;
    EXPECT_EQ(zone.GetFinalRef(), expected.finalRef) << "zone " << index;
    EXPECT_EQ(zone.GetFinalPerc(), expected.finalPerc) << "zone " << index;
    EXPECT_EQ(zone.GetNumber(), index);
}

// Row i belongs to zone i, with the columns in the order of TZoneValues: zone 0 has colour 65535
// and runs from 85 percent of zrVT to 95 percent of zrVT. Loops up to ConfiguredZoneCount index
// this table, so it needs a row for each configured zone, including those beyond the default three
// in use.
const TZoneValues DefaultZones[] = {
    {65535, zrVT, 85, zrVT, 95}, {65280, zrVT, 100, zrVT, 110}, {255, zrVT, 110, zrPeak, 100},
    {0, zrVT, 100, zrPeak, 100}, {0, zrVT, 100, zrPeak, 100},
};
}  // namespace

TEST_F(SystemConfig, FirstRunTakesEveryDefaultAndLeavesTheStoreUntouched)
{
    TSystem system;
    const TSystemConfig& config = *system.Config;
    EXPECT_EQ(config.NumberOfZones, 3);
    for (int i = 0; i < ConfiguredZoneCount; ++i)
        ExpectZone(config, i, DefaultZones[i]);
    EXPECT_EQ(config.GetLanguage(), 0);
    EXPECT_EQ(config.GetReportBarColor(), 12632256);
    EXPECT_EQ(config.GetReportFontColor(), 0);
    // The getters are joined by "or", so one section that defaults to true is enough to fail,
    // without telling which.
    EXPECT_FALSE(config.GetPrintPrescriptionData() || config.GetPrintPlanner() || config.GetPrintSchedule()
                 || config.GetPrintTrainingZone() || config.GetPrintWorkouts());
    // With no key at all the path falls back to the program's folder. A key that exists without
    // the value gives an empty path instead, as the next test shows.
    EXPECT_EQ(config.GetDataExchangePath(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(config.ButtonVisible);
    EXPECT_FALSE(config.Modified);
    EXPECT_EQ(system.Operator->GetState(), psNew);
    EXPECT_TRUE(system.Operator->GetName().isEmpty());
    // Checked last, so that it covers everything done above: constructing and reading must not
    // create the store.
    EXPECT_FALSE(RegistryStore::Exists());
}

TEST_F(SystemConfig, EmptyKeysAndForeignValuesReadAsDefaults)
{
    RegistryStore::CreateKey(ProgramKey);
    RegistryStore::CreateKey(ZonesKey);
    // Text where a number is expected counts as missing, so zone 1 keeps its default colour 65280.
    RegistryStore::WriteString(ZonesKey + "\\Zone1", "Color", "green");
    RegistryStore::WriteInteger(ZonesKey + "\\Zone2", "InitialPerc", 120);
    RegistryStore::WriteInteger(ProgramKey + "\\Report", "ReportFontColor", 255);
    RegistryStore::CreateKey(VymexKey);

    TSystemConfig config;
    EXPECT_EQ(config.GetLanguage(), 0);
    EXPECT_EQ(config.NumberOfZones, 3);
    ExpectZone(config, 1, DefaultZones[1]);
    // Defaults apply to single values, not to whole zones: the stored 120 replaces 110 and the
    // other four values still come from row 2.
    ExpectZone(config, 2, {255, zrVT, 120, zrPeak, 100});
    EXPECT_EQ(config.GetReportBarColor(), 12632256);
    EXPECT_EQ(config.GetReportFontColor(), 255);
    EXPECT_EQ(config.GetDataExchangePath(), "") << "the key exists, the value does not";
    EXPECT_TRUE(config.ButtonVisible);
}

TEST_F(SystemConfig, OnlyTheTextZeroHidesTheQuickReferenceButton)
{
    // The stored value is compared as text. Read as a number, "00" would be zero and hide the
    // button, but here it leaves it visible, as does an empty text.
    const struct {
        const char* text;
        bool visible;
    } cases[] = {{"0", false}, {"00", true}, {"1", true}, {"", true}};
    for (const auto& c : cases) {
        RegistryStore::WriteString(VymexKey, "ButtonVisible", c.text);
        TSystemConfig config;
        EXPECT_EQ(config.ButtonVisible, c.visible) << '"' << c.text << '"';
    }
}

TEST_F(SystemConfig, StoredNumberOfZonesIsHeldToOneToFive)
{
    // Each pair is the stored number and the number expected after loading: -4 is raised to 1, 6
    // is lowered to 5, and the bounds 1 and 5 pass unchanged.
    const int cases[][2] = {{0, 1}, {-4, 1}, {1, 1}, {5, 5}, {6, 5}, {2, 2}};
    for (const auto& c : cases) {
        RegistryStore::WriteInteger(ZonesKey, "NumberOfZones", c[0]);
        TSystemConfig config;
        EXPECT_EQ(config.NumberOfZones, c[1]) << "stored " << c[0];
    }
}

TEST_F(SystemConfig, SettersMarkModifiedByTheirOwnRules)
{
    TSystemConfig config;
    // Each call repeats a default, such as the values of row 0 for zone 0. Nothing clears Modified
    // between the calls, so one that sets it also makes the later entries fail.
    const std::vector<std::pair<const char*, std::function<void()>>> unchanged = {
        {"same language", [&] { config.SetLanguage(0); }},
        {"same number of zones", [&] { config.SetNumberOfZones(3); }},
        {"same zone", [&] { config.SetZone(0, 65535, zrVT, 85, zrVT, 95); }},
        {"same zone colour", [&] { config.SetZoneColor(2, 255); }},
    };
    for (const auto& [what, call] : unchanged) {
        call();
        EXPECT_FALSE(config.Modified) << what;
    }
    // The report and print setters mark the config even when the value stays the same, while
    // language, zone count and zones compare first. The zone entry differs from the default in one
    // argument only, zrMax for zrVT.
    const std::vector<std::pair<const char*, std::function<void()>>> changed = {
        {"same bar colour", [&] { config.SetReportBarColor(12632256); }},
        {"same font colour", [&] { config.SetReportFontColor(0); }},
        {"same print section", [&] { config.SetPrintPlanner(false); }},
        {"other language", [&] { config.SetLanguage(1); }},
        {"other number of zones", [&] { config.SetNumberOfZones(4); }},
        {"one zone value", [&] { config.SetZone(0, 65535, zrVT, 85, zrMax, 95); }},
        {"other zone colour", [&] { config.SetZoneColor(2, 254); }},
    };
    for (const auto& [what, call] : changed) {
        // Nothing has been saved, so Load brings back the defaults and clears the flag. Without
        // it, the first entry would leave Modified set and the rest would prove nothing.
        config.Load();
        ASSERT_FALSE(config.Modified);
        call();
        EXPECT_TRUE(config.Modified) << what;
    }
}

TEST_F(SystemConfig, SaveWritesEveryGroupAndAllFiveZones)
{
    {
        TSystemConfig config;
        config.SetNumberOfZones(2);
        // Zone 4 lies outside the two zones in use, yet its values must be stored and come back.
        config.SetZone(4, 123, zrResting, 50, zrMax, 60);
        config.SetLanguage(1);
        config.SetReportBarColor(1);
        config.SetReportFontColor(2);
        config.SetPrintSchedule(true);
        config.SetPrintWorkouts(true);
        config.Save();
        EXPECT_FALSE(config.Modified);
    }
    TRegistry registry;
    for (int i = 0; i < ConfiguredZoneCount; ++i)
        EXPECT_TRUE(registry.KeyExists(ZonesKey + "\\Zone" + QString::number(i))) << i;
    ASSERT_TRUE(registry.OpenKey(ZonesKey + "\\Zone4", false));
    // The value names are spelt this way in the store. Reading or writing another spelling would
    // lose settings already saved.
    EXPECT_EQ(registry.ReadInteger("FinialRef"), zrMax);
    EXPECT_EQ(registry.ReadInteger("FinialPerc"), 60);
    registry.CloseKey();
    ASSERT_TRUE(registry.OpenKey(VymexKey, false));
    EXPECT_FALSE(registry.ValueExists("DataExchangePath")) << "the exchange folder is never written";
    EXPECT_FALSE(registry.ValueExists("ButtonVisible"));
    registry.CloseKey();

    TSystemConfig reloaded;
    EXPECT_EQ(reloaded.NumberOfZones, 2);
    ExpectZone(reloaded, 4, {123, zrResting, 50, zrMax, 60});
    ExpectZone(reloaded, 1, DefaultZones[1]);
    EXPECT_EQ(reloaded.GetLanguage(), 1);
    EXPECT_EQ(reloaded.GetReportBarColor(), 1);
    EXPECT_EQ(reloaded.GetReportFontColor(), 2);
    EXPECT_TRUE(reloaded.GetPrintSchedule() && reloaded.GetPrintWorkouts());
    EXPECT_FALSE(reloaded.GetPrintPlanner() || reloaded.GetPrintPrescriptionData() || reloaded.GetPrintTrainingZone());
}

TEST_F(SystemConfig, LoadThrowsUnsavedChangesAway)
{
    TSystemConfig config;
    // The address is kept to show that Load refills the existing zone objects. Replacing them
    // would leave this pointer dangling.
    TTrainingZone* zone = config.Zones[0].get();
    config.SetZoneColor(0, 1);
    config.SetLanguage(1);
    config.Load();
    EXPECT_EQ(config.Zones[0].get(), zone) << "zones stay in place for the pointers held elsewhere";
    EXPECT_EQ(zone->GetColor(), 65535);
    EXPECT_EQ(config.GetLanguage(), 0);
    EXPECT_FALSE(config.Modified);
}

// A write that fails halfway leaves the accessor's key open; a reload must still read the
// stored groups, not take them for missing and bring back the defaults.
TEST_F(SystemConfig, ReloadAfterAFailedSaveReadsWhatIsStored)
{
    {
        // Both saved values differ from the defaults 0 and 65535, so a reload that fell back to
        // defaults would show.
        TSystemConfig config;
        config.SetLanguage(1);
        config.SetZoneColor(0, 42);
        config.Save();
    }
    TSystemConfig config;
    config.SetLanguage(0);
    const QString lock = TRegistry::StorePath() + ".lock";
    // A plain file with this name would make mkdir fail, so it is removed first.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkdir(lock)) << "a lock that cannot be taken makes every write fail";
    EXPECT_THROW(config.Save(), ERegistryException);
    // The lock goes before Load, so that only the state left by the failed save can disturb the
    // reading.
    QDir().rmdir(lock);
    // The change has not reached the store, so the flag must stay set after the exception.
    EXPECT_TRUE(config.Modified);

    config.Load();
    EXPECT_EQ(config.GetLanguage(), 1);
    EXPECT_EQ(config.Zones[0]->GetColor(), 42);
    // The first Save created the key but not this value, hence an empty path and not the program's
    // folder.
    EXPECT_EQ(config.GetDataExchangePath(), "");
}
