/*
 * Holds the program's settings in memory and exchanges them with the registry: training zones,
 * language, report colours and print options, plus two values that are only read. The constructor
 * creates the zones and then loads everything, so a configuration is usable at once, with defaults
 * standing in for whatever the registry lacks. Setters change memory only and raise Modified;
 * nothing is written until Save or one of its parts is called. Each load or save step opens its
 * own key by a path from the root and closes it again, since all share one registry accessor.
 */
#include "model/SystemConfig.h"

#include "model/Operator.h"
#include "platform/core/Exceptions.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>

#include <algorithm>

// Null until some caller assigns it; the TSystem constructor does not register itself here.
TSystem* pSystem = nullptr;

namespace {
// From the root whatever key the accessor still holds open, for instance after a write
// failed between opening a key and closing it.
const QString VymexKey = QStringLiteral("\\Software\\Talvoran\\Vymex");
// Built from the constant above it. Constants in one source file are initialised in the order they
// are defined, so each key must stay below the one it extends.
const QString ProgramKey = VymexKey + QStringLiteral("\\Rorurododozor");
const QString ZonesKey = ProgramKey + QStringLiteral("\\Training Zones");
const QString ReportKey = ProgramKey + QStringLiteral("\\Report");
const QString PrintKey = ProgramKey + QStringLiteral("\\Print");

QString ZoneKey(int index) { return ZonesKey + QStringLiteral("\\Zone") + QString::number(index); }

constexpr int DefaultNumberOfZones = 3;
constexpr int DefaultReportBarColor = 12632256;
constexpr int DefaultReportFontColor = 0;

struct TZoneDefault {
    int Color;
    TZoneReference InitialRef;
    int InitialPerc;
    TZoneReference FinalRef;
    int FinalPerc;
};

// Indexed by zone number. All five zones have defaults although only three are in use by default,
// so raising the number of zones brings up zones that already have values.
constexpr std::array<TZoneDefault, ConfiguredZoneCount> ZoneDefaults{{
    {65535, zrVT, 85, zrVT, 95},
    {65280, zrVT, 100, zrVT, 110},
    {255, zrVT, 110, zrPeak, 100},
    {0, zrVT, 100, zrPeak, 100},
    {0, zrVT, 100, zrPeak, 100},
}};
}  // namespace

QString ZoneReferenceText(TZoneReference reference)
{
    switch (reference) {
    case zrResting: return QStringLiteral("Resting");
    case zrVT: return QStringLiteral("VT");
    case zrPeak: return QStringLiteral("Peak");
    case zrMax: return QStringLiteral("Max");
    }
    // Reached when a reference was cast from a stored integer that matches none of the four
    // values; the text is then empty.
    return {};
}

TSystem::TSystem()
{
    Config = std::make_unique<TSystemConfig>();
    Operator = std::make_unique<TOperator>();
}

TSystem::~TSystem()
{
    // The explicit resets destroy the configuration before the operator, whatever order the
    // members are declared in.
    Config.reset();
    Operator.reset();
}

TSystemConfig::TSystemConfig() : Registry(std::make_unique<TRegistry>())
{
    // The zones must exist before Load runs, because loading fills them through Zone(), which
    // dereferences the pointers.
    for (int i = 0; i < ConfiguredZoneCount; ++i) {
        Zones[static_cast<std::size_t>(i)] = std::make_unique<TTrainingZone>();
        Zone(i).SetNumber(i);
    }
    Load();
}

TSystemConfig::~TSystemConfig()
{
    // Nothing is saved on destruction, so changes made since the last save are lost.
    Registry.reset();
    for (int i = ConfiguredZoneCount - 1; i >= 0; --i)
        Zones[static_cast<std::size_t>(i)].reset();
}

// The index is checked by at(), which throws std::out_of_range. A negative index turns into a huge
// unsigned number and is refused the same way.
TTrainingZone& TSystemConfig::Zone(int index) { return *Zones.at(static_cast<std::size_t>(index)); }

void TSystemConfig::Load()
{
    LoadZones();
    LoadLanguage();
    LoadReportColors();
    LoadPrintOptions();
    LoadDataExchangePath();
    LoadButtonVisible();
    // What has just been read, defaults included, is the state that later changes are measured
    // against.
    Modified = false;
}

// The data exchange path and the button visibility are left out: this class reads them but never
// writes them.
void TSystemConfig::Save()
{
    SaveZones();
    SaveLanguage();
    SaveReportColors();
    SavePrintOptions();
    Modified = false;
}

void TSystemConfig::SetNumberOfZones(int numberOfZones)
{
    if (numberOfZones == NumberOfZones)
        return;
    NumberOfZones = numberOfZones;
    Modified = true;
}

void TSystemConfig::SetLanguage(int language)
{
    if (language == Language)
        return;
    Language = language;
    Modified = true;
}

void TSystemConfig::SetZone(int index, int color, TZoneReference initialRef, int initialPerc, TZoneReference finalRef,
                            int finalPerc)
{
    TTrainingZone& zone = Zone(index);
    // Has to be worked out before the setters below overwrite the old values. Confirming a zone
    // without changing it therefore leaves Modified as it was.
    const bool differs = zone.GetColor() != color || zone.GetInitialRef() != initialRef
                      || zone.GetInitialPerc() != initialPerc || zone.GetFinalRef() != finalRef
                      || zone.GetFinalPerc() != finalPerc;
    zone.SetColor(color);
    zone.SetInitialRef(initialRef);
    zone.SetInitialPerc(initialPerc);
    zone.SetFinalRef(finalRef);
    zone.SetFinalPerc(finalPerc);
    if (differs)
        Modified = true;
}

void TSystemConfig::SetZoneColor(int index, int color)
{
    TTrainingZone& zone = Zone(index);
    if (zone.GetColor() == color)
        return;
    zone.SetColor(color);
    Modified = true;
}

void TSystemConfig::SetReportBarColor(int color)
{
    // Unlike the language and zone setters, the report colour and print setters do not compare
    // first, so even an equal value raises Modified.
    ReportBarColor = color;
    Modified = true;
}

void TSystemConfig::SetReportFontColor(int color)
{
    ReportFontColor = color;
    Modified = true;
}

void TSystemConfig::SetPrintPrescriptionData(bool print)
{
    PrintPrescriptionData = print;
    Modified = true;
}

void TSystemConfig::SetPrintPlanner(bool print)
{
    PrintPlanner = print;
    Modified = true;
}

void TSystemConfig::SetPrintSchedule(bool print)
{
    PrintSchedule = print;
    Modified = true;
}

void TSystemConfig::SetPrintTrainingZone(bool print)
{
    PrintTrainingZone = print;
    Modified = true;
}

void TSystemConfig::SetPrintWorkouts(bool print)
{
    PrintWorkouts = print;
    Modified = true;
}

// A missing value, or one of another type, reads as its default.
int TSystemConfig::ReadInteger(const QString& name, int fallback)
{
    try {
        // Only registry errors turn into the fallback; any other exception passes through to the
        // caller.
        return Registry->ReadInteger(name);
    } catch (const ERegistryException&) {
        return fallback;
    }
}

bool TSystemConfig::ReadBool(const QString& name, bool fallback)
{
    try {
        return Registry->ReadBool(name);
    } catch (const ERegistryException&) {
        return fallback;
    }
}

QString TSystemConfig::ReadString(const QString& name)
{
    try {
        return Registry->ReadString(name);
    } catch (const ERegistryException&) {
        // A failed read looks the same as a stored empty string, so callers cannot tell the two
        // apart.
        return {};
    }
}

void TSystemConfig::LoadZoneDefaults()
{
    NumberOfZones = DefaultNumberOfZones;
    for (int i = 0; i < ConfiguredZoneCount; ++i) {
        const TZoneDefault& fallback = ZoneDefaults[static_cast<std::size_t>(i)];
        TTrainingZone& zone = Zone(i);
        zone.SetColor(fallback.Color);
        zone.SetInitialRef(fallback.InitialRef);
        zone.SetInitialPerc(fallback.InitialPerc);
        zone.SetFinalRef(fallback.FinalRef);
        zone.SetFinalPerc(fallback.FinalPerc);
        zone.SetNumber(i);
    }
}

// The zone rebuild reads zones 0 to NumberOfZones - 1 of the five that exist, so a value
// edited from outside is held to that range.
void TSystemConfig::LoadZones()
{
    // KeyExists comes first and OpenKey is told not to create, so a first run without stored zones
    // uses the defaults and leaves the registry untouched.
    if (!Registry->KeyExists(ZonesKey) || !Registry->OpenKey(ZonesKey, false)) {
        LoadZoneDefaults();
        return;
    }
    // A stored 9 becomes 5 and a stored 0 becomes 1, while a missing value becomes 3.
    NumberOfZones =
        std::clamp(ReadInteger(QStringLiteral("NumberOfZones"), DefaultNumberOfZones), 1, ConfiguredZoneCount);
    // All five zones are loaded whatever the number in use, so the settings of unused zones
    // survive the next save.
    Registry->CloseKey();
    for (int i = 0; i < ConfiguredZoneCount; ++i)
        LoadZone(i);
}

void TSystemConfig::LoadZone(int index)
{
    const TZoneDefault& fallback = ZoneDefaults[static_cast<std::size_t>(index)];
    TTrainingZone& zone = Zone(index);
    // Opened with creation allowed, so loading adds an empty key for a zone that has none. If the
    // key cannot be opened, the lambda below returns the defaults without touching the registry.
    const bool opened = Registry->OpenKey(ZoneKey(index), true);
    const auto read = [&](const char* name, int value) {
        return opened ? ReadInteger(QString::fromLatin1(name), value) : value;
    };
    // Each value falls back on its own, so a key with only some values gives a zone of stored and
    // default settings mixed.
    zone.SetColor(read("Color", fallback.Color));
    zone.SetInitialRef(static_cast<TZoneReference>(read("InitialRef", fallback.InitialRef)));
    zone.SetInitialPerc(read("InitialPerc", fallback.InitialPerc));
    // FinialRef and FinialPerc are the names SaveZones writes as well. Changing the spelling on
    // one side only would make the saved upper bounds read as defaults.
    zone.SetFinalRef(static_cast<TZoneReference>(read("FinialRef", fallback.FinalRef)));
    zone.SetFinalPerc(read("FinialPerc", fallback.FinalPerc));
    zone.SetNumber(index);
    Registry->CloseKey();
}

void TSystemConfig::SaveZones()
{
    if (Registry->OpenKey(ZonesKey, true)) {
        Registry->WriteInteger(QStringLiteral("NumberOfZones"), NumberOfZones);
        Registry->CloseKey();
    }
    for (int i = 0; i < ConfiguredZoneCount; ++i) {
        // A zone whose key cannot be opened is passed over and the remaining zones are still
        // written.
        if (!Registry->OpenKey(ZoneKey(i), true))
            continue;
        const TTrainingZone& zone = Zone(i);
        Registry->WriteInteger(QStringLiteral("Color"), zone.GetColor());
        Registry->WriteInteger(QStringLiteral("InitialRef"), zone.GetInitialRef());
        Registry->WriteInteger(QStringLiteral("InitialPerc"), zone.GetInitialPerc());
        Registry->WriteInteger(QStringLiteral("FinialRef"), zone.GetFinalRef());
        Registry->WriteInteger(QStringLiteral("FinialPerc"), zone.GetFinalPerc());
        Registry->CloseKey();
    }
    Modified = false;
}

void TSystemConfig::LoadLanguage()
{
    // Set before the key is tried, so that the early return leaves a defined value instead of an
    // earlier one.
    Language = 0;
    if (!Registry->KeyExists(ProgramKey) || !Registry->OpenKey(ProgramKey, false))
        return;
    Language = ReadInteger(QStringLiteral("Language"), 0);
    Registry->CloseKey();
}

void TSystemConfig::SaveLanguage()
{
    if (!Registry->OpenKey(ProgramKey, true))
        return;
    Registry->WriteInteger(QStringLiteral("Language"), Language);
    Registry->CloseKey();
}

void TSystemConfig::LoadReportColors()
{
    // As with the language, the defaults come first and stay in force when the key is absent or
    // cannot be opened.
    ReportBarColor = DefaultReportBarColor;
    ReportFontColor = DefaultReportFontColor;
    if (!Registry->KeyExists(ReportKey) || !Registry->OpenKey(ReportKey, false))
        return;
    ReportBarColor = ReadInteger(QStringLiteral("ReportBarColor"), DefaultReportBarColor);
    ReportFontColor = ReadInteger(QStringLiteral("ReportFontColor"), DefaultReportFontColor);
    Registry->CloseKey();
}

void TSystemConfig::SaveReportColors()
{
    if (!Registry->OpenKey(ReportKey, true))
        return;
    Registry->WriteInteger(QStringLiteral("ReportBarColor"), ReportBarColor);
    Registry->WriteInteger(QStringLiteral("ReportFontColor"), ReportFontColor);
    Registry->CloseKey();
}

void TSystemConfig::LoadPrintOptions()
{
    // Every option is off unless the registry turns it on, including when the whole key is
    // missing.
    PrintPrescriptionData = PrintPlanner = PrintSchedule = PrintTrainingZone = PrintWorkouts = false;
    if (!Registry->KeyExists(PrintKey) || !Registry->OpenKey(PrintKey, false))
        return;
    PrintPrescriptionData = ReadBool(QStringLiteral("PrintPrescriptionData"), false);
    PrintPlanner = ReadBool(QStringLiteral("PrintPlanner"), false);
    PrintSchedule = ReadBool(QStringLiteral("PrintSchedule"), false);
    PrintTrainingZone = ReadBool(QStringLiteral("PrintTrainingZone"), false);
    PrintWorkouts = ReadBool(QStringLiteral("PrintWorkouts"), false);
    Registry->CloseKey();
}

void TSystemConfig::SavePrintOptions()
{
    if (!Registry->OpenKey(PrintKey, true))
        return;
    Registry->WriteBool(QStringLiteral("PrintPrescriptionData"), PrintPrescriptionData);
    Registry->WriteBool(QStringLiteral("PrintPlanner"), PrintPlanner);
    Registry->WriteBool(QStringLiteral("PrintSchedule"), PrintSchedule);
    Registry->WriteBool(QStringLiteral("PrintTrainingZone"), PrintTrainingZone);
    Registry->WriteBool(QStringLiteral("PrintWorkouts"), PrintWorkouts);
    Registry->CloseKey();
}

// Without the key the result file is looked for beside the executable.
void TSystemConfig::LoadDataExchangePath()
{
    if (!Registry->KeyExists(VymexKey) || !Registry->OpenKey(VymexKey, false)) {
        DataExchangePath = QCoreApplication::applicationDirPath();
        return;
    }
    // The application directory stands in only for a missing or unopenable key. When the key opens
    // but lacks this value, the path is empty.
    DataExchangePath = ReadString(QStringLiteral("DataExchangePath"));
    Registry->CloseKey();
}

void TSystemConfig::LoadButtonVisible()
{
    ButtonVisible = true;
    if (!Registry->KeyExists(VymexKey) || !Registry->OpenKey(VymexKey, false))
        return;
    // Compared as text, so only the exact string "0" hides the button. A missing value, or one of
    // another type, reads as an empty string and leaves it visible.
    ButtonVisible = ReadString(QStringLiteral("ButtonVisible")) != QStringLiteral("0");
    Registry->CloseKey();
}
