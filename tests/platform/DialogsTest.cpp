/*
 * Tests the colour and picture dialogs by letting a script act on the real Qt dialogs behind them.
 * Execute shows the dialog, the next script step with its name works on it and returns a modal
 * result, and Execute reports whether that was mrOk. The steps are used up in order, so each
 * Execute needs its own.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/DialogScript.h"
#include "tests/support/TestEnvironment.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

TEST(DialogsTest, ColorDialogGoesThroughTheModalHost)
{
    TColorDialog dialog;
    dialog.SetColor(clRed);
    DialogScript script;
    script.ExpectDialog("TColorDialog", [](QDialog& shown) {
        // Casting to a reference throws if another kind of dialog is shown, so the test cannot
        // pass by accident.
        auto& colors = dynamic_cast<QColorDialog&>(shown);
        EXPECT_EQ(colors.currentColor(), QColor(255, 0, 0));
        colors.setCurrentColor(QColor(51, 102, 153));
        return mrOk;
    });
    // Picks green and then cancels: the colour accepted in the first run has to remain.
    script.ExpectDialog("TColorDialog", [](QDialog& shown) {
        dynamic_cast<QColorDialog&>(shown).setCurrentColor(Qt::green);
        return mrCancel;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), RGBColor(51, 102, 153));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), RGBColor(51, 102, 153));
}

TEST(DialogsTest, PictureDialogReturnsTheChosenFile)
{
    const QString picture = TestEnvironment::Home() + "/logo.bmp";
    // An empty file is enough, as the dialog only has to find the name; the temporary QFile closes
    // at the end of the statement.
    QFile(picture).open(QIODevice::WriteOnly);
    TOpenPictureDialog dialog;
    dialog.SetFilter("Bitmaps (*.bmp)|*.bmp");
    DialogScript script;
    script.ExpectDialog("TOpenPictureDialog", [&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        EXPECT_EQ(files.nameFilters(), QStringList({"Bitmaps (*.bmp)"}));
        files.selectFile(picture);
        return mrOk;
    });
    script.ExpectDialog("TOpenPictureDialog", [](QDialog&) { return mrCancel; });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), picture);
    EXPECT_FALSE(dialog.Execute());
}

TEST(DialogsTest, FiltersInTheClassLibrarysNotation)
{
    EXPECT_EQ(TOpenPictureDialog::QtFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
    // Descriptions and patterns alternate between bars. Patterns are added in brackets only if the
    // description lacks them, semicolons become blanks, and the pairs are joined by ;; as Qt
    // expects.
    EXPECT_EQ(TOpenPictureDialog::QtFilter("Pictures|*.bmp;*.png|All|*.*"), "Pictures (*.bmp *.png);;All (*.*)");
}

}  // namespace
