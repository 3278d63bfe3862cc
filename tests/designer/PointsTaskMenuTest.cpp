/*
 * Checks the points task of a chart: triggering it opens the points editor as a dialog, and a
 * change made there reaches the form as text through a callback, while the chart keeps its own
 * points. The fixture's callback collects every text it is given, so a test can count the writes
 * and compare what they say. The dialog's answer is scripted before the task runs, because the
 * editor opens and closes within that call.
 */
#include "designer/common/PointsTaskMenu.h"
#include "controls/EditorPropriedadesPontos.h"
#include "controls/Somatocarta.h"
#include "platform/ui/DialogScript.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct TaskMenuTest : ::testing::Test {
    TSomatocarta carta;
    std::vector<QString> written;
    // Declared last, so that the chart and the list it refers to are built before it and destroyed
    // after it.
    TPropriedadesPontos menu{carta, [this](TSomatocarta&, const QString& pontos) { written.push_back(pontos); },
                             nullptr};
};

}  // namespace

TEST_F(TaskMenuTest, EditPointsIsTheChartsTaskAndItsEditAction)
{
    ASSERT_EQ(menu.taskActions().size(), 1);
    EXPECT_EQ(menu.taskActions().front()->text(), "Edit points...");
    EXPECT_EQ(menu.preferredEditAction(), menu.taskActions().front());
}

TEST_F(TaskMenuTest, APointAddedInTheEditorIsHandedToTheFormAsOneChange)
{
    carta.Pontos().AdicionarPonto(clRed, 0, 1, 2, 4, "Ana");
    const QString antes = carta.TextoDosPontos();
    DialogScript script;
    script.ExpectDialog("TEditorPropriedadesPontos", [](QDialog& dialogo) {
        auto& editor = static_cast<TEditorPropriedadesPontos&>(dialogo);
        editor.pEditCoordX->setText("-3");
        editor.pEditCoordY->setText("5");
        // Index 1 of the box is the format 1 given to the expected point below.
        editor.pComboBoxFormato->setCurrentIndex(1);
        editor.pEditTamanho->setText("6");
        editor.pEditDescricao->setText("Bia");
        QTest::mouseClick(editor.pBotaoAcrescentar, Qt::LeftButton);
        return mrOk;
    });
    menu.taskActions().front()->trigger();
    EXPECT_EQ(script.Pending(), 0);

    ASSERT_EQ(written.size(), 1U);
    // A second chart, loaded with the text from before the edit, supplies the expected text.
    TSomatocarta esperada;
    esperada.AjustarTextoDosPontos(antes);
    // In the colour of the point the editor showed first.
    esperada.Pontos().AdicionarPonto(clRed, 1, -3, 5, 6, "Bia");
    EXPECT_EQ(written.front(), esperada.TextoDosPontos());
    // The form makes the change itself, so the chart is as it was until then.
    EXPECT_EQ(carta.TextoDosPontos(), antes);
}

TEST_F(TaskMenuTest, ClosingTheEditorWithoutAChangeWritesNothing)
{
    DialogScript script;
    script.ExpectDialog("TEditorPropriedadesPontos", [](QDialog&) { return mrOk; });
    menu.Edit();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_TRUE(written.empty());
}
