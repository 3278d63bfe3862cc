/*
 * Holds the user's settings in memory and the global through which other code reaches them, as
 * pSystem->Config. The settings are split into groups such as zones, language, report colors and
 * print options, and these groups each have their own load and save, while the exchange path and
 * the button visibility have only a load. TTarsine takes its folder from here, and workout
 * intervals keep raw pointers to the objects in Zones. The configuration must therefore outlive
 * the intervals that point into it.
 */
#pragma once

#include <QString>

#include <array>
#include <memory>

// Forward declarations are enough for the unique_ptr members below, provided the constructors and
// destructors of the owning classes are defined where TRegistry and TOperator are complete types.
class TRegistry;
class TOperator;

// Reference heart rate of a configured zone's bound.
enum TZoneReference : int { zrResting = 0, zrVT = 1, zrPeak = 2, zrMax = 3 };

// "Resting", "VT", "Peak", "Max": the texts the configuration page lists, in code order.
QString ZoneReferenceText(TZoneReference reference);

// One configured training zone: bounds as percentages of reference heart rates.
class TTrainingZone {
public:
    TTrainingZone() = default;
    virtual ~TTrainingZone() = default;

    int GetColor() const { return Color; }
    void SetColor(int color) { Color = color; }
    TZoneReference GetInitialRef() const { return InitialRef; }
    void SetInitialRef(TZoneReference reference) { InitialRef = reference; }
    int GetInitialPerc() const { return InitialPerc; }
    void SetInitialPerc(int percent) { InitialPerc = percent; }
    TZoneReference GetFinalRef() const { return FinalRef; }
    void SetFinalRef(TZoneReference reference) { FinalRef = reference; }
    int GetFinalPerc() const { return FinalPerc; }
    void SetFinalPerc(int percent) { FinalPerc = percent; }
    int GetNumber() const { return Number; }
    void SetNumber(int number) { Number = number; }

private:
    int Color = 0;
    // A bound is a reference plus a percentage: zrVT with 90 stands for 135 bpm when the heart
    // rate at VT is 150.
    TZoneReference InitialRef = zrResting;
    int InitialPerc = 0;
    TZoneReference FinalRef = zrResting;
    int FinalPerc = 0;
    // Saved as IDZONE with an interval and used on loading as an index into Zones, so it has to
    // equal the zone's position, 0 to 4, for an interval to get its own zone back.
    int Number = 0;
};

// Size of the Zones array, not the number of zones in use, which is NumberOfZones and starts at 3.
inline constexpr int ConfiguredZoneCount = 5;

// The program's settings, kept in the current user's registry.
class TSystemConfig {
public:
    TSystemConfig();
    virtual ~TSystemConfig();
    TSystemConfig(const TSystemConfig&) = delete;
    TSystemConfig& operator=(const TSystemConfig&) = delete;

    void Load();
    void Save();

    int GetNumberOfZones() const { return NumberOfZones; }
    void SetNumberOfZones(int numberOfZones);
    int GetLanguage() const { return Language; }
    void SetLanguage(int language);
    void SetZone(int index, int color, TZoneReference initialRef, int initialPerc, TZoneReference finalRef,
                 int finalPerc);
    void SetZoneColor(int index, int color);
    int GetReportBarColor() const { return ReportBarColor; }
    void SetReportBarColor(int color);
    int GetReportFontColor() const { return ReportFontColor; }
    void SetReportFontColor(int color);
    bool GetPrintPrescriptionData() const { return PrintPrescriptionData; }
    void SetPrintPrescriptionData(bool print);
    bool GetPrintPlanner() const { return PrintPlanner; }
    void SetPrintPlanner(bool print);
    bool GetPrintSchedule() const { return PrintSchedule; }
    void SetPrintSchedule(bool print);
    bool GetPrintTrainingZone() const { return PrintTrainingZone; }
    void SetPrintTrainingZone(bool print);
    bool GetPrintWorkouts() const { return PrintWorkouts; }
    void SetPrintWorkouts(bool print);
    // An empty path means that no exchange folder is set; TTarsine then refuses to read.
    QString GetDataExchangePath() const { return DataExchangePath; }

    void LoadZones();
    void SaveZones();
    void LoadLanguage();
    void SaveLanguage();
    void LoadReportColors();
    void SaveReportColors();
    void LoadPrintOptions();
    void SavePrintOptions();
    void LoadDataExchangePath();
    void LoadButtonVisible();

    // Read directly by the main window, the workout controller and the zone rebuild.
    int NumberOfZones = 3;
    bool ButtonVisible = true;
    // The five pointers start null. Replacing an element destroys the old zone and leaves loaded
    // intervals that use it with a dangling pointer; changing the zone in place does not.
    std::array<std::unique_ptr<TTrainingZone>, ConfiguredZoneCount> Zones;
    bool Modified = false;

private:
    TTrainingZone& Zone(int index);
    void LoadZoneDefaults();
    void LoadZone(int index);
    int ReadInteger(const QString& name, int fallback);
    bool ReadBool(const QString& name, bool fallback);
    QString ReadString(const QString& name);

    int Language = 0;
    std::unique_ptr<TRegistry> Registry;
    bool PrintPrescriptionData = false;
    bool PrintPlanner = false;
    bool PrintSchedule = false;
    bool PrintTrainingZone = false;
    bool PrintWorkouts = false;
    QString DataExchangePath;
    int ReportBarColor = 0;
    int ReportFontColor = 0;
};

// The configuration and the current operator, held in pSystem while the main window lives.
class TSystem {
public:
    TSystem();
    virtual ~TSystem();
    TSystem(const TSystem&) = delete;
    TSystem& operator=(const TSystem&) = delete;

    std::unique_ptr<TOperator> Operator;
    // Destroyed before Operator, because members go in reverse order of declaration.
    std::unique_ptr<TSystemConfig> Config;
};

// TTarsine::ResultFilePath accepts a null pointer here, but loading workout intervals needs both
// pSystem and its Config.
extern TSystem* pSystem;
