/*
 * Tests scripted dialogs, the application's message and exception handling, and the cursor guard
 * without a user at the screen. A DialogScript holds the expected boxes and forms in order; the
 * calls that would block take their answers from it, and what does not match or stays unused goes
 * to one shared failure reporter. FailureLog swaps that reporter for a list, so failures can
 * themselves be checked. The title, the exception handler and the cursor belong to the whole
 * application, so a test that changes them affects what follows.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>

namespace {
// Catches the failures a script reports, so a test can check that it fails when it must.
class FailureLog {
public:
    FailureLog()
    {
        // The reporter is shared by all scripts and the lambda holds this object's address, so the
        // log must outlive each script whose failures it collects.
        DialogScript::SetFailureReporter([this](const QString& message) { messages_ << message; });
    }
    ~FailureLog()
    {
        // Installs a reporter that raises a test failure rather than bringing back the one found
        // before. Without it the old lambda would write into a destroyed list.
        DialogScript::SetFailureReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }
    // A copy would not be the object the reporter writes to, and its destructor would end the
    // capture early.
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;
    const QStringList& Messages() const { return messages_; }

private:
    QStringList messages_;
};

class OperatorDialog : public QDialog {
public:
    OperatorDialog()
    {
        setObjectName("pFormOperator");
        name->setObjectName("pFlatEditOperatorName");
        // done() hides the dialog and stores mrOk as its result, which the script step reads after
        // its click.
        connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    }
    // Both children exist before the constructor body runs, so it can name and connect them. The
    // dialog owns them as their parent.
    QLineEdit* name = new QLineEdit(this);
    QPushButton* ok = new QPushButton("&Ok", this);
};

TEST(DialogScript, AnswersTheExpectedBoxesInOrder)
{
    DialogScript script;
    script.ExpectBox("Discard changes?", "Warning", MB_YESNO | MB_ICONQUESTION, IDYES)
        .ExpectBox("Saved", "Vymex Rorurododozor", MB_OK, IDOK)
        .ExpectInput("Goals Library Maintenance", "Enter the new goal text:", QString("Run"))
        .ExpectInput("Goals Library Maintenance", "Edit the goal text:", std::nullopt);

    // MB_DEFBUTTON2 is absent from the expectation and the box still matches: the default button
    // is not compared, while the icon is.
    EXPECT_EQ(Application->MessageBox("Discard changes?", "Warning", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDYES);
    EXPECT_EQ(Application->MessageBox("Saved", "Vymex Rorurododozor", MB_OK), IDOK);
    EXPECT_EQ(InputBox("Goals Library Maintenance", "Enter the new goal text:", ""), "Run");
    QString goal = "Walk";
    // The nullopt answer stands for Cancel: the query returns false and must leave the variable as
    // it was.
    EXPECT_FALSE(InputQuery("Goals Library Maintenance", "Edit the goal text:", goal));
    EXPECT_EQ(goal, "Walk");
    EXPECT_EQ(script.Pending(), 0);
}

TEST(DialogScript, FailsOnAnUnexpectedBoxAndOnABoxThatNeverCame)
{
    FailureLog log;
    {
        // The inner block ends the script before the log is read, because an expected box that
        // never came is reported only when the script is destroyed.
        DialogScript script;
        script.ExpectBox("Delete?", "Warning", MB_YESNO, IDYES).ExpectBox("Done", "Info", MB_OK, IDOK);
        // The script expects no icon but the call shows a warning icon. The answer is therefore
        // IDNO and not the scripted IDYES.
        EXPECT_EQ(Application->MessageBox("Delete?", "Warning", MB_YESNO | MB_ICONWARNING), IDNO)
            << "a box that does not match is answered cautiously";
    }
    ASSERT_EQ(log.Messages().size(), 2) << qPrintable(log.Messages().join('\n'));
    EXPECT_TRUE(log.Messages()[0].contains("warning icon")) << qPrintable(log.Messages()[0]);
    EXPECT_TRUE(log.Messages()[1].contains("\"Done\"") && log.Messages()[1].contains("never came"));

    {
        DialogScript script;
        EXPECT_EQ(Application->MessageBox("Surprise", "Error", MB_OKCANCEL | MB_ICONSTOP), IDCANCEL);
    }
    ASSERT_EQ(log.Messages().size(), 3);
    EXPECT_TRUE(log.Messages()[2].startsWith("unexpected box \"Surprise\"")) << qPrintable(log.Messages()[2]);
}

TEST(DialogScript, AnUnscriptedBoxFailsTheTest)
{
    // No script is alive here, so the message must come through the default reporter, which turns
    // it into a nonfatal test failure.
    EXPECT_NONFATAL_FAILURE(Application->MessageBox("Nobody expects this", "Error", MB_OK | MB_ICONSTOP),
                            "unexpected box \"Nobody expects this\"");
}

TEST(DialogScript, ModalFormsAreFilledAndClosedByTheScript)
{
    DialogScript script;
    script.ExpectDialog("pFormOperator", [](QDialog& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QLineEdit*>("pFlatEditOperatorName")->setText("Ana");
        // The form has a single button, so the search needs no name. The click runs done(mrOk),
        // and dialog.result() then hands mrOk back to ShowModal.
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
        return dialog.result();
    });
    OperatorDialog dialog;
    EXPECT_EQ(ShowModal(dialog), mrOk);
    EXPECT_EQ(dialog.name->text(), "Ana");
    EXPECT_FALSE(dialog.isVisible());
}

// The control catches what its handler raises where the toolkit called in, before it could
// unwind through the toolkit's frames.
TEST(Application, AnExceptionInAnEventHandlerReachesTheHandlerWithItsSender)
{
    TFlatButton button(nullptr, "Save");
    button.show();
    button.OnClick = [](QObject*) { throw EConvertError("'12a' is not a valid integer value"); };

    QObject* sender = nullptr;
    QString className;
    // The handler captures locals by reference, so it must be cleared before the test returns.
    // Clearing it also prepares the second click, which expects the standard message box.
    Application->OnException = [&](QObject* from, const Exception& error) {
        sender = from;
        className = error.ClassName();
    };
    QTest::mouseClick(&button, Qt::LeftButton);
    Application->OnException = nullptr;
    EXPECT_EQ(sender, &button);
    EXPECT_EQ(className, "EConvertError");

    // The standard display uses the application title as its caption, so the title is set before
    // the box is expected.
    Application->SetTitle("Vymex Rorurododozor");
    DialogScript script;
    script.ExpectBox("'12a' is not a valid integer value", "Vymex Rorurododozor", MB_OK | MB_ICONSTOP, IDOK);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(script.Pending(), 0) << "without a handler the standard display shows the message";
}

TEST(Cursor, TheGuardPutsTheCursorBackAlsoOnAnException)
{
    // Stops at once if an earlier cursor is still set, since the checks below assume the default
    // as the state to return to.
    ASSERT_EQ(ScreenCursor(), crDefault);
    try {
        const TCursorGuard busy;
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Guards nest: when this one ends, the hourglass of the outer guard must return and
            // not the default cursor.
            const TCursorGuard hand(crHandPoint);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaves the block by an exception, so only the destructor of the outer guard can put the
        // cursor back.
        throw EDatabaseError("failed");
    } catch (const EDatabaseError&) {
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
}  // namespace
