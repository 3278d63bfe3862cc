/*
 * Drives the flat edits, masked edit, combo boxes, buttons, panels and string grid with simulated
 * keys, clicks and focus changes, then checks their text, selection, colours and the handlers they
 * call. Tests about focus put their controls in one active window through the fixture, since focus
 * moves between controls only there. Handlers are plain function members that a test assigns after
 * the set-up steps whose events it does not want to record. Key handlers receive the key by
 * reference and can change or cancel it before the control acts on it.
 */
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

// A shown, active window with the controls under test, so focus moves as for a user.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        layout = new QVBoxLayout(&form);
    }

    template <class Control>
    Control* Add()
    {
        // The form is the parent and deletes the control, so tests keep plain pointers and never
        // delete them. Only controls whose constructor can take just a parent fit here; the grid
        // also needs its size and is added by hand.
        auto* control = new Control(&form);
        layout->addWidget(control);
        return control;
    }

    void Show()
    {
        form.show();
        // Activation may arrive later than show(), so the helper waits for it. Without an active
        // window, setFocus would not bring the focus events the tests count on.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget form;
    QVBoxLayout* layout = nullptr;
};

TEST(EditMaskTest, MaskRulesAndWhatTextReadsBack)
{
    // The mask has three parts divided by semicolons: the places, then 1 or 0 for keeping the
    // literals in Text or leaving them out, then the character shown in empty places. Text gives
    // empty places as spaces whatever that character is. A 9 place may stay empty and a 0 place
    // may not, so "12 " completes "!999" but "01/02/" lacks its year.
    struct Case {
        const char* mask;
        const char* typed;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        {"!99/99/0000;1;_", "", "  /  /    ", false},
        {"!99/99/0000;1;_", "1231", "12/31/    ", false},
        {"!99/99/0000;1;_", "12312024", "12/31/2024", true},
        {"!99/99/0000;1;", "0102", "01/02/    ", false},
        {"!99/99/0000;1;", "ab01", "01/  /    ", false},     // letters never enter a digit place
        {"!99/99/0000;1;", "1/2/2024", "1 /2 /2024", true},  // a typed literal jumps past it
        {"!999;0; ", "12", "12 ", true},
        {"!999;0; ", "-7x", "7  ", true},
        {"99/99;0;_", "1234", "1234", true},  // literals left out of Text
    };
    for (const Case& c : cases) {
        TFlatMaskEdit edit;
        edit.SetEditMask(QString::fromLatin1(c.mask));
        edit.show();
        edit.setFocus();
        // The cursor goes to the start after the focus is set, so the keys fill the mask from its
        // first place.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.Text(), QString::fromLatin1(c.text)) << c.mask << " typed " << c.typed;
        EXPECT_EQ(edit.IsComplete(), c.complete) << c.mask << " typed " << c.typed;
    }
}

TEST(EditMaskTest, BlankCharacterShowsInEmptyPlacesAndTextSetByCodeFits)
{
    TFlatMaskEdit date;
    date.SetEditMask("!99/99/0000;1;_");
    EXPECT_EQ(date.EditText(), "__/__/____");
    date.SetText("03/04/2025");
    EXPECT_EQ(date.Text(), "03/04/2025");
    // These spaces are what Text returns for an empty date, so setting them must give an empty
    // field again and not typed spaces.
    date.SetText("  /  /    ");
    EXPECT_EQ(date.EditText(), "__/__/____");

    TFlatMaskEdit percent;
    percent.SetEditMask("!999;0; ");
    percent.SetText("80");
    // Text set by code is placed at the right of this mask, whereas typing fills it from the left:
    // typed "12" reads "12 " in the table above. The blank stays in Text, hence the trimming
    // below.
    EXPECT_EQ(percent.EditText(), " 80");  // blanks first
    EXPECT_EQ(percent.Text().trimmed(), "80");
}

TEST_F(FormFixture, ExitRunsWhenFocusMovesToAnotherControlOfTheWindow)
{
    auto* edit = Add<TFlatEdit>();
    auto* mask = Add<TFlatMaskEdit>();
    auto* other = Add<TFlatEdit>();
    Show();
    // Another control takes the focus before the handlers are assigned, so that the first recorded
    // event is the edit being entered.
    other->setFocus(Qt::OtherFocusReason);
    QStringList events;
    edit->OnEnter = [&](QObject*) { events << "enter edit"; };
    edit->OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        events << "exit edit:" + edit->Text();
    };
    mask->OnExit = [&](QObject*) { events << "exit mask"; };

    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(edit, "42");
    mask->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::OtherFocusReason);
    // The mask has no enter handler, so its entry leaves no mark. The text in the exit entry shows
    // that the edit already holds the typed characters when its handler runs.
    EXPECT_EQ(events, QStringList({"enter edit", "exit edit:42", "exit mask"}));

    events.clear();
    // This records "enter edit" again, so the check below looks for the exit entry and does not
    // expect an empty list.
    edit->setFocus();
    QWidget elsewhere;  // another window taking the activation is no exit
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QTest::qWait(20);
    EXPECT_FALSE(events.contains("exit edit:42")) << events.join(", ").toStdString();
}

TEST_F(FormFixture, KeyPressHandlerReplacesOrDropsTheTypedCharacter)
{
    auto* edit = Add<TFlatEdit>();
    Show();
    // Digits and backspace pass, "," becomes ".", anything else is dropped.
    edit->OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char(','))
            key = QLatin1Char('.');
        else if (!key.isDigit() && key != QChar(8))
            key = QChar();
    };
    edit->setFocus();
    QTest::keyClicks(edit, "1a2, -3");
    // Character by character: 1 stays, a is dropped, 2 stays, the comma becomes a point, the space
    // and the minus are dropped, 3 stays.
    EXPECT_EQ(edit->Text(), "12.3");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "12.");
}

// The usual editing keys type nothing: they reach the edit although its key filter lets
// only digits through. Delete sends the character 127, Ctrl+A the character 1.
TEST_F(FormFixture, EditingKeysPassAKeyFilterThatLetsOnlyDigitsThrough)
{
    auto* edit = Add<TFlatEdit>();
    auto* grid = new TStringGrid(&form, 3, 3);
    layout->addWidget(grid);
    Show();
    const TKeyPressEvent digitsOnly = [](QObject*, QChar& key) {
        if (!key.isDigit() && key != QChar(8))
            key = QChar();
    };
    edit->OnKeyPress = digitsOnly;
    edit->setFocus();
    QTest::keyClicks(edit, "125x");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "47");
    // The x was dropped, leaving "125". Ctrl+A selected it and 47 replaced it; had the filter
    // swallowed Ctrl+A, the text would read "12547".
    EXPECT_EQ(edit->Text(), "47");
    QTest::keyClick(edit, Qt::Key_Home);
    // The event is built by hand so that it surely carries the character 127, which the filter
    // would reject if it were asked. From the start of "47" it removes the 4.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(edit, &del);
    EXPECT_EQ(edit->Text(), "7");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "7") << "undo";

    grid->SetEditing(true);
    grid->OnKeyPress = digitsOnly;
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    QTest::keyClicks(grid, "12");
    // The first character typed on the grid opens an editor in the cell, and that editor takes the
    // focus. The grid's handler has to filter its keys under the same rules as for the edit.
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr) << "typing opened the cell's editor";
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, "9");
    EXPECT_EQ(cell->text(), "9");
}

// Entering a field selects what it shows, so that typing replaces it: by the keyboard, by
// a click (unless the click itself selects part of the text), and by code putting the
// focus there. A window coming back to the front leaves the cursor where it was.
TEST_F(FormFixture, EnteringAFieldSelectsItsText)
{
    auto* before = Add<TFlatEdit>();
    auto* edit = Add<TFlatEdit>();
    auto* date = Add<TFlatMaskEdit>();
    auto* combo = Add<TFlatComboBox>();
    combo->SetStyle(TFlatComboBox::csDropDown);
    Show();
    date->SetEditMask("!99/99/0000;1;_");
    date->SetText("01/02/2003");
    combo->SetText("Coach");
    // The field that shows the text and the widget that takes the focus are kept apart, because an
    // editable combo box receives the focus itself while its inner line edit holds the selection.
    struct Case {
        QLineEdit* field;
        QWidget* focused;
        QString shown;
    };
    const Case cases[] = {{edit, edit, "0"}, {date, date, "01/02/2003"}, {combo->lineEdit(), combo, "Coach"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        c.field->setText(c.shown);
        before->setFocus();
        // The click lands four pixels from the right edge, where an ordinary click would only
        // place the cursor and select nothing.
        QTest::mouseClick(c.field, Qt::LeftButton, {}, QPoint(c.field->width() - 4, c.field->height() / 2));
        // Pending events run before each check, so a selection made after the mouse or focus event
        // has finished is seen as well.
        QApplication::processEvents();
        EXPECT_EQ(c.field->selectedText(), c.shown) << "a click";
        before->setFocus(Qt::TabFocusReason);
        c.focused->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(c.field->selectedText(), c.shown) << "the keyboard";
        // The selection is cleared first, so that selecting again would show in the check below.
        c.field->deselect();
        c.focused->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(c.field->selectedText(), "") << "the window came back";
    }
    edit->setText("0");
    before->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QApplication::processEvents();
    // If the click had only placed the cursor after the 0, the result would be "0125".
    QTest::keyClicks(edit, "125");
    EXPECT_EQ(edit->Text(), "125") << "typed over, not after, the 0";
}

TEST_F(FormFixture, KeyDownHandlerDropsAKey)
{
    auto* edit = Add<TFlatEdit>();
    Show();
    edit->SetText("abc");
    edit->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Backspace)
            key = 0;
    };
    edit->setFocus();
    // Entering the field selects its text, so the cursor is moved to the end without a selection.
    // Backspace would then remove the c if the handler let it through.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "abc");
}

TEST_F(FormFixture, ChangeEventsFollowTheirRules)
{
    auto* edit = Add<TFlatEdit>();
    auto* combo = Add<TFlatComboBox>();
    auto* check = Add<TFlatCheckBox>();
    Show();
    // The three controls differ: text set by code raises the edit's change event, an item set by
    // code raises none for the combo, and checking by code raises the box's click event.
    QStringList events;
    edit->OnChange = [&](QObject*) { events << "edit"; };
    combo->OnChange = [&](QObject*) { events << "combo " + QString::number(combo->ItemIndex()); };
    check->OnClick = [&](QObject*) { events << "check"; };

    edit->SetText("by code");
    combo->SetItems({"English", "Portuguese"});
    combo->SetItemIndex(1);   // code: no change event
    check->SetChecked(true);  // code: the click event, as the class library raises it
    EXPECT_EQ(events, QStringList({"edit", "check"}));

    events.clear();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    // The arrow key moves from item 1 to item 0. The handler reads the index itself, so the entry
    // also shows that the new index is in place before the event is raised.
    EXPECT_EQ(events, QStringList({"combo 0"}));
}

TEST_F(FormFixture, EditableComboReadsNoItemForATypedText)
{
    auto* combo = Add<TFlatComboBox>();
    combo->SetStyle(TFlatComboBox::csDropDown);
    combo->SetItems({"1", "2", "3"});
    Show();
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetText("7");
    // "7" matches none of the items, so no index applies, and the earlier choice of item 1 must
    // not remain.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "7");
    combo->ClearItems();
    EXPECT_EQ(combo->Text(), "7");  // clearing the list keeps the typed text
}

TEST_F(FormFixture, AnErrorOfAHandlerReachesTheApplicationWithTheControlAsSender)
{
    auto* edit = Add<TFlatEdit>();
    auto* date = Add<TFlatMaskEdit>();
    auto* panel = Add<TFlatPanel>();
    // The panel is empty, so it is given a height that the click can land in.
    panel->setMinimumHeight(20);
    Show();
    QList<QObject*> senders;
    // Application is shared by all tests, so its handler is saved and put back.
    const auto saved = Application->OnException;
    Application->OnException = [&](QObject* sender, const Exception&) { senders << sender; };
    // Qt does not support exceptions passing through its event handling, so each control has to
    // catch what its handler throws and hand it to Application with itself as sender.
    edit->OnExit = [](QObject*) { throw EConvertError("'12a' is not a valid integer value"); };
    date->OnExit = [](QObject*) { throw EConvertError("'31/02/2024' is not a valid date"); };
    panel->OnClick = [](QObject*) { throw EConvertError("'' is not a valid integer value"); };

    edit->setFocus();
    // Each step raises one error: this move runs the edit's exit, the next one the date's exit,
    // and the click runs the panel's handler.
    date->setFocus();
    panel->setFocus();
    QTest::mouseClick(panel, Qt::LeftButton);
    // The handler is restored before the assertions, because a failing ASSERT leaves the test and
    // the lambda refers to the local list.
    Application->OnException = saved;

    ASSERT_EQ(senders.size(), 3);
    EXPECT_EQ(senders[0], edit);
    EXPECT_EQ(senders[1], date);
    EXPECT_EQ(qobject_cast<TFlatEdit*>(senders[1]), nullptr) << "a masked edit is no flat edit";
    EXPECT_EQ(senders[2], panel);
}

// The flat look comes when a control first shows: one made, given a sheet of its own and
// placed before its window shows keeps both, the flat padding and the narrower one after it.
TEST(FlatControlsTest, AControlPlacedBeforeItShowsGetsTheFlatLookAndKeepsASheetAddedMeanwhile)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* flat = new TFlatButton(nullptr, QStringLiteral("Save"));
    auto* narrow = new TFlatButton(nullptr, QStringLiteral("Save"));
    // The sheet is set while the button has no parent and has not been shown, so the flat look
    // applied later has to be combined with it and not replace it.
    narrow->setStyleSheet(QStringLiteral("QPushButton { padding: 1px; }"));
    for (TFlatButton* button : {flat, narrow})
        layout->addWidget(button, 0, Qt::AlignLeft);
    window.show();
    // Ten pixels of padding a side against one; the same border on both.
    EXPECT_EQ(flat->sizeHint().width() - narrow->sizeHint().width(), 18);
    EXPECT_EQ(flat->sizeHint().height() - narrow->sizeHint().height(), 4);
}

TEST(FlatControlsTest, ColorComboAndPanelKeepSystemColorValues)
{
    TFlatColorComboBox colors;
    colors.SetColor(0x0000FF);
    EXPECT_EQ(colors.Color(), 0x0000FF);
    colors.SetColor(0x123456);  // not a standard colour: added
    EXPECT_EQ(colors.Color(), 0x123456);
    // These colour values hold blue in the high byte and red in the low one: 0x00E0E9EF splits
    // into E0 = 224 blue, E9 = 233 green and EF = 239 red. The next line goes the other way, with
    // 51, 102, 153 as 33, 66, 99 in hexadecimal.
    EXPECT_EQ(ColorToQColor(0x00E0E9EF), QColor(239, 233, 224));
    EXPECT_EQ(QColorToColor(QColor(51, 102, 153)), 0x00996633);

    TFlatPanel swatch;
    swatch.resize(20, 20);
    swatch.SetColor(0x00FF0000);
    int clicks = 0;
    swatch.OnClick = [&](QObject*) { ++clicks; };
    swatch.show();
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // 0x00FF0000 is therefore blue, not red, and the middle of the painted panel must show it.
    EXPECT_EQ(swatch.grab().toImage().pixelColor(10, 10), QColor(0, 0, 255));
}

}  // namespace

namespace {

// The title row stays at the top of the grid while its rows scroll under it.
TEST(StringGridTest, TheTitleRowStaysInPlaceWhileTheRowsScroll)
{
    // The size is given as columns, then rows, and cells are addressed in the same order. Thirty
    // rows do not fit into the 160 pixels set below, so the grid can scroll.
    TStringGrid grid(nullptr, 2, 30);
    grid.SetFixed(0, 1);
    grid.SetCells(0, 0, "Interval");
    for (int row = 1; row < 30; ++row)
        grid.SetCells(0, row, QString::number(row));
    grid.resize(200, 160);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto topLeftColour = [&grid] {
        // grab() takes in the whole grid with its frame, so the point inside the viewport is moved
        // by the viewport's own position before the pixel is read.
        const QPoint inside = grid.viewport()->geometry().topLeft() + QPoint(60, 4);
        return grid.grab().toImage().pixelColor(inside);
    };
    const QColor title = topLeftColour();
    EXPECT_EQ(QColor(212, 208, 200), title);
    grid.scrollToBottom();
    QApplication::processEvents();
    // Without this the test would prove nothing: in a grid that had not scrolled, the colour would
    // match anyway.
    ASSERT_GT(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(title, topLeftColour()) << "the title row still covers the top";
    // rowAt asks which row lies at the top of the viewport. A row other than 0 there means the
    // title is drawn over scrolled rows, not that the grid stood still.
    EXPECT_GT(grid.rowAt(0), 0) << "the rows under it did scroll";
    EXPECT_EQ("Interval", grid.Cells(0, 0));
}

}  // namespace
