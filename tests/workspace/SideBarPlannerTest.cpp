/*
 * Drives the main window's side bar trees, year planner, menus and cycle grids with simulated
 * mouse, key and drag events, and checks what the user would then see. A planner test usually
 * opens a prescription, clicks a side bar group so that its tree is filled, drags a node or clicks
 * a cell, and then compares the schedule, the cell and the form state. The window and the
 * controller are shared by the helpers and the tests, so order matters: the planner must show a
 * date's year before that date's cell is used, and a tree must be filled before a node is looked
 * up in it. Tables of cases run against one window, so a case may depend on the state left by the
 * one before.
 */
#include "tests/workspace/ControllerFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/TrainingProgramItem.h"
#include "platform/engine/Query.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmWait.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"

#include <QDrag>
#include <QFontInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <array>
#include <functional>

namespace {

using TTree = TvgDBTreeView* TpMainFormPeriodization::*;

// 2024: 4 March is a Monday.
TDateTime March(int day) { return EncodeDate(2024, 3, day); }

class SideBarPlannerTest : public ControllerFixture {
protected:
    // Clicks the header instead of setting the active group, so the bar's own click handling runs.
    // That click is also what fills the group's tree, so it has to come before any Node lookup and
    // after any row a test adds to TRAININGITEMS.
    void ShowGroup(int index) const { QTest::mouseClick(window->pDCOutBar->Groups(index)->Header(), Qt::LeftButton); }

    // A new prescription of the subject, Monday to Saturday, with a complete assessment,
    // shown on the planner of 2024.
    void OpenPrescription() const
    {
        // The steps build on each other: the subject must be loaded before a prescription is made
        // for it, and NewPrescription must have set CurrentPrescription before it is dereferenced
        // below.
        controller->CurrentSubject = std::make_unique<TSubject>();
        controller->CurrentSubject->Load(1);
        controller->NewPrescription();
        TExercisePrescription& prescription = *controller->CurrentPrescription;
        prescription.Schedule->SetAvailableDays(252);
        AddCompleteAssessment(prescription, EncodeDate(2024, 2, 1));
        // The year is set here because CellOf works only for dates in the shown year, and March()
        // gives dates in 2024. The events are processed last so that the planner has its final
        // layout before a test asks for a cell's position.
        window->YearPlanner->SetYear(2024);
        window->SetFormState(stPrescriptionPlanner);
        QApplication::processEvents();
    }

    // A point inside the date's cell on the planner, which shows the date's year.
    QPoint CellOf(TDateTime date) const { return CellArea(date).topLeft() + QPoint(4, 4); }

    // The month name on the left of the date's row.
    QPoint MonthNameBeside(TDateTime date) const { return {3, CellOf(date).y()}; }

    // The first empty cell after the last day of the date's month.
    QPoint EmptyCellAfter(TDateTime lastDay) const
    {
        // Walks right one pixel at a time until no date lies under the point, then 3 pixels more
        // to get clear of the cell's edge. It must start on the last day of a month: from 10
        // February it would pass over every later day up to the 29th. The row also needs an empty
        // cell after that day.
        QPoint point = CellOf(lastDay);
        TDateTime found = 0;
        while (window->YearPlanner->DateAtPoint(point.x(), point.y(), found))
            point.rx() += 1;
        return point + QPoint(3, 0);
    }

    // The mouse goes to the point first: the planner's handlers read where it is.
    void ClickPlanner(QPoint point, Qt::MouseButton button, bool twice) const
    {
        QCursor::setPos(window->YearPlanner->mapToGlobal(point));
        if (twice)
            QTest::mouseDClick(window->YearPlanner, button, {}, point);
        else
            QTest::mouseClick(window->YearPlanner, button, {}, point);
    }

    // Searches depth first and returns the first node whose whole text is equal, so "Recovery"
    // finds the group and not "Recovery 30" below it. When nothing matches, the test is marked as
    // failed and null is returned, while CentreOf needs a real node.
    static TTreeNode* Node(const TvgDBTreeView& tree, const QString& text)
    {
        // A lambda cannot name itself, so it is handed to itself as the first argument. The return
        // type is written out because the node pointer and nullptr would otherwise be deduced as
        // two different types.
        const auto search = [&](auto& self, TTreeNode* node) -> TTreeNode* {
            if (node->Text() == text)
                return node;
            for (int i = 0; i < node->Count(); ++i)
                if (TTreeNode* found = self(self, node->Item(i)))
                    return found;
            return nullptr;
        };
        for (int i = 0; i < tree.Count(); ++i)
            if (TTreeNode* found = search(search, tree.Items(i)))
                return found;
        ADD_FAILURE() << "no node " << text.toStdString();
        return nullptr;
    }

    static QPoint CentreOf(TvgDBTreeView& tree, TTreeNode* node)
    {
        // An item below a collapsed parent has no visible rectangle, so the parent is opened
        // first. Only the direct parent is opened, which is enough for items one level below their
        // group.
        if (node->Parent() != nullptr)
            tree.expandItem(node->Parent());
        // Scrolling comes before measuring because the rectangle is relative to the viewport and
        // changes with the scroll position. For the same reason the point is meant for events sent
        // to tree.viewport(), not to the tree itself.
        tree.scrollToItem(node);
        return tree.visualItemRect(node).center();
    }

    // Pressing and moving on the node starts the tree's own drag (the first move makes the
    // view ready to drag, the next one beyond the drag distance starts it); the offscreen
    // platform ends every drag at once, so the test delivers the planner's part.
    static void StartDrag(TvgDBTreeView& tree, TTreeNode* node)
    {
        const QPoint from = CentreOf(tree, node);
        // Must lie farther from the press than the drag distance, or no drag starts. With a
        // distance of 10 the pointer ends 18 pixels to the right and 2 down, which Qt counts as
        // 20.
        const QPoint to = from + QPoint(QApplication::startDragDistance() + 8, 2);
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(tree.viewport(), from + QPoint(1, 0));
        QTest::mouseMove(tree.viewport(), to);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, to);
    }

    // The planner's own drag-over and drop events, as it raises them for a drag from Source.
    bool DragOver(QObject* source, QPoint point) const
    {
        // Starts as false, so a handler that leaves the flag alone counts as a refusal.
        bool accept = false;
        window->YearPlanner->OnDragOver(window->YearPlanner, source, point.x(), point.y(), accept);
        return accept;
    }

    // Passes only the source and the point, so what gets dropped depends on what an earlier
    // StartDrag left behind. Call StartDrag first, on the same tree.
    void Drop(QObject* source, QPoint point) const
    {
        window->YearPlanner->OnDragDrop(window->YearPlanner, source, point.x(), point.y());
    }

    // A box that a test does not expect fails it instead of waiting for a user.
    DialogScript noOtherBoxes;
};

}  // namespace

TEST_F(SideBarPlannerTest, EachGroupFillsItsTreeWithItsItemTypeAndStartEmptiesThem)
{
    // The tree is a pointer to a member of the window, so one loop can serve all four trees. Items
    // are compared as text, for example "Recovery 30=13", so that a failure shows name and ID
    // together.
    struct Case {
        int group;
        TTree tree;
        int groups;
        QString firstGroup;
        QStringList items;  // below the first group, as "name=Data"
    };
    // clang-format off
    const Case cases[] = {
        {1, &TpMainFormPeriodization::pDBTreeViewWorkouts, 5, "Recovery", {"Active Recovery 20=12", "Recovery 30=13"}},
        {2, &TpMainFormPeriodization::pDBTreeViewMicrocycles, 3, "Recovery Weeks",
         {"Recovery Week I=26", "Recovery Week II=27", "Deload Week=28"}},
        {3, &TpMainFormPeriodization::pDBTreeViewMesocycles, 2, "Quick Reference Programs",
         {"Recovery Program I=36", "Recovery Program II=37", "Low Cardio Program=38", "Medium Cardio Program=39",
          "High Cardio Program=40", "Legs Strength Program=41", "Endurance Program=42"}},
        {4, &TpMainFormPeriodization::pDBTreeViewMacrocycles, 1, "Season Plans",
         {"Aerobic Season=46", "Return to Training=47", "Strength and Endurance=48"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ShowGroup(c.group);
        // The window is held by a smart pointer, which has no ->* operator, so it is dereferenced
        // before the member pointer is applied.
        const TvgDBTreeView& tree = *((*window).*c.tree);
        EXPECT_EQ(c.group, window->pDCOutBar->ActiveGroup());
        ASSERT_EQ(c.groups, tree.Count()) << c.group;
        const TTreeNode& group = *tree.Items(0);
        EXPECT_EQ(c.firstGroup, group.Text());
        // A group row carries -1 where an item carries its ID, which is how the two kinds of row
        // can be told apart.
        EXPECT_EQ(-1, group.Data);
        EXPECT_EQ(-1, group.ImageIndex) << "top-level nodes keep the default image";
        QStringList items;
        for (int i = 0; i < group.Count(); ++i) {
            items << group.Item(i)->Text() + "=" + QString::number(group.Item(i)->Data);
            EXPECT_EQ(1, group.Item(i)->ImageIndex);
            EXPECT_EQ(1, group.Item(i)->SelectedIndex);
        }
        EXPECT_EQ(c.items, items) << c.group;
    }

    // Going back to the first group must undo the filling: the query shared by the trees is closed
    // and all four trees are empty again.
    ShowGroup(0);
    EXPECT_FALSE(pDataModule->pQueryTreeViews->Active());
    for (const TvgDBTreeView* tree : {window->pDBTreeViewWorkouts, window->pDBTreeViewMicrocycles,
                                      window->pDBTreeViewMesocycles, window->pDBTreeViewMacrocycles})
        EXPECT_EQ(0, tree->Count()) << tree->objectName().toStdString();
}

// Measured with the font each text is drawn in: every text fits its box at the window's
// default size and at a large one; with room enough the texts keep the widget's font.
TEST_F(SideBarPlannerTest, EveryPlannerTextFitsItsCellAtTheDefaultAndALargeSize)
{
    window->SetFormState(stPrescriptionPlanner);
    window->YearPlanner->SetYear(2024);
    for (const QSize& size : {QSize(792, 579), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        QApplication::processEvents();
        const TYearPlanner& planner = *window->YearPlanner;
        const QList<TYearPlannerText> texts = planner.Texts();
        // The sum is 418 for a leap year. The 37 weekday columns are the most a month can need: up
        // to 6 blank cells before the first day plus 31 days. In a year of 365 days the last
        // number would be one less.
        ASSERT_EQ(3 + 37 + 12 + 366, texts.size()) << "2024: arrows and year, weekdays, months, days";
        // Texts that do not fit are collected and compared with an empty string once, so a failure
        // lists all of them with their box sizes instead of stopping at the first.
        QStringList cut;
        for (const TYearPlannerText& text : texts) {
            const QFontMetricsF metrics(text.Font);
            if (metrics.horizontalAdvance(text.Text) > text.Box.width() || metrics.height() > text.Box.height())
                cut << QStringLiteral("%1 in %2 x %3").arg(text.Text).arg(text.Box.width()).arg(text.Box.height());
        }
        EXPECT_EQ("", cut.join(", ").toStdString());
        if (size.width() == 1280) {
            // The days come last in the list, so the last text is a day number. QFontInfo is
            // needed on the widget's side because a QFont set in points reports a pixel size of
            // -1.
            EXPECT_EQ(QFontInfo(planner.font()).pixelSize(), texts.back().Font.pixelSize()) << "the day numbers";
        }
    }
}

// A name that the side bar's width cuts shows whole in its tooltip; a name that fits leaves
// the tree's own hint.
TEST_F(SideBarPlannerTest, ACutItemNameShowsWholeInItsTooltip)
{
    // Wider than the third of the window that the side bar takes for its names.
    const QString longName = QStringLiteral("Aerobic Endurance WWWWWWWWWWWW");
    // Added before ShowGroup(1), which reads the rows into the tree. With group 0 the row appears
    // at the top level, where findItems looks when it is not told to search recursively.
    Exec("INSERT INTO TRAININGITEMS (ID, TYPE, GROUPID, NAME, COLOR) VALUES (900, 4, 0, '" + longName + "', 0)");
    window->resize(792, 579);
    ShowGroup(1);
    QApplication::processEvents();
    TvgDBTreeView& tree = *window->pDBTreeViewWorkouts;
    const auto tooltipAt = [&tree](const QTreeWidgetItem* node) {
        QToolTip::hideText();
        const QPoint point = tree.visualItemRect(node).center();
        // The event is sent straight to the viewport, so the test does not have to wait for the
        // hover delay. It needs the same point twice, in viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, point, tree.viewport()->mapToGlobal(point));
        QApplication::sendEvent(tree.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QTreeWidgetItem* cut = tree.findItems(longName, Qt::MatchExactly).value(0);
    ASSERT_NE(nullptr, cut);
    // Guards the test itself: if the name fitted at this window size, the tooltip check below
    // would prove nothing about cut names.
    ASSERT_LT(tree.visualItemRect(cut).width(), tree.fontMetrics().horizontalAdvance(cut->text(0)))
        << "the side bar cuts the name";
    EXPECT_EQ(longName, tooltipAt(cut));
    const QTreeWidgetItem* whole = tree.findItems("Intervals", Qt::MatchExactly).value(0);
    ASSERT_NE(nullptr, whole);
    // Not compared with an empty string, since the tree may show its own hint here. Only the name
    // itself would be wrong.
    EXPECT_NE("Intervals", tooltipAt(whole));
}

// A group holds no workout, even when nothing hangs below it; Ok goes back to the state
// the window had.
TEST_F(SideBarPlannerTest, DoubleClickingAWorkoutShowsItAndOkReturns)
{
    Exec("INSERT INTO TRAININGITEMS (ID, TYPE, GROUPID, NAME, COLOR) VALUES (900, 4, 0, 'Empty group', 0)");
    struct Case {
        QString node;
        int state;
    };
    // The order matters. The two groups must leave the planner state as it was, so the workout is
    // opened from that state, and the checks after the loop look at the workout opened last.
    const Case cases[] = {
        {"Recovery", stPrescriptionPlanner}, {"Empty group", stPrescriptionPlanner}, {"Recovery 30", stWorkoutOnView}};
    window->SetFormState(stPrescriptionPlanner);
    ShowGroup(1);
    for (const Case& c : cases) {
        TvgDBTreeView& tree = *window->pDBTreeViewWorkouts;
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, CentreOf(tree, Node(tree, c.node)));
        EXPECT_EQ(c.state, window->FormState) << c.node.toStdString();
    }
    EXPECT_EQ(2, window->pMainNotebook->PageIndex());
    EXPECT_EQ("Recovery 30", window->pFlatEditWorkoutName->Text());
    EXPECT_NE(nullptr, pWorkoutController->LibraryWorkout);

    QTest::mouseClick(window->pFlatButtonWorkoutOk, Qt::LeftButton);
    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    // Ok must also let go of the workout that was on view, not only switch the page back.
    EXPECT_EQ(nullptr, pWorkoutController->LibraryWorkout);
}

TEST_F(SideBarPlannerTest, AWorkoutDraggedFromItsTreeOntoADayIsScheduledThere)
{
    OpenPrescription();
    ShowGroup(1);
    TvgDBTreeView& tree = *window->pDBTreeViewWorkouts;
    StartDrag(tree, Node(tree, "Active Recovery 20"));
    // 12 is the ID that the tree stores for "Active Recovery 20", so the window took it from the
    // dragged node.
    EXPECT_EQ(12, window->DraggedItemID);

    const QPoint day = CellOf(March(5));
    // Asserted before the drop because in a real drag a refused point never receives one.
    ASSERT_TRUE(DragOver(&tree, day));
    Drop(&tree, day);

    EXPECT_EQ(QStringList{"2024-03-05: Active Recovery 20"}, Days());
    EXPECT_EQ("Active Recovery 20", Cell(March(5)).CellHint);
    EXPECT_TRUE(Cell(March(5)).CustomColor);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_TRUE(window->SavePrescription->Enabled());
    EXPECT_EQ(nullptr, pFrmWait) << "the wait window is gone";
}

TEST_F(SideBarPlannerTest, ADropTheControllerRefusesClosesTheWaitWindowAndChangesNothing)
{
    OpenPrescription();
    // Takes away the assessment that OpenPrescription has just added, which leaves the
    // prescription without what the controller asks for.
    controller->CurrentPrescription->RemoveEvaluation(0);
    ShowGroup(1);
    TvgDBTreeView& tree = *window->pDBTreeViewWorkouts;
    StartDrag(tree, Node(tree, "Recovery 30"));
    {
        // Lives in its own block so that the expected box covers the drop alone and not the checks
        // that follow.
        DialogScript script;
        script.ExpectBox("There is no VT assessment.\nPlease add a VT assessment before building exercise "
                         "prescription.",
                         "Error", MB_OK | MB_ICONERROR, IDOK);
        Drop(&tree, CellOf(March(5)));
    }
    EXPECT_TRUE(Days().isEmpty());
    // The state would be stUnsavedChanges after a successful drop, so this shows that the refused
    // one did not mark the prescription as changed.
    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    EXPECT_EQ(nullptr, pFrmWait);
}

// Group rows are no items, and only the side bar's trees deliver items.
TEST_F(SideBarPlannerTest, ThePlannerAcceptsOnlyItemNodesOfTheTrees)
{
    OpenPrescription();
    struct Case {
        const char* name;
        int group;
        TTree tree;
        QString node;
        bool fromTree;
        bool accepted;
    };
    // The last case repeats the drag of the first and changes only the source. The different
    // result therefore comes from the source and not from the node.
    const Case cases[] = {
        {"workout", 1, &TpMainFormPeriodization::pDBTreeViewWorkouts, "Recovery 30", true, true},
        {"macrocycle", 4, &TpMainFormPeriodization::pDBTreeViewMacrocycles, "Aerobic Season", true, true},
        {"workout group", 1, &TpMainFormPeriodization::pDBTreeViewWorkouts, "Recovery", true, false},
        {"mesocycle group", 3, &TpMainFormPeriodization::pDBTreeViewMesocycles, "Training Blocks", true, false},
        {"item from another control", 1, &TpMainFormPeriodization::pDBTreeViewWorkouts, "Recovery 30", false, false},
    };
    const QPoint day = CellOf(March(5));
    for (const Case& c : cases) {
        ShowGroup(c.group);
        TvgDBTreeView& tree = *((*window).*c.tree);
        StartDrag(tree, Node(tree, c.node));
        QObject* source = c.fromTree ? static_cast<QObject*>(&tree) : window->pFlatEditWorkoutName;
        EXPECT_EQ(c.accepted, DragOver(source, day)) << c.name;
    }

    // A drag that comes from outside the program has no source.
    QMimeData data;
    // Format and content are those of a valid item, 13 being "Recovery 30", so the missing source
    // is the only reason left to refuse the move.
    data.setData(TvgDBTreeView::DragFormat, "13");
    QDragMoveEvent move(day, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window->YearPlanner, &move);
    EXPECT_FALSE(move.isAccepted());
}

TEST_F(SideBarPlannerTest, MouseClicksOnThePlannerActOnlyOnDayCells)
{
    struct Case {
        const char* name;
        // A function and not a point, because the table is built before OpenPrescription has put
        // 2024 on the planner. The position is worked out only when the case runs.
        std::function<QPoint()> point;
        bool twice;
        int state;
        bool popup;
    };
    const Case cases[] = {
        {"right click, two workouts", [&] { return CellOf(March(5)); }, false, stPrescriptionPlanner, true},
        {"right click, month name", [&] { return MonthNameBeside(March(5)); }, false, stPrescriptionPlanner, false},
        {"right click, empty cell", [&] { return EmptyCellAfter(EncodeDate(2024, 2, 29)); }, false,
         stPrescriptionPlanner, false},
        {"double click, one workout", [&] { return CellOf(March(6)); }, true, stWorkoutOnView, false},
        {"double click, month name", [&] { return MonthNameBeside(March(6)); }, true, stPrescriptionPlanner, false},
        {"double click, empty cell", [&] { return EmptyCellAfter(EncodeDate(2024, 4, 30)); }, true,
         stPrescriptionPlanner, false},
    };
    for (const Case& c : cases) {
        // A new prescription for each case, so the workouts placed below do not pile up: 5 March
        // always holds two and 6 March one.
        OpenPrescription();
        Place(13, March(5));
        Place(14, March(5));
        Place(12, March(6));
        // A known caption that lasts only if the click does not fill the menu. Without the reset,
        // "Delete Recovery 30" from the first case would still be there in the later ones.
        window->pPopupMenuItem1->SetCaption("Menu Item");
        ClickPlanner(c.point(), c.twice ? Qt::LeftButton : Qt::RightButton, c.twice);
        EXPECT_EQ(c.state, window->FormState) << c.name;
        EXPECT_EQ(c.popup, window->pPopupMenu->isVisible()) << c.name;
        EXPECT_EQ(c.popup ? "Delete Recovery 30" : "Menu Item", window->pPopupMenuItem1->Caption()) << c.name;
        // An open menu would make the visibility check of the next case meaningless.
        window->pPopupMenu->hide();
    }
    // Comes from the double click on 6 March, where workout 12 was placed. The later double clicks
    // beside the days must not have replaced it.
    EXPECT_EQ("Active Recovery 20", window->pFlatEditWorkoutName->Text());
}

TEST_F(SideBarPlannerTest, AClickPicksTheQuickReferenceStartOnlyInThatMode)
{
    struct Case {
        const char* name;
        bool mode;
        bool onDay;
        int workouts;
        bool modeAfter;
    };
    const Case cases[] = {
        {"mode, day cell", true, true, 14, false},
        {"mode, month name", true, false, 0, true},
        {"no mode, day cell", false, true, 0, false},
    };
    for (const Case& c : cases) {
        OpenPrescription();
        controller->QuickReferenceMode = c.mode;
        controller->QuickReferenceLevel = static_cast<TProgramLevel>(0);
        DialogScript script;
        // The box is expected in one case only: the mode is on and the click misses the days. In
        // the other two cases any box is an error.
        if (c.mode && !c.onDay)
            script.ExpectBox("Invalid Cell!\nPlease, choose a new start date.", "Error", MB_OK | MB_ICONERROR, IDOK);
        ClickPlanner(c.onDay ? CellOf(March(4)) : MonthNameBeside(March(4)), Qt::LeftButton, false);
        EXPECT_EQ(c.workouts, Days().size()) << c.name;
        // A click on a day uses the mode up, while a miss keeps it on so that the user can pick
        // again.
        EXPECT_EQ(c.modeAfter, controller->QuickReferenceMode) << c.name;
    }
    // The cursor is not part of the window under test, so it is set back for the tests that run
    // after this one.
    SetScreenCursor(crDefault);
}

TEST_F(SideBarPlannerTest, TheRightClickMenuDeletesTheChosenWorkoutOfTheDay)
{
    struct Case {
        TMenuItem* TpMainFormPeriodization::*item;
        QStringList days;
    };
    // The menu lists the workouts in the order they were placed, so deleting through the first
    // item leaves 14, "Aerobic Base 30", and through the second leaves 13, "Recovery 30".
    const Case cases[] = {
        {&TpMainFormPeriodization::pPopupMenuItem1, {"2024-03-05: Aerobic Base 30"}},
        {&TpMainFormPeriodization::pPopupMenuItem2, {"2024-03-05: Recovery 30"}},
    };
    for (const Case& c : cases) {
        OpenPrescription();
        Place(13, March(5));
        Place(14, March(5));
        ClickPlanner(CellOf(March(5)), Qt::RightButton, false);
        TPopupMenu& menu = *window->pPopupMenu;
        ASSERT_TRUE(menu.isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(((*window).*c.item)->Action()).center());

        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(c.days, Days());
        // Takes the part after the first ": ", so "2024-03-05: Recovery 30" gives "Recovery 30".
        // The cell's hint must follow the deletion and name only the workout that is left.
        EXPECT_EQ(c.days.front().section(": ", 1), Cell(March(5)).CellHint);
        EXPECT_EQ(stUnsavedChanges, window->FormState);
    }
}

// The cells are per month and day: a year change shows the new year's days only.
TEST_F(SideBarPlannerTest, AYearChangeRepaintsTheDaysOfTheNewYear)
{
    window->YearPlanner->SetYear(2030);
    EXPECT_FALSE(Cell(EncodeDate(2030, 4, 10)).CustomColor) << "nothing open, nothing painted";

    OpenPrescription();
    Place(13, EncodeDate(2025, 4, 10));
    Place(12, March(5));
    // The planner still shows 2024, so this reads the cell for 10 April, which both years share.
    // It must not be painted for a workout that belongs to 2025.
    EXPECT_FALSE(Cell(EncodeDate(2025, 4, 10)).CustomColor);

    window->YearPlanner->SetYear(2025);
    EXPECT_EQ("Recovery 30", Cell(EncodeDate(2025, 4, 10)).CellHint);
    EXPECT_TRUE(Cell(EncodeDate(2025, 4, 10)).CustomColor);
    EXPECT_FALSE(Cell(March(5)).CustomColor);

    window->YearPlanner->SetYear(2024);
    EXPECT_EQ("Active Recovery 20", Cell(March(5)).CellHint);
    EXPECT_FALSE(Cell(EncodeDate(2024, 4, 10)).CustomColor) << "the 2025 day is not shown in 2024";
}

TEST_F(SideBarPlannerTest, EscEndsOnlyTheQuickReferenceMode)
{
    struct Case {
        bool mode;
        Qt::Key key;
        bool ends;
    };
    const Case cases[] = {{true, Qt::Key_Escape, true}, {true, Qt::Key_A, false}, {false, Qt::Key_Escape, false}};
    OpenPrescription();
    for (const Case& c : cases) {
        controller->QuickReferenceMode = c.mode;
        // Disabled by hand, so that finding the bar enabled afterwards can only be the work of the
        // key. The mode is also set anew for each case because the first one ends it.
        window->pDCOutBar->setEnabled(false);
        window->pEditDummy->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(c.ends, window->pDCOutBar->isEnabled()) << c.key;
        EXPECT_EQ(c.mode && !c.ends, controller->QuickReferenceMode) << c.key;
    }
}

TEST_F(SideBarPlannerTest, ThePeriodizationPagesSetTheirPageHeaderAndGroups)
{
    struct Step {
        // The steps form one walk through the pages. Each starts on the page the one before left,
        // so a step cannot be moved or removed alone: "microcycle ok" needs the page that "new
        // microcycle" opened.
        const char* name;
        std::function<void()> act;
        int page;
        QString header;
        // One flag per side bar group, by its index. An options page enables only its own group,
        // while the construction pages for cycles also enable the group before it: for mesocycles
        // these are groups 2 and 3.
        std::array<bool, 5> enabled;
        int active;
    };
    const auto trigger = [](TMenuItem* item) { return [item] { item->Action()->trigger(); }; };
    const auto click = [](const std::function<QWidget*()>& button) {
        return [button] { QTest::mouseClick(button(), Qt::LeftButton); };
    };
    // Looks for the button inside one page because the same object name is used on several:
    // "FlatButtonCycleOk" is on pages 3 and 5. The search runs when the step acts, not when the
    // table is built.
    const auto onPage = [this](int page, const char* name) {
        return [this, page, name] { return window->pMainNotebook->Page(page)->findChild<QWidget*>(name); };
    };
    // clang-format off
    const Step steps[] = {
        {"menu workouts", trigger(window->PeriodizationWorkouts), 8, "Workout Options", {false, true, false, false, false}, 1},
        {"new workout", click([this] { return window->pFlatButtonNewWorkout; }), 2, "Exercise Workout Planning",
         {false, true, false, false, false}, 1},
        {"menu microcycles", trigger(window->PeriodizationMicrocycles), 9, "Microcycle Options",
         {false, false, true, false, false}, 2},
        {"new microcycle", click([this] { return window->pFlatButtonNewMicrocycle; }), 3, "Microycle Construction",
         {false, true, true, false, false}, 2},
        {"microcycle ok", click(onPage(3, "FlatButtonCycleOk")), 9, "Microcycle Options", {false, false, true, false, false}, 2},
        {"menu mesocycles", trigger(window->PeriodizationMesocycles), 10, "Mesocycle Options",
         {false, false, false, true, false}, 3},
        {"new mesocycle", click([this] { return window->pFlatButtonNewMesocycle; }), 4, "Mesocycle Construction",
         {false, false, true, true, false}, 3},
        {"mesocycle cancel", click(onPage(4, "FlatButtonCycleCancel")), 10, "Mesocycle Options",
         {false, false, false, true, false}, 3},
        {"menu macrocycles", trigger(window->PeriodizationMacrocycles), 11, "Macrocycle Options",
         {false, false, false, false, true}, 4},
        {"new macrocycle", click([this] { return window->pFlatButtonNewMacrocycle; }), 5, "Macroycle Construction",
         {false, false, false, true, true}, 4},
        {"macrocycle ok", click(onPage(5, "FlatButtonCycleOk")), 11, "Macrocycle Options",
         {false, false, false, false, true}, 4},
        {"return", click([this] { return window->pFlatButtonReturnFromMacrocycles; }), 0, "Training Rorurododozor",
         {true, true, true, true, true}, 0},
    };
    // clang-format on
    for (const Step& step : steps) {
        step.act();
        std::array<bool, 5> enabled{};
        for (int group = 0; group < 5; ++group)
            enabled[static_cast<std::size_t>(group)] = window->pDCOutBar->Groups(group)->Enabled();
        EXPECT_EQ(step.page, window->pMainNotebook->PageIndex()) << step.name;
        EXPECT_EQ(step.header, window->DCOutHeader1->Caption()) << step.name;
        EXPECT_EQ(step.enabled, enabled) << step.name;
        EXPECT_EQ(step.active, window->pDCOutBar->ActiveGroup()) << step.name;
    }
    EXPECT_EQ(stStartPage, window->FormState);
}

TEST_F(SideBarPlannerTest, DeleteInACycleGridOnlyAsks)
{
    struct Case {
        TStringGrid* TpMainFormPeriodization::*grid;
        QString question;
    };
    const Case cases[] = {
        {&TpMainFormPeriodization::pStringGridMicrocycle, "Are you sure to delete this workout?"},
        {&TpMainFormPeriodization::pStringGridMesocycle, "Are you sure to delete this item?"},
        {&TpMainFormPeriodization::pStringGridMacrocycle, "Are you sure to delete this item?"},
    };
    for (const Case& c : cases) {
        TStringGrid& grid = *((*window).*c.grid);
        grid.SetCells(1, 0, "kept");
        DialogScript script;
        // Answered with IDOK on purpose. Even when the user agrees, the cell must keep its text,
        // which is checked after the key press.
        script.ExpectBox(c.question, "Warning", MB_OK | MB_ICONQUESTION, IDOK);
        QTest::keyClick(&grid, Qt::Key_Delete);
        EXPECT_EQ("kept", grid.Cells(1, 0));
    }
}

// Every name of every tree shows whole in a large window; the user's wider side bar and
// the window's place and size come back at the next start.
TEST_F(SideBarPlannerTest, TheSideBarShowsWholeNamesAndTheWindowComesBackWhereItWasLeft)
{
    window->resize(1280, 1024);
    for (int group = 1; group <= 4; ++group) {
        ShowGroup(group);
        QApplication::processEvents();
        TvgDBTreeView& tree = *window->pDCOutBar->Groups(group)->findChild<TvgDBTreeView*>();
        // Items under a collapsed group have an empty rectangle, so without this the width check
        // would not measure where their names really start.
        tree.expandAll();
        QApplication::processEvents();
        // An empty tree would skip the loop below and pass without checking a single name.
        ASSERT_GT(tree.topLevelItemCount(), 0);
        for (QTreeWidgetItemIterator node(&tree); *node != nullptr; ++node) {
            SCOPED_TRACE((*node)->text(0).toStdString());
            const QRect shown = tree.visualItemRect(*node);
            // The left edge of the row includes its indentation, so an item below a group has less
            // room for its name than the group has.
            EXPECT_LE(shown.left() + tree.fontMetrics().horizontalAdvance((*node)->text(0)), tree.viewport()->width());
        }
    }
    // Integer division gives 426 pixels, so the bar may not take more than a third of the window
    // to make its names fit.
    EXPECT_LE(window->pDCOutBar->width(), 1280 / 3);

    // The next window of this process starts as a new user's again.
    const auto designedPlace = qScopeGuard([this] {
        window->showNormal();
        window->resize(792, 579);
        window->Splitter1Moved(0);
        window->close();
    });
    window->setGeometry(40, 60, 1000, 700);
    window->Splitter1->setSizes({300, 700});
    // QSplitter does not report a move when its sizes are set from code, so the handler for a move
    // by the user is called directly.
    window->Splitter1Moved(300);
    const QRect left = window->geometry();
    // The old window must be closed and destroyed before ShowWindow builds the next one, which
    // then has only the stored place, size and bar width to go by.
    ASSERT_TRUE(window->close());
    window.reset();
    ShowWindow();
    EXPECT_EQ(left.size(), window->geometry().size());
    EXPECT_EQ(left.topLeft(), window->geometry().topLeft());
    EXPECT_EQ(300, window->pDCOutBar->width());

    window->showMaximized();
    // Lets the maximized state reach the window before it is closed.
    QApplication::processEvents();
    ASSERT_TRUE(window->close());
    window.reset();
    ShowWindow();
    EXPECT_TRUE(window->isMaximized());
}
