/*
 * Keeps one exercise assessment with the heart-rate zones derived from it, and maps both to their
 * tables. Setters go through a Change helper that marks the object and then the levels above it,
 * which is how an edit to a zone becomes known to the prescription. RebuildZones turns the
 * configured zones into heart rates through BuildZone and CalculateHeartRate, then sorts and
 * widens them. An assessment needs its identifier before its zones are written, because each zone
 * row refers to it. Its loaders free the old zones, refill the fields through the same setters and
 * sort the new zones last.
 */
#include "model/PhysicalEvaluation.h"

#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "platform/engine/Query.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// Measured as final minus initial heart rate: 100 to 105 is wide enough, 100 to 104 gets widened.
constexpr int MinimumZoneWidth = 5;
}  // namespace

// ---------------------------------------------------------------- training zone

void TScheduledTrainingZone::Change(int& field, int value)
{
    // Owner is used below without a test, so a zone needs a live assessment from its first setter
    // call on.
    field = value;
    SetState(psChanged);
    Owner->MarkChildChanged();
}

void TScheduledTrainingZone::SetColor(int color) { Change(Color, color); }
void TScheduledTrainingZone::SetInitialHR(int initialHR) { Change(InitialHR, initialHR); }
void TScheduledTrainingZone::SetFinalHR(int finalHR) { Change(FinalHR, finalHR); }
void TScheduledTrainingZone::SetNumber(int number) { Change(Number, number); }

int CompareZonesByFinalHR(TScheduledTrainingZone* first, TScheduledTrainingZone* second)
{
    // The bounds are compared, not subtracted: after HeldToInt a bound can sit at either end of
    // the integer range, and a difference could overflow.
    const int a = first->GetFinalHR();
    const int b = second->GetFinalHR();
    return a == b ? 0 : (a > b ? 1 : -1);
}

void TPersistentScheduledTrainingZone::Insert()
{
    ID = pDataModule->GetNextID(QStringLiteral("SCHEDULEDTRAiniNGZONES"));
    auto query =
        NewStatement({"INSERT INTO SCHEDULEDTRAiniNGZONES(ID, IDEVALUATION, ZONENUMBER, COLOR, INITIALHR, FINALHR) ",
                      "values (:ID, :IDEVALUATION, :ZONENUMBER, :COLOR, :INITIALHR, :FINALHR)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    query->ParamByName("IDEVALUATION")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query->ParamByName("ZONENUMBER")->SetAsInteger(DomainObject->GetNumber());
    query->ParamByName("COLOR")->SetAsInteger(DomainObject->GetColor());
    query->ParamByName("INITIALHR")->SetAsInteger(DomainObject->GetInitialHR());
    query->ParamByName("FINALHR")->SetAsInteger(DomainObject->GetFinalHR());
    query->ExecSQL();
}

void TPersistentScheduledTrainingZone::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM SCHEDULEDTRAiniNGZONES WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentScheduledTrainingZone::Update(int id)
{
    auto query = NewStatement({"UPDATE SCHEDULEDTRAiniNGZONES SET IDEVALUATION=:IDEVALUATION, ZONENUMBER=:ZONENUMBER, ",
                               "COLOR=:COLOR, INITIALHR=:INITIALHR, FINALHR=:FINALHR ", "WHERE ID=:ID"});
    query->ParamByName("IDEVALUATION")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query->ParamByName("ZONENUMBER")->SetAsInteger(DomainObject->GetNumber());
    query->ParamByName("COLOR")->SetAsInteger(DomainObject->GetColor());
    query->ParamByName("INITIALHR")->SetAsInteger(DomainObject->GetInitialHR());
    query->ParamByName("FINALHR")->SetAsInteger(DomainObject->GetFinalHR());
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
}

// A missing row leaves the zone's values as they were, without an error.
void TPersistentScheduledTrainingZone::LoadByID(int id)
{
    auto query = NewStatement({"SELECT * FROM SCHEDULEDTRAiniNGZONES WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    if (!query->IsEmpty()) {
        DomainObject->SetNumber(query->FieldByName("ZONENUMBER")->AsInteger());
        DomainObject->SetColor(query->FieldByName("COLOR")->AsInteger());
        DomainObject->SetInitialHR(query->FieldByName("INITIALHR")->AsInteger());
        DomainObject->SetFinalHR(query->FieldByName("FINALHR")->AsInteger());
    }
    query->Close();
}

// Reads the row the data set stands on and does not move it, so the caller's loop stays in charge.
void TPersistentScheduledTrainingZone::LoadFromDataSet(TDataSet& dataSet)
{
    DomainObject->SetNumber(dataSet.FieldByName("ZONENUMBER")->AsInteger());
    DomainObject->SetColor(dataSet.FieldByName("COLOR")->AsInteger());
    DomainObject->SetInitialHR(dataSet.FieldByName("INITIALHR")->AsInteger());
    DomainObject->SetFinalHR(dataSet.FieldByName("FINALHR")->AsInteger());
    ID = dataSet.FieldByName("ID")->AsInteger();
}

// ---------------------------------------------------------------- assessment

TPhysicalEvaluation::TPhysicalEvaluation(TExercisePrescription* owner)
    : TPersistentPhysicalEvaluation(this), Owner(owner)
{
}

TPhysicalEvaluation::~TPhysicalEvaluation() { ClearZones(); }

// Sets two marks: the assessment's own state, which makes Update rewrite its row, and the
// prescription's child state. The old value is not compared, so setting an equal one marks both
// too.
template <typename T>
void TPhysicalEvaluation::Change(T& field, const T& value)
{
    field = value;
    SetState(psChanged);
    Owner->SetChildState(psChanged);
}

void TPhysicalEvaluation::SetAssessDate(TDateTime assessDate) { Change(AssessDate, assessDate); }
void TPhysicalEvaluation::SetRestingHR(int restingHR) { Change(RestingHR, restingHR); }
void TPhysicalEvaluation::SetVTHR(int vtHR) { Change(VTHR, vtHR); }
void TPhysicalEvaluation::SetPeakHR(int peakHR) { Change(PeakHR, peakHR); }
void TPhysicalEvaluation::SetVTVO2(float vtVO2) { Change(VTVO2, vtVO2); }
void TPhysicalEvaluation::SetPeakVO2(float peakVO2) { Change(PeakVO2, peakVO2); }
void TPhysicalEvaluation::SetPredictedPeakHR(int predictedPeakHR) { Change(PredictedPeakHR, predictedPeakHR); }
void TPhysicalEvaluation::SetSecondMinuteHR(int secondMinuteHR) { Change(SecondMinuteHR, secondMinuteHR); }
void TPhysicalEvaluation::SetFitnessScore(TFitnessScore fitnessScore) { Change(FitnessScore, fitnessScore); }
void TPhysicalEvaluation::SetVTToPeak(int vtToPeak) { Change(VTToPeak, vtToPeak); }
void TPhysicalEvaluation::SetGoal(const QString& goal) { Change(Goal, goal); }

// A VTVO2 of 20 with a PeakVO2 of 30 gives 66.67, stored as 66. A zero peak is handled first,
// since the division would give infinity or NaN.
void TPhysicalEvaluation::CalculateVTToPeak()
{
    if (PeakVO2 == 0.0f) {
        SetVTToPeak(0);
        return;
    }
    const long double percent = static_cast<long double>(VTVO2) / static_cast<long double>(PeakVO2) * 100.0L;
    // A typed peak far below the threshold's VO2 gives a share no integer holds.
    constexpr auto limit = static_cast<long double>(std::numeric_limits<int>::max());
    // NaN has to be replaced before the clamp, which would let it through to a cast with an
    // undefined result.
    SetVTToPeak(static_cast<int>(std::isnan(percent) ? 0.0L : std::clamp(percent, -limit, limit)));
}

// Takes the first row returned whose age and score limits both lie above the given values. The
// limits are exclusive: a row with IDADE 40 covers age 39.9, cut to 39, but not age 40. PeakVO2
// must be set before the call; changing it later does not refresh the class.
void TPhysicalEvaluation::CalculateFitnessScore(const QString& gender, float age)
{
    auto query = NewStatement(
        {"SELECT CLASSIFICACAO FROM FITNESSCORE WHERE SEXO=:GENDER AND IDADE > :AGE AND SCORE > :PEAKVO2"});
    query->ParamByName("GENDER")->SetAsString(gender.left(1));
    query->ParamByName("AGE")->SetAsInteger(static_cast<int>(age));
    query->ParamByName("PEAKVO2")->SetAsFloat(PeakVO2);
    query->Open();
    const TFitnessScore score = query->IsEmpty() ? 0 : query->FieldByName("CLASSIFICACAO")->AsInteger();
    query->Close();
    SetFitnessScore(score);
}

// Zero is the initial value of these fields and counts as missing, as does a negative entry. The
// date, goal, fitness class and VTToPeak are not looked at.
bool TPhysicalEvaluation::IsComplete() const
{
    return VTHR > 0 && RestingHR > 0 && PeakHR > 0 && PredictedPeakHR > 0 && SecondMinuteHR > 0 && PeakVO2 > 0.0f
        && VTVO2 > 0.0f;
}

namespace {
// Heart rates and percentages come typed or from the registry, so a product or a bound can
// leave the integer range: it is computed wide and held at the nearest integer.
int HeldToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Widening the heart rate first makes the multiplication 64-bit. The division drops the fraction:
// 85 percent of 150 is 12750 / 100, so 127.
std::int64_t Share(int heartRate, int percent) { return std::int64_t{heartRate} * percent / 100; }

// The bound, kept below the next reference's heart rate.
int Capped(std::int64_t bound, int next) { return HeldToInt(bound < next ? bound : std::int64_t{next} - 1); }
}  // namespace

// With RestingHR 70 and VTHR 120, a resting bound of 150 percent gives 105 and stays, while 180
// percent gives 126 and is held at 119. A bound equal to the next reference is lowered as well.
// Bounds taken from PeakHR or PredictedPeakHR have no such cap.
int TPhysicalEvaluation::CalculateHeartRate(TZoneReference reference, int percent) const
{
    switch (reference) {
    case zrResting: return Capped(Share(RestingHR, percent), VTHR);
    case zrVT: return Capped(Share(VTHR, percent), PeakHR);
    case zrPeak: return HeldToInt(Share(PeakHR, percent));
    case zrMax: return HeldToInt(Share(PredictedPeakHR, percent));
    }
    return 0;
}

// A live zone that already has this number is returned unchanged, so of two configured zones
// sharing a number the first wins. Zones in the removed tail are not searched, which lets a
// rebuild use the old numbers again.
TScheduledTrainingZone* TPhysicalEvaluation::BuildZone(const TTrainingZone& zone)
{
    for (int i = 0; i < Zones.Count(); ++i) {
        auto* existing = Zones.Items(i);
        if (existing->GetNumber() == zone.GetNumber())
            return existing;
    }
    auto* built = new TScheduledTrainingZone(this);
    built->SetNumber(zone.GetNumber());
    built->SetColor(zone.GetColor());
    built->SetInitialHR(CalculateHeartRate(zone.GetInitialRef(), zone.GetInitialPerc()));
    built->SetFinalHR(CalculateHeartRate(zone.GetFinalRef(), zone.GetFinalPerc()));
    Zones.Add(built);
    return built;
}

// The assessment and its prescription are marked: a rebuild on its own (the configured
// zones changed) must reach the next save, or the new zones would be lost.
void TPhysicalEvaluation::RebuildZones()
{
    // Remove keeps the zone and its identifier in the tail for DeleteRemoved in the next Update.
    // ClearZones here would forget the old rows and leave them stored beside the new ones.
    while (Zones.Count() > 0)
        Zones.Remove(0);
    const TSystemConfig& config = *pSystem->Config;
    // Zero or a negative NumberOfZones builds no zone.
    const int zoneCount = std::min(config.NumberOfZones, ConfiguredZoneCount);
    for (int i = 0; i < zoneCount; ++i)
        BuildZone(*config.Zones[static_cast<std::size_t>(i)]);
    // Sorting comes first because WidenZones hands its shift on in list order.
    SortZones();
    WidenZones();
    // The zone setters mark as well, but none runs when no configured zone is in use, and the
    // removals alone must still be saved.
    MarkChildChanged();
}

void TPhysicalEvaluation::MarkChildChanged()
{
    SetChildState(psChanged);
    Owner->SetChildState(psChanged);
}

// The shift set by a narrow zone carries on to the lower bounds of the zones after it.
void TPhysicalEvaluation::WidenZones()
{
    // Take 100 to 102 followed by 103 to 120. The first is 2 wide, so the shift becomes 100 - 102
    // + 5 = 3 and its final rate 105. The second then starts at 106 and, being 14 wide, keeps its
    // final rate of 120. The shift stays 3 for the zones after it.
    std::int64_t shift = 0;
    for (int i = 0; i < Zones.Count(); ++i) {
        auto* zone = Zones.Items(i);
        zone->SetInitialHR(HeldToInt(zone->GetInitialHR() + shift));
        // The width is taken after the initial rate has moved, so a zone that was wide enough can
        // turn narrow. With 103 to 109 as the second zone, 106 to 109 is too narrow: the new shift
        // is 2 and the final rate 111.
        if (std::int64_t{zone->GetFinalHR()} - zone->GetInitialHR() < MinimumZoneWidth) {
            shift = std::int64_t{zone->GetInitialHR()} - zone->GetFinalHR() + MinimumZoneWidth;
            zone->SetFinalHR(HeldToInt(zone->GetFinalHR() + shift));
        }
    }
}

// The list owns the zone, so the caller fills it but must not free it. It is appended with zero
// bounds, hence the sort once loading is done.
TScheduledTrainingZone* TPhysicalEvaluation::NewZone()
{
    auto* zone = new TScheduledTrainingZone(this);
    Zones.Add(zone);
    return zone;
}

void TPhysicalEvaluation::ClearZones() { Zones.FreeAll(); }

void TPhysicalEvaluation::SortZones() { Zones.Sort(CompareZonesByFinalHR); }

// ---------------------------------------------------------------- assessment mapper

void TPersistentPhysicalEvaluation::BindFields(TQuery& query)
{
    // Insert and Update share these bindings, so both statements must use the same parameter
    // names. Each binds ID itself. The prescription must already have its identifier here.
    query.ParamByName("IDPRESCRIPTION")->SetAsInteger(DomainObject->GetOwner()->GetID());
    query.ParamByName("ASSESSDATE")->SetAsDate(DomainObject->GetAssessDate());
    query.ParamByName("RESTINGHR")->SetAsInteger(DomainObject->GetRestingHR());
    query.ParamByName("VTHR")->SetAsInteger(DomainObject->GetVTHR());
    query.ParamByName("PEAKHR")->SetAsInteger(DomainObject->GetPeakHR());
    query.ParamByName("PEAKVO2")->SetAsFloat(DomainObject->GetPeakVO2());
    query.ParamByName("PREDPKHR")->SetAsInteger(DomainObject->GetPredictedPeakHR());
    query.ParamByName("VTVO2")->SetAsFloat(DomainObject->GetVTVO2());
    query.ParamByName("FITNESSCORE")->SetAsInteger(DomainObject->GetFitnessScore());
    query.ParamByName("VTTOPEAK")->SetAsInteger(DomainObject->GetVTToPeak());
    query.ParamByName("SECONDMINHR")->SetAsInteger(DomainObject->GetSecondMinuteHR());
    query.ParamByName("GOAL")->SetAsString(DomainObject->GetGoal());
}

void TPersistentPhysicalEvaluation::ReadFields(TDataSet& dataSet)
{
    DomainObject->SetAssessDate(dataSet.FieldByName("ASSESSDATE")->AsDateTime());
    DomainObject->SetRestingHR(dataSet.FieldByName("RESTINGHR")->AsInteger());
    DomainObject->SetVTHR(dataSet.FieldByName("VTHR")->AsInteger());
    DomainObject->SetPeakHR(dataSet.FieldByName("PEAKHR")->AsInteger());
    DomainObject->SetPeakVO2(static_cast<float>(dataSet.FieldByName("PEAKVO2")->AsFloat()));
    DomainObject->SetPredictedPeakHR(dataSet.FieldByName("PREDPKHR")->AsInteger());
    DomainObject->SetVTVO2(static_cast<float>(dataSet.FieldByName("VTVO2")->AsFloat()));
    DomainObject->SetFitnessScore(dataSet.FieldByName("FITNESSCORE")->AsInteger());
    DomainObject->SetVTToPeak(dataSet.FieldByName("VTTOPEAK")->AsInteger());
    DomainObject->SetSecondMinuteHR(dataSet.FieldByName("SECONDMINHR")->AsInteger());
    DomainObject->SetGoal(dataSet.FieldByName("GOAL")->AsString());
}

void TPersistentPhysicalEvaluation::Insert()
{
    // Set before anything is written, since this row and, through GetID, the zone rows use it.
    ID = pDataModule->GetNextID(QStringLiteral("PHYSICALASSESS"));
    auto query = NewStatement({"INSERT INTO PHYSICALASSESS(ID, IDPRESCRIPTION, ASSESSDATE, RESTINGHR, VTHR, PEAKHR, "
                               "PEAKVO2, PREDPKHR, VTVO2, FITNESSCORE, VTTOPEAK, SECONDMINHR, GOAL) ",
                               "VALUES (:ID, :IDPRESCRIPTION, :ASSESSDATE, :RESTINGHR, :VTHR, :PEAKHR, :PEAKVO2, "
                               ":PREDPKHR, :VTVO2, :FITNESSCORE, :VTTOPEAK, :SECONDMINHR, :GOAL)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
    DomainObject->Zones.SaveLive();
}

// Zones are deleted by their assessment's identifier, not through the Zones list, so this also
// works on an object that has no zones loaded.
void TPersistentPhysicalEvaluation::DeleteByID(int id)
{
    auto query = NewStatement({"DELETE FROM PHYSICALASSESS WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
    query->SQL()->Clear();
    query->SQL()->Add("DELETE FROM SCHEDULEDTRAiniNGZONES WHERE IDEVALUATION=:IDEVALUATION");
    query->ParamByName("IDEVALUATION")->SetAsInteger(id);
    query->ExecSQL();
}

void TPersistentPhysicalEvaluation::Update(int id)
{
    // An unchanged assessment keeps its row, yet its zones are still visited below: an edited zone
    // or a rebuild marks only the child state.
    if (State != psStored) {
        auto query =
            NewStatement({"UPDATE PHYSICALASSESS SET IDPRESCRIPTION=:IDPRESCRIPTION, ASSESSDATE=:ASSESSDATE, ",
                          "RESTINGHR=:RESTINGHR, VTHR=:VTHR, PEAKHR=:PEAKHR, PEAKVO2=:PEAKVO2, PREDPKHR=:PREDPKHR, ",
                          "VTVO2=:VTVO2, FITNESSCORE=:FITNESSCORE, VTTOPEAK=:VTTOPEAK, ",
                          "SECONDMINHR=:SECONDMINHR, GOAL=:GOAL ", "WHERE ID=:ID"});
        BindFields(*query);
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    DomainObject->Zones.SaveLive();
    DomainObject->Zones.DeleteRemoved();
}

// The zones are freed before the row is looked up, so an identifier without a row leaves no zones
// but keeps the other values.
void TPersistentPhysicalEvaluation::LoadByID(int id)
{
    DomainObject->ClearZones();
    auto query = NewStatement({"SELECT * FROM PHYSICALASSESS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    const bool found = !query->IsEmpty();
    if (found)
        ReadFields(*query);
    query->Close();
    if (!found)
        return;
    query->SQL()->Clear();
    query->SQL()->Add("SELECT ID FROM SCHEDULEDTRAiniNGZONES WHERE IDEVALUATION = :IDEVALUATION");
    query->ParamByName("IDEVALUATION")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewZone()->Load(query->FieldByName("ID")->AsInteger());
    query->Close();
    DomainObject->SortZones();
}

void TPersistentPhysicalEvaluation::LoadFromDataSet(TDataSet& dataSet)
{
    DomainObject->ClearZones();
    ReadFields(dataSet);
    // Must precede the zone query, which binds it.
    ID = dataSet.FieldByName("ID")->AsInteger();
    auto query = NewStatement({"SELECT * FROM SCHEDULEDTRAiniNGZONES WHERE IDEVALUATION = :IDEVALUATION"});
    query->ParamByName("IDEVALUATION")->SetAsInteger(ID);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        DomainObject->NewZone()->LoadFrom(*query);
    query->Close();
    DomainObject->SortZones();
}
