/*
 * Checks how an outlook-style bar moves between groups, whether a header click or SetActiveGroup
 * asks for it. The fixture's OnChanging handler logs each request and can veto it, and the tests
 * compare that log with the group that ends up active.
 */
#include "platform/ui/OutBar.h"

#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

class OutBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* caption : {"Start", "Workouts", "Microcycles", "Mesocycles", "Macrocycles"})
            bar.AddGroup(QString::fromLatin1(caption));
        // Installed after the groups are added, so nothing that happens while filling the bar gets
        // into the log.
        bar.OnChanging = [this](QObject* sender, TDCOutBarGroup* group, bool& allow) {
            EXPECT_EQ(sender, &bar);
            // ActiveGroup() is read inside the handler and must still give the old group: going
            // from 0 to 3 logs "3 while 0".
            changing << QString("%1 while %2").arg(group->Index()).arg(bar.ActiveGroup());
            allow = group->Index() != refused;
        };
        bar.resize(135, 400);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    TDCOutBar bar;
    QStringList changing;
    // No group has index -1, so by default every change is allowed.
    int refused = -1;
};

TEST_F(OutBarTest, ChangingComesBeforeTheChangeAlsoWhenCodeMakesIt)
{
    EXPECT_EQ(bar.ActiveGroup(), 0);
    bar.SetActiveGroup(3);
    EXPECT_EQ(bar.ActiveGroup(), 3);
    QTest::mouseClick(bar.Groups(1)->Header(), Qt::LeftButton);
    EXPECT_EQ(bar.ActiveGroup(), 1);
    bar.SetActiveGroup(1);  // already active: nothing
    EXPECT_EQ(changing, QStringList({"3 while 0", "1 while 3"}));
    EXPECT_TRUE(bar.Groups(1)->isVisible());
    EXPECT_FALSE(bar.Groups(3)->isVisible());
}

TEST_F(OutBarTest, ADisabledGroupCannotBecomeActive)
{
    bar.Groups(2)->SetEnabled(false);
    bar.SetActiveGroup(2);
    QTest::mouseClick(bar.Groups(2)->Header(), Qt::LeftButton);
    EXPECT_EQ(bar.ActiveGroup(), 0);
    // A disabled group is turned down before OnChanging is raised, so the handler never hears of
    // it.
    EXPECT_TRUE(changing.isEmpty());

    bar.Groups(2)->SetEnabled(true);
    bar.SetActiveGroup(2);
    EXPECT_EQ(bar.ActiveGroup(), 2);
}

TEST_F(OutBarTest, ARefusedChangeKeepsTheActiveGroup)
{
    refused = 4;
    QTest::mouseClick(bar.Groups(4)->Header(), Qt::LeftButton);
    EXPECT_EQ(bar.ActiveGroup(), 0);
    // The header's checked state has to follow the active group, not the click.
    EXPECT_FALSE(bar.Groups(4)->Header()->isChecked());
    EXPECT_TRUE(bar.Groups(0)->Header()->isChecked());
}

}  // namespace
