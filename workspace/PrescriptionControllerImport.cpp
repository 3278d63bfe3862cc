// The prescription controller's import of an assessment result file and the zone rebuild
// that follows a configuration change.
#include "workspace/PrescriptionController.h"

#include "model/ExercisePrescription.h"

void TPrescriptionController::RecalculateZones()
{
    if (CurrentPrescription)
        CurrentPrescription->RebuildZones();
}

// Reads no result file, so the window reports the import as failed.
bool TPrescriptionController::ImportAssessment() { return false; }
