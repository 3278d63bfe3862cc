/*
 * Drives the point editor through its real widgets and checks what ends up in the collection
 * behind it. Text goes in with setText or simulated keys, a mouse click runs the add, edit or
 * delete button, and then the collection and the labels are read back. Message boxes and dialogs
 * are answered by a DialogScript, which has to be set up before the click or call that raises
 * them. Tests that put points straight into the collection call Inicializar afterwards, so that
 * the editor starts from those points.
 */
#include "controls/EditorPropriedadesPontos.h"

#include "controls/Somatocarta.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Printer.h"
#include "tests/support/LocaleScope.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

constexpr TColor Verde = RGBColor(0, 160, 0);
constexpr TColor Azul = RGBColor(0, 0, 255);
// The icon tells the two refusals apart: information for a field left blank, error for text that
// does not convert.
constexpr int CaixaCamposObrigatorios = MB_OK | MB_ICONINFORMATION;
constexpr int CaixaErroNosValores = MB_OK | MB_ICONERROR;
const QString Atencao = QStringLiteral("Atenção");
const QString CamposObrigatorios =
    QStringLiteral("O único campo não obrigatório é a descrição. Preencha todos os outros.");
const QString ErroNosValores = QStringLiteral("Erro nos valores informados.");

void Clicar(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

class EditorPropriedadesPontosTest : public ::testing::Test {
protected:
    void SetUp() override { editor.Inicializar(); }

    // Writes with setText, which sends no key events and so goes round the key handling of the
    // coordinate edits; a case can therefore hold text that typing would have altered. A forma of
    // -1 leaves the combo box with nothing chosen.
    void Preencher(const QString& x, const QString& y, int forma, const QString& tamanho, const QString& descricao)
    {
        editor.pEditCoordX->setText(x);
        editor.pEditCoordY->setText(y);
        editor.pComboBoxFormato->setCurrentIndex(forma);
        editor.pEditTamanho->setText(tamanho);
        editor.pEditDescricao->setText(descricao);
    }

    // Declared before the editor, which is built on this collection, so that it is created first
    // and destroyed last.
    TColecaoDePontos pontos;
    TEditorPropriedadesPontos editor{pontos};
};

TEST_F(EditorPropriedadesPontosTest, OpensOnAnEmptyCollection)
{
    int avisos = 0;
    pontos.OnPontoAlterado = [&](TColecaoDePontos&) { ++avisos; };
    pontos.OnPontoExcluido = [&](TColecaoDePontos&) { ++avisos; };
    DialogScript script;
    // The handler runs while EditarPontos is showing the dialog, and its return value is the
    // result the dialog closes with.
    script.ExpectDialog("TEditorPropriedadesPontos", [&](QDialog& dialogo) {
        auto& aberto = static_cast<TEditorPropriedadesPontos&>(dialogo);
        EXPECT_EQ(EditorPropriedadesPontos, &aberto);
        EXPECT_EQ(aberto.windowTitle(), "Editor dos Pontos da Somatocarta");
        EXPECT_EQ(aberto.pLabelEditor->text(), "Nenhum ponto na carta");
        EXPECT_EQ(aberto.pLabelAtual_Total->text(), "0/0");
        // Every required field is filled so that the edit button is not stopped by the check for
        // blank fields. With no point to act on, both buttons must then leave the collection alone
        // and send no notification.
        aberto.pEditCoordX->setText("1");
        aberto.pEditCoordY->setText("1");
        aberto.pComboBoxFormato->setCurrentIndex(0);
        aberto.pEditTamanho->setText("3");
        Clicar(aberto.pBotaoEditar);
        Clicar(aberto.pBotaoExcluir);
        EXPECT_EQ(aberto.pEditCoordX->text(), "1") << "nothing was deleted, so nothing is cleared";
        EXPECT_EQ(aberto.pComboBoxFormato->currentIndex(), 0);
        return mrOk;
    });
    EditarPontos(pontos);
    // The global pointer follows the life of the dialog: inside the handler it named the open one,
    // and once EditarPontos returns it must be null again.
    EXPECT_EQ(EditorPropriedadesPontos, nullptr);
    EXPECT_EQ(pontos.Count(), 0);
    EXPECT_EQ(avisos, 0);
}

TEST_F(EditorPropriedadesPontosTest, RefusesMissingRequiredFields)
{
    struct Caso {
        const char* falta;
        QString x, y;
        int forma;
        QString tamanho;
    };
    // Each case lacks exactly one field, so a check that goes missing is reported under the name
    // of that field.
    const Caso casos[] = {
        {"X", "", "1", 0, "3"},
        {"Y", "1", "", 0, "3"},
        {"Formato", "1", "1", -1, "3"},
        {"Tamanho", "1", "1", 0, ""},
    };
    for (const Caso& caso : casos) {
        Preencher(caso.x, caso.y, caso.forma, caso.tamanho, "descrição");
        DialogScript script;
        // One box is expected for each button, and Pending reaches 0 when both have appeared. The
        // collection is empty here, so the edit button has to check the fields even when there is
        // no point to change.
        script.ExpectBox(CamposObrigatorios, Atencao, CaixaCamposObrigatorios, IDOK)
            .ExpectBox(CamposObrigatorios, Atencao, CaixaCamposObrigatorios, IDOK);
        Clicar(editor.pBotaoAcrescentar);
        Clicar(editor.pBotaoEditar);
        EXPECT_EQ(script.Pending(), 0) << caso.falta;
        EXPECT_EQ(pontos.Count(), 0) << caso.falta;
    }
}

TEST_F(EditorPropriedadesPontosTest, RefusesValuesThatDoNotConvert)
{
    pontos.AdicionarPonto(Verde, 0, 1, 2, 3, "antes");
    // SetUp ran while the collection was still empty; without this second call the editor would
    // not have the new point as its current one.
    editor.Inicializar();
    // No field is blank, so it is the conversion that refuses. "1-2" and "-" use characters that a
    // coordinate may contain but form no number, and "três" does the same for the size.
    for (const auto& [x, tamanho] : {std::pair{"1-2", "3"}, std::pair{"1", "três"}, std::pair{"-", "3"}}) {
        Preencher(x, "2", 1, tamanho, "depois");
        DialogScript script;
        script.ExpectBox(ErroNosValores, Atencao, CaixaErroNosValores, IDOK)
            .ExpectBox(ErroNosValores, Atencao, CaixaErroNosValores, IDOK);
        Clicar(editor.pBotaoAcrescentar);
        Clicar(editor.pBotaoEditar);
        EXPECT_EQ(script.Pending(), 0) << x << " " << tamanho;
        ASSERT_EQ(pontos.Count(), 1);
        EXPECT_EQ(pontos.Items(0).Descricao, "antes");
    }
}

TEST_F(EditorPropriedadesPontosTest, AddsThroughTheCollectionSoTheChartRedraws)
{
    // The printer object outlives this test, which is why the last line turns the setting back on.
    Printer()->SetSystemPrintersVisible(false);
    TSomatocarta carta;
    carta.AjustarFbMostrarCoord(false);
    TEditorPropriedadesPontos editorDaCarta(carta.Pontos());
    editorDaCarta.Inicializar();

    DialogScript script;
    // Clicking the colour shape opens this dialog. The script picks the green and accepts, and the
    // shape must then give the same TColor back after the trip through QColor.
    script.ExpectDialog("pColorDialog", [](QDialog& dialogo) {
        static_cast<QColorDialog&>(dialogo).setCurrentColor(ColorToQColor(Verde));
        return mrOk;
    });
    QTest::mouseClick(editorDaCarta.pShapeCor, Qt::LeftButton);
    EXPECT_EQ(editorDaCarta.CorDaForma(), Verde);

    editorDaCarta.pEditCoordX->setText("0");
    editorDaCarta.pEditCoordY->setText("0");
    editorDaCarta.pComboBoxFormato->setCurrentIndex(0);
    editorDaCarta.pEditTamanho->setText("4");
    Clicar(editorDaCarta.pBotaoAcrescentar);

    ASSERT_EQ(carta.Pontos().Count(), 1);
    EXPECT_EQ(carta.Pontos().Items(0).Cor, Verde);
    EXPECT_EQ(editorDaCarta.pLabelEditor->text(), "Propriedades do ponto 1");
    EXPECT_EQ(editorDaCarta.pLabelAtual_Total->text(), "1/1");
    // The collection already holds the point, but only a chart drawn again since the click can
    // show its colour. The pixel read here lies on the mark of a point of size 4 at coordinate (0,
    // 0).
    EXPECT_EQ(QColorToColor(carta.Imagem().pixelColor(159, 157)), Verde);
    Printer()->SetSystemPrintersVisible(true);
}

TEST_F(EditorPropriedadesPontosTest, EditKeepsADescriptionThatIsLeftEmpty)
{
    pontos.AdicionarPonto(Verde, 0, 1, 2, 3, "primeiro");
    pontos.AdicionarPonto(Azul, 1, 4, 5, 6, "segundo");
    editor.Inicializar();
    EXPECT_EQ(editor.pLabelAtual_Total->text(), "1/2");
    // Labels count from 1 and Items from 0, so one step forward from "1/2" shows "ponto 2", which
    // is Items(1).
    QTest::mouseClick(editor.pUpDown->BotaoProximo(), Qt::LeftButton);
    EXPECT_EQ(editor.pLabelEditor->text(), "Propriedades do ponto 2");
    EXPECT_EQ(editor.pEditDescricao->text(), "segundo");
    EXPECT_EQ(editor.pComboBoxFormato->currentIndex(), 1);

    editor.pEditCoordX->setText("-3");
    // An empty description means "keep the stored one", while the other fields of the same click
    // are still written: X becomes -3 and the text stays "segundo". Editing therefore cannot blank
    // a description.
    editor.pEditDescricao->clear();
    Clicar(editor.pBotaoEditar);
    EXPECT_EQ(pontos.Items(1).X, -3);
    EXPECT_EQ(pontos.Items(1).Descricao, "segundo");
    editor.pEditDescricao->setText("outro");
    Clicar(editor.pBotaoEditar);
    EXPECT_EQ(pontos.Items(1).Descricao, "outro");
    EXPECT_EQ(pontos.Items(0).Descricao, "primeiro");
}

// Deleting never leaves a deleted point's values on view.
TEST_F(EditorPropriedadesPontosTest, DeletingShowsAPointThatExists)
{
    for (const char* nome : {"um", "dois", "tres"})
        pontos.AdicionarPonto(Verde, 0, 1, 1, 3, nome);
    editor.Inicializar();

    Clicar(editor.pBotaoExcluir);  // the first: the new first one is shown
    EXPECT_EQ(pontos.Count(), 2);
    EXPECT_EQ(editor.pEditDescricao->text(), "dois");
    EXPECT_EQ(editor.pLabelAtual_Total->text(), "1/2");

    // With "dois" and "tres" left, this step moves to "tres", the last point. Deleting it leaves
    // no point at that position, so the editor has to fall back to "dois".
    QTest::mouseClick(editor.pUpDown->BotaoProximo(), Qt::LeftButton);
    Clicar(editor.pBotaoExcluir);  // the last: the one before it is shown
    EXPECT_EQ(editor.pEditDescricao->text(), "dois");

    Clicar(editor.pBotaoExcluir);
    EXPECT_EQ(pontos.Count(), 0);
    EXPECT_EQ(editor.pLabelEditor->text(), "Nenhum ponto na carta");
    EXPECT_EQ(editor.pLabelAtual_Total->text(), "0/0");
    EXPECT_TRUE(editor.pEditDescricao->text().isEmpty());
    EXPECT_TRUE(editor.pEditCoordX->text().isEmpty());
}

TEST_F(EditorPropriedadesPontosTest, CoordinateKeysBecomeTheDecimalSeparator)
{
    {
        // The scope must still be open when the add button is clicked, because the text is
        // converted with the comma of this locale.
        const LocaleScope portugues(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The full stop turns into the comma, while the letter and the space are dropped, giving
        // "2,5".
        QTest::keyClicks(editor.pEditCoordX, "2.5a ");
        QTest::keyClicks(editor.pEditCoordY, "-1,x7");
        // The x was dropped, so the text is "-1,7" and this removes the 7. Ctrl+V must then add
        // nothing, neither a letter nor clipboard text, which leaves "-1,".
        QTest::keyClick(editor.pEditCoordY, Qt::Key_Backspace);
        QTest::keyClick(editor.pEditCoordY, Qt::Key_V, Qt::ControlModifier);
        // The size edit has no such key handling: the letters and the full stop stay as typed.
        QTest::keyClicks(editor.pEditTamanho, "a.b");
        EXPECT_EQ(editor.pEditCoordX->text(), "2,5");
        EXPECT_EQ(editor.pEditCoordY->text(), "-1,");
        EXPECT_EQ(editor.pEditTamanho->text(), "a.b");

        editor.pEditCoordY->setText("-1,5");
        editor.pComboBoxFormato->setCurrentIndex(1);
        editor.pEditTamanho->setText("4");
        Clicar(editor.pBotaoAcrescentar);
    }
    ASSERT_EQ(pontos.Count(), 1);
    EXPECT_EQ(pontos.Items(0).X, 2.5);
    EXPECT_EQ(pontos.Items(0).Y, -1.5);
}

// Delete as the Linux keyboard sends it: with the DEL character for its text.
TEST_F(EditorPropriedadesPontosTest, DeleteKeyWorksInTheCoordinateEdits)
{
    editor.pEditCoordX->setText("12");
    // Moves the caret to the start without selecting, so that Delete removes the 1 and leaves "2".
    // Key handling that judged this key by its text alone would drop it as an unwanted character.
    editor.pEditCoordX->home(false);
    QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QCoreApplication::sendEvent(editor.pEditCoordX, &apagar);
    EXPECT_EQ(editor.pEditCoordX->text(), "2");
}

}  // namespace
