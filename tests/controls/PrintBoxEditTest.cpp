/*
 * Drives the edit and memo controls with keys, input-method events, pastes and direct calls, and
 * checks that text too big for the printed box is turned away. The box's size in printer dots
 * comes from the shared Printer() object, so the fixture resets that object around each case. With
 * the check switched on, a change is first worked out as the text that would result, then
 * measured, then let through or refused as a whole. A refusal leaves the text alone and is
 * reported through a callback and a signal, which the helpers here count. The background colour
 * follows separate rules, tested near the end.
 */
#include "controls/EditImp.h"
#include "controls/MemoImp.h"
#include "platform/ui/Printer.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Every case runs without printers unless it installs the PDF printer itself.
class PrintBox : public ::testing::Test {
protected:
    // Printer() is one object shared by the whole process, so a PDF printer or a visibility
    // setting left by one case would change the scale measured in the next. Both ends of the
    // fixture reset it.
    void SetUp() override
    {
        Printer()->SetOutputPdf(QString());
        Printer()->SetSystemPrintersVisible(false);
    }
    void TearDown() override
    {
        Printer()->SetOutputPdf(QString());
        Printer()->SetSystemPrintersVisible(true);
    }
};

// Counts the refusals a control reports, and checks it names itself and sends its signal
// with each.
struct Refusals {
    // Declare it after the control it watches. It takes over OnLimiteTexto, and that callback
    // keeps pointing at this object, so the control must refuse nothing once this object is gone.
    template <class TControl>
    explicit Refusals(TControl& control)
    {
        control.OnLimiteTexto = [this, &control](QObject* sender) {
            ++count;
            EXPECT_EQ(sender, &control);
        };
        // The receiver member is the context object of the connection, so Qt drops the connection
        // when this object is destroyed.
        QObject::connect(&control, &TControl::LimiteTextoAtingido, &receiver, [this, &control](QObject* sender) {
            ++signalled;
            EXPECT_EQ(sender, &control);
        });
    }
    // The comparison waits until the end because callback and signal arrive one after the other,
    // and the two counts may differ in between.
    ~Refusals() { EXPECT_EQ(signalled, count) << "a refusal without its signal"; }
    // Both lambdas capture this, so a copy would have counters that nothing increments.
    Refusals(const Refusals&) = delete;
    Refusals& operator=(const Refusals&) = delete;

    int count = 0;
    int signalled = 0;
    QObject receiver;
};

// Both controls fit their text to the printer, and every refusal of either adds one.
void CountRefusalsOfBoth(TEditImp& edit, TMemoImp& memo, int& refusals)
{
    // The callback holds a reference to the caller's counter, which must outlive any further
    // refusal. The loops that use this helper declare a new counter in each pass and call it
    // again, which replaces the callbacks tied to the previous counter.
    const auto count = [&refusals](QObject*) { ++refusals; };
    edit.OnLimiteTexto = count;
    memo.OnLimiteTexto = count;
    edit.AjustarFbInterfaceImpressoraAtiva(true);
    memo.AjustarFbInterfaceImpressoraAtiva(true);
}

// Types the key until the control refuses it; returns how many keys went in.
template <class TControl>
int TypeUntilRefused(TControl& control, const Refusals& refusals, Qt::Key key)
{
    // The refusal count must be zero on entry, otherwise no key is sent and the result is 0. The
    // limit of 500 ends the loop for a control that never refuses, and the callers' check for
    // exactly one refusal then fails.
    int accepted = 0;
    while (refusals.count == 0 && accepted < 500) {
        QTest::keyClick(&control, key, Qt::NoModifier);
        // The key that triggers the refusal is not counted, so the result equals the number of
        // characters or line breaks the control kept.
        if (refusals.count == 0)
            ++accepted;
    }
    return accepted;
}

// Without a printer the scale is A4 width at 300 dpi, 210 / 25.4 x 300 = 2480.31 dots, over a page
// 504 units wide on screen, which gives 4.921 dots per unit.
TEST_F(PrintBox, ScaleComesFromThePrinterOrTheA4Default)
{
    TEditImp edit;
    TInterfaceImpressora& box = edit.InterfaceImpressora();
    auto caixa = box.CaixaImpressa();
    EXPECT_NEAR(caixa.Escala, 2480.3149606 / 504, 1e-9);
    // Lengths are cut to whole dots while the font size is rounded: 400 x 4.921 = 1968.5 becomes
    // 1968, and at 600 dpi 8 x 9.843 = 78.7 becomes 79.
    EXPECT_EQ(caixa.Largura, 1968);
    EXPECT_EQ(caixa.Altura, 295);
    EXPECT_EQ(caixa.Pontos, 39);
    for (const auto& [points, printed] : {std::pair{10, 49}, std::pair{12, 59}}) {
        box.Fonte().SetSize(points);
        EXPECT_EQ(box.CaixaImpressa().Pontos, printed) << points;
    }

    QTemporaryDir folder;
    Printer()->SetOutputPdf(folder.filePath("out.pdf"), 600);
    // The rest of the case depends on this width, 210 / 25.4 x 600 = 4960.6 rounded to a whole
    // dot. With a printer set, the scale uses that whole number and not the exact fraction.
    ASSERT_EQ(Printer()->DeviceCaps(PHYSICALWIDTH), 4961);
    box.Fonte().SetSize(8);
    caixa = box.CaixaImpressa();
    EXPECT_NEAR(caixa.Escala, 4961.0 / 504, 1e-9);
    EXPECT_EQ(caixa.Largura, 3937);
    EXPECT_EQ(caixa.Altura, 590);
    EXPECT_EQ(caixa.Pontos, 79);

    // A page as wide on screen as on paper gives 4961 / 4961, so one unit is one dot.
    box.LargDaPaginaNaTela = 4961;
    EXPECT_DOUBLE_EQ(box.CaixaImpressa().Escala, 1.0);
}

TEST_F(PrintBox, OutlandishBoxSizesStayWithinTheNumbers)
{
    TEditImp edit;
    TInterfaceImpressora& box = edit.InterfaceImpressora();
    // The page width is the divisor of the scale, so zero has to be caught before the division.
    box.LargDaPaginaNaTela = 0;
    EXPECT_DOUBLE_EQ(box.CaixaImpressa().Escala, 1.0) << "no page width: the box as it stands";
    EXPECT_EQ(box.CaixaImpressa().Largura, 400);
    EXPECT_TRUE(box.TextoCabe("text"));

    // At about 4.92 dots per unit the largest int would scale to some 10.6 thousand million. The
    // result has to stop at the int maximum, because a wrapped negative width would make no text
    // fit.
    box.LargDaPaginaNaTela = 504;
    box.Largura = std::numeric_limits<int>::max();
    EXPECT_EQ(box.CaixaImpressa().Largura, std::numeric_limits<int>::max());
    EXPECT_TRUE(box.TextoCabe(QString("w").repeated(200)));
}

TEST_F(PrintBox, MeasuringFormatFollowsTheAlignment)
{
    TEditImp edit;
    TInterfaceImpressora& box = edit.InterfaceImpressora();
    EXPECT_EQ(box.FormatoDeMedida(), 0x510u);
    // Only the two lowest bits follow the alignment: 0 left, 1 centre, 2 right. The order of the
    // cases matters, since a setter that only added bits would turn 0x512 into 0x513 at the centre
    // step and never return to 0x510.
    for (const auto& [alignment, format] :
         {std::pair{taRightJustify, 0x512u}, {taCenter, 0x511u}, {taLeftJustify, 0x510u}}) {
        box.AjustarAlinhamento(alignment);
        EXPECT_EQ(box.Alinhamento(), alignment);
        EXPECT_EQ(box.FormatoDeMedida(), format);
    }
}

TEST_F(PrintBox, ResultingTextReplacesTheSelection)
{
    TEditImp edit;
    edit.setText("abcdef");
    // The arguments are start and length, so "cd" is selected and the result is "ab" + "X" + "ef".
    edit.setSelection(2, 2);
    EXPECT_EQ(edit.InterfaceImpressora().TextoResultante("X"), "abXef");
    // Moving the cursor drops the selection, so the new text is inserted and replaces nothing.
    edit.setCursorPosition(3);
    EXPECT_EQ(edit.InterfaceImpressora().TextoResultante("XY"), "abcXYdef");
    // With nothing to paste, the result is still the text without its selection.
    QGuiApplication::clipboard()->clear();
    edit.setSelection(0, 3);
    EXPECT_EQ(edit.InterfaceImpressora().TextoAposColar(), "def");

    TMemoImp memo;
    memo.AjustarTexto("one\r\ntwo");
    EXPECT_EQ(memo.PegarTexto(), "one\r\ntwo");
    // A paragraph break takes one position in a QTextCursor but two characters in the control's
    // text. Positions 2 to 5 cover "e", the break and "t", so the result must lose both "\r" and
    // "\n".
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    EXPECT_EQ(memo.InterfaceImpressora().TextoResultante("-"), "on-wo");
}

TEST_F(PrintBox, TextFitsByWidthAndHeightOfTheBox)
{
    TEditImp edit;
    TInterfaceImpressora& box = edit.InterfaceImpressora();
    EXPECT_TRUE(box.TextoCabe("A short line"));
    // These 100 characters are wider than one line and fit only because they wrap at the spaces.
    // The 1000 characters of the next check wrap too, but run past the height.
    EXPECT_TRUE(box.TextoCabe(QString("word ").repeated(20)));
    EXPECT_FALSE(box.TextoCabe(QString("word ").repeated(200)));
    EXPECT_FALSE(box.TextoCabe(QString("w").repeated(200))) << "one word wider than the box";
    // "\r\n", "\r" and "\n" each end a line, which makes eight lines, too many for the height even
    // though each is one digit wide.
    EXPECT_FALSE(box.TextoCabe("1\r\n2\r3\n4\n5\n6\n7\n8"));
    box.Largura = 4000;
    EXPECT_TRUE(box.TextoCabe(QString("w").repeated(200)));
}

TEST_F(PrintBox, KeyThatWouldOverflowIsRefusedOnce)
{
    // The second key types a letter outside ASCII, which has to pass through the same check.
    for (const Qt::Key key : {Qt::Key_M, Qt::Key_Eacute}) {
        TEditImp edit;
        edit.AjustarFbInterfaceImpressoraAtiva(true);
        Refusals refusals(edit);
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        const int accepted = TypeUntilRefused(edit, refusals, key);
        // A lower bound guards against a control that refuses almost from the start, which would
        // satisfy the remaining checks without testing much.
        ASSERT_GT(accepted, 10);
        EXPECT_EQ(refusals.count, 1);
        EXPECT_EQ(edit.text().size(), accepted);
        EXPECT_EQ(changes.count(), accepted) << "the refused key changed nothing";

        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text().size(), accepted - 1);
        EXPECT_EQ(refusals.count, 1) << "backspace always passes";
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        EXPECT_EQ(edit.text().size(), accepted - 2);
        EXPECT_EQ(refusals.count, 1);

        // The text is still near the limit here. The key passes because the check measures the one
        // character that would remain, not the old text plus one more.
        edit.selectAll();
        QTest::keyClick(&edit, key);
        EXPECT_EQ(edit.text().size(), 1) << "a key over a selection replaces it";
    }
}

TEST_F(PrintBox, ComposedTextThatWouldOverflowIsRefusedOnce)
{
    TEditImp edit;
    TMemoImp memo;
    for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        int refusals = 0;
        CountRefusalsOfBoth(edit, memo, refusals);
        // Reads the text of whichever control this pass is testing, since the two share no base
        // class that offers it.
        auto text = [&] { return control == &edit ? edit.PegarTexto() : memo.PegarTexto(); };

        QInputMethodEvent fits(QString(), {});
        fits.setCommitString(QString::fromUtf8("é"));
        QApplication::sendEvent(control, &fits);
        EXPECT_EQ(text(), QString::fromUtf8("é"));

        QInputMethodEvent overflows(QString(), {});
        // The commit is 1500 characters long and is refused whole: the text stays at "é" and no
        // leading part that would fit is kept.
        overflows.setCommitString(QString("composed words ").repeated(100));
        QApplication::sendEvent(control, &overflows);
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(text(), QString::fromUtf8("é"));
    }
}

TEST_F(PrintBox, CarriageReturnBeyondTheHeightIsRefusedInBothControls)
{
    TMemoImp memo;
    memo.AjustarFbInterfaceImpressoraAtiva(true);
    Refusals memoRefusals(memo);
    // One more than the accepted keys, because n line breaks make n + 1 lines: three accepted keys
    // would leave four blocks and the text "\r\n" three times.
    const int lines = TypeUntilRefused(memo, memoRefusals, Qt::Key_Return) + 1;
    EXPECT_GT(lines, 2);
    EXPECT_EQ(memoRefusals.count, 1);
    EXPECT_EQ(memo.document()->blockCount(), lines);
    EXPECT_EQ(memo.PegarTexto(), QString("\r\n").repeated(lines - 1));

    TEditImp edit;
    edit.InterfaceImpressora().Altura = 15;  // one printed line, not two
    edit.AjustarFbInterfaceImpressoraAtiva(true);
    Refusals editRefusals(edit);
    QTest::keyClick(&edit, Qt::Key_A);
    // Return adds no character to a single-line edit, yet it is checked as if it began a second
    // line. The height of 15 becomes 15 x 4.921 = 73 dots, which the "a" alone fits.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(editRefusals.count, 1);
    EXPECT_EQ(edit.text(), "a");
}

TEST_F(PrintBox, PasteThatWouldOverflowIsRefusedOnce)
{
    TEditImp edit;
    edit.AjustarFbInterfaceImpressoraAtiva(true);
    edit.setText("start ");
    Refusals refusals(edit);
    QGuiApplication::clipboard()->setText(QString("pasted words ").repeated(100));
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(refusals.count, 1);
    EXPECT_EQ(edit.text(), "start ");

    // A refusal leaves nothing behind: the next paste is judged on its own result and goes in at
    // the cursor.
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), "start pasted");
    EXPECT_EQ(refusals.count, 1);

    TMemoImp memo;
    memo.AjustarFbInterfaceImpressoraAtiva(true);
    Refusals memoRefusals(memo);
    QGuiApplication::clipboard()->setText(QString("line\n").repeated(40));
    QTest::keySequence(&memo, QKeySequence::Paste);
    EXPECT_EQ(memoRefusals.count, 1);
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

// Opens the control's context menu and chooses its Paste entry.
void PasteFromContextMenu(QWidget& control)
{
    // The timer is set before the event is sent because the callers read the result as soon as
    // this function returns. It fires in the event loop that runs while the menu is open.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Qt puts the shortcut at the end of the entry's text, so matching on it finds Paste
        // whatever language the label is in.
        const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions())
            if (action->text().endsWith(shortcut))
                action->trigger();
        // Closing the menu ends its event loop, which lets the sendEvent call below return.
        menu->close();
    });
    // A scrolling memo takes mouse events on its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    QWidget* target = area != nullptr ? area->viewport() : &control;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
}

TEST_F(PrintBox, ContextMenuPasteGoesThroughTheSameCheck)
{
    TEditImp edit;
    TMemoImp memo;
    for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        control->show();
        // Each pass starts from zero, so one refusal for the long text and none for "fits" leaves
        // the count at 1 both times.
        int refusals = 0;
        CountRefusalsOfBoth(edit, memo, refusals);
        QGuiApplication::clipboard()->setText(QString("much too long ").repeated(100));
        PasteFromContextMenu(*control);
        EXPECT_EQ(refusals, 1);
        QGuiApplication::clipboard()->setText("fits");
        PasteFromContextMenu(*control);
        EXPECT_EQ(refusals, 1);
    }
    EXPECT_EQ(edit.text(), "fits");
    EXPECT_EQ(memo.toPlainText(), "fits");
}

TEST_F(PrintBox, BackgroundShowsTheLimitAndReturnsOnceTheTextFits)
{
    TEditImp edit;
    EXPECT_EQ(edit.Color(), clWindow);
    EXPECT_EQ(edit.CorLimite(), clInfoBk);
    EXPECT_FALSE(edit.InterfaceImpressoraAtiva());
    EXPECT_EQ(edit.CorDoFundo(), clWindow);

    // Sixty wide letters without a space cannot wrap, so this text overflows by width.
    const QString longText = QString("w").repeated(60);
    edit.setText(longText);
    EXPECT_EQ(edit.CorDoFundo(), clWindow) << "no test while the check is off";
    // A TColor holds red in its lowest byte, so 0x0000FF is red, as the palette check below shows,
    // and 0xFF0000 is blue.
    edit.AjustarFcCorLimite(0x0000FF);
    edit.AjustarFbInterfaceImpressoraAtiva(true);
    EXPECT_EQ(edit.CorDoFundo(), 0x0000FF);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
    edit.AjustarFcColor(0x00FF00);
    EXPECT_EQ(edit.CorDoFundo(), 0x0000FF) << "Color shows only while the text fits";

    edit.setCursorPosition(longText.size());
    // The loop asks the box the same question the control asks, so it pins the colour change to
    // the very key that makes the text fit.
    while (!edit.InterfaceImpressora().TextoCabe(edit.text())) {
        EXPECT_EQ(edit.CorDoFundo(), 0x0000FF);
        QTest::keyClick(&edit, Qt::Key_Backspace);
    }
    EXPECT_EQ(edit.CorDoFundo(), 0x00FF00);
    edit.AjustarFcCorLimite(0xFF0000);
    EXPECT_EQ(edit.CorDoFundo(), 0x00FF00) << "CorLimite shows only while the text overflows";

    // setText on the edit is not refused even with the check on. The long text is in place, but
    // the colour turns to the limit only when something tests the text again, here AplicarCor and
    // later switching the check on.
    edit.setText(longText);
    EXPECT_EQ(edit.CorDoFundo(), 0x00FF00) << "a change never marks the limit";
    edit.AplicarCor();
    EXPECT_EQ(edit.CorDoFundo(), 0xFF0000);
    edit.AjustarFbInterfaceImpressoraAtiva(false);
    EXPECT_EQ(edit.CorDoFundo(), 0x00FF00);
    edit.AjustarFbInterfaceImpressoraAtiva(true);
    EXPECT_EQ(edit.CorDoFundo(), 0xFF0000);
    // The wider box makes the same text fit. The focus event is sent by hand because the edit is
    // never shown.
    edit.InterfaceImpressora().Largura = 4000;
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focus);
    EXPECT_EQ(edit.CorDoFundo(), 0x00FF00) << "focus entry re-tests the text";
}

TEST_F(PrintBox, TextSetByCodeGoesThroughTheCheck)
{
    TMemoImp memo;
    Refusals refusals(memo);
    const QString tooLong = QString("line\r\n").repeated(40);
    memo.AjustarTexto(tooLong);
    EXPECT_EQ(memo.PegarTexto(), tooLong);
    EXPECT_EQ(refusals.count, 0) << "with the check off every text is set";

    // This goes in while the check is off, so the refusal below has a known earlier text to keep.
    memo.AjustarTexto("short");
    memo.AjustarFbInterfaceImpressoraAtiva(true);
    memo.AjustarTexto(tooLong);
    EXPECT_EQ(memo.PegarTexto(), "short");
    EXPECT_EQ(refusals.count, 1);
    // An earlier refusal does not block later texts, and the line break comes back as "\r\n".
    memo.AjustarTexto("two\r\nlines");
    EXPECT_EQ(memo.PegarTexto(), "two\r\nlines");
}

}  // namespace
