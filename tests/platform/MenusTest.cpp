/*
 * Drives a menu bar and a popup menu with mouse clicks, key presses and triggered actions, and
 * records which handlers run and in what order. The handler of a menu bar entry acts as a hook: it
 * runs before the drop-down opens and before an item chosen by its key, so it can still enable
 * that item. A window must be shown before it is clicked, and active before it is sent keys.
 */
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

// A window whose menu bar holds Prescription with Save, a separator and Exit.
struct TPrescriptionMenu {
    QMainWindow window;
    // Declared after `window` because its initialiser uses it. The window owns the menu bar, so
    // the pointers here need no delete.
    TMainMenu* menu = new TMainMenu(&window);
    TMenuItem* prescription = nullptr;
    TMenuItem* save = nullptr;
    TMenuItem* exit = nullptr;

    TPrescriptionMenu()
    {
        window.setMenuBar(menu);
        prescription = menu->Add("Prescription", "&Prescription");
        save = prescription->Add("SavePrescription", "&Save");
        // The caption "-" makes a separator, which still counts as an item: Save is 0, the
        // separator 1 and Exit 2.
        prescription->Add("N8", "-");
        exit = prescription->Add("Exit", "&Exit");
        window.resize(300, 200);
    }
};

TEST(MenusTest, TheTopLevelHookRunsBeforeItsDropDownOpens)
{
    TPrescriptionMenu m;
    // The names bind in the order the fields are declared. Swapping `save` and `exit` in the
    // struct would still compile and exchange them here.
    auto& [window, menu, prescription, save, exit] = m;
    QStringList events;
    prescription->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, prescription);
        // Logs 0 while the drop-down is still closed, which is how the order is proved.
        events << "hook, open: " + QString::number(prescription->SubMenu()->isVisible());
    };
    exit->OnClick = [&](QObject*) { events << "exit"; };
    save->SetEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(prescription->Action()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return prescription->SubMenu()->isVisible(); }));
    // Adds just "exit" to the list; triggering the item does not run the hook a second time.
    exit->Action()->trigger();
    EXPECT_EQ(events, QStringList({"hook, open: 0", "exit"}));
    EXPECT_FALSE(save->Enabled());
    EXPECT_TRUE(prescription->Items(1)->Action()->isSeparator());

    prescription->SetCaption("&Prescrição");
    menu->Refresh();
    EXPECT_EQ(prescription->Action()->text(), "&Prescrição");
}

// A key chooses its item as the drop-down would: the menu's hook first. A disabled item
// takes its key only when its menu's hook may enable it.
TEST(MenusTest, AShortCutRunsTheMenusHookThenItsItem)
{
    TPrescriptionMenu m;
    auto& [window, menu, prescription, save, exit] = m;
    // The `true` sets Save apart from Exit. While both are disabled, Save's key runs the hook,
    // which enables it, and then the item; Exit's key does not even run the hook.
    save->SetShortCut(QKeySequence::Save, true);
    exit->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QStringList events;
    prescription->OnClick = [&](QObject*) {
        events << "hook";
        save->SetEnabled(true);
    };
    save->OnClick = [&](QObject*) { events << "save"; };
    exit->OnClick = [&](QObject*) { events << "exit"; };
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct TCase {
        const char* what;
        TMenuItem* item;
        QKeySequence key;
        QStringList events;
    };
    const TCase cases[] = {
        {"disabled, enabled by the hook", save, QKeySequence::Save, {"hook", "save"}},
        {"disabled, the hook leaves it so", exit, QKeySequence(Qt::CTRL | Qt::Key_Q), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // The hook leaves Save enabled, so both items are reset before each key.
        save->SetEnabled(false);
        exit->SetEnabled(false);
        QTest::keySequence(&window, c.key);
        EXPECT_EQ(c.events, events);
    }
    events.clear();
    exit->SetEnabled(true);
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ((QStringList{"hook", "exit"}), events);
    EXPECT_EQ(QKeySequence(QKeySequence::Save), save->ShortCut());
    EXPECT_EQ(QKeySequence(QKeySequence::Save), save->Action()->shortcut()) << "the drop-down shows the key";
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
    // Hiding an item keeps it in the menu's list, so there are still two actions.
    EXPECT_EQ(popup.actions().size(), 2);
    EXPECT_FALSE(popup.actionGeometry(second->Action()).isValid() && second->Visible());
    first->Action()->trigger();
    EXPECT_EQ(chosen, 0);
}

}  // namespace
