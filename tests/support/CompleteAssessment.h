#pragma once

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "platform/core/DateTime.h"

// A new assessment on the date with every value scheduling needs, its zones built.
inline TPhysicalEvaluation& AddCompleteAssessment(TExercisePrescription& prescription, TDateTime date)
{
    prescription.NewEvaluation(date);
    TPhysicalEvaluation& evaluation = *prescription.GetCurrentEvaluation();
    evaluation.SetRestingHR(60);
    evaluation.SetVTHR(150);
    evaluation.SetPeakHR(185);
    evaluation.SetPredictedPeakHR(190);
    evaluation.SetSecondMinuteHR(120);
    evaluation.SetVTVO2(30.0f);
    evaluation.SetPeakVO2(40.0f);
    evaluation.RebuildZones();
    return evaluation;
}
