#pragma once

#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "model/SystemConfig.h"
#include "platform/core/DateTime.h"

#include <QString>

class TExercisePrescription;
class TQuery;
class TPhysicalEvaluation;
class TScheduledTrainingZone;

// Fitness class of an assessment: -1 not yet determined, 0 "POOR" .. 4 "EXCELLENT".
using TFitnessScore = int;
inline constexpr TFitnessScore fsUndetermined = -1;

// Table SCHEDULEDTRAININGZONES.
class TPersistentScheduledTrainingZone : public TPersistentObject {
public:
    explicit TPersistentScheduledTrainingZone(TScheduledTrainingZone* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TScheduledTrainingZone* DomainObject;
};

// One training zone of an assessment: a heart-rate range built from a configured zone.
class TScheduledTrainingZone : public TPersistentScheduledTrainingZone {
public:
    explicit TScheduledTrainingZone(TPhysicalEvaluation* owner) : TPersistentScheduledTrainingZone(this), Owner(owner)
    {
    }
    ~TScheduledTrainingZone() override = default;

    int GetColor() const { return Color; }
    int GetInitialHR() const { return InitialHR; }
    int GetFinalHR() const { return FinalHR; }
    int GetNumber() const { return Number; }
    void SetColor(int color);
    void SetInitialHR(int initialHR);
    void SetFinalHR(int finalHR);
    void SetNumber(int number);

    TPhysicalEvaluation* GetOwner() const { return Owner; }

private:
    void Change(int& field, int value);

    int Color = 0;
    int InitialHR = 0;
    int FinalHR = 0;
    int Number = 0;
    TPhysicalEvaluation* Owner;
};

// 0 for equal upper bounds, 1 when the first one's is higher, -1 when it is lower.
int CompareZonesByFinalHR(TScheduledTrainingZone* first, TScheduledTrainingZone* second);

// Table PHYSICALASSESS.
class TPersistentPhysicalEvaluation : public TPersistentObject {
public:
    explicit TPersistentPhysicalEvaluation(TPhysicalEvaluation* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TPhysicalEvaluation* DomainObject;

private:
    void BindFields(TQuery& query);
    void ReadFields(TDataSet& dataSet);
};

// One ventilatory-threshold assessment of a prescription and the training zones built
// from it.
class TPhysicalEvaluation : public TPersistentPhysicalEvaluation {
public:
    explicit TPhysicalEvaluation(TExercisePrescription* owner);
    ~TPhysicalEvaluation() override;

    TDateTime GetAssessDate() const { return AssessDate; }
    int GetRestingHR() const { return RestingHR; }
    int GetVTHR() const { return VTHR; }
    int GetPeakHR() const { return PeakHR; }
    float GetVTVO2() const { return VTVO2; }
    float GetPeakVO2() const { return PeakVO2; }
    int GetPredictedPeakHR() const { return PredictedPeakHR; }
    int GetSecondMinuteHR() const { return SecondMinuteHR; }
    TFitnessScore GetFitnessScore() const { return FitnessScore; }
    int GetVTToPeak() const { return VTToPeak; }
    QString GetGoal() const { return Goal; }

    void SetAssessDate(TDateTime assessDate);
    void SetRestingHR(int restingHR);
    void SetVTHR(int vtHR);
    void SetPeakHR(int peakHR);
    void SetVTVO2(float vtVO2);
    void SetPeakVO2(float peakVO2);
    void SetPredictedPeakHR(int predictedPeakHR);
    void SetSecondMinuteHR(int secondMinuteHR);
    void SetFitnessScore(TFitnessScore fitnessScore);
    void SetVTToPeak(int vtToPeak);
    void SetGoal(const QString& goal);

    TExercisePrescription* GetOwner() const { return Owner; }

    // One of its zones changed: marks its children and the prescription's.
    void MarkChildChanged();

    // VTVO2 as a whole percentage of PeakVO2, truncated; 0 without a peak.
    void CalculateVTToPeak();
    // The fitness class of the installed FITNESSCORE table for the gender's first letter,
    // the age in whole years and PeakVO2; 0 when no row matches.
    void CalculateFitnessScore(const QString& gender, float age);
    // The values that zones and program levels need are all present.
    bool IsComplete() const;
    // One zone bound: percent of a reference heart rate, resting and VT bounds capped one
    // below the next reference.
    int CalculateHeartRate(TZoneReference reference, int percent) const;

    TScheduledTrainingZone* BuildZone(const TTrainingZone& zone);
    // Replaces every zone by those of the configured zones in use, sorted by upper bound
    // and widened to at least 5 bpm. The old zones wait in the removed tail for the save.
    void RebuildZones();
    TScheduledTrainingZone* NewZone();
    void ClearZones();
    void SortZones();

    // Sorted by upper bound after every build and load.
    TPersistentObjectCollection<TScheduledTrainingZone> Zones;

private:
    template <typename T>
    void Change(T& field, const T& value);
    void WidenZones();

    TDateTime AssessDate = 0;
    int RestingHR = 0;
    int VTHR = 0;
    int PeakHR = 0;
    float VTVO2 = 0;
    float PeakVO2 = 0;
    int PredictedPeakHR = 0;
    int SecondMinuteHR = 0;
    TFitnessScore FitnessScore = fsUndetermined;
    int VTToPeak = 0;
    QString Goal;
    TExercisePrescription* Owner;
};
