#include "tests/repair/RepairFixture.h"

#include "database/Installer.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/EngineErrors.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "repair/FrmPrimeiraExecucao.h"
#include "repair/Rovezo.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace RepairFixture;

namespace {

const QString FirstStartKey = QStringLiteral("Software\\Talvoran\\VYMEXTarsine");
const QString PortugueseQuestion = QStringLiteral("O idioma padrão será o Português! Confirma?");
const QString EnglishQuestion = QStringLiteral("English will be the default language! Is that correct?");

class FirstStart : public RepairWindow {
protected:
    // Runs the program until its window is up, then ends it as the exit command does.
    void RunProgram()
    {
        windowSeen = false;
        QTimer::singleShot(0, [this] {
            windowSeen = pFrmPrincipalReparador != nullptr && pFrmPrincipalReparador->isVisible();
            title = Application->Title();
            Application->Terminate();
        });
        EXPECT_EQ(WinMain(), 0);
        EXPECT_EQ(pFrmPrincipalReparador, nullptr);
        EXPECT_EQ(pDataModule, nullptr);
    }

    std::optional<int> Stored(const QString& key, const QString& name)
    {
        TRegistry registry;
        if (!registry.OpenKey(key, false) || !registry.ValueExists(name))
            return std::nullopt;
        return registry.ReadInteger(name);
    }

    bool windowSeen = false;
    QString title;
};

TEST_F(FirstStart, AsksOnceAndRecordsTheLanguage)
{
    ClearRegistry();
    DialogScript script;
    script.ExpectDialog("TpFrmPrimeiraExecucao", [](QDialog& dialog) {
        auto& window = static_cast<TpFrmPrimeiraExecucao&>(dialog);
        EXPECT_EQ(window.windowTitle(), "Primeira Vez / First Time");
        EXPECT_EQ(window.size(), QSize(351, 211));
        EXPECT_EQ(window.Memo1->geometry(), QRect(9, 12, 336, 84));
        EXPECT_EQ(window.Memo1->toPlainText().split('\n').size(), 5);
        EXPECT_EQ(window.GroupBox1->geometry(), QRect(21, 92, 312, 73));
        EXPECT_EQ(window.pBotaoOk->geometry(), QRect(139, 7, 75, 24));
        EXPECT_TRUE(window.pRadioButtonPortugues->isChecked());
        QTest::mouseClick(window.pBotaoOk, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    script.ExpectBox(PortugueseQuestion, "Ruzevovoravi", MB_ICONQUESTION | MB_YESNO, IDYES);
    RunProgram();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(title, "Reparar Base de Dados - Ruzevovoravi");
    EXPECT_EQ(Stored(FirstStartKey, "PrimeiraExecucao"), 0);
    EXPECT_EQ(Stored(FirstStartKey + "\\Rorurododozor", "Language"), 1);
    // The next start asks nothing (the script fails any form or box it does not expect), and the
    // periodization program's own value, which the window reads, is left alone.
    RunProgram();
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(Stored("Software\\Talvoran\\VYMEX\\Rorurododozor", "Language"), std::nullopt);
}

TEST_F(FirstStart, AnsweringNoKeepsTheWindowOpen)
{
    DialogScript script;
    script.ExpectDialog("TpFrmPrimeiraExecucao", [](QDialog& dialog) {
        auto& window = static_cast<TpFrmPrimeiraExecucao&>(dialog);
        QTest::mouseClick(window.pRadioButtonIngles, Qt::LeftButton);
        QTest::mouseClick(window.pBotaoOk, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        window.close();
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(window.pBotaoOk, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    script.ExpectBox(EnglishQuestion, "VYMEX Rorurododozor", MB_ICONQUESTION | MB_YESNO, IDNO);
    script.ExpectBox(EnglishQuestion, "VYMEX Rorurododozor", MB_ICONQUESTION | MB_YESNO, IDNO);
    script.ExpectBox(EnglishQuestion, "VYMEX Rorurododozor", MB_ICONQUESTION | MB_YESNO, IDYES);
    RunProgram();
    EXPECT_EQ(Stored(FirstStartKey + "\\Rorurododozor", "Language"), 0);
    EXPECT_EQ(Stored(FirstStartKey, "PrimeiraExecucao"), 0);
}

TEST_F(FirstStart, TrueOrUnreadableValueAsksAgain)
{
    for (const bool asText : {false, true}) {
        ClearRegistry();
        {
            TRegistry registry;
            registry.OpenKey(FirstStartKey, true);
            if (asText)
                registry.WriteString("PrimeiraExecucao", "no");
            else
                registry.WriteBool("PrimeiraExecucao", true);
        }
        DialogScript script;
        script.ExpectDialog("TpFrmPrimeiraExecucao", [](QDialog& dialog) {
            QTest::mouseClick(static_cast<TpFrmPrimeiraExecucao&>(dialog).pBotaoOk, Qt::LeftButton);
            return dialog.result();
        });
        script.ExpectBox(PortugueseQuestion, "Ruzevovoravi", MB_ICONQUESTION | MB_YESNO, IDYES);
        AskDefaultLanguageOnFirstStart();
        EXPECT_EQ(script.Pending(), 0);
        EXPECT_EQ(Stored(FirstStartKey, "PrimeiraExecucao"), 0);
    }
}

TEST_F(FirstStart, MissingDatabaseIsShownAndEndsTheProgram)
{
    {
        TRegistry registry;
        registry.OpenKey(FirstStartKey, true);
        registry.WriteBool("PrimeiraExecucao", false);
    }
    database.reset();
    EngineAliases::AddAlias(QString::fromLatin1(DatabaseAliasName), QStringLiteral("/nonexistent/vymex"));
    DialogScript script;
    script.ExpectBox(EngineCode::Text(EngineCode::DirectoryNotFound)
                         + "\nDirectory: /nonexistent/vymex\nThe folder \"/nonexistent/vymex\" of the database alias \""
                         + QString::fromLatin1(DatabaseAliasName) + "\" does not exist.",
                     "Reparar Base de Dados - Ruzevovoravi", MB_OK | MB_ICONSTOP, IDOK);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(pFrmPrincipalReparador, nullptr);
}

}  // namespace

// This program runs in Portuguese, and so does the library its first start installs: its
// dictionary holds every library text, read back from the English one.
TEST(RovezoLibrary, TheLibraryIsInstalledInPortuguese)
{
    const TLibraryTranslation portuguese = LibraryInProgramLanguage();
    QStringList english;
    for (const QString& text : LibraryTexts())
        if (portuguese(text) == text)
            english << text;
    EXPECT_EQ(QStringList(), english);
    EXPECT_EQ(QString::fromUtf8("Perda de peso"), portuguese("Weight loss"));
    EXPECT_EQ(QString::fromUtf8("Aquecer"), portuguese("Warm-up"));
}
