/*
 * Puts one workout on the main window's workout page: text fields, a zone legend, an interval grid
 * and a bar template. ShowWorkout loads a library workout by ID and ShowScheduledWorkout takes one
 * from a schedule day; both store the workout and its mode first, because the fill and draw
 * methods read those members instead of taking arguments. Paging and resizing then redraw through
 * DrawBars, which picks the drawing by WorkoutPageMode and starts at FirstShownInterval. The
 * library workout is owned here, while the scheduled one is a plain pointer that
 * ForgetScheduledWorkout must clear when its prescription closes.
 */
#include "workspace/mainwindow/controllers/WorkoutController.h"

#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/SystemConfig.h"
#include "model/TrainingProgramItem.h"
#include "platform/core/Conversions.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/dialogs/FrmVTData.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QLabel>

#include <algorithm>

TWorkoutController* pWorkoutController = nullptr;

namespace {

// The prescription open in the window, if any.
TExercisePrescription* OpenPrescription()
{
    // Null covers both a missing prescription controller and a controller with no prescription, so
    // callers have one test to make.
    return pPrescriptionController != nullptr ? pPrescriptionController->CurrentPrescription.get() : nullptr;
}

// The legend loops run up to this count, so the window's shape and label arrays must hold at least
// this many entries.
constexpr int LegendRows = 5;
constexpr int TallestScheduledBar = 80;

TpMainFormPeriodization& Window() { return *pMainFormPeriodization; }

QString DurationText(TDateTime duration) { return FormatDateTime(QStringLiteral("hh:nn:ss"), duration); }

QString GridName(const QString& name) { return name.isEmpty() ? QStringLiteral(" ") : name; }

// The scheduled workout's own prescription, which is the one open in the window.
const TExercisePrescription& PrescriptionOf(const TScheduledWorkout& workout)
{
    // Climbs from the workout to its day, from the day to its schedule and from there to the
    // prescription, so the workout must already hang on a day.
    return *workout.GetOwner()->GetOwner()->GetOwner();
}

TPhysicalEvaluation* EvaluationFor(const TScheduledWorkout& workout)
{
    return PrescriptionOf(workout).GetEvaluationForWorkout(&workout);
}

// Zones are indexed from 0 here, while the grid shows them to the user from 1.
const TTrainingZone& ConfiguredZone(int index) { return *pSystem->Config->Zones[static_cast<std::size_t>(index)]; }

QString InitialReferenceText(TZoneReference reference)
{
    switch (reference) {
    case zrResting: return Translate("% of Rest to ");
    case zrVT: return Translate("% of VT to ");
    case zrPeak: return Translate("% of Peak to ");
    case zrMax: return Translate("% of Max to ");
    }
    // A reference outside the four cases gives an empty text, which leaves the bare percentage in
    // the legend.
    return QString();
}

QString FinalReferenceText(TZoneReference reference)
{
    switch (reference) {
    case zrResting: return Translate("% of Rest");
    case zrVT: return Translate("% of VT");
    case zrPeak: return Translate("% of Peak");
    case zrMax: return Translate("% of Max");
    }
    return QString();
}

}  // namespace

TWorkoutController::TWorkoutController()
{
    // The main form and its panels must exist before this controller is made. The panel pointers
    // are copied once, so the window may not replace those panels while the controller is in use.
    TpMainFormPeriodization& window = Window();
    for (int bar = 0; bar < BarsPerPage; ++bar)
        TemplatePanels[bar] = {window.pPanelInterval[bar], window.pPanelName[bar], window.pPanelDur[bar]};
}

// Defined here because the header only forward-declares TWorkout, and the unique_ptr needs the
// complete type to delete it.
TWorkoutController::~TWorkoutController() = default;

void TWorkoutController::ShowWorkout(int ID)
{
    WorkoutShown = true;
    WorkoutPageMode = LibraryMode;
    ShowHeaders({Translate("Interval"), Translate("Duration (min)"), Translate("Zone"), Translate("End (% of Zone)")});
    // Assigning a new object frees the library workout shown before. Loading has to precede the
    // calls below, since FillIntervalGrid and DrawTemplate read this member.
    LibraryWorkout = std::make_unique<TWorkout>();
    LibraryWorkout->Load(ID);
    ShowZoneLegend();
    TpMainFormPeriodization& window = Window();
    // Page 0 goes with the group name, page 1 in ShowScheduledWorkout with the date; the fields
    // set by ShowDetails serve both modes.
    window.pNotebookWorkout->SetPageIndex(0);
    window.pFlatEditWorkoutGroup->SetText(LibraryWorkout->GetGroupName());
    ShowDetails(LibraryWorkout->GetName(), LibraryWorkout->GetNotes(), LibraryWorkout->GetColor(),
                LibraryWorkout->Intervals.Count());
    FillIntervalGrid();
    // Has to come before drawing. With FirstShownInterval still at 7 from a longer workout, one of
    // 3 intervals would get 3 - 7 = -4 bars and show nothing.
    ResetPaging(LibraryWorkout->Intervals.Count());
    DrawTemplate();
}

void TWorkoutController::ShowScheduledWorkout(TScheduledWorkout* workout)
{
    WorkoutShown = true;
    WorkoutPageMode = ScheduledMode;
    ShowHeaders(
        {Translate("Interval"), Translate("Duration"), Translate("Initial HR (bpm)"), Translate("Final HR (bpm)")});
    // Stored before the legend, the grid and the bars are filled, because each of them reads this
    // pointer.
    ShownScheduledWorkout = workout;
    ShowScheduledZoneLegend();
    TpMainFormPeriodization& window = Window();
    window.pNotebookWorkout->SetPageIndex(1);
    window.pFlatEditScheduledWorkoutDate->SetText(DateToStr(workout->GetOwner()->GetDate()));
    ShowDetails(workout->GetName(), workout->GetNotes(), workout->GetColor(), workout->Intervals.Count());
    FillScheduledIntervalGrid();
    ResetPaging(workout->Intervals.Count());
    DrawScheduledTemplate();
}

void TWorkoutController::ShowHeaders(const QStringList& headers)
{
    TStringGrid& grid = *Window().pStringGridWorkout;
    grid.SetSelection(TGridRect{});
    // QStringList::value gives an empty string past the end of the list, so a column without a
    // title is blanked and keeps no title of the other mode.
    for (int column = 0; column < grid.ColCount(); ++column)
        grid.SetCells(column, 0, headers.value(column));
    grid.FitColumnsToTitles();
    // Runs after the columns are fitted, because the panel takes its width from the resulting cell
    // sizes.
    FitIntervalGrid();
}

// The grid's panel is as wide as the grid's columns with their titles, and as high as the
// group lets it be.
void TWorkoutController::FitIntervalGrid()
{
    TpMainFormPeriodization& window = Window();
    window.pPanelGrid->resize(window.pStringGridWorkout->CellsSize().width(),
                              window.pFlatGroupBoxIntervals->height() - window.pPanelGrid->y() - 5);
}

void TWorkoutController::ShowDetails(const QString& name, const QString& notes, int color, int intervals)
{
    TpMainFormPeriodization& window = Window();
    window.pFlatEditWorkoutName->SetText(name);
    window.pFlatMemoWorkoutNotes->SetText(notes);
    window.pFlatColorComboBoxWorkoutColor->SetColor(color);
    window.pFlatEditWorkoutNInterv->SetText(IntToStr(intervals));
}

void TWorkoutController::ShowZoneLegend()
{
    // A configured count of 0 still shows one row and a count of 8 shows five, so zone 0 must
    // exist in the configuration whatever the count says.
    const int rows = std::clamp(pSystem->Config->NumberOfZones, 1, LegendRows);
    ShowLegendRows(rows);
    TpMainFormPeriodization& window = Window();
    for (int row = 0; row < rows; ++row) {
        const TTrainingZone& zone = ConfiguredZone(row);
        window.pShapeWZoneColor[row]->SetColor(zone.GetColor());
        window.pLabelWorkoutZone[row]->setText(ZoneLegendText(zone));
    }
}

QString TWorkoutController::ZoneLegendText(const TTrainingZone& zone)
{
    // The initial part ends in "to ", so 60 and 80 percent of VT read, untranslated, "60% of VT to
    // 80% of VT".
    return IntToStr(zone.GetInitialPerc()) + InitialReferenceText(zone.GetInitialRef()) + IntToStr(zone.GetFinalPerc())
         + FinalReferenceText(zone.GetFinalRef());
}

// An assessment without zones leaves no row on show rather than a row of an earlier workout.
void TWorkoutController::ShowScheduledZoneLegend()
{
    const TPhysicalEvaluation* evaluation = EvaluationFor(*ShownScheduledWorkout);
    if (evaluation == nullptr)
        return;
    const int zones = std::min(evaluation->Zones.Count(), LegendRows);
    ShowLegendRows(zones);
    TpMainFormPeriodization& window = Window();
    for (int row = 0; row < zones; ++row) {
        const auto& zone = *evaluation->Zones.Items(row);
        window.pShapeWZoneColor[row]->SetColor(zone.GetColor());
        window.pLabelWorkoutZone[row]->setText(IntToStr(zone.GetInitialHR()) + Translate(" bpm to ")
                                               + IntToStr(zone.GetFinalHR()) + QStringLiteral(" bpm"));
    }
}

void TWorkoutController::ShowLegendRows(int count)
{
    TpMainFormPeriodization& window = Window();
    for (int row = 0; row < LegendRows; ++row) {
        window.pShapeWZoneColor[row]->setVisible(row < count);
        window.pLabelWorkoutZone[row]->setVisible(row < count);
    }
}

// The extra row holds the titles, so interval i belongs in grid row i + 1. Called before the cells
// are filled, so that their rows exist.
void TWorkoutController::StartGrid(int intervals) { Window().pStringGridWorkout->SetRowCount(intervals + 1); }

void TWorkoutController::FillIntervalGrid()
{
    const TWorkout& workout = *LibraryWorkout;
    StartGrid(workout.Intervals.Count());
    TStringGrid& grid = *Window().pStringGridWorkout;
    for (int i = 0; i < workout.Intervals.Count(); ++i) {
        const TWorkoutInterval& interval = *workout.Intervals.Items(i);
        grid.SetCells(0, i + 1, GridName(interval.GetName()));
        grid.SetCells(1, i + 1, DurationText(interval.GetDuration()));
        // ZoneNumber counts from 0, as its use as an index in DrawTemplate shows, hence the + 1
        // for display.
        grid.SetCells(2, i + 1, IntToStr(interval.ZoneNumber() + 1));
        grid.SetCells(3, i + 1, IntToStr(interval.GetTopPercent()));
    }
}

void TWorkoutController::FillScheduledIntervalGrid()
{
    const TScheduledWorkout& workout = *ShownScheduledWorkout;
    StartGrid(workout.Intervals.Count());
    TStringGrid& grid = *Window().pStringGridWorkout;
    for (int i = 0; i < workout.Intervals.Count(); ++i) {
        const TScheduledWorkoutInterval& interval = *workout.Intervals.Items(i);
        grid.SetCells(0, i + 1, GridName(interval.GetName()));
        grid.SetCells(1, i + 1, DurationText(interval.GetDuration()));
        grid.SetCells(2, i + 1, IntToStr(interval.GetInitialHR()));
        grid.SetCells(3, i + 1, IntToStr(interval.GetFinalHR()));
    }
}

// Puts the template back on its first page. Seven intervals fit on it and leave the paging
// controls hidden; an eighth brings up the Next button and the scroll group.
void TWorkoutController::ResetPaging(int intervals)
{
    TpMainFormPeriodization& window = Window();
    window.pFlatButtonPrevIntervals->setVisible(false);
    window.pFlatButtonNextIntervals->setVisible(false);
    window.pFlatGroupBoxScrollPeriods->setVisible(false);
    FirstShownInterval = 0;
    if (intervals > BarsPerPage) {
        window.pFlatButtonNextIntervals->setVisible(true);
        window.pFlatGroupBoxScrollPeriods->setVisible(true);
    }
}

// Hides the whole template first, so a short page keeps no bars of a fuller one. With 10 intervals
// and FirstShownInterval at 7 there are 3 bars, and a group 428 wide gives (428 - 8) / 3 = 140 for
// each. With no bar the division is skipped and width keeps the caller's value.
int TWorkoutController::StartTemplate(int intervals, int& width)
{
    for (const TTemplatePanel& panels : TemplatePanels)
        for (TFlatPanel* panel : {panels.Interval, panels.Name, panels.Dur})
            panel->setVisible(false);
    const int bars = std::min(intervals - FirstShownInterval, BarsPerPage);
    if (bars >= 1)
        width = (Window().pFlatGroupBoxWorkoutIntervals->width() - 8) / bars;
    return bars;
}

void TWorkoutController::PlaceBar(int bar, int width, int height, int color, const QString& name, TDateTime duration)
{
    const TTemplatePanel& panels = TemplatePanels[bar];
    // Steps of width - 1 make neighbours overlap by one pixel and share a border: at width 60 the
    // bars start at 4, 63 and 122.
    const int left = (width - 1) * bar + 4;
    for (TFlatPanel* panel : {panels.Interval, panels.Name, panels.Dur}) {
        panel->setGeometry(left, panel->y(), width, panel->height());
        panel->setVisible(true);
    }
    // Replaces the position the loop gave the bar, so that it grows upwards from its name cell.
    // With the name at y 150 and a height of 40 the bar covers rows 111 to 150, its last row lying
    // on the name's top line.
    panels.Interval->setGeometry(left, panels.Name->y() - height + 1, width, height);
    panels.Interval->SetColor(color);
    panels.Name->SetCaption(name);
    panels.Dur->SetCaption(DurationText(duration));
}

void TWorkoutController::DrawTemplate()
{
    const TWorkout& workout = *LibraryWorkout;
    int width = 0;
    const int bars = StartTemplate(workout.Intervals.Count(), width);
    for (int bar = 0; bar < bars; ++bar) {
        const TWorkoutInterval& interval = *workout.Intervals.Items(FirstShownInterval + bar);
        const int zone = interval.ZoneNumber();
        // A zone is a step of 16 pixels and the top percentage says how much of the last step is
        // filled. Zone index 2 with a top of 75 gives 32 - 4 + 16 = 44, and a top of 100 gives the
        // full 48.
        const int height = 16 * zone - (16 * (100 - interval.GetTopPercent())) / 100 + 16;
        PlaceBar(bar, width, height, ConfiguredZone(zone).GetColor(), interval.GetName(), interval.GetDuration());
    }
}

void TWorkoutController::DrawScheduledTemplate()
{
    const TScheduledWorkout& workout = *ShownScheduledWorkout;
    int width = 0;
    const int bars = StartTemplate(workout.Intervals.Count(), width);
    if (bars < 1)
        return;
    // The range is seeded from the first bar on show, which is why an empty page returns above. It
    // covers this page alone, so heights compare within a page but not between pages.
    int low = workout.Intervals.Items(FirstShownInterval)->GetInitialHR();
    int high = workout.Intervals.Items(FirstShownInterval)->GetFinalHR();
    for (int bar = 1; bar < bars; ++bar) {
        const TScheduledWorkoutInterval& interval = *workout.Intervals.Items(FirstShownInterval + bar);
        low = std::min(low, interval.GetInitialHR());
        high = std::max(high, interval.GetFinalHR());
    }
    for (int bar = 0; bar < bars; ++bar) {
        const TScheduledWorkoutInterval& interval = *workout.Intervals.Items(FirstShownInterval + bar);
        // Scales the final heart rate over the page's range: from 100 to 180, a final rate of 140
        // gives 40 * 80 / 80 = 40 pixels. A page that is all one rate draws full-height bars,
        // which also avoids dividing by zero.
        const int height = high == low ? TallestScheduledBar
                                       : static_cast<int>(static_cast<double>(interval.GetFinalHR() - low)
                                                          * TallestScheduledBar / (high - low));
        PlaceBar(bar, width, height, interval.GetColor(), interval.GetName(), interval.GetDuration());
    }
}

void TWorkoutController::DrawBars()
{
    if (WorkoutPageMode == LibraryMode)
        DrawTemplate();
    else if (WorkoutPageMode == ScheduledMode && ShownScheduledWorkout != nullptr)
        DrawScheduledTemplate();
}

void TWorkoutController::ShowNextIntervals()
{
    TpMainFormPeriodization& window = Window();
    // Relies on the Next button being visible only while intervals remain, as the step itself has
    // no limit. With 15 intervals the first step leaves 8 and keeps the button; the second leaves
    // 1 and hides it.
    FirstShownInterval += BarsPerPage;
    window.pFlatButtonPrevIntervals->setVisible(true);
    if (ShownIntervalCount() - FirstShownInterval <= BarsPerPage)
        window.pFlatButtonNextIntervals->setVisible(false);
    DrawBars();
}

int TWorkoutController::ShownIntervalCount() const
{
    if (WorkoutPageMode == LibraryMode && LibraryWorkout)
        return LibraryWorkout->Intervals.Count();
    if (WorkoutPageMode == ScheduledMode && ShownScheduledWorkout != nullptr)
        return ShownScheduledWorkout->Intervals.Count();
    // No workout for the current mode counts as no intervals.
    return 0;
}

void TWorkoutController::ShowPreviousIntervals()
{
    TpMainFormPeriodization& window = Window();
    FirstShownInterval -= BarsPerPage;
    // The position moves in steps of BarsPerPage from 0, so the first page is met exactly at 0.
    if (FirstShownInterval == 0)
        window.pFlatButtonPrevIntervals->setVisible(false);
    window.pFlatButtonNextIntervals->setVisible(true);
    DrawBars();
}

// The bars are drawn only on view: a scheduled workout on a page left without its Ok may
// have been deleted with its prescription since.
void TWorkoutController::ResizeWorkoutPage()
{
    // The grid is fitted whether or not the page is on view, since this reads sizes and never the
    // workout.
    FitIntervalGrid();
    if (WorkoutShown && WorkoutPageOnView())
        DrawBars();
}

bool TWorkoutController::WorkoutPageOnView() const { return Window().pMainNotebook->PageIndex() == 2; }

void TWorkoutController::ReleaseWorkout()
{
    // WorkoutPageMode stays at LibraryMode, so it is this flag that keeps ResizeWorkoutPage from
    // drawing a workout that has been freed.
    WorkoutShown = false;
    LibraryWorkout.reset();
}

void TWorkoutController::ForgetScheduledWorkout()
{
    // Cleared in library mode too, because ShowVTData reads the pointer without looking at the
    // mode. A library workout on the page stays shown.
    ShownScheduledWorkout = nullptr;
    if (WorkoutPageMode == ScheduledMode)
        WorkoutShown = false;
}

// A day whose workouts were all removed shows nothing: its removed workouts wait for the
// save behind the live ones.
void TWorkoutController::PlannerDoubleClick(TDateTime date, int x, int y)
{
    TExercisePrescription* prescription = OpenPrescription();
    if (prescription == nullptr)
        return;
    TSchedule& schedule = *prescription->Schedule;
    int index = 0;
    while (index < schedule.Days.Count() && schedule.Days.Items(index)->GetDate() != date)
        ++index;
    if (index == schedule.Days.Count())
        return;
    // The selection outlives this call: when the menu opens below, ShowDayWorkout later finds the
    // day through GetCurrentDay.
    schedule.SelectDay(index);
    const TScheduleDay& day = *schedule.GetCurrentDay();
    if (day.GetWorkoutCount() == 0)
        return;
    // A single workout leaves nothing to choose, so it opens at once without the menu.
    if (day.GetWorkoutCount() == 1) {
        Window().SetFormState(stWorkoutOnView);
        ShowScheduledWorkout(day.Workouts.Items(0));
        return;
    }
    TpMainFormPeriodization& window = Window();
    window.pPopupEditWorkoutMenuItem1->SetCaption(Translate("Show ") + day.Workouts.Items(0)->GetName());
    window.pPopupEditWorkoutMenuItem2->SetCaption(Translate("Show ") + day.Workouts.Items(1)->GetName());
    window.pPopupEditWorkoutMenuItem2->SetVisible(true);
    window.pPopupMenuEditWorkout->Popup(x, y);
}

// n counts from 0 within the day last selected in the schedule. It is checked against
// GetWorkoutCount, so a removed workout kept behind the live ones cannot be opened.
void TWorkoutController::ShowDayWorkout(int n)
{
    TExercisePrescription* prescription = OpenPrescription();
    const TScheduleDay* day = prescription != nullptr ? prescription->Schedule->GetCurrentDay() : nullptr;
    if (day == nullptr || n < 0 || n >= day->GetWorkoutCount())
        return;
    Window().SetFormState(stWorkoutOnView);
    ShowScheduledWorkout(day->Workouts.Items(n));
}

void TWorkoutController::ShowVTData()
{
    if (ShownScheduledWorkout == nullptr)
        return;
    // Without an assessment for this workout there is nothing to show, and no dialog opens.
    const TPhysicalEvaluation* evaluation = EvaluationFor(*ShownScheduledWorkout);
    if (evaluation == nullptr)
        return;
    TpFrmVTData form(&Window());
    pFrmVTData = &form;
    form.ShowAssessment(*evaluation, PrescriptionOf(*ShownScheduledWorkout).GetNextEvaluationDate());
    ShowModal(form);
}
