/*
 * Opens the program's small windows (progress, wait and splash) on the shared WorkspaceFixture and
 * reads their texts, sizes and flags. The progress and wait windows are reached through global
 * pointers that are set while the caller's work runs and null again after it, so what they show is
 * checked inside the lambda passed in. The screen cursor is shared state as well, and must come
 * back as it was before the work, even when the work throws.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/dictionary/Dictionary.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Cursor.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/dialogs/FrmSplash.h"
#include "workspace/dialogs/FrmWait.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

namespace {
using SmallWindowsTest = WorkspaceFixture;
}

TEST_F(SmallWindowsTest, TheProgressWindowShowsTheCallersCaptionAndPlaysWhileTheWorkRuns)
{
    // Proves that the work was called; without it the checks inside the lambda could be skipped
    // and the test would still pass.
    bool ran = false;
    RunWithProgressWindow("Saving the exercise prescription...", [&] {
        ran = true;
        ASSERT_NE(nullptr, pFormProgress);
        EXPECT_TRUE(pFormProgress->isVisible());
        EXPECT_EQ("Saving the exercise prescription...", pFormProgress->windowTitle());
        EXPECT_EQ(QSize(272, 61), pFormProgress->size());
        EXPECT_TRUE(pFormProgress->Animate->Active());
        EXPECT_EQ(crHourGlass, ScreenCursor());
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(nullptr, pFormProgress);
    EXPECT_EQ(crDefault, ScreenCursor());
}

TEST_F(SmallWindowsTest, BusyWindowsAreCleanedUpWhenTheWorkRaises)
{
    // A cursor other than the default tells putting the previous cursor back from simply setting
    // crDefault.
    SetScreenCursor(crHandPoint);
    EXPECT_THROW(RunWithProgressWindow("Deleting the Subject ...", [] { throw EDatabaseError("Key violation."); }),
                 EDatabaseError);
    EXPECT_EQ(nullptr, pFormProgress);
    EXPECT_EQ(crHandPoint, ScreenCursor());
    EXPECT_THROW(RunWithWaitWindow([] {
                     // A failed ASSERT returns from this lambda alone, so the throw is not reached
                     // and EXPECT_THROW fails as well.
                     ASSERT_NE(nullptr, pFrmWait);
                     EXPECT_TRUE(pFrmWait->isVisible());
                     throw EConvertError("no");
                 }),
                 EConvertError);
    EXPECT_EQ(nullptr, pFrmWait);
    SetScreenCursor(crDefault);
}

// A real modal question during the wait (a drop's confirmation, a box) hides the wait
// window until the last question has gone.
TEST_F(SmallWindowsTest, TheWaitWindowHidesWhileAQuestionIsOpen)
{
    QStringList seen;
    const auto waitShown = [&seen](const char* when) {
        seen << QString::fromLatin1(when) + ": " + (pFrmWait->isVisible() ? "shown" : "hidden");
    };
    RunWithWaitWindow([&] {
        waitShown("before");
        QDialog outer;
        QDialog inner(&outer);
        // A zero timer fires once an event loop runs: the first inside outer.exec(), the second
        // inside inner.exec(). Closing inner still leaves outer open, so the wait window has to
        // stay hidden until outer closes too.
        QTimer::singleShot(0, &outer, [&] {
            waitShown("dialog");
            QTimer::singleShot(0, &inner, [&] {
                waitShown("box over the dialog");
                inner.reject();
            });
            inner.exec();
            waitShown("back in the dialog");
            outer.reject();
        });
        outer.exec();
        waitShown("after");
    });
    EXPECT_EQ((QStringList{"before: shown", "dialog: hidden", "box over the dialog: hidden",
                           "back in the dialog: hidden", "after: shown"}),
              seen);
}

TEST_F(SmallWindowsTest, TheProgressCaptionIsTranslated)
{
    pDataModule->pDictionary->SetLanguage(1);
    RunWithProgressWindow("Saving the exercise prescription...",
                          [] { EXPECT_EQ("Salvando a prescrição de exercícios...", pFormProgress->windowTitle()); });
}

TEST_F(SmallWindowsTest, TheWaitWindowShowsItsFixedTexts)
{
    TpFrmWait wait;
    EXPECT_EQ(QSize(235, 76), wait.size());
    EXPECT_EQ("Please Wait", wait.Label1->text());
    EXPECT_EQ("Rorurododozor under construction", wait.pLabelText->text());
}

TEST_F(SmallWindowsTest, TheSplashHasNoBorderAndNoBackgroundOfItsOwn)
{
    TpFrmSplash splash;
    splash.show();
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(QSize(555, 213), splash.size());
    EXPECT_EQ(QRect(9, 173, 539, 36), splash.Panel1->geometry());
}

TEST_F(SmallWindowsTest, ShowingTheMainWindowDeletesTheSplash)
{
    // ShowWindow deletes the splash and clears the pointer, so the test must not delete it itself.
    pFrmSplash = new TpFrmSplash;
    pFrmSplash->show();
    ShowWindow();
    EXPECT_EQ(nullptr, pFrmSplash);
}
