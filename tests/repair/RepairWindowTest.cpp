/*
 * Checks the repair window itself rather than the work on the tables: where its controls sit, how
 * the table list and the menu mirror each other, what choosing a table logs, and which language it
 * appears in. The language comes from the registry when the window starts, so a test that needs a
 * certain one sets it before Start(). Choosing a table replaces the log with two lines, and tests
 * compare the whole log to see that nothing else was added.
 */
#include "tests/repair/RepairFixture.h"

#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace RepairFixture;

namespace {

class RepairWindowLayout : public RepairWindow {};

TEST_F(RepairWindowLayout, ControlsSitWhereTheFormPutsThem)
{
    Start();
    EXPECT_EQ(window->centralWidget()->size(), QSize(590, 323));
    EXPECT_EQ(window->windowTitle(), "Reparar Base de Dados - Ruzevovoravi");
    // The text is compared only for group boxes and push buttons. GroupBox4's empty text is
    // therefore a real check of its title, while the memo's is just a filler.
    struct Placed {
        QWidget* control;
        QRect geometry;
        QString text;
    };
    const Placed placed[] = {
        {window->GroupBox4, {0, 41, 584, 280}, ""},
        {window->GroupBox1, {5, 10, 195, 53}, " Base de Dados "},
        {window->GroupBox2, {203, 10, 185, 53}, " Verificação "},
        {window->GroupBox3, {391, 10, 185, 53}, " Reconstrução "},
        {window->GroupBox5, {391, 64, 186, 181}, " Opções "},
        {window->GroupBox6, {6, 64, 382, 181}, " Mensagem "},
        {window->pMemoMensagem, {8, 15, 365, 157}, ""},
        {window->pBotaoImprimirMensagem, {77, 250, 89, 23}, "&Imprimir"},
        {window->pButtonLimpar, {221, 250, 89, 23}, "Limpar"},
    };
    for (const Placed& p : placed) {
        EXPECT_EQ(p.control->geometry(), p.geometry) << p.control->objectName().toStdString();
        if (auto* box = qobject_cast<QGroupBox*>(p.control)) {
            EXPECT_EQ(box->title(), p.text);
        }
        if (auto* button = qobject_cast<QPushButton*>(p.control)) {
            EXPECT_EQ(button->text(), p.text);
        }
    }
    const QStringList commands{"&Verificar Tabelas", "Re&parar Tabela", "&Reconstruir Índices", "Reconstruir &Tabela",
                               "&Compactar Tabela"};
    // Starting below 0 lets the first button sit at any y from 0 on; after that each button must
    // be lower than the one before, so the order of the children is also the order on screen.
    int top = -1;
    for (int i = 0; i < commands.size(); ++i) {
        auto* button = window->GroupBox5->findChildren<QPushButton*>()[i];
        EXPECT_EQ(button->text(), commands[i]);
        EXPECT_EQ(button->size(), QSize(155, 25));
        EXPECT_GT(button->y(), top);
        EXPECT_TRUE(button->isEnabled());
        top = button->y();
    }
    EXPECT_EQ(window->pComboBoxTabelas->pos(), QPoint(7, 20));
    EXPECT_EQ(window->pComboBoxTabelas->width(), 182);
    EXPECT_EQ(window->pLabelPeriodization->pos(), QPoint(112, 1));
    EXPECT_EQ(window->Label3->text(), "TALVORAN");
    EXPECT_EQ(LogLines(), QStringList{"Selecione uma base de dados."});
    EXPECT_EQ(window->pProgressBarVerificacao->maximum(), 100);
}

TEST_F(RepairWindowLayout, TableMenuAndListFollowTheDataModule)
{
    Start();
    QStringList listed;
    for (int i = 0; i < window->pComboBoxTabelas->count(); ++i)
        listed << window->pComboBoxTabelas->itemText(i);
    // One entry for all tables plus the 16 tables.
    ASSERT_EQ(listed.size(), 17);
    EXPECT_EQ(listed.front(), "Todas as bases");
    EXPECT_EQ(listed[1], "Avaliados.db");
    EXPECT_EQ(listed[5], "PROGRAMLEVELS.DB");
    EXPECT_EQ(listed[16], "WORKOUTINTERVALS.DB");

    QStringList items;
    for (QAction* item : window->pMenuItemBasedeDados->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The entry for all tables, the 16 tables, then a separator and the exit item. The table names
    // thus fill positions 1 to 16, the same positions as in the combo box, and mid(17) is the
    // tail.
    EXPECT_EQ(items.size(), 1 + 16 + 2);
    EXPECT_EQ(items.front(), "&Todas as bases");
    EXPECT_EQ(items.mid(1, 16), listed.mid(1));
    EXPECT_EQ(items.mid(17), (QStringList{"-", "&Sair"}));
}

class RepairWindowChoice : public RepairWindow {};

TEST_F(RepairWindowChoice, ChoosingATableLogsItAndEnablesTheOperationMenu)
{
    Start();
    EXPECT_FALSE(window->pMenuItemAcao->menuAction()->isEnabled());
    // Menu and combo box both start with the entry for all tables, so action 5 and combo index 5
    // are the same table, PROGRAMLEVELS.DB.
    window->pMenuItemBasedeDados->actions()[5]->trigger();
    EXPECT_EQ(window->pComboBoxTabelas->currentIndex(), 5);
    EXPECT_EQ(window->SelectedTable(), Table("pTablePROGRAMLEVELS"));
    EXPECT_EQ(LogLines(),
              (QStringList{"Base de dados selecionada : PROGRAMLEVELS.DB", "Selecione a ação a ser tomada."}));
    EXPECT_TRUE(window->pMenuItemAcao->menuAction()->isEnabled());

    Choose("GOALS.DB");
    EXPECT_EQ(window->SelectedTable(), Table("pTableGOALS"));
    EXPECT_EQ(LogLines().front(), "Base de dados selecionada : GOALS.DB");

    // Opening the database menu chooses every table again.
    window->pMenuItemBasedeDados->popup(window->mapToGlobal(QPoint(10, 10)));
    // popup() returns at once instead of waiting for a choice, so the menu can be hidden here
    // without one being made; showing it was enough to reset the selection.
    window->pMenuItemBasedeDados->hide();
    EXPECT_EQ(window->pComboBoxTabelas->currentIndex(), 0);
    // With all tables chosen there is no single selected table, hence the null pointer.
    EXPECT_EQ(window->SelectedTable(), nullptr);
    EXPECT_EQ(LogLines(),
              (QStringList{"Base de dados selecionada : Todas as bases", "Selecione a ação a ser tomada."}));
}

TEST_F(RepairWindowChoice, AnsweringNoToTheQuestionsDoesNothingMore)
{
    Start();
    Choose("GOALS.DB");
    window->pButtonLimpar->click();
    // An emptied log reads as one empty line, not as an empty list. Clearing it first means the
    // later checks see only what the two commands add.
    EXPECT_EQ(LogLines(), QStringList{""});
    {
        DialogScript script;
        script.ExpectBox(
            QStringLiteral("Este procedimento poderá levar alguns minutos.\nSerá feita uma cópia de segurança "
                           "da(s) tabela(s).\nÉ extremamente indicado que, uma vez iniciado,\no processo não "
                           "seja interrompido! \n\nDeseja continuar?"),
            QStringLiteral("Atenção!"), MB_YESNO, IDNO);
        Click(window->pBotaoReconstruir);
    }
    // Rebuild writes its action line before it asks, so the line stays even when the answer is no.
    EXPECT_EQ(LogLines(), QStringList{"Ação : Reconstruir tabela"});
    {
        DialogScript script;
        script.ExpectBox(
            QStringLiteral("Este procedimento poderá levar alguns minutos.\nÉ extremamente indicado que, uma "
                           "vez iniciado,\no processo de COMPACTAÇÃO não seja interrompido! \n\nDeseja continuar?"),
            QStringLiteral("Atenção!"), MB_YESNO, IDNO);
        Click(window->pBotaoCompactar);
    }
    // Pack asks first and logs afterwards, so a refusal leaves the log as it was.
    EXPECT_EQ(LogLines(), QStringList{"Ação : Reconstruir tabela"});
    // Neither command may create the backup folder before the user has agreed.
    EXPECT_FALSE(QDir(BackupFolder()).exists());
}

TEST_F(RepairWindowChoice, LanguageFollowsThePeriodizationProgram)
{
    // Returns the button texts of a yes/no box without their shortcut marks. Sorting makes the
    // result independent of the order in which the box lists its buttons, for example "No|Yes".
    const auto boxButtons = [] {
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox({QStringLiteral("?"), QStringLiteral("?"), MB_YESNO}, nullptr);
        QStringList texts;
        for (const QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
        texts.sort();
        return texts.join(QLatin1Char('|')).toStdString();
    };
    // The stored value and the dictionary's language number run opposite ways: stored 0 gives
    // language 1, English, and stored 1 gives language 0, Portuguese. With nothing stored the
    // window is in English.
    for (const auto& [stored, dictionaryLanguage, firstLine, buttons] :
         {std::tuple{std::optional<int>{}, 1, "Select a database.", "No|Yes"},
          {0, 1, "Select a database.", "No|Yes"},
          {1, 0, "Selecione uma base de dados.", "Não|Sim"}}) {
        // Without clearing, a value stored by an earlier round could still be there when the round
        // expects none.
        ClearRegistry();
        SetPeriodizationLanguage(stored);
        Start();
        EXPECT_EQ(dataModule->pDicionario->Language(), dictionaryLanguage);
        EXPECT_EQ(LogLines().front(), firstLine);
        EXPECT_EQ(boxButtons(), buttons);
        // The window goes before the data module it was started with, and both must go so that the
        // next Start() builds them again in the next language.
        window.reset();
        dataModule.reset();
    }
}

TEST_F(RepairWindowChoice, EnglishWindowTranslatesItsLogAndLeavesTableNamesAlone)
{
    // Stored 0 selects English. The log lines below are translated around the table name, which
    // must stay exactly as in the list.
    SetPeriodizationLanguage(0);
    Start();
    EXPECT_EQ(window->pBotaoVerificar->text(), "&Verify Tables");
    EXPECT_EQ(window->pLabelPeriodization->text(), "DADARUdavariruzuzo");
    EXPECT_EQ(window->pMenuItemBasedeDados->actions().back()->text(), "E&xit");
    Choose("Usuario.DB");
    EXPECT_EQ(LogLines(), (QStringList{"Selected database : Usuario.DB", "Select the action to take."}));
}

}  // namespace
