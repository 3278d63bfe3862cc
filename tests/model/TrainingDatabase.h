/*
 * Gives tests a database with a global system, a stored subject and helpers that build
 * prescriptions, assessments and workouts. Setup goes from the bottom up: the database, then an
 * emptied registry and the system that reads it, then the subject, whose Save needs the database;
 * teardown runs the other way. The helpers that build objects call no Save themselves, so a test
 * decides when to store them. TreeRows then reads the tables, so that states before and after a
 * step can be compared.
 */
#pragma once

#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "tests/model/ModelDatabase.h"
#include "tests/model/RegistryStore.h"
#include "tests/support/QtPrinters.h"

#include <memory>

// An installed database with the default configuration in pSystem and one stored subject,
// for the prescription tree.
class TrainingDatabase : public ModelDatabase {
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        // The registry must be empty before the system is built, because the configuration is
        // loaded in its constructor. Settings left there would change the zones that assessments
        // are built with.
        RegistryStore::Remove();
        system = std::make_unique<TSystem>();
        pSystem = system.get();
        pSystem->Operator->SetName("Ana Operator");
        subject = std::make_unique<TSubject>();
        subject->SetName("Bruno Subject");
        subject->SetGender("Male");
        subject->SetBirthDate(EncodeDate(1990, 6, 1));
        subject->Save();
    }

    void TearDown() override
    {
        // The subject is released while the system and the database still exist, and the database
        // goes last.
        subject.reset();
        pSystem = nullptr;
        system.reset();
        RegistryStore::Remove();
        ModelDatabase::TearDown();
    }

    std::unique_ptr<TExercisePrescription> NewPrescription()
    {
        auto prescription = std::make_unique<TExercisePrescription>();
        // This is a plain pointer to the subject the fixture owns, so a prescription must not use
        // it after TearDown.
        prescription->Subject = subject.get();
        prescription->SetInitialDate(EncodeDate(2024, 3, 1));
        prescription->SetNextEvaluationDate(EncodeDate(2024, 5, 1));
        return prescription;
    }

    // A complete assessment with its zones built from the configuration.
    static TPhysicalEvaluation* AddEvaluation(TExercisePrescription& prescription, TDateTime date, int vtHR = 150,
                                              int peakHR = 180)
    {
        // The new evaluation becomes the current one, which is how the next line gets hold of it.
        prescription.NewEvaluation(date);
        TPhysicalEvaluation* evaluation = prescription.GetCurrentEvaluation();
        evaluation->SetRestingHR(60);
        evaluation->SetVTHR(vtHR);
        evaluation->SetPeakHR(peakHR);
        evaluation->SetPredictedPeakHR(185);
        evaluation->SetSecondMinuteHR(120);
        evaluation->SetVTVO2(31.5f);
        evaluation->SetPeakVO2(42.0f);
        evaluation->SetGoal("Endurance");
        // The calculations follow the setters so that they work on the measured values. A value
        // set after them would not be reflected in the zones.
        evaluation->CalculateVTToPeak();
        evaluation->RebuildZones();
        return evaluation;
    }

    static TScheduledWorkout* AddWorkout(TExercisePrescription& prescription, TDateTime date, const QString& name,
                                         int intervals)
    {
        // Selecting the date decides which day GetCurrentDay returns, and so where the workout is
        // added.
        prescription.Schedule->SelectDate(date);
        TScheduledWorkout* workout = prescription.Schedule->GetCurrentDay()->NewWorkout();
        workout->SetName(name);
        workout->SetColor(0x00FF8000);
        workout->SetNotes(name + " notes");
        // Values grow with the index so that swapped or repeated intervals can be told apart: with
        // the name "Run", interval 1 is "Run/1", lasts 6 minutes and goes from 121 to 131. A count
        // of 0 gives a workout without intervals.
        for (int i = 0; i < intervals; ++i) {
            TScheduledWorkoutInterval* interval = workout->NewInterval();
            interval->SetName(QStringLiteral("%1/%2").arg(name).arg(i));
            interval->SetDuration(EncodeTime(0, 5 + i, 0, 0));
            interval->SetInitialHR(120 + i);
            interval->SetFinalHR(130 + i);
            interval->SetColor(0x0000FF00 + i);
        }
        return workout;
    }

    // Every row of the prescription tree, by table, so that two states can be compared.
    static QStringList TreeRows()
    {
        // Rows are sorted by ID and prefixed with their table, so two lists are equal only if the
        // same rows stand in the same tables.
        QStringList rows;
        for (const char* table : {"PRESCRIPTIONS", "PHYSICALASSESS", "SCHEDULEDTRAININGZONES", "SCHEDULEDAYS",
                                  "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"})
            for (const QString& row : Rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table)))
                rows << QString::fromLatin1(table) + ": " + row;
        return rows;
    }

    std::unique_ptr<TSystem> system;
    std::unique_ptr<TSubject> subject;
};

// A new prescription with one new assessment, empty and without zones, on Day.
class AssessmentDatabase : public TrainingDatabase {
protected:
    void SetUp() override
    {
        TrainingDatabase::SetUp();
        prescription = NewPrescription();
        prescription->NewEvaluation(Day);
        // Borrowed from the prescription, which must stay alive as long as this pointer is used.
        evaluation = prescription->GetCurrentEvaluation();
    }

    // The same day as the initial date set by NewPrescription, so the assessment falls on the
    // first day of the prescription.
    const TDateTime Day = EncodeDate(2024, 3, 1);
    std::unique_ptr<TExercisePrescription> prescription;
    TPhysicalEvaluation* evaluation = nullptr;
};
