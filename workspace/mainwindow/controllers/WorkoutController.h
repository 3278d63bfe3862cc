#pragma once

#include "platform/core/DateTime.h"

#include <QString>

#include <array>
#include <memory>

class TExercisePrescription;
class TFlatPanel;
class TTrainingZone;
class TScheduledWorkout;
class TWorkout;

// Fills the main window's workout page with one workout, a library workout or one
// scheduled on a day of the open prescription, and draws its intervals as bars, seven at
// a time.
class TWorkoutController {
public:
    static constexpr int BarsPerPage = 7;
    static constexpr int LibraryMode = 10;
    static constexpr int ScheduledMode = 20;

    // The bar, the name cell under it and the duration cell under that.
    struct TTemplatePanel {
        TFlatPanel* Interval;
        TFlatPanel* Name;
        TFlatPanel* Dur;
    };

    // Takes the template's panels from pMainFormPeriodization.
    TWorkoutController();
    virtual ~TWorkoutController();
    TWorkoutController(const TWorkoutController&) = delete;
    TWorkoutController& operator=(const TWorkoutController&) = delete;

    void ShowWorkout(int ID);
    void ShowScheduledWorkout(TScheduledWorkout* workout);
    void ShowPreviousIntervals();
    void ShowNextIntervals();
    void ResizeWorkoutPage();
    void ReleaseWorkout();
    // The prescription was closed: the scheduled workout on the page went with it.
    void ForgetScheduledWorkout();
    // x, y: the cursor on the screen, where a choice of the day's workouts opens.
    void PlannerDoubleClick(TDateTime date, int x, int y);
    void ShowDayWorkout(int n);
    void ShowVTData();

    int FirstShownInterval = 0;
    bool WorkoutShown = false;
    int WorkoutPageMode = 0;
    std::array<TTemplatePanel, BarsPerPage> TemplatePanels{};
    std::unique_ptr<TWorkout> LibraryWorkout;
    // Owned by its schedule day.
    TScheduledWorkout* ShownScheduledWorkout = nullptr;

private:
    void ShowZoneLegend();
    static QString ZoneLegendText(const TTrainingZone& zone);
    void ShowScheduledZoneLegend();
    void ShowLegendRows(int count);
    void FillIntervalGrid();
    void FillScheduledIntervalGrid();
    void ShowDetails(const QString& name, const QString& notes, int color, int intervals);
    void ShowHeaders(const QStringList& headers);
    void FitIntervalGrid();
    void StartGrid(int intervals);
    void ResetPaging(int intervals);
    void DrawTemplate();
    void DrawScheduledTemplate();
    void DrawBars();
    // The number of bars on show from FirstShownInterval, and their width; with no bar the
    // template stays empty.
    int StartTemplate(int intervals, int& width);
    void PlaceBar(int bar, int width, int height, int color, const QString& name, TDateTime duration);
    bool WorkoutPageOnView() const;
    int ShownIntervalCount() const;
};

extern TWorkoutController* pWorkoutController;
