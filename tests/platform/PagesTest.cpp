/*
 * Exercises three paged controls: a notebook without tabs of its own to click, a page control and
 * a tab set. Their main difference is when events fire. The notebook reports changes made by code,
 * while the page control and the tab set stay silent for code and report the user's clicks. The
 * click tests need a shown widget, since they aim at tab rectangles.
 */
#include "platform/ui/Pages.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

TEST(NotebookTest, PagesByIndexAndByName)
{
    TNotebook notebook;
    for (const char* name : {"Default", "Prescription", "Workout Planner"})
        notebook.AddPage(QString::fromLatin1(name));
    QStringList changes;
    // The handler reads the page during the event, so the list also proves that the new page is
    // already active by then.
    notebook.OnPageChanged = [&](QObject*) { changes << notebook.ActivePage(); };

    notebook.SetActivePage("Workout Planner");
    EXPECT_EQ(notebook.PageIndex(), 2);
    notebook.SetPageIndex(1);
    EXPECT_EQ(notebook.ActivePage(), "Prescription");
    EXPECT_EQ(notebook.PageByName("Default"), notebook.Page(0));

    // An unknown name and an index outside 0 to 2 are both ignored: page 1 stays active and no
    // event is raised.
    notebook.SetActivePage("No such page");
    notebook.SetPageIndex(7);
    EXPECT_EQ(notebook.PageIndex(), 1);
    EXPECT_EQ(changes, QStringList({"Workout Planner", "Prescription"}));
}

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.resize(400, 200);
        subject = pages.AddSheet("VT Assessment");
        planner = pages.AddSheet("Planner");
        pages.OnChanging = [this](QObject*, bool& allow) {
            events << "changing";
            // Clearing allow vetoes the change. OnChange must then stay silent, which is why a
            // refused click leaves just "changing" in the list.
            allow = !locked;
        };
        pages.OnChange = [this](QObject*) { events << "change " + pages.ActivePage()->Caption(); };
        pages.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    }

    void ClickTab(int index)
    {
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    TvgPageControl pages;
    TTabSheet* subject = nullptr;
    TTabSheet* planner = nullptr;
    QStringList events;
    bool locked = false;
};

TEST_F(PageControlTest, TheUsersChangeAsksFirstAndARefusalKeepsThePage)
{
    locked = true;
    ClickTab(1);
    EXPECT_EQ(pages.ActivePage(), subject);
    EXPECT_EQ(events, QStringList({"changing"}));

    events.clear();
    locked = false;
    ClickTab(1);
    EXPECT_EQ(pages.ActivePage(), planner);
    EXPECT_EQ(events, QStringList({"changing", "change Planner"}));
}

TEST_F(PageControlTest, ACodeChangeRaisesNothing)
{
    // With the lock on, a code change that did ask would be refused, so reaching page 1 shows that
    // the veto does not apply to code.
    locked = true;
    pages.SetActivePage(planner);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    pages.SetActivePageIndex(0);
    EXPECT_EQ(pages.ActivePage(), subject);
    EXPECT_TRUE(events.isEmpty());
}

TEST(TabSetTest, OnlyTheUsersChoiceRaisesChange)
{
    TTabSet tabs;
    QList<int> changes;
    tabs.OnChange = [&](QObject*) { changes << tabs.TabIndex(); };
    tabs.AddTab("01/02/2024");
    tabs.AddTab("03/04/2024");
    tabs.AddTab("05/06/2024");
    tabs.SetTabIndex(2);
    // Removing tab 0 shifts the remaining tabs down one index, yet this too must not count as the
    // user's choice.
    tabs.DeleteTab(0);
    EXPECT_EQ(tabs.Tabs(), QStringList({"03/04/2024", "05/06/2024"}));
    EXPECT_TRUE(changes.isEmpty());

    tabs.resize(300, 30);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    EXPECT_EQ(changes, QList<int>({0}));
    tabs.ClearTabs();
    // With no tabs left the index is -1, and getting there raises no event.
    EXPECT_EQ(tabs.TabIndex(), -1);
    EXPECT_EQ(changes, QList<int>({0}));
}

}  // namespace
