/*
 * Drives the workout page through WorkoutController and reads the result back from the window's
 * widgets. A workout comes either from the library, by its id, with zones and percentages, or from
 * the open prescription's schedule, with heart rate targets; both fill the same grid, legend and
 * row of seven bars. Scheduled workouts belong to the prescription held by PrescriptionController,
 * and the workout controller points to the one on show, so several tests close the prescription
 * first and then touch the page. The fixture's helpers build the data and turn the widgets into
 * plain values to compare.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/SystemConfig.h"
#include "model/TrainingProgramItem.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/dialogs/FrmVTData.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"

#include <QLabel>
#include <QTest>

#include <utility>

namespace {

// One bar as a test sees it. The defaulted comparison lets whole rows of bars be compared as
// vectors, so a missing, extra or misplaced bar fails as well as a wrong height.
struct TBar {
    QString name;
    int height;
    bool operator==(const TBar&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TBar.
// A failed comparison then prints bars as "Easy:12" and not as raw bytes.
void PrintTo(const TBar& bar, std::ostream* os) { *os << bar.name.toStdString() << ":" << bar.height; }

struct TScheduledIntervalRow {
    int initialHR;
    int finalHR;
};

class WorkoutControllerTest : public WorkspaceFixture {
protected:
    // A real Monday, three days after the assessment that OpenPrescriptionWithZones makes. Adding
    // 1 to a TDateTime moves it by one day.
    const TDateTime Monday = EncodeDate(2024, 3, 4);

    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        ShowWindow();
    }

    void TearDown() override
    {
        // Resetting the pointer drops the prescription without the question about unsaved changes
        // that ClosePrescription asks.
        OpenPrescription().reset();
        WorkspaceFixture::TearDown();
    }

    // The bars on show, left to right, as interval name and height.
    std::vector<TBar> Bars() const
    {
        std::vector<TBar> bars;
        // isHidden() looks at the panel's own flag and not at its parents', so the bars can be
        // read even while another page is in front. isVisible() would report none of them then.
        for (const auto& panels : pWorkoutController->TemplatePanels)
            if (!panels.Interval->isHidden())
                bars.push_back({panels.Name->Caption(), panels.Interval->height()});
        return bars;
    }

    QStringList GridRow(int row) const
    {
        // Row 0 holds the column titles, so interval n of the workout is in row n.
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << window->pStringGridWorkout->Cells(column, row);
        return cells;
    }

    QStringList Legend() const
    {
        QStringList rows;
        // Hidden labels may still carry an old text, so they are left out, and the size of the
        // result is the number of zones on show.
        for (QLabel* label : window->pLabelWorkoutZone)
            if (!label->isHidden())
                rows << label->text();
        return rows;
    }

    static bool Shown(const QWidget* widget) { return !widget->isHidden(); }

    // A library workout of the given intervals: name, zone, end percentage.
    static void AddWorkout(int id, const std::vector<std::tuple<QString, int, int>>& intervals)
    {
        auto workout = NewStatement(
            {"INSERT INTO TRAININGITEMS (ID, TYPE, GROUPID, NAME, COLOR) ", "VALUES (:ID, 4, 2, 'Test', 255)"});
        workout->ParamByName("ID")->SetAsInteger(id);
        workout->ExecSQL();
        // Interval ids are derived from the workout's id: workout 90 gets 90001, 90002 and so on.
        // They stay apart between workouts as long as none has 1000 intervals or more.
        int intervalId = 1000 * id;
        for (const auto& [name, zone, top] : intervals) {
            auto interval =
                NewStatement({"INSERT INTO WORKOUTINTERVALS (ID, IDWORKOUT, IDZONE, DURATION, NAME, TOPPERCENTUAL) ",
                              "VALUES (:ID, :IDWORKOUT, :IDZONE, '00:02:30.000', :NAME, :TOPPERCENTUAL)"});
            interval->ParamByName("ID")->SetAsInteger(++intervalId);
            interval->ParamByName("IDWORKOUT")->SetAsInteger(id);
            interval->ParamByName("IDZONE")->SetAsInteger(zone);
            interval->ParamByName("NAME")->SetAsString(name);
            interval->ParamByName("TOPPERCENTUAL")->SetAsInteger(top);
            interval->ExecSQL();
        }
    }

    // An open prescription with one assessment on the 1st of March and its zones.
    TPhysicalEvaluation& OpenPrescriptionWithZones(const std::vector<std::pair<int, int>>& zones)
    {
        // Replaces any prescription already open and destroys it, so references to its evaluations
        // and workouts are no longer valid afterwards. The evaluation returned belongs to the new
        // prescription.
        OpenPrescription() = std::make_unique<TExercisePrescription>();
        OpenPrescription()->SetNextEvaluationDate(EncodeDate(2024, 6, 1));
        OpenPrescription()->NewEvaluation(EncodeDate(2024, 3, 1));
        TPhysicalEvaluation& evaluation = *OpenPrescription()->GetLastEvaluation();
        // Rising colours make each zone recognisable: the first gets 0x10, the second 0x11.
        int colour = 0x10;
        for (const auto& [initial, final] : zones) {
            TScheduledTrainingZone* zone = evaluation.NewZone();
            zone->SetInitialHR(initial);
            zone->SetFinalHR(final);
            zone->SetColor(colour++);
        }
        return evaluation;
    }

    TScheduledWorkout& Schedule(TDateTime date, const QString& name, const std::vector<TScheduledIntervalRow>& rows)
    {
        // The day is made only when it is missing, so two calls for the same date put two workouts
        // on one day, in the order of the calls.
        if (OpenPrescription()->Schedule->FindDay(date) == nullptr)
            OpenPrescription()->Schedule->NewDay(date);
        TScheduledWorkout& workout = *OpenPrescription()->Schedule->FindDay(date)->NewWorkout();
        workout.SetName(name);
        int colour = 0x100;
        for (const auto& row : rows) {
            TScheduledWorkoutInterval& interval = *workout.NewInterval();
            // The count already includes the interval just added, so the names start at 1:
            // "Climb1", "Climb2".
            interval.SetName(name + QString::number(workout.Intervals.Count()));
            interval.SetDuration(EncodeTime(0, 10, 0, 0));
            interval.SetInitialHR(row.initialHR);
            interval.SetFinalHR(row.finalHR);
            // Starts at 0x100, away from the zones' colours, so that a bar painted with a zone's
            // colour would be noticed.
            interval.SetColor(colour++);
        }
        return workout;
    }

    void ShowScheduled(TScheduledWorkout& workout)
    {
        window->SetFormState(stWorkoutOnView);
        // The controller is given the address of a workout the schedule owns, so the prescription
        // has to stay open for as long as the page uses it.
        pWorkoutController->ShowScheduledWorkout(&workout);
    }

    // The prescription open in the window.
    static std::unique_ptr<TExercisePrescription>& OpenPrescription()
    {
        return pPrescriptionController->CurrentPrescription;
    }
};

}  // namespace

TEST_F(WorkoutControllerTest, LibraryWorkoutShowsItsDetailsIntervalsZonesAndBars)
{
    window->SetFormState(stWorkoutOnView);
    pWorkoutController->ShowWorkout(13);

    EXPECT_EQ(0, window->pNotebookWorkout->PageIndex());
    EXPECT_EQ("Recovery", window->pFlatEditWorkoutGroup->Text());
    EXPECT_EQ("Recovery 30", window->pFlatEditWorkoutName->Text());
    EXPECT_TRUE(window->pFlatMemoWorkoutNotes->Text().startsWith("Easy continuous effort in zone 1"));
    // The number holds blue, green and red from high to low, so 0x00E0C080 is red 0x80, green 0xC0
    // and blue 0xE0.
    EXPECT_EQ(0x00E0C080, window->pFlatColorComboBoxWorkoutColor->Color());
    EXPECT_EQ("3", window->pFlatEditWorkoutNInterv->Text());
    EXPECT_EQ(4, window->pStringGridWorkout->RowCount());
    EXPECT_EQ(QStringList({"Interval", "Duration (min)", "Zone", "End (% of Zone)"}), GridRow(0));
    EXPECT_EQ(QStringList({"Warm-up", "00:05:00", "1", "40"}), GridRow(1));
    EXPECT_EQ(QStringList({"Easy", "00:20:00", "1", "70"}), GridRow(2));
    EXPECT_EQ(QStringList({"Cool-down", "00:05:00", "1", "20"}), GridRow(3));
    EXPECT_EQ(QStringList({"85% of VT to 95% of VT", "100% of VT to 110% of VT", "110% of VT to 100% of Peak"}),
              Legend());
    for (int zone = 0; zone < 3; ++zone)
        EXPECT_EQ(pSystem->Config->Zones[zone]->GetColor(), window->pShapeWZoneColor[zone]->Color());
    // All three are in the lowest zone, so they stay within 16 pixels. Warm-up ends at 40%: the
    // 60% left out is 9.6 pixels, truncated to 9, which leaves 7. Easy leaves out 4.8, so 12
    // remain, and Cool-down 12.8, so 4 remain.
    EXPECT_EQ(std::vector<TBar>({{"Warm-up", 7}, {"Easy", 12}, {"Cool-down", 4}}), Bars());
    EXPECT_EQ(pSystem->Config->Zones[0]->GetColor(), pWorkoutController->TemplatePanels[0].Interval->Color());
    EXPECT_EQ("00:20:00", pWorkoutController->TemplatePanels[1].Dur->Caption());
    EXPECT_FALSE(Shown(window->pFlatGroupBoxScrollPeriods));
}

// The colour box takes no input, yet its swatch shows the workout's own colour, not grey.
TEST_F(WorkoutControllerTest, TheColourBoxShowsTheWorkoutsColour)
{
    window->resize(792, 579);
    window->SetFormState(stWorkoutOnView);
    for (const auto& [workout, colour] : {std::pair{13, QColor(0x80, 0xC0, 0xE0)}, std::pair{20, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(workout);
        pWorkoutController->ShowWorkout(workout);
        // Lets the pending layout and paint events run before the box is photographed.
        QApplication::processEvents();
        TFlatColorComboBox& box = *window->pFlatColorComboBoxWorkoutColor;
        ASSERT_FALSE(box.isEnabled());
        const QImage shown = box.grab().toImage();
        int matching = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                matching += shown.pixelColor(x, y) == colour;
        // Without its one-pixel border the swatch measures 26 by 10. At least that many pixels
        // must match, wherever in the box they are.
        EXPECT_GE(matching, 26 * 10) << "the inside of the 28 x 12 swatch";
    }
}

// 16 pixels per zone below the interval's own, then its share of the zone's 16, the part
// left out truncated; a blank name shows as one blank in the grid and nothing on the bar.
TEST_F(WorkoutControllerTest, BarHeightsFollowZoneAndEndPercentage)
{
    AddWorkout(90, {{"z0 100", 0, 100}, {"z4 100", 4, 100}, {"z2 50", 2, 50}, {"z1 90", 1, 90}, {"", 0, 0}});
    pWorkoutController->ShowWorkout(90);

    // "z2 50" has two zones below it: 32 pixels plus half of 16 makes 40. "z1 90" leaves out 1.6
    // pixels, truncated to 1, so it is 32 - 1 = 31. The fifth zone at 100% gives the full 80, and
    // 0% of the lowest zone gives a bar of no height that still counts as shown.
    EXPECT_EQ(std::vector<TBar>({{"z0 100", 16}, {"z4 100", 80}, {"z2 50", 40}, {"z1 90", 31}, {"", 0}}), Bars());
    EXPECT_EQ(QStringList({" ", "00:02:30", "1", "0"}), GridRow(5));
    EXPECT_EQ(QStringList({"z4 100", "00:02:30", "5", "100"}), GridRow(2));
}

TEST_F(WorkoutControllerTest, BarsShareTheTemplateWidthAndStandOnTheNameRow)
{
    window->SetFormState(stWorkoutOnView);
    pWorkoutController->ShowWorkout(21);
    // The group box grows with the window, so the window is widened by what the box lacks. The
    // ASSERT below confirms the width that the expected numbers rest on.
    const int widen = 623 - window->pFlatGroupBoxWorkoutIntervals->width();
    window->resize(window->width() + widen, window->height());
    ASSERT_EQ(623, window->pFlatGroupBoxWorkoutIntervals->width());

    for (int bar = 0; bar < 7; ++bar) {
        SCOPED_TRACE(bar);
        const auto& panels = pWorkoutController->TemplatePanels[bar];
        for (TFlatPanel* panel : {panels.Interval, panels.Name, panels.Dur}) {
            EXPECT_EQ(87, panel->width());
            // The step is one pixel less than the width, so neighbours share a column of pixels:
            // bar 0 covers x 4 to 90 and bar 1 starts at 90. The last bar starts at 520 and ends
            // before 607, inside the box.
            EXPECT_EQ(86 * bar + 4, panel->x());
        }
        // bottom() is the last pixel row inside the rectangle, not the one after it, so the name
        // panel overlaps the bar by one pixel.
        EXPECT_EQ(panels.Name->y(), panels.Interval->geometry().bottom());
    }
}

// Workouts of the installed library with 3, 10 and 14 intervals, paged forward to the end
// and back.
TEST_F(WorkoutControllerTest, PagingShowsSevenIntervalsAtATime)
{
    struct TCase {
        int workout;
        // The number of bars expected on each page. Exactly 14 intervals make two full pages, with
        // no empty third one to go on to.
        std::vector<int> pages;
    };
    for (const TCase& test : {TCase{13, {3}}, TCase{21, {7, 3}}, TCase{25, {7, 7}}}) {
        SCOPED_TRACE(test.workout);
        window->SetFormState(stWorkoutOnView);
        pWorkoutController->ShowWorkout(test.workout);
        const bool paged = test.pages.size() > 1;
        EXPECT_EQ(paged, Shown(window->pFlatGroupBoxScrollPeriods));
        EXPECT_EQ(paged, Shown(window->pFlatButtonNextIntervals));
        EXPECT_FALSE(Shown(window->pFlatButtonPrevIntervals));
        EXPECT_EQ(test.pages[0], static_cast<int>(Bars().size()));
        if (!paged)
            continue;
        EXPECT_EQ(window->pStringGridWorkout->Cells(0, 1), Bars().front().name);

        QTest::mouseClick(window->pFlatButtonNextIntervals, Qt::LeftButton);
        EXPECT_EQ(test.pages[1], static_cast<int>(Bars().size()));
        // The grid lists all intervals and does not page. Row 8 is the eighth interval, the first
        // one on the second page.
        EXPECT_EQ(window->pStringGridWorkout->Cells(0, 8), Bars().front().name);
        EXPECT_TRUE(Shown(window->pFlatButtonPrevIntervals));
        EXPECT_FALSE(Shown(window->pFlatButtonNextIntervals));

        QTest::mouseClick(window->pFlatButtonPrevIntervals, Qt::LeftButton);
        EXPECT_EQ(7, static_cast<int>(Bars().size()));
        EXPECT_EQ(window->pStringGridWorkout->Cells(0, 1), Bars().front().name);
        EXPECT_FALSE(Shown(window->pFlatButtonPrevIntervals));
        EXPECT_TRUE(Shown(window->pFlatButtonNextIntervals));
    }
}

TEST_F(WorkoutControllerTest, LibraryLegendShowsTheConfiguredNumberOfZones)
{
    for (const int zones : {1, 3, 5}) {
        // Showing the workout again is what brings the changed number of zones into the legend,
        // including when labels shown before have to go away.
        SCOPED_TRACE(zones);
        pSystem->Config->NumberOfZones = zones;
        pWorkoutController->ShowWorkout(13);
        EXPECT_EQ(zones, Legend().size());
    }
    EXPECT_EQ("100% of VT to 100% of Peak", Legend().last());
}

TEST_F(WorkoutControllerTest, ScheduledWorkoutShowsHeartRateTargets)
{
    OpenPrescriptionWithZones({{120, 135}, {135, 150}, {150, 170}});
    TScheduledWorkout& workout = Schedule(Monday, "Climb", {{100, 120}, {120, 140}, {140, 160}});
    workout.SetNotes("Hills");
    ShowScheduled(workout);

    EXPECT_EQ(stWorkoutOnView, window->FormState);
    EXPECT_EQ(1, window->pNotebookWorkout->PageIndex());
    EXPECT_EQ(DateToStr(Monday), window->pFlatEditScheduledWorkoutDate->Text());
    EXPECT_EQ("Climb", window->pFlatEditWorkoutName->Text());
    EXPECT_EQ("Hills", window->pFlatMemoWorkoutNotes->Text());
    EXPECT_EQ("3", window->pFlatEditWorkoutNInterv->Text());
    EXPECT_EQ(QStringList({"Interval", "Duration", "Initial HR (bpm)", "Final HR (bpm)"}), GridRow(0));
    EXPECT_EQ(QStringList({"Climb1", "00:10:00", "100", "120"}), GridRow(1));
    EXPECT_EQ(QStringList({"Climb3", "00:10:00", "140", "160"}), GridRow(3));
    EXPECT_EQ(QStringList({"120 bpm to 135 bpm", "135 bpm to 150 bpm", "150 bpm to 170 bpm"}), Legend());
    EXPECT_EQ(0x11, window->pShapeWZoneColor[1]->Color());
    // Heights run from the lowest initial to the highest final heart rate on show, here 100 to
    // 160, over 80 pixels. Climb1 ends at 120: 20 / 60 * 80 is 26.7, truncated to 26. Climb2 ends
    // at 140, which gives 53.3 and so 53.
    EXPECT_EQ(std::vector<TBar>({{"Climb1", 26}, {"Climb2", 53}, {"Climb3", 80}}), Bars());
    EXPECT_EQ(0x102, pWorkoutController->TemplatePanels[2].Interval->Color());
}

// Heights scale among the bars on show only; equal targets draw every bar at full height.
TEST_F(WorkoutControllerTest, ScheduledBarsScaleAmongTheIntervalsOnShow)
{
    OpenPrescriptionWithZones({{120, 135}});
    // Seven equal intervals fill the first page exactly. Their lowest and highest heart rates are
    // the same, so the range is zero and the height cannot come from dividing by it.
    std::vector<TScheduledIntervalRow> rows(7, {130, 130});
    rows.push_back({100, 110});
    rows.push_back({100, 150});
    ShowScheduled(Schedule(Monday, "Even", rows));

    EXPECT_EQ(std::vector<int>(7, 80), [this] {
        std::vector<int> heights;
        for (const TBar& bar : Bars())
            heights.push_back(bar.height);
        return heights;
    }());
    QTest::mouseClick(window->pFlatButtonNextIntervals, Qt::LeftButton);
    // The second page has its own range, 100 to 150: Even8 ends at 110, so 10 / 50 * 80 = 16, and
    // Even9 reaches the top.
    EXPECT_EQ(std::vector<TBar>({{"Even8", 16}, {"Even9", 80}}), Bars());
}

TEST_F(WorkoutControllerTest, WithoutAnAssessmentTheLegendStaysAndNoVTDataShows)
{
    pWorkoutController->ShowWorkout(13);
    // Taken from a library workout, so that the later comparison shows the scheduled one has left
    // these texts alone.
    const QStringList libraryLegend = Legend();
    OpenPrescriptionWithZones({{120, 135}});
    TScheduledWorkout& workout = Schedule(Monday, "Plain", {{100, 120}});
    // Removes the one assessment after the workout was scheduled, so the workout stays on show
    // with no zones to take a legend from.
    OpenPrescription()->RemoveEvaluation(0);
    ShowScheduled(workout);

    EXPECT_EQ(libraryLegend, Legend());
    // Any window shown here would be an unscripted dialog, which fails the test.
    QTest::mouseClick(window->FlatButton1, Qt::LeftButton);
}

TEST_F(WorkoutControllerTest, VTDataShowsTheAssessmentBehindTheWorkout)
{
    struct TCase {
        TFitnessScore score;
        QString text;
    };
    for (const TCase& test : {TCase{fsUndetermined, ""}, TCase{1, "BELOW AVG"}, TCase{4, "EXCELLENT"}}) {
        SCOPED_TRACE(test.score);
        TPhysicalEvaluation& evaluation = OpenPrescriptionWithZones({{120, 135}});
        evaluation.SetRestingHR(60);
        evaluation.SetVTHR(150);
        evaluation.SetPeakHR(185);
        evaluation.SetPredictedPeakHR(190);
        evaluation.SetVTVO2(31.24f);
        evaluation.SetPeakVO2(42.0f);
        evaluation.SetSecondMinuteHR(120);
        evaluation.SetFitnessScore(test.score);
        evaluation.SetVTToPeak(74);
        evaluation.SetGoal("Endurance");
        ShowScheduled(Schedule(Monday, "Check", {{100, 120}}));
        QStringList shown;
        DialogScript script;
        // The fields are copied into shown while the dialog is open and compared after the click,
        // once it has closed.
        script.ExpectDialog("TpFrmVTData", [&](QDialog& dialog) {
            const auto& form = static_cast<TpFrmVTData&>(dialog);
            shown << form.pFlatEditAssessmentDate->Text() << form.pFlatEditNextAssessment->Text();
            // Column and row, in the order of the expected texts: resting, VT and peak heart rate
            // down column 1, the predicted peak beside the last, then the oxygen uptake at VT and
            // at peak in column 3.
            for (const auto& [col, row] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 2}, {3, 3}})
                shown << form.pStringGridResults->Cells(col, row);
            shown << form.pFlatEdit2MinRecHR->Text() << form.pFlatEditFitnessScore->Text()
                  << form.pFlatEditVTPeak->Text() << form.pFlatEditGoal->Text();
            return mrOk;
        });
        QTest::mouseClick(window->FlatButton1, Qt::LeftButton);

        // Oxygen uptake is shown with one decimal, so 31.24 becomes "31.2" and 42 becomes "42.0".
        // An undetermined fitness score leaves its field empty.
        EXPECT_EQ(QStringList({DateToStr(EncodeDate(2024, 3, 1)), DateToStr(EncodeDate(2024, 6, 1)), "60", "150", "185",
                               "190", "31.2", "42.0", "120", test.text, "74", "Endurance"}),
                  shown);
    }
}

TEST_F(WorkoutControllerTest, PlannerDoubleClickShowsTheDaysWorkout)
{
    OpenPrescriptionWithZones({{120, 135}});
    Schedule(Monday, "Single", {{100, 120}});
    Schedule(Monday + 1, "Morning", {{100, 120}});
    Schedule(Monday + 1, "Evening", {{110, 130}, {120, 140}});
    Schedule(Monday + 2, "Dropped", {{100, 120}});
    // The day itself stays in the schedule but has no workouts. The loop below tries it along with
    // the day after, which was never added; both must do nothing.
    OpenPrescription()->Schedule->FindDay(Monday + 2)->RemoveWorkout(0);
    window->SetFormState(stPrescriptionPlanner);

    for (const TDateTime quiet : {Monday + 2, Monday + 3}) {
        pWorkoutController->PlannerDoubleClick(quiet, 10, 10);
        EXPECT_EQ(stPrescriptionPlanner, window->FormState);
        EXPECT_FALSE(window->pPopupMenuEditWorkout->isVisible());
    }

    // With a single workout on the day there is nothing to choose, so the page opens without the
    // menu.
    pWorkoutController->PlannerDoubleClick(Monday, 10, 10);
    EXPECT_EQ(stWorkoutOnView, window->FormState);
    EXPECT_EQ("Single", window->pFlatEditWorkoutName->Text());

    window->SetFormState(stPrescriptionPlanner);
    pWorkoutController->PlannerDoubleClick(Monday + 1, 10, 10);
    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    EXPECT_TRUE(window->pPopupMenuEditWorkout->isVisible());
    EXPECT_EQ("Show Morning", window->pPopupEditWorkoutMenuItem1->Caption());
    EXPECT_EQ("Show Evening", window->pPopupEditWorkoutMenuItem2->Caption());
    window->pPopupEditWorkoutMenuItem2->Action()->trigger();
    // Triggering the action directly does not close the menu as a click on it would, so it is
    // closed here.
    window->pPopupMenuEditWorkout->close();
    EXPECT_EQ(stWorkoutOnView, window->FormState);
    EXPECT_EQ("Evening", window->pFlatEditWorkoutName->Text());
    // The range is 110 to 140: Evening1 ends at 130, so 20 / 30 * 80 is truncated to 53.
    EXPECT_EQ(std::vector<TBar>({{"Evening1", 53}, {"Evening2", 80}}), Bars());
}

TEST_F(WorkoutControllerTest, OkReleasesTheWorkoutAndReturns)
{
    // The planner is entered first so that there is a page for Ok to go back to.
    window->SetFormState(stPrescriptionPlanner);
    window->SetFormState(stWorkoutOnView);
    pWorkoutController->ShowWorkout(13);
    QTest::mouseClick(window->pFlatButtonWorkoutOk, Qt::LeftButton);

    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    EXPECT_FALSE(pWorkoutController->WorkoutShown);
    EXPECT_EQ(nullptr, pWorkoutController->LibraryWorkout);
}

// The page was left without its Ok and the prescription closed since: a resize must not
// reach the scheduled workout that went with it.
TEST_F(WorkoutControllerTest, ResizeOffThePageLeavesTheBarsAlone)
{
    OpenPrescriptionWithZones({{120, 135}});
    ShowScheduled(Schedule(Monday, "Gone", {{100, 120}, {100, 140}}));
    const std::vector<TBar> bars = Bars();
    window->SetFormState(stStartPage);
    OpenPrescription().reset();
    window->resize(window->width() + 40, window->height() + 30);

    // The pointer was reset directly, past ClosePrescription, so the controller still takes the
    // workout as shown. The resize must therefore leave the bars alone because the page is not in
    // front, not because this flag is false.
    EXPECT_TRUE(pWorkoutController->WorkoutShown);
    EXPECT_EQ(bars, Bars());
}

// The page was left without its Ok and the prescription closed since: the page's buttons,
// still on show under Workout Options, must not reach the scheduled workout that went with it.
TEST_F(WorkoutControllerTest, AClosedPrescriptionTakesItsShownWorkoutAlong)
{
    OpenPrescriptionWithZones({{120, 135}});
    // Nine intervals are more than one page holds, so the button for the next intervals is on show
    // and can be clicked below.
    ShowScheduled(Schedule(Monday, "Gone", std::vector<TScheduledIntervalRow>(9, {100, 120})));
    window->SetFormState(stPrescriptionPlanner);
    {
        DialogScript discard;
        // The prescription was never saved, so closing it asks first; IDOK discards it.
        discard.ExpectBox("The exercise prescription was not saved.\nDiscard changes?", "Vymex Rorurododozor",
                          MB_OKCANCEL | MB_ICONQUESTION, IDOK);
        EXPECT_TRUE(pPrescriptionController->ClosePrescription());
    }
    window->PeriodizationWorkoutsClick(nullptr);

    // A script that expects nothing: a dialog opened by either click would fail the test.
    const DialogScript nothingOpens;
    for (QWidget* button :
         {static_cast<QWidget*>(window->FlatButton1), static_cast<QWidget*>(window->pFlatButtonNextIntervals)})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(pWorkoutController->WorkoutShown);
    EXPECT_EQ(nullptr, pWorkoutController->ShownScheduledWorkout);
}
