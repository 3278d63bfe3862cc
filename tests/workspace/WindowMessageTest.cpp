/*
 * Checks that the main window acts on the two assessment messages when another process posts them,
 * and ignores other parameters and message numbers. A helper program addresses the window by class
 * name and caption; the test then processes Qt events so that its own window handles the message.
 * The positive test takes a scripted box as proof of handling, while the negative one scripts
 * none.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/ui/DialogScript.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {

class WindowMessageTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        ShowWindow();
    }

    // Posts the message from a process of its own, then lets it arrive.
    static void PostFromOutside(unsigned msg, int wParam)
    {
        QProcess sender;
        sender.start(QCoreApplication::applicationDirPath() + "/ui_message_sender",
                     {"post", TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption,
                      QString::number(msg), QString::number(wParam), "0"});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(sender.waitForFinished(10000));
        ASSERT_EQ(0, sender.exitCode()) << sender.readAllStandardError().toStdString();
    }

    // Returns as soon as nothing is pending, or silently after 5 seconds, so the caller must check
    // Pending() itself.
    static void WaitFor(const DialogScript& script)
    {
        QElapsedTimer clock;
        clock.start();
        while (script.Pending() > 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // An ignored message gives no signal to wait for, so this takes the full half second.
    static void LetMessagesArrive()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

const char* const ActivePrescription =
    "There are an active exercise prescription.\nPlease close the exercise prescription before exporting data "
    "from Tarsine.";

}  // namespace

TEST_F(WindowMessageTest, BothAssessmentMessagesWithWParamOneReachTheImportHandlerFromAnotherProcess)
{
    window->SetFormState(stSubjectList);
    for (unsigned msg : {WM_ASSESSMENTRESULT, WM_ASSESSMENTRESULT2}) {
        DialogScript script;
        script.ExpectBox(ActivePrescription, "Error", MB_OK | MB_ICONERROR, IDOK);
        PostFromOutside(msg, 1);
        WaitFor(script);
        EXPECT_EQ(0, script.Pending()) << msg;
    }
}

TEST_F(WindowMessageTest, OtherWParamsAndOtherMessagesAreIgnored)
{
    window->SetFormState(stSubjectList);
    DialogScript nothingExpected;
    PostFromOutside(WM_ASSESSMENTRESULT, 0);
    PostFromOutside(WM_ASSESSMENTRESULT, 2);
    // Keeps wParam 1 and changes only the message number, so each condition is tested alone.
    PostFromOutside(WM_ASSESSMENTRESULT + 2, 1);
    LetMessagesArrive();
    EXPECT_EQ(stSubjectList, window->FormState);
}
