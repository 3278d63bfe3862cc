/*
 * Drives a main menu and a popup menu the way a user and the program would, through real Qt
 * windows. OnClick hooks write into local variables, and the tests compare these with what was
 * clicked or triggered. Each menu must be on screen before its geometry is used, so the tests wait
 * for exposure first.
 */
#include "platform/ui/Menus.h"

#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

TEST(MenusTest, TheTopLevelHookRunsBeforeItsDropDownOpens)
{
    QMainWindow window;
    auto* menu = new TMainMenu(&window);
    window.setMenuBar(menu);
    TMenuItem* prescription = menu->Add("Prescription", "&Prescription");
    TMenuItem* save = prescription->Add("SavePrescription", "&Save");
    // The caption "-" turns the item into a separator, which still takes an index: it is Items(1),
    // between Save at 0 and Exit at 2.
    prescription->Add("N8", "-");
    TMenuItem* exit = prescription->Add("Exit", "&Exit");
    QStringList events;
    prescription->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, prescription);
        // Records visibility at the moment of the call, so "hook, open: 0" proves the hook can
        // still prepare the items before they show.
        events << "hook, open: " + QString::number(prescription->SubMenu()->isVisible());
    };
    exit->OnClick = [&](QObject*) { events << "exit"; };
    save->SetEnabled(false);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(prescription->Action()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prescription->SubMenu()->isVisible(); }));
    exit->Action()->trigger();
    EXPECT_EQ(events, QStringList({"hook, open: 0", "exit"}));
    EXPECT_FALSE(save->Enabled());
    EXPECT_TRUE(prescription->Items(1)->Action()->isSeparator());

    prescription->SetCaption("&Prescrição");
    menu->Refresh();
    EXPECT_EQ(prescription->Action()->text(), "&Prescrição");
}

TEST(MenusTest, PopupOpensAtAScreenPointWithItsItemsAsSet)
{
    TPopupMenu popup;
    TMenuItem* first = popup.Add("pPopupMenuItem1", "Menu Item");
    TMenuItem* second = popup.Add("pPopupMenuItem2", "Menu Item");
    int chosen = -1;
    first->OnClick = [&](QObject*) { chosen = 0; };
    second->OnClick = [&](QObject*) { chosen = 1; };
    first->SetCaption("Delete Run");
    second->SetVisible(false);

    popup.Popup(120, 80);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(popup.pos(), QPoint(120, 80));
    // A hidden item keeps its action in the menu, so the count stays 2.
    EXPECT_EQ(popup.actions().size(), 2);
    EXPECT_FALSE(popup.actionGeometry(second->Action()).isValid() && second->Visible());
    first->Action()->trigger();
    EXPECT_EQ(chosen, 0);
}

}  // namespace
