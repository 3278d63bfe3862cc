/*
 * Keeps one training plan in memory, with its assessments and schedule, and writes and reads the
 * whole tree in the tables. Edits mark the plan changed, and the base class's Save then picks
 * Insert or Update, each of which writes the plan's own row before its assessments and days inside
 * one write transaction. Library workouts become scheduled ones by combining their intervals with
 * the zones of the last live assessment. A text of day identifiers and dates, taken at each load
 * and save, lets Update notice that the day rows have since changed in the tables.
 */
#include "model/ExercisePrescription.h"

#include "model/DataModule.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "model/TrainingProgramItem.h"
#include "model/WriteTransaction.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Query.h"
#include "platform/engine/Values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace {
constexpr int ThresholdPercent = 95;
constexpr TFitnessScore AverageScore = 2;
constexpr TFitnessScore GoodScore = 3;
constexpr TFitnessScore ExcellentScore = 4;
constexpr int AskUserVTToPeak = 80;
}  // namespace

// The base class receives this before the members exist, which works because its constructor only
// stores the pointer.
TExercisePrescription::TExercisePrescription()
    : TPersistentExercisePrescription(this), Schedule(std::make_unique<TSchedule>(this))
{
}

TExercisePrescription::~TExercisePrescription()
{
    // Freed by hand because members are destroyed in reverse order of declaration, which would
    // take Evaluations first. This way the days go while the assessments still exist.
    Schedule.reset();
    ClearEvaluations();
}

void TExercisePrescription::SetInitialDate(TDateTime initialDate)
{
    InitialDate = initialDate;
    SetState(psChanged);
}

void TExercisePrescription::SetNextEvaluationDate(TDateTime nextEvaluationDate)
{
    NextEvaluationDate = nextEvaluationDate;
    SetState(psChanged);
}

void TExercisePrescription::SetAvailableDaysOfWeek(const std::array<bool, 7>& days)
{
    Schedule->SetAvailableDaysOfWeek(days);
    // The day mask is a column of the prescription's own row, so State has to change here; with
    // only ChildState changed, Update would skip that row.
    SetState(psChanged);
}

void TExercisePrescription::NewEvaluation(TDateTime date)
{
    auto* evaluation = new TPhysicalEvaluation(this);
    evaluation->SetAssessDate(date);
    Evaluations.Add(evaluation);
    CurrentEvaluation = evaluation;
    SetState(psChanged);
}

void TExercisePrescription::RemoveEvaluation(int index)
{
    Evaluations.Remove(index);
    // The first live assessment becomes current whichever one was removed, so CurrentEvaluation
    // cannot keep pointing at an object that the next save frees.
    CurrentEvaluation = Evaluations.Count() > 0 ? Evaluations.Items(0) : nullptr;
    SetState(psChanged);
}

// A removed assessment is freed by the next save and must not become current.
void TExercisePrescription::SelectEvaluation(int index)
{
    CurrentEvaluation = index < Evaluations.Count() ? Evaluations.Items(index) : nullptr;
}

void TExercisePrescription::ClearEvaluations()
{
    Evaluations.FreeAll();
    // FreeAll has destroyed the object this pointed to, so the pointer must be cleared with it.
    CurrentEvaluation = nullptr;
}

TPhysicalEvaluation* TExercisePrescription::GetLastEvaluation() const
{
    return Evaluations.Count() > 0 ? Evaluations.Items(Evaluations.Count() - 1) : nullptr;
}

// The threshold is the largest whole number below 95 % of the VT heart rate.
TProgramLevel TExercisePrescription::GetProgramLevel() const
{
    const TPhysicalEvaluation* evaluation = CurrentEvaluation;
    if (evaluation == nullptr || !evaluation->IsComplete())
        return plNone;
    // Subtracting 1 before the integer division keeps the result strictly below 95 %. A VT heart
    // rate of 160 gives 15199 / 100 = 151, not 152; a rate of 150 gives 14249 / 100 = 142, below
    // 142.5.
    const int threshold = (ThresholdPercent * evaluation->GetVTHR() - 1) / 100;
    const TFitnessScore score = evaluation->GetFitnessScore();
    // A second-minute heart rate at or above the threshold allows only the recovery levels,
    // however good the score: score 2 gives 0, and scores 3 and 4 both give 1.
    if (evaluation->GetSecondMinuteHR() >= threshold)
        return score > AverageScore ? 1 : 0;
    if (score < GoodScore)
        return 2;
    if (score < ExcellentScore)
        return 3;
    // Reached with a score of 4 or more. A VTToPeak of 79 gives level 4, while 80 leaves the
    // choice to the user.
    return evaluation->GetVTToPeak() >= AskUserVTToPeak ? plAskUser : 4;
}

// The date compared is that of the day owning the workout, so the workout must already belong to a
// day. The result is null when there is no live assessment.
TPhysicalEvaluation* TExercisePrescription::GetEvaluationForWorkout(const TScheduledWorkout* workout) const
{
    const TDateTime date = workout->GetOwner()->GetDate();
    for (int i = 0; i < Evaluations.Count(); ++i)
        if (Evaluations.Items(i)->GetAssessDate() <= date)
            return Evaluations.Items(i);
    return GetLastEvaluation();
}

// Only the last live assessment is rebuilt, the same one ZoneFor reads its zones from. Without a
// live assessment nothing happens.
void TExercisePrescription::RebuildZones()
{
    if (TPhysicalEvaluation* last = GetLastEvaluation())
        last->RebuildZones();
}

void TExercisePrescription::ScheduleWorkout(const TWorkout* workout, TDateTime date)
{
    // Checked before the day is selected and NewWorkout is called, so a refused workout leaves no
    // empty copy on the schedule.
    CheckZonesFor(workout);
    Schedule->SelectDate(date);
    CopyWorkout(Schedule->GetCurrentDay()->NewWorkout(), workout);
    SetState(psChanged);
}

void TExercisePrescription::CopyWorkout(TScheduledWorkout* scheduledWorkout, const TWorkout* workout)
{
    // Repeated here because callers can also reach this method directly, with a scheduled workout
    // of their own. It runs before the first setter, so a refusal leaves the target's name, color
    // and notes untouched.
    CheckZonesFor(workout);
    scheduledWorkout->SetName(workout->GetName());
    scheduledWorkout->SetColor(workout->GetColor());
    scheduledWorkout->SetNotes(workout->GetNotes());
    for (int i = 0; i < workout->Intervals.Count(); ++i)
        CopyWorkoutInterval(workout->Intervals.Items(i), scheduledWorkout);
}

void TExercisePrescription::CopyWorkoutInterval(const TWorkoutInterval* interval, TScheduledWorkout* scheduledWorkout)
{
    // Looked up before NewInterval, since ZoneFor may throw and would otherwise leave an interval
    // without targets in the workout.
    const TScheduledTrainingZone* zone = ZoneFor(interval);
    TScheduledWorkoutInterval* copy = scheduledWorkout->NewInterval();
    copy->SetName(interval->GetName());
    copy->SetDuration(interval->GetDuration());
    copy->ApplyZone(zone, interval->GetTopPercent());
}

// The zone is taken by its position in the sorted list, not by its number. Without a live
// assessment or a zone the position is -1, refused as the list refuses it.
const TScheduledTrainingZone* TExercisePrescription::ZoneFor(const TWorkoutInterval* interval) const
{
    const TPhysicalEvaluation* last = GetLastEvaluation();
    if (last == nullptr)
        throw ListIndexError(-1);
    const int zoneCount = last->Zones.Count();
    // With five zones, zone number 2 takes the third zone and zone number 7 is held to position 4,
    // the last. With no zones the upper bound is itself -1, so the check below refuses it.
    const int position = std::min(interval->ZoneNumber(), zoneCount - 1);
    if (position < 0)
        throw ListIndexError(position);
    return last->Zones.Items(position);
}

void TExercisePrescription::CheckZonesFor(const TWorkout* workout) const
{
    // The first interval is enough to find a missing assessment or an empty zone list, as both
    // refuse every interval alike. A workout without intervals passes even when there is no
    // assessment.
    if (workout->Intervals.Count() > 0)
        ZoneFor(workout->Intervals.Items(0));
}

// ---------------------------------------------------------------- mapper

void TPersistentExercisePrescription::BindFields(TQuery& query)
{
    // Shared by Insert and Update, which bind ID themselves. Subject is dereferenced here and must
    // be set.
    query.ParamByName("IDSUBJECT")->SetAsInteger(DomainObject->Subject->GetID());
    query.ParamByName("INITIALDATE")->SetAsDate(DomainObject->GetInitialDate());
    query.ParamByName("NEXTEVALDATE")->SetAsDate(DomainObject->GetNextEvaluationDate());
    query.ParamByName("DAYSOFWEEKAV")->SetAsInteger(DomainObject->Schedule->GetAvailableDays());
    // The name comes from the program's current operator, not from the prescription, so each write
    // of the row records whoever is the operator at that moment.
    query.ParamByName("OPERATORNAME")->SetAsString(pSystem->Operator->GetName());
}

void TPersistentExercisePrescription::Insert()
{
    if (DomainObject->Subject == nullptr)
        throw EDatabaseError(QStringLiteral("The exercise prescription has no subject"));
    TWriteTransaction transaction;
    // The identifier is the largest in the table plus one, so it must be taken inside the
    // transaction that inserts the row. If a later statement throws, Save puts the former ID back.
    ID = pDataModule->GetNextID(QStringLiteral("PRESCRIPTIONS"));
    auto query = NewStatement(
        {"INSERT INTO PRESCRIPTIONS(ID, IDSUBJECT, INITIALDATE, NEXTEVALDATE, DAYSOFWEEKAV, OPERATORNAME) ",
         "VALUES (:ID, :IDSUBJECT, :INITIALDATE, :NEXTEVALDATE, :DAYSOFWEEKAV, :OPERATORNAME)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    BindFields(*query);
    query->ExecSQL();
    // Lets go of the statement before the children run theirs; Update does the same by closing its
    // block.
    query.reset();
    DomainObject->Evaluations.SaveLive();
    DomainObject->Schedule->Days.SaveLive();
    RememberWrittenDays();
    transaction.Commit();
}

// Removed children go first: a row deleted here may hand its identifier to a new child.
void TPersistentExercisePrescription::Update(int id)
{
    TWriteTransaction transaction;
    RefuseIfSavedElsewhere(id);
    // Save also calls Update when only ChildState has changed. The prescription's row is then left
    // alone and just the children are written.
    if (State != psStored) {
        auto query = NewStatement({"UPDATE PRESCRIPTIONS SET IDSUBJECT=:IDSUBJECT, INITIALDATE=:INITIALDATE, "
                                   "NEXTEVALDATE=:NEXTEVALDATE, DAYSOFWEEKAV=:DAYSOFWEEKAV, OPERATORNAME=:OPERATORNAME",
                                   " WHERE ID=:ID"});
        BindFields(*query);
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    DomainObject->Evaluations.DeleteRemoved();
    DomainObject->Evaluations.SaveLive();
    DomainObject->Schedule->Days.DeleteRemoved();
    DomainObject->Schedule->Days.SaveLive();
    RememberWrittenDays();
    transaction.Commit();
}

// Read inside the save's transaction, so that no other program's save can come between the
// check and the writes.
QString TPersistentExercisePrescription::StoredDays(int id)
{
    // Gives one text such as 3@date,7@date. The inner ORDER BY fixes the order by identifier, and
    // the comma is GROUP_CONCAT's default separator; WrittenDays must reproduce both exactly.
    auto query =
        NewStatement({"SELECT GROUP_CONCAT(ID || '@' || DAYDATE) AS DAYS FROM ",
                      "(SELECT ID, DAYDATE FROM SCHEDULEDAYS WHERE IDPRESCRIPTION=:IDPRESCRIPTION ORDER BY ID)"});
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
    query->Open();
    return query->FieldByName("DAYS")->AsString();
}

void TPersistentExercisePrescription::RefuseIfSavedElsewhere(int id) const
{
    // Identifiers and dates are what is compared, so a day added, removed or moved to another date
    // shows up as a different text.
    if (StoredDays(id) != storedDays_)
        throw EDatabaseError(Translate("The exercise prescription was changed by another program after it was "
                                       "opened here, so the changes made here were not saved.\nClose the "
                                       "prescription and open it again to see it as it is now."));
}

void TPersistentExercisePrescription::RememberWrittenDays()
{
    // The former text is copied into the handler before the next line replaces it. Without this, a
    // rollback would leave storedDays_ describing rows the tables no longer hold, and the next
    // save would be refused. The handler keeps this, so the object must outlive the transaction.
    TWriteTransaction::OnRollback([this, former = storedDays_] { storedDays_ = former; });
    storedDays_ = WrittenDays();
}

// Every live day's row has just been written with its identifier and its date as SetAsDate
// binds it, and the removed days' rows are gone.
QString TPersistentExercisePrescription::WrittenDays() const
{
    const TPersistentObjectCollection<TScheduleDay>& days = DomainObject->Schedule->Days;
    std::vector<std::pair<int, TDateTime>> rows;
    rows.reserve(static_cast<std::size_t>(days.Count()));
    for (int i = 0; i < days.Count(); ++i)
        rows.emplace_back(days.Items(i)->GetID(), days.Items(i)->GetDate());
    // The collection need not be in identifier order, as LoadDays fills it by date. Days with
    // identifiers 7 and 3 must come out as 3 and then 7 to match StoredDays.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only a size to reserve: a longer row makes the string grow and does not cut it.
    constexpr qsizetype RowLength = 18;
    QString text;
    text.reserve(static_cast<qsizetype>(rows.size()) * RowLength);
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars always fits and its
    // error code needs no check.
    std::array<char, 12> digits;
    for (const auto& [id, date] : rows) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), id).ptr;
        text += QLatin1StringView(digits.data(), end - digits.data());
        text += QLatin1Char('@');
        // Must be the same text that SetAsDate stores, or the next save would take this tree's own
        // rows for another program's.
        text += Values::DateText(date);
    }
    return text;
}

void TPersistentExercisePrescription::DeleteByID(int id)
{
    TWriteTransaction transaction;
    DeleteChildRows(id);
    auto query = NewStatement({"DELETE FROM PRESCRIPTIONS WHERE ID = :ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->ExecSQL();
    transaction.Commit();
}

// One scratch child per kind takes each stored identifier in turn, so that grandchildren go
// with their rows.
void TPersistentExercisePrescription::DeleteChildRows(int id)
{
    // Children are found in the tables and not in the loaded tree, so a prescription can be
    // deleted by its identifier without being loaded first.
    auto query = NewStatement({"SELECT ID FROM PHYSICALASSESS WHERE IDPRESCRIPTION = :IDPRESCRIPTION"});
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
    query->Open();
    if (!query->IsEmpty()) {
        // The scratch child is never added to Evaluations; it exists only to run its own Delete
        // for each identifier and is freed at the end of the block.
        const auto scratch = std::make_unique<TPhysicalEvaluation>(DomainObject);
        for (query->First(); !query->Eof(); query->Next()) {
            scratch->SetID(query->FieldByName("ID")->AsInteger());
            scratch->Delete();
        }
    }
    query->Close();
    query->SQL()->Clear();
    query->SQL()->Add("SELECT ID FROM SCHEDULEDAYS WHERE IDPRESCRIPTION = :IDPRESCRIPTION");
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
    query->Open();
    if (!query->IsEmpty()) {
        const auto scratch = std::make_unique<TScheduleDay>(DomainObject->Schedule.get());
        for (query->First(); !query->Eof(); query->Next()) {
            scratch->SetID(query->FieldByName("ID")->AsInteger());
            scratch->Delete();
        }
    }
    query->Close();
}

void TPersistentExercisePrescription::LoadFromDataSet(TDataSet&) {}

void TPersistentExercisePrescription::LoadByID(int id)
{
    // The loaders below add to the collections, so a second load into the same object would
    // otherwise double its children.
    DomainObject->ClearEvaluations();
    DomainObject->Schedule->ClearDays();
    auto query = NewStatement({"SELECT * FROM PRESCRIPTIONS WHERE ID=:ID"});
    query->ParamByName("ID")->SetAsInteger(id);
    query->Open();
    const bool found = !query->IsEmpty();
    if (found) {
        // Loading also changes shared state: the program's operator takes the name stored in this
        // row, and BindFields writes that name back at the next save.
        pSystem->Operator->SetName(query->FieldByName("OPERATORNAME")->AsString());
        // The setters mark the prescription as if the user had edited it; Load sets both states to
        // stored once this method returns.
        DomainObject->SetInitialDate(query->FieldByName("INITIALDATE")->AsDateTime());
        DomainObject->SetNextEvaluationDate(query->FieldByName("NEXTEVALDATE")->AsDateTime());
        DomainObject->Schedule->SetAvailableDays(
            static_cast<TAvailableDays>(query->FieldByName("DAYSOFWEEKAV")->AsInteger()));
    }
    query->Close();
    // An unknown identifier leaves the tree without assessments and days.
    if (!found)
        return;
    LoadEvaluations(id);
    LoadDays(id);
    // The text that RefuseIfSavedElsewhere compares with the tables at the next save.
    storedDays_ = StoredDays(id);
}

void TPersistentExercisePrescription::LoadEvaluations(int id)
{
    auto query = NewStatement({"SELECT * FROM PHYSICALASSESS WHERE IDPRESCRIPTION=:IDPRESCRIPTION"});
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        // NewEvaluation makes the new assessment current, which is how the next line reaches it.
        // After the loop the one from the last row read stays current.
        DomainObject->NewEvaluation(query->FieldByName("ASSESSDATE")->AsDateTime());
        DomainObject->GetCurrentEvaluation()->LoadFrom(*query);
    }
    query->Close();
}

void TPersistentExercisePrescription::LoadDays(int id)
{
    // The days enter the schedule in date order, whatever order their identifiers have.
    auto query = NewStatement({"SELECT * FROM SCHEDULEDAYS WHERE IDPRESCRIPTION =:IDPRESCRIPTION ORDER BY DAYDATE"});
    query->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
    query->Open();
    for (query->First(); !query->Eof(); query->Next()) {
        DomainObject->Schedule->NewDay(query->FieldByName("DAYDATE")->AsDateTime());
        DomainObject->Schedule->GetCurrentDay()->LoadFrom(*query);
    }
    query->Close();
}
