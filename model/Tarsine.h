#pragma once

#include "platform/core/DateTime.h"

#include <QString>

// One assessment as the assessment program leaves it in its result file.
class TTarsine {
public:
    TTarsine() = default;
    virtual ~TTarsine() = default;

    // True when all 13 lines were read and every value is one a person can have; never
    // raises. Fields converted before a failure keep their new values; Failure says which
    // line failed and why.
    bool ReadResultFile();

    // Copies the measured values through the assessment's setters, in the order the
    // assessment expects them; SubjectID and AssessDate stay with the importer.
    template <typename TEvaluation>
    void CopyToEvaluation(TEvaluation* evaluation) const
    {
        evaluation->SetRestingHR(RestingHR);
        evaluation->SetVTHR(VTHR);
        evaluation->SetPeakHR(PeakHR);
        evaluation->SetPeakVO2(PeakVO2);
        evaluation->SetVTVO2(VTVO2);
        evaluation->SetVTToPeak(VTToPeak);
        evaluation->SetPredictedPeakHR(PredictedPeakHR);
        evaluation->SetSecondMinuteHR(SecondMinuteHR);
        evaluation->SetFitnessScore(FitnessScore);
    }

    // The result file of the configured exchange folder; empty when no folder is set.
    static QString ResultFilePath();

    int SubjectID = 0;
    int RestingHR = 0;
    int VTHR = 0;
    int PeakHR = 0;
    int PredictedPeakHR = 0;
    float VTVO2 = 0;
    float PeakVO2 = 0;
    int SecondMinuteHR = 0;
    int FitnessScore = 0;
    int VTToPeak = 0;
    TDateTime AssessDate = 0;

    // Why the last read failed, for the user; empty after a read that succeeded.
    QString Failure;
};
