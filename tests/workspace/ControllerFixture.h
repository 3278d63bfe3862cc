#pragma once

#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/TrainingProgramItem.h"
#include "platform/core/DateTime.h"
#include "platform/ui/YearPlanner.h"
#include "tests/workspace/WorkspaceFixture.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QStringList>

// The main window shown over one stored subject, 1 "Ana", with the prescription controller
// it made, and what the planner tests read of the open prescription.
class ControllerFixture : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        AddSubject(1, "Ana");
        ShowWindow();
        controller = pPrescriptionController;
        ASSERT_NE(nullptr, controller);
    }

    // A workout on a day of the open prescription, placed without any check or painting.
    void Place(int workoutID, TDateTime date) const
    {
        TWorkout workout;
        workout.Load(workoutID);
        controller->CurrentPrescription->ScheduleWorkout(&workout, date);
    }

    // Each live day of the open prescription as "date: workout, workout".
    QStringList Days() const
    {
        QStringList days;
        const TPersistentObjectCollection<TScheduleDay>& all = controller->CurrentPrescription->Schedule->Days;
        for (int i = 0; i < all.Count(); ++i) {
            const auto& day = *all.Items(i);
            QStringList names;
            for (int w = 0; w < day.GetWorkoutCount(); ++w)
                names << day.Workouts.Items(w)->GetName();
            days << DateTimeToQDate(day.GetDate()).toString(Qt::ISODate) + ": " + names.join(", ");
        }
        return days;
    }

    const TYearPlannerCell& Cell(TDateTime date) const
    {
        int year = 0;
        int month = 0;
        int day = 0;
        DecodeDate(date, year, month, day);
        return window->YearPlanner->CellData(month, day);
    }

    // The pixels of the date's cell on the planner, which shows the date's year.
    QRect CellArea(TDateTime date) const
    {
        const TYearPlanner& planner = *window->YearPlanner;
        const auto shows = [&](int x, int y) {
            TDateTime found = 0;
            return planner.DateAtPoint(x, y, found) && found == date;
        };
        for (int y = 0; y < planner.height(); ++y)
            for (int x = 0; x < planner.width(); ++x) {
                if (!shows(x, y))
                    continue;
                QPoint last(x, y);
                while (shows(last.x() + 1, y))
                    last.rx() += 1;
                while (shows(x, last.y() + 1))
                    last.ry() += 1;
                return {QPoint(x, y), last};
            }
        ADD_FAILURE() << "no cell for " << DateToStr(date).toStdString();
        return {};
    }

    TPrescriptionController* controller = nullptr;
};
