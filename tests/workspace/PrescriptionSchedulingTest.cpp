/*
 * Checks how training items dropped on the year planner become scheduled days, and how those days
 * are painted, removed and saved. NewPrescription prepares a subject, an assessed prescription and
 * the planner on 2024, and Place fills days beforehand. Drop turns a date into a point and passes
 * it to the controller with the source tree, which decides how the item is read. Results are
 * compared through Days, the planner's cells, the form state and, after a save, the tables. Boxes
 * have to be announced to a DialogScript before the drop, in the order they appear.
 */
#include "tests/workspace/ControllerFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/TrainingProgramItem.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/YearPlanner.h"
#include "tests/support/PaintCounter.h"
#include "workspace/dialogs/FrmConfirmInsertion.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Installed library items.
constexpr int ActiveRecovery20 = 12;  // Warm-up 30 %, Easy 50 %, Cool-down 20 %, all in zone 0
constexpr int Recovery30 = 13;
constexpr int AerobicBase30 = 14;
constexpr int RecoveryWeekI = 26;     // microcycle: 12, 13, 12
constexpr int RecoveryProgramI = 36;  // mesocycle: microcycles 26, 26, 27, 27 (14 workouts)
constexpr TColor ActiveRecovery20Color = 0x00FFD9B3;
constexpr TColor Recovery30Color = 0x00E0C080;

// Bit n stands for weekday n as DayOfWeek numbers it, from 1 for Sunday to 7 for Saturday. Bits 2
// to 7 add up to 4+8+16+32+64+128 = 252, which leaves out Sunday.
constexpr TAvailableDays MondayToSaturday = 252;
// 8 for Tuesday plus 32 for Thursday, 40 together.
constexpr TAvailableDays TuesdayAndThursday = (1 << 3) | (1 << 5);
constexpr TAvailableDays NoWeekday = 0;

const QString Warning = QStringLiteral("Warning");
const QString Error = QStringLiteral("Error");
const QString SundayWarning = QStringLiteral(
    "This day is a sunday\nand is not available for training.\nAre you sure to schedule a workout at this date?");
constexpr int WarningOkCancel = MB_OKCANCEL | MB_ICONWARNING;

// 2024: 4 March is a Monday.
TDateTime March(int day) { return EncodeDate(2024, 3, day); }

// DayOfWeek starts at 1 for Sunday, so the index is one less: 5 March 2024 is a Tuesday, day 3,
// and takes names[2].
QString WeekdayWarning(TDateTime date)
{
    static const char* const names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    return QStringLiteral("This day is a %1\nand is not available for training.\nAre you sure to schedule a workout "
                          "at this date?")
        .arg(QString::fromLatin1(names[DayOfWeek(date) - 1]));
}

QString TwoWorkoutsWarning(TDateTime date)
{
    return DateToStr(date)
         + " - There are already two workouts scheduled at this day.\n"
           "Delete one of them before trying to schedule another one.";
}

// How the user answers the confirm-insertion dialog.
struct TInsertionAnswer {
    enum Button { Overwrite, Add, Cancel, CloseBox } button;
    // Whether "do not ask again" is ticked before the button is pressed.
    bool tick = false;
};

class PrescriptionSchedulingTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        // The base class goes first because it provides the window and the controller used below.
        ControllerFixture::SetUp();
        // The main window's year-changed handler, as the planner page wires it.
        window->YearPlanner->OnYearChanged = [this](QObject*) { controller->PlannerYearChanged(); };
        window->SetFormState(stPrescriptionPlanner);
        // Pending events of the page change are handled here, before a test asks for the position
        // of a cell.
        QApplication::processEvents();
    }

    // A new prescription of the subject with a complete assessment whose zone 0 is 100..140,
    // shown on the planner of 2024.
    TExercisePrescription& NewPrescription(TAvailableDays mask)
    {
        // The subject has to be held first, because NewPrescription attaches the controller's
        // CurrentSubject. Calling this again replaces both subject and prescription, so each case
        // of a table starts with an empty schedule.
        controller->CurrentSubject = std::make_unique<TSubject>();
        controller->CurrentSubject->Load(1);
        controller->NewPrescription();
        TExercisePrescription& prescription = *controller->CurrentPrescription;
        prescription.Schedule->SetAvailableDays(mask);
        AddAssessment(EncodeDate(2024, 2, 1), 100, 140);
        window->YearPlanner->SetYear(2024);
        // Set last, so that the preparation ends in the planner state and stUnsavedChanges after a
        // drop is the drop's own doing.
        window->SetFormState(stPrescriptionPlanner);
        return prescription;
    }

    // Takes the fixture's complete assessment and gives zone 0 its own limits. The intervals of
    // ActiveRecovery20 lie in zone 0, so these two numbers decide its heart rate targets.
    TPhysicalEvaluation& AddAssessment(TDateTime date, int zone0Initial, int zone0Final)
    {
        TExercisePrescription& prescription = *controller->CurrentPrescription;
        TPhysicalEvaluation& evaluation = AddCompleteAssessment(prescription, date);
        auto* zone0 = evaluation.Zones.Items(0);
        zone0->SetInitialHR(zone0Initial);
        zone0->SetFinalHR(zone0Final);
        return evaluation;
    }

    // The middle of the date's cell on the planner, near its top.
    QPoint CellOf(TDateTime date) const
    {
        const QRect cell = CellArea(date);
        return {cell.center().x(), cell.top() + 3};
    }

    // The id alone does not say what is dropped; the source tree tells the controller whether it
    // is a workout, a microcycle or a mesocycle, so the two have to match.
    void Drop(int itemID, TDateTime date, TvgDBTreeView* source) const
    {
        const QPoint cell = CellOf(date);
        controller->PlannerDrop(itemID, cell.x(), cell.y(), source);
    }

    // Announces the confirm-insertion dialog and plays the user's part once it opens. boxShown
    // says whether "do not ask again" is offered, which is so for a cycle but not for a single
    // workout.
    static void ExpectInsertion(DialogScript& script, TDateTime date, TInsertionAnswer answer, bool boxShown)
    {
        // The lambda runs when the dialog opens, after this function has returned, so it copies
        // the date and the answer instead of referring to them.
        script.ExpectDialog("TpFrmConfirmInsertion", [=](QDialog& shown) {
            auto& dialog = static_cast<TpFrmConfirmInsertion&>(shown);
            QApplication::setActiveWindow(&dialog);
            EXPECT_EQ(DateToStr(date), dialog.DateLabel->text());
            EXPECT_EQ(boxShown, !dialog.pFlatCheckBoxDoNotAskAgain->isHidden());
            // The tick has to come before the button, because pressing a button ends the dialog.
            if (answer.tick)
                QTest::mouseClick(dialog.pFlatCheckBoxDoNotAskAgain, Qt::LeftButton, {}, QPoint(6, 8));
            switch (answer.button) {
            case TInsertionAnswer::Overwrite: QTest::mouseClick(dialog.pFlatButtonOverwrite, Qt::LeftButton); break;
            case TInsertionAnswer::Add: QTest::mouseClick(dialog.pFlatButtonAdd, Qt::LeftButton); break;
            case TInsertionAnswer::Cancel: QTest::mouseClick(dialog.pFlatButtonCancel, Qt::LeftButton); break;
            case TInsertionAnswer::CloseBox: dialog.close(); break;
            }
            // The script passes on the dialog's own result, as left by the button or by closing
            // the window.
            return dialog.result();
        });
    }

    // A box that a test does not expect fails it instead of waiting for a user.
    DialogScript noOtherBoxes;
};

}  // namespace

// The targets come from the last assessment although the first is the one on show, and
// they reach the tables with the prescription's save.
TEST_F(PrescriptionSchedulingTest, AWorkoutOnAFreeAvailableDayTakesItsTargetsFromTheLastAssessment)
{
    // The first assessment gives zone 0 the limits 100 to 140, the second 120 to 160. Selecting
    // the first again separates the one on show from the last one: targets taken from the wrong
    // one would start at 100.
    TExercisePrescription& prescription = NewPrescription(MondayToSaturday);
    AddAssessment(EncodeDate(2024, 3, 1), 120, 160);
    prescription.SelectEvaluation(0);
    // Set again after the assessment and the selection, so that the unsaved state checked below
    // comes from the drop.
    window->SetFormState(stPrescriptionPlanner);

    Drop(ActiveRecovery20, March(5), window->pDBTreeViewWorkouts);

    EXPECT_EQ(QStringList{"2024-03-05: Active Recovery 20"}, Days());
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_FALSE(controller->SingleWorkoutDrop);
    const TYearPlannerCell& cell = Cell(March(5));
    EXPECT_TRUE(cell.CustomColor);
    EXPECT_EQ("Active Recovery 20", cell.CellHint);
    // A lone workout takes all three colours of its cell.
    EXPECT_EQ((std::vector<TColor>{ActiveRecovery20Color, ActiveRecovery20Color, ActiveRecovery20Color}),
              (std::vector<TColor>{cell.CellColor1, cell.CellColor2, cell.CellColor3}));

    controller->SavePrescription();
    // Zone 0 spans 40 here, and each interval ends at its percentage of that span above 120: 30 %
    // gives 132, 50 % gives 140 and 20 % gives 128.
    EXPECT_EQ((QStringList{"Warm-up|120|132", "Easy|120|140", "Cool-down|120|128"}),
              Rows("SELECT NAME, INITIALHR, FINALHR FROM SCHEDULEDINTERVALS ORDER BY ID"));
    EXPECT_EQ(QStringList{QString::number(ActiveRecovery20Color) + "|Active Recovery 20"},
              Rows("SELECT COLOR, NAME FROM SCHEDULEDWORKOUTS"));
}

TEST_F(PrescriptionSchedulingTest, ASingleWorkoutDropAsksAboutTheDayAndFollowsTheAnswer)
{
    using Script = std::function<void(DialogScript&)>;
    // One drop of ActiveRecovery20: before lists the workouts already on the day, script announces
    // the boxes, and days is the whole schedule afterwards.
    struct Case {
        const char* name;
        TDateTime date;
        std::vector<int> before;
        Script script;
        QStringList days;
    };
    // This returns the script step instead of running it, so the table can store it and the loop
    // can apply it to the DialogScript of that case.
    const auto sunday = [](int answer) {
        return [=](DialogScript& s) { s.ExpectBox(SundayWarning, Warning, WarningOkCancel, answer); };
    };
    const auto insertion = [](TInsertionAnswer answer) {
        return [=](DialogScript& s) { ExpectInsertion(s, March(5), answer, false); };
    };
    // clang-format off
    const Case cases[] = {
        {"sunday cancelled", March(3), {}, sunday(IDCANCEL), {}},
        {"sunday confirmed", March(3), {}, sunday(IDOK), {"2024-03-03: Active Recovery 20"}},
        {"overwrite", March(5), {Recovery30}, insertion({TInsertionAnswer::Overwrite}),
         {"2024-03-05: Active Recovery 20"}},
        {"add", March(5), {Recovery30}, insertion({TInsertionAnswer::Add}),
         {"2024-03-05: Recovery 30, Active Recovery 20"}},
        {"cancel insertion", March(5), {Recovery30}, insertion({TInsertionAnswer::Cancel}), {"2024-03-05: Recovery 30"}},
        {"close box", March(5), {Recovery30}, insertion({TInsertionAnswer::CloseBox}), {"2024-03-05: Recovery 30"}},
        {"two already", March(5), {Recovery30, AerobicBase30},
         [](DialogScript& s) { s.ExpectBox(TwoWorkoutsWarning(March(5)), Warning, MB_OK | MB_ICONWARNING, IDOK); },
         {"2024-03-05: Recovery 30, Aerobic Base 30"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // 3 March is a Sunday and outside the mask. 5 March is an available Tuesday, so there it
        // is the number of workouts that matters: one brings up the dialog, two bring the refusal,
        // and the refusal leaves the day as it was.
        NewPrescription(MondayToSaturday);
        for (int id : c.before)
            Place(id, c.date);
        {
            DialogScript script;
            c.script(script);
            Drop(ActiveRecovery20, c.date, window->pDBTreeViewWorkouts);
        }
        EXPECT_EQ(c.days, Days()) << c.name;
        // The flag belongs to the running drop and has to be cleared on the cancelled and refused
        // paths as well.
        EXPECT_FALSE(controller->SingleWorkoutDrop) << c.name;
    }
}

TEST_F(PrescriptionSchedulingTest, TwoWorkoutsOfADayPaintTheirColoursAroundTheDayColour)
{
    NewPrescription(MondayToSaturday);
    Place(Recovery30, March(5));
    {
        DialogScript script;
        ExpectInsertion(script, March(5), {TInsertionAnswer::Add}, false);
        Drop(ActiveRecovery20, March(5), window->pDBTreeViewWorkouts);
    }
    const TYearPlannerCell& cell = Cell(March(5));
    EXPECT_TRUE(cell.CustomColor);
    EXPECT_EQ("Recovery 30 and Active Recovery 20", cell.CellHint);
    // The first workout gives the first colour and the second gives the third; the planner's plain
    // day colour between them keeps the two apart.
    EXPECT_EQ((std::vector<TColor>{Recovery30Color, window->YearPlanner->DayColor(), ActiveRecovery20Color}),
              (std::vector<TColor>{cell.CellColor1, cell.CellColor2, cell.CellColor3}));
}

// Each workout of a cycle takes the next available day; with no weekday available it goes
// a week on and asks about the weekday each time.
TEST_F(PrescriptionSchedulingTest, AMicrocycleLandsOnTheAvailableDaysFromTheDropDate)
{
    struct Case {
        TAvailableDays mask;
        TDateTime drop;
        QStringList dates;
        bool warned;
    };
    // 8 March is a Friday, so the third workout passes over Sunday the 10th and lands on the 11th.
    // With Tuesday and Thursday the walk takes the 5th, 7th and 12th. With an empty mask it steps
    // 7 days: 5, 12, 19.
    const Case cases[] = {
        {MondayToSaturday, March(8), {"2024-03-08", "2024-03-09", "2024-03-11"}, false},
        {TuesdayAndThursday, March(5), {"2024-03-05", "2024-03-07", "2024-03-12"}, false},
        {NoWeekday, March(5), {"2024-03-05", "2024-03-12", "2024-03-19"}, true},
    };
    for (const Case& c : cases) {
        NewPrescription(c.mask);
        {
            DialogScript script;
            // With no weekday available, each of the three dates brings its own warning, announced
            // here in date order.
            if (c.warned)
                for (const QString& date : c.dates)
                    script.ExpectBox(WeekdayWarning(QDateToDateTime(QDate::fromString(date, Qt::ISODate))), Warning,
                                     WarningOkCancel, IDOK);
            Drop(RecoveryWeekI, c.drop, window->pDBTreeViewMicrocycles);
        }
        const QStringList expected = {c.dates[0] + ": Active Recovery 20", c.dates[1] + ": Recovery 30",
                                      c.dates[2] + ": Active Recovery 20"};
        EXPECT_EQ(expected, Days()) << int(c.mask);
    }
}

TEST_F(PrescriptionSchedulingTest, AMesocycleWalksItsMicrocyclesOneWorkoutADay)
{
    NewPrescription(MondayToSaturday);
    Drop(RecoveryProgramI, March(4), window->pDBTreeViewMesocycles);
    // The four microcycles give 3+3+4+4 = 14 workouts. Six days a week are available from Monday
    // the 4th, so Sundays the 10th and 17th stay empty and the walk ends on the 19th.
    const QStringList expected = {
        "2024-03-04: Active Recovery 20", "2024-03-05: Recovery 30",     "2024-03-06: Active Recovery 20",
        "2024-03-07: Active Recovery 20", "2024-03-08: Recovery 30",     "2024-03-09: Active Recovery 20",
        "2024-03-11: Recovery 30",        "2024-03-12: Aerobic Base 30", "2024-03-13: Recovery 30",
        "2024-03-14: Aerobic Base 30",    "2024-03-15: Recovery 30",     "2024-03-16: Aerobic Base 30",
        "2024-03-18: Recovery 30",        "2024-03-19: Aerobic Base 30"};
    EXPECT_EQ(expected, Days());
    EXPECT_EQ("Aerobic Base 30", Cell(March(19)).CellHint);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
}

// An answer that says "do not ask again" holds for the rest of the drop: no weekday
// warning, no dialog, no two-workout refusal. Cancel stops every walk and keeps what was
// placed.
TEST_F(PrescriptionSchedulingTest, TheDialogsAnswerCarriesThroughTheWalkOfACycle)
{
    // sundayWarning announces the weekday warning for the drop date, which is Monday 4 March here.
    // source is a pointer to a member, so the table can name a tree and the loop can look it up in
    // this test's window.
    struct Case {
        const char* name;
        TAvailableDays mask;
        int item;
        TvgDBTreeView* TpMainFormPeriodization::*source;
        bool sundayWarning;
        TInsertionAnswer answer;
        QStringList days;
    };
    // 4 March starts with one workout and 5 March with two. Add with the tick puts a third on the
    // 5th without a refusal. With no weekday available the walk goes from the 4th to the 11th and
    // 18th, so the 5th is untouched and just the first date is warned about. Overwrite replaces
    // both workouts of the 5th.
    const Case cases[] = {
        {"add, do not ask again",
         MondayToSaturday,
         RecoveryWeekI,
         &TpMainFormPeriodization::pDBTreeViewMicrocycles,
         false,
         {TInsertionAnswer::Add, true},
         {"2024-03-04: Aerobic Base 30, Active Recovery 20", "2024-03-05: Recovery 30, Aerobic Base 30, Recovery 30",
          "2024-03-06: Active Recovery 20"}},
        {"add, do not ask again, no weekday",
         NoWeekday,
         RecoveryWeekI,
         &TpMainFormPeriodization::pDBTreeViewMicrocycles,
         true,
         {TInsertionAnswer::Add, true},
         {"2024-03-04: Aerobic Base 30, Active Recovery 20", "2024-03-05: Recovery 30, Aerobic Base 30",
          "2024-03-11: Recovery 30", "2024-03-18: Active Recovery 20"}},
        {"overwrite, do not ask again",
         MondayToSaturday,
         RecoveryWeekI,
         &TpMainFormPeriodization::pDBTreeViewMicrocycles,
         false,
         {TInsertionAnswer::Overwrite, true},
         {"2024-03-04: Active Recovery 20", "2024-03-05: Recovery 30", "2024-03-06: Active Recovery 20"}},
        {"cancel stops the mesocycle",
         MondayToSaturday,
         RecoveryProgramI,
         &TpMainFormPeriodization::pDBTreeViewMesocycles,
         false,
         {TInsertionAnswer::Cancel, false},
         {"2024-03-04: Aerobic Base 30", "2024-03-05: Recovery 30, Aerobic Base 30"}},
    };
    for (const Case& c : cases) {
        NewPrescription(c.mask);
        // Days lists the workouts of a day in the order they were placed, so the expected texts
        // for the 5th depend on the order of these calls.
        Place(AerobicBase30, March(4));
        Place(Recovery30, March(5));
        Place(AerobicBase30, March(5));
        {
            DialogScript script;
            if (c.sundayWarning)
                script.ExpectBox(WeekdayWarning(March(4)), Warning, WarningOkCancel, IDOK);
            // Announced once per drop: a second dialog during the walk would be unexpected and
            // fail the test.
            ExpectInsertion(script, March(4), c.answer, true);
            Drop(c.item, March(4), (*window).*c.source);
        }
        EXPECT_EQ(c.days, Days()) << c.name;
    }
}

TEST_F(PrescriptionSchedulingTest, CancelForTheSecondWorkoutOfAMesocycleKeepsTheFirst)
{
    NewPrescription(MondayToSaturday);
    // 4 March is free and takes its workout without a question. The dialog comes on the 5th, and
    // Cancel there leaves 13 of the 14 workouts unplaced.
    Place(AerobicBase30, March(5));
    {
        DialogScript script;
        ExpectInsertion(script, March(5), {TInsertionAnswer::Cancel}, true);
        Drop(RecoveryProgramI, March(4), window->pDBTreeViewMesocycles);
    }
    EXPECT_EQ((QStringList{"2024-03-04: Active Recovery 20", "2024-03-05: Aerobic Base 30"}), Days());
    // The answer can still be read after the drop has ended.
    EXPECT_EQ(saCancel, controller->SchedulingAnswer);
}

// A change the planner shows is painted in one go, whatever the number of days it touches.
TEST_F(PrescriptionSchedulingTest, AYearChangeOntoAFullYearAndAMacrocycleDropEachPaintThePlannerAFewTimesNotOncePerDay)
{
    constexpr int AerobicSeason = 46;
    NewPrescription(MondayToSaturday);
    // Adding 1 to a TDateTime moves it one day, so this places a workout on each of the 365 days
    // of 2025 while the planner shows 2024.
    for (TDateTime day = EncodeDate(2025, 1, 1); day <= EncodeDate(2025, 12, 31); day += 1)
        Place(Recovery30, day);
    // Paints still pending from the preparation are handled before the counter starts, so they do
    // not count.
    QApplication::processEvents();
    {
        PaintCounter counter(window->YearPlanner);
        window->YearPlanner->SetYear(2025);
        QApplication::processEvents();
        // The lower bound shows that the planner was repainted at all; one paint for each of the
        // 365 days would go far beyond the upper one.
        EXPECT_GE(counter.paints, 1) << "year change";
        EXPECT_LE(counter.paints, 3) << "year change";
        EXPECT_EQ("Recovery 30", Cell(EncodeDate(2025, 12, 31)).CellHint);
    }
    window->YearPlanner->SetYear(2024);
    QApplication::processEvents();
    {
        PaintCounter counter(window->YearPlanner);
        window->DraggedItemID = AerobicSeason;
        const QPoint cell = CellOf(March(4));
        // The planner's handler receives a point and a source but no item id, which is why
        // DraggedItemID is set first. Going through it counts the paints of the window's whole
        // drop handling, not just those of PlannerDrop.
        window->YearPlanner->OnDragDrop(window->YearPlanner, window->pDBTreeViewMacrocycles, cell.x(), cell.y());
        QApplication::processEvents();
        EXPECT_GT(Days().size(), 40) << "the macrocycle's workouts are placed";
        EXPECT_GE(counter.paints, 1) << "macrocycle drop";
        EXPECT_LE(counter.paints, 3) << "macrocycle drop";
    }
}

// The planner's cells are per month and day: December's days show only in their own year.
TEST_F(PrescriptionSchedulingTest, AWalkOverTheYearsEndShowsTheNextYear)
{
    NewPrescription(MondayToSaturday);
    // The three workouts fall on Monday 30 December, Tuesday 31 December and Wednesday 1 January,
    // and the planner ends on the year of the last one.
    Drop(RecoveryWeekI, EncodeDate(2024, 12, 30), window->pDBTreeViewMicrocycles);
    EXPECT_EQ(2025, window->YearPlanner->Year());
    EXPECT_EQ("Active Recovery 20", Cell(EncodeDate(2025, 1, 1)).CellHint);
    // 31 December 2024 and 31 December 2025 share one cell. It has to be blank while 2025 is
    // shown, although the same day of 2024 has a workout, and filled once the planner is back on
    // 2024.
    EXPECT_EQ("", Cell(EncodeDate(2025, 12, 31)).CellHint);
    window->YearPlanner->SetYear(2024);
    EXPECT_EQ("Recovery 30", Cell(EncodeDate(2024, 12, 31)).CellHint);
    EXPECT_EQ("", Cell(EncodeDate(2024, 1, 1)).CellHint);
}

TEST_F(PrescriptionSchedulingTest, ADropIsRefusedWithoutACompleteAssessmentOrOffTheDays)
{
    // spoil makes a fresh prescription unfit for the drop; a peak VO2 of 0, for example, counts as
    // a missing value. offTheDays aims at the planner's corner instead of a day's cell.
    struct Case {
        const char* name;
        std::function<void(TExercisePrescription&)> spoil;
        QString message;
        bool offTheDays;
    };
    const Case cases[] = {
        {"no assessment", [](TExercisePrescription& p) { p.RemoveEvaluation(0); },
         "There is no VT assessment.\nPlease add a VT assessment before building exercise prescription.", false},
        {"incomplete", [](TExercisePrescription& p) { p.GetCurrentEvaluation()->SetPeakVO2(0.0f); },
         "VT assessment data missing.\nPlease enter all VT assessment data before building exercise prescription.",
         false},
        {"off the days", [](TExercisePrescription&) {}, "Invalid Drop Cell", true},
    };
    for (const Case& c : cases) {
        c.spoil(NewPrescription(MondayToSaturday));
        // Read after spoil has run, so the comparison covers the drop alone.
        const int state = window->FormState;
        {
            DialogScript script;
            script.ExpectBox(c.message, Error, MB_OK | MB_ICONERROR, IDOK);
            const QPoint point = c.offTheDays ? QPoint(1, 1) : CellOf(March(5));
            controller->PlannerDrop(ActiveRecovery20, point.x(), point.y(), window->pDBTreeViewWorkouts);
        }
        EXPECT_TRUE(Days().isEmpty()) << c.name;
        EXPECT_EQ(state, window->FormState) << c.name;
    }
    NewPrescription(MondayToSaturday);
    const QPoint cell = CellOf(March(5));
    // The planner as its own source is ignored silently. No box is announced here, so a message
    // would fail the test.
    controller->PlannerDrop(ActiveRecovery20, cell.x(), cell.y(), window->YearPlanner);
    EXPECT_TRUE(Days().isEmpty()) << "a source that is none of the item trees";
}

// A workout that cannot be loaded raises to the application's handler with the drop's
// state put back.
TEST_F(PrescriptionSchedulingTest, AFailedLoadRaisesWithTheCursorAndDropStatePutBack)
{
    // The workout is written straight into the tables with an interval in zone 9, and loading it
    // for the drop raises.
    Exec("INSERT INTO TRAININGITEMS (ID, TYPE, GROUPID, NAME, COLOR) VALUES (900, 4, 1, 'Broken', 255)");
    Exec("INSERT INTO WORKOUTINTERVALS (ID, IDWORKOUT, IDZONE, DURATION, NAME, TOPPERCENTUAL) "
         "VALUES (900, 900, 9, '00:05:00', 'Bad zone', 50)");
    NewPrescription(MondayToSaturday);
    // The cursor is set to something other than the default, so a drop that resets it instead of
    // restoring it would be noticed.
    SetScreenCursor(crArrow);
    EXPECT_THROW(Drop(900, March(5), window->pDBTreeViewWorkouts), Exception);
    EXPECT_EQ(crArrow, ScreenCursor());
    EXPECT_FALSE(controller->SingleWorkoutDrop);
    EXPECT_TRUE(Days().isEmpty());
    // The screen cursor is shared by the whole process, so it is put back for the tests that
    // follow.
    SetScreenCursor(crDefault);
}

TEST_F(PrescriptionSchedulingTest, TheRightClickMenuRemovesAWorkoutAndTheLastOneRemovesTheDay)
{
    NewPrescription(MondayToSaturday);
    Place(ActiveRecovery20, March(5));
    Place(Recovery30, March(5));
    // Saved first, so that the removals below concern stored rows. The planner state is then set
    // again to let the first removal show as an unsaved change.
    controller->SavePrescription();
    window->SetFormState(stPrescriptionPlanner);

    // The click also fixes the day that DeleteScheduledWorkout works on, since that call takes
    // just an index: 0 for the first menu item, 1 for the second.
    controller->PlannerRightClick(March(5), 100, 100);
    window->pPopupMenu->hide();
    EXPECT_EQ("Delete Active Recovery 20", window->pPopupMenuItem1->Caption());
    EXPECT_EQ("Delete Recovery 30", window->pPopupMenuItem2->Caption());
    EXPECT_TRUE(window->pPopupMenuItem2->Visible());

    controller->DeleteScheduledWorkout(1);
    EXPECT_EQ(QStringList{"2024-03-05: Active Recovery 20"}, Days());
    EXPECT_EQ("Active Recovery 20", Cell(March(5)).CellHint);
    // This was the colour of Recovery 30 while the day had two workouts; the remaining workout has
    // to take it over.
    EXPECT_EQ(ActiveRecovery20Color, Cell(March(5)).CellColor3);
    EXPECT_EQ(stUnsavedChanges, window->FormState) << "the removal is saved like any other change";

    controller->PlannerRightClick(March(5), 100, 100);
    window->pPopupMenu->hide();
    EXPECT_FALSE(window->pPopupMenuItem2->Visible());
    controller->DeleteScheduledWorkout(0);
    EXPECT_TRUE(Days().isEmpty());
    EXPECT_FALSE(Cell(March(5)).CustomColor);
    EXPECT_EQ("", Cell(March(5)).CellHint);

    // The removals reach the tables with this save. The rows of the workouts and their intervals
    // have to go as well as the day's own row.
    controller->SavePrescription();
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDAYS").isEmpty());
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDWORKOUTS").isEmpty());
    EXPECT_TRUE(Rows("SELECT ID FROM SCHEDULEDINTERVALS").isEmpty());
}

TEST_F(PrescriptionSchedulingTest, ARightClickOffTheScheduledDaysOffersNothing)
{
    NewPrescription(MondayToSaturday);
    Place(ActiveRecovery20, March(5));
    // A marker caption: finding it unchanged shows that the menu was not filled for the empty day.
    window->pPopupMenuItem1->SetCaption("Menu Item");
    controller->PlannerRightClick(March(6), 100, 100);
    EXPECT_FALSE(window->pPopupMenu->isVisible());
    EXPECT_EQ("Menu Item", window->pPopupMenuItem1->Caption());
}

// The quick reference walks the level's program as a mesocycle and ends its mode either way.
TEST_F(PrescriptionSchedulingTest, AQuickReferenceLevelSchedulesItsProgramAndEndsTheMode)
{
    // Level 0 leads to a program of 14 workouts, level 9 to none.
    struct Case {
        int level;
        int workouts;
    };
    for (const Case& c : {Case{0, 14}, Case{9, 0}}) {
        NewPrescription(MondayToSaturday);
        // The mode is set up by hand, with the cursor to return to in SavedCursor and the bar and
        // menus disabled. ScheduleQuickReference has to undo this even when the level schedules
        // nothing.
        controller->QuickReferenceMode = true;
        controller->SavedCursor = crArrow;
        SetScreenCursor(crHourGlass);
        window->pDCOutBar->setEnabled(false);
        for (TMenuItem* menu : {window->Prescription, window->Rorurododozor, window->Config1})
            menu->SetEnabled(false);

        controller->ScheduleQuickReference(c.level, March(4));

        const QStringList days = Days();
        EXPECT_EQ(c.workouts, days.size()) << c.level;
        // startsWith compares the first element of the list as a whole and is false for an empty
        // list, so for level 9 both sides are false.
        EXPECT_EQ(c.workouts > 0, days.startsWith("2024-03-04: Active Recovery 20")) << c.level;
        EXPECT_FALSE(controller->QuickReferenceMode);
        EXPECT_EQ(crArrow, ScreenCursor());
        EXPECT_TRUE(window->pDCOutBar->isEnabled());
        // The third menu is hidden, and a hidden action never reads as enabled.
        for (TMenuItem* menu : {window->Prescription, window->Config1})
            EXPECT_TRUE(menu->Enabled()) << menu->Caption().toStdString();
    }
    SetScreenCursor(crDefault);
}
