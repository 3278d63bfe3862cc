#include "platform/ui/YearPlanner.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Colors.h"

#include <algorithm>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

// At 792 x 260 every day cell is 20 x 20: the month names take the first 52 pixels and the
// weekday headings the first row.
class YearPlannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 792 is 52 for the month names plus 37 columns of 20, and 260 is the heading row plus 12
        // months of 20. 37 columns are enough for a month of 31 days that starts on a Sunday: 6
        // empty cells and 31 days.
        planner.resize(792, 260);
        planner.SetYear(2024);
        planner.SetDayColor(0x00E0E9EF);
        // A mark on the current day could change the painted pixels depending on the date of the
        // run.
        planner.SetShowToday(false);
    }

    // Months count from 1 because row 0 holds the weekday headings; columns count from 0, which is
    // Monday. Centre(2, 3) is (52 + 60 + 10, 40 + 10) = (122, 50).
    static QPoint Centre(int month, int column) { return QPoint(52 + 20 * column + 10, 20 * month + 10); }

    QString DateAt(QPoint point) const
    {
        TDateTime date = 0;
        // A point without a date gives "off", so one table can hold both hits and misses.
        if (!planner.DateAtPoint(point.x(), point.y(), date))
            return "off";
        return DateTimeToQDate(date).toString(Qt::ISODate);
    }

    // Drag events come from the platform's drag; the test hands them in directly.
    struct DropTarget : TYearPlanner {
        using TYearPlanner::dragMoveEvent;
        using TYearPlanner::dropEvent;
    };
    // The derived type only makes the two protected drag handlers callable; everything else is the
    // planner itself.
    DropTarget planner;
};

TEST_F(YearPlannerTest, DateUnderAPointOfTheShownYear)
{
    struct Case {
        QPoint point;
        const char* date;
    };
    // The column of a date is the weekday of the month's first day plus the day minus one.
    // February 2024 starts in column 3, so the 29th is in column 3 + 28 = 31; December starts in
    // column 6, so the 31st is in column 36. The point at x = 797 lies just beyond the last
    // column, which ends at 792.
    const Case cases[] = {
        {Centre(1, 0), "2024-01-01"},  // a Monday: the first column
        {Centre(1, 30), "2024-01-31"},
        {Centre(1, 31), "off"},  // after the last day of January
        {Centre(2, 2), "off"},   // before 1 February, a Thursday
        {Centre(2, 3), "2024-02-01"},
        {Centre(2, 31), "2024-02-29"},          // leap year
        {Centre(12, 36), "2024-12-31"},         // 1 December is a Sunday: the last column
        {Centre(0, 5), "off"},                  // weekday headings
        {QPoint(20, Centre(3, 0).y()), "off"},  // month names
        {QPoint(52 + 20 * 37 + 5, 30), "off"},
        {QPoint(-1, 30), "off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateAt(c.point), QString::fromLatin1(c.date)) << c.point.x() << "," << c.point.y();

    planner.SetYear(2025);  // 1 January 2025 is a Wednesday
    EXPECT_EQ(DateAt(Centre(1, 0)), "off");
    EXPECT_EQ(DateAt(Centre(1, 2)), "2025-01-01");
}

TEST_F(YearPlannerTest, YearChangedIsRaisedOnceAfterADifferentYear)
{
    // SetUp has already set 2024 before the handler exists, so that change is not in the list.
    QList<int> seen;
    planner.OnYearChanged = [&](QObject* sender) {
        EXPECT_EQ(sender, &planner);
        seen << planner.Year();
    };
    planner.SetYear(2026);
    // Setting the year already shown must stay silent, or a handler that sets the year itself
    // could call itself again.
    planner.SetYear(2026);
    EXPECT_EQ(seen, QList<int>({2026}));
}

TEST_F(YearPlannerTest, TheArrowsOfTheYearHeadingTurnTheYear)
{
    QList<int> seen;
    planner.OnYearChanged = [&](QObject*) { seen << planner.Year(); };
    int clicks = 0;
    planner.OnClick = [&](QObject*) { ++clicks; };
    // The heading is 52 pixels wide: x = 5 hits the left arrow and goes back to 2023, x = 47 hits
    // the right one and goes forward twice, to 2024 and 2025. The middle, x = 26, turns nothing
    // and is the one click that reaches OnClick.
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(47, 10));
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(47, 10));
    QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(26, 10));
    EXPECT_EQ(seen, QList<int>({2023, 2024, 2025}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(YearPlannerTest, OwnColoursPaintThreeBandsUntilTheCellsAreCleared)
{
    // Colours hold red in the lowest byte, so 0x000000FF is painted as QColor(255, 0, 0). In the
    // same way the day colour 0x00E0E9EF reads back as (239, 233, 224).
    planner.SetColorAtDate(EncodeDate(2024, 1, 1), 0x000000FF, 0x0000FF00, 0x00FF0000, true);
    planner.CellData(1, 1).CellHint = "Run and Swim";
    EXPECT_TRUE(planner.CellData(1, 1).CustomColor);

    const int x = 52 + 16;  // right of the day number
    QImage image = planner.grab().toImage();
    // January's row spans y = 20 to 39, so 23, 30 and 37 fall in the upper, middle and lower band,
    // clear of the borders between them.
    EXPECT_EQ(image.pixelColor(x, 23), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(x, 30), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(x, 37), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(x, 20 * 4 + 10), QColor(239, 233, 224)) << "1 April keeps the day colour";

    // Clearing drops the hint as well as the colours, and the next painting falls back to the day
    // colour.
    planner.ClearCells();
    EXPECT_FALSE(planner.CellData(1, 1).CustomColor);
    EXPECT_TRUE(planner.CellData(1, 1).CellHint.isEmpty());
    image = planner.grab().toImage();
    EXPECT_EQ(image.pixelColor(x, 23), QColor(239, 233, 224));
    EXPECT_EQ(image.pixelColor(x, 37), QColor(239, 233, 224));
}

// A day of many workouts: a band each while a band keeps three pixels, else the first ones
// and a mark in the corner; the day's number turns white when every colour behind it is dark.
TEST_F(YearPlannerTest, BandsShowEveryWorkoutOfADayOrTheFirstOnesAndAMark)
{
    const QList<TColor> dark{RGBColor(0, 100, 0), RGBColor(148, 0, 211), RGBColor(0, 0, 160), RGBColor(120, 0, 0)};
    const struct {
        int day;
        QList<TColor> bands;
        int shown;
        bool mark;
        bool whiteNumber;
    } cases[] = {
        {1, dark, 4, false, true},
        {2, {clYellow, RGBColor(0, 100, 0), clAqua}, 3, false, false},
        {3, dark + dark, 5, true, true},  // six bands of 3.3 pixels: five and the mark
        // The number stands in the upper bands: a light one at the bottom leaves it white.
        {4, {dark[0], dark[1], dark[2], clYellow}, 4, false, true},
        // Only the bands shown count: twelve give five of four pixels, the number over the first.
        {5, dark + QList<TColor>{clYellow} + dark + dark.first(3), 5, true, true},
    };
    for (const auto& c : cases) {
        planner.SetColorAtDate(EncodeDate(2024, 1, c.day), 0, 0, 0, false);
        planner.CellData(1, c.day).Bands = c.bands;
    }
    const QImage image = planner.grab().toImage();
    const QList<TYearPlannerText> texts = planner.Texts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        const int column = c.day - 1;  // 1 January 2024 is a Monday
        const int left = 52 + 20 * column;
        for (int i = 0; i < c.shown; ++i) {
            const int y = 20 + 20 * i / c.shown + 20 / c.shown / 2;
            EXPECT_EQ(image.pixelColor(left + 12, y), ColorToQColor(c.bands[i])) << i;
        }
        EXPECT_EQ(c.mark, image.pixelColor(left + 18, 20 + 18) == QColor(Qt::black));
        const auto number = std::find_if(texts.begin(), texts.end(), [&](const TYearPlannerText& t) {
            return t.Text == QString::number(c.day) && t.Box.top() > 20 && t.Box.top() < 40;
        });
        ASSERT_NE(number, texts.end());
        EXPECT_EQ(c.whiteNumber, number->Color == QColor(Qt::white));
    }
}

TEST_F(YearPlannerTest, CellsAreKeptPerMonthAndDayAcrossYears)
{
    // The cell is addressed by month and day alone: what was set for 5 March 2024 is still there
    // when 2030 is shown.
    planner.SetColorAtDate(EncodeDate(2024, 3, 5), 1, 2, 3, false);
    planner.SetYear(2030);
    EXPECT_TRUE(planner.CellData(3, 5).CustomColor);
    // A month or day that cannot exist throws instead of giving access to some other cell.
    EXPECT_THROW(planner.CellData(13, 1), EConvertError);
    EXPECT_THROW(planner.CellData(2, 0), EConvertError);
}

TEST_F(YearPlannerTest, MouseEventsReachTheirHandlers)
{
    QStringList events;
    planner.OnClick = [&](QObject*) { events << "click"; };
    planner.OnDblClick = [&](QObject*) { events << "double"; };
    planner.OnMouseRightClick = [&](QObject*) { events << "right"; };
    planner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&planner));
    QTest::mouseClick(&planner, Qt::LeftButton, {}, Centre(4, 10));
    QTest::mouseClick(&planner, Qt::RightButton, {}, Centre(4, 10));
    QTest::mouseDClick(&planner, Qt::LeftButton, {}, Centre(4, 10));
    // A simulated double click also sends ordinary presses and releases, which may add further
    // "click" entries. Only the first two events are therefore compared in order, and "double" is
    // looked for anywhere.
    EXPECT_EQ(events.mid(0, 2), QStringList({"click", "right"}));
    EXPECT_TRUE(events.contains("double"));
}

TEST_F(YearPlannerTest, DragOverDecidesWhetherADropIsPossible)
{
    QList<QPoint> overs;
    QList<QPoint> drops;
    planner.OnDragOver = [&](QObject*, QObject*, int x, int y, bool& accept) {
        overs << QPoint(x, y);
        TDateTime date = 0;
        // The handler's answer becomes the accepted state of the event: a day accepts the drop,
        // the weekday heading refuses it.
        accept = planner.DateAtPoint(x, y, date);
    };
    planner.OnDragDrop = [&](QObject*, QObject*, int x, int y) { drops << QPoint(x, y); };
    QMimeData data;
    QDragMoveEvent onDay(Centre(1, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    planner.dragMoveEvent(&onDay);
    EXPECT_TRUE(onDay.isAccepted());
    QDragMoveEvent onHeading(Centre(0, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    planner.dragMoveEvent(&onHeading);
    EXPECT_FALSE(onHeading.isAccepted());
    QDropEvent drop(QPointF(Centre(2, 10)), Qt::CopyAction, &data, Qt::LeftButton, {});
    // The drop is handed over without a move before it, so it adds nothing to the recorded moves.
    planner.dropEvent(&drop);
    EXPECT_EQ(overs, QList<QPoint>({Centre(1, 0), Centre(0, 0)}));
    EXPECT_EQ(drops, QList<QPoint>({Centre(2, 10)}));
}

}  // namespace
