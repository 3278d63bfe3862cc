/*
 * Starts the repair program the way a user would and checks what the start shows and leaves
 * behind. Each FirstStart test puts the registry and the database alias into a known state, queues
 * the expected dialogs and boxes in a DialogScript in the order they must appear, and then lets
 * WinMain or the language question alone run against that script. The results are read back from
 * the registry, the global form pointer and the files on disk. The last test needs no window and
 * only checks the library's Portuguese dictionary.
 */
#include "tests/repair/RepairFixture.h"

#include "database/Installer.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/EngineErrors.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "repair/FrmPrimeiraExecucao.h"
#include "repair/Rovezo.h"
#include "tests/support/DamagedAliasFiles.h"
#include "tests/support/FileChecksum.h"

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
        // Reset here because a test may run the program twice: a true left by the first run would
        // hide a second start that shows no window.
        windowSeen = false;
        // Queued before WinMain, which returns only once the program has ended. The null test
        // comes first so that a start without a window records false instead of crashing.
        QTimer::singleShot(0, [this] {
            windowSeen = pFrmPrincipalReparador != nullptr && pFrmPrincipalReparador->isVisible();
            title = Application->Title();
            Application->Terminate();
        });
        EXPECT_EQ(WinMain(), 0);
        // Both globals must be null again after a run, so that a second run in the same test
        // starts from nothing.
        EXPECT_EQ(pFrmPrincipalReparador, nullptr);
        EXPECT_EQ(pDataModule, nullptr);
    }

    // Returns nothing when the key or the value is missing, which keeps "absent" apart from a
    // stored 0. The difference matters because 0 is a real answer here: the question was already
    // asked, or the language is English. The key is opened without creating it, so looking leaves
    // no trace.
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
    // SetUp has already stored a periodization language; it must go, or the last check of this
    // test would find it.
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
    // This box opens while the click on the OK button is still being handled, so it has to be
    // queued before the program runs. Its caption follows the language being chosen, not one
    // already stored.
    script.ExpectBox(PortugueseQuestion, "Ruzevovoravi", MB_ICONQUESTION | MB_YESNO, IDYES);
    RunProgram();
    EXPECT_EQ(script.Pending(), 0);
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(title, "Reparar Base de Dados - Ruzevovoravi");
    // The flag is a boolean read as a number: 0 means the first start is over. The language below
    // it is 1 for Portuguese and 0 for English.
    EXPECT_EQ(Stored(FirstStartKey, "PrimeiraExecucao"), 0);
    EXPECT_EQ(Stored(FirstStartKey + "\\Rorurododozor", "Language"), 1);
    // The next start asks nothing (the script fails any form or box it does not expect), and the
    // periodization program's own value, which the window reads, is left alone.
    RunProgram();
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(Stored("Software\\Talvoran\\VYMEX\\Rorurododozor", "Language"), std::nullopt);
}

// Three attempts to leave the form meet three boxes: the first OK click is answered No and the
// form stays, close() is answered No and it stays, the second OK click is answered Yes and it
// hides.
TEST_F(FirstStart, AnsweringNoKeepsTheWindowOpen)
{
    DialogScript script;
    script.ExpectDialog("TpFrmPrimeiraExecucao", [](QDialog& dialog) {
        auto& window = static_cast<TpFrmPrimeiraExecucao&>(dialog);
        QTest::mouseClick(window.pRadioButtonIngles, Qt::LeftButton);
        QTest::mouseClick(window.pBotaoOk, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        // Closing the form goes through the same confirmation as the button, so the choice of a
        // language cannot be skipped.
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

// Only a readable false counts as "already asked". The first pass stores true, the second a text
// that is no boolean, and both must bring the question back.
TEST_F(FirstStart, TrueOrUnreadableValueAsksAgain)
{
    for (const bool asText : {false, true}) {
        // Drops the flag and the language stored by the pass before, so that each pass sees just
        // the value it writes itself.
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
        // Calls the question on its own, without WinMain, so no main window or database takes
        // part.
        AskDefaultLanguageOnFirstStart();
        EXPECT_EQ(script.Pending(), 0);
        // In the second pass this also shows that the unreadable text has been replaced by a
        // proper 0.
        EXPECT_EQ(Stored(FirstStartKey, "PrimeiraExecucao"), 0);
    }
}

TEST_F(FirstStart, MissingDatabaseIsShownAndEndsTheProgram)
{
    {
        // With the flag already false the language question is skipped, and the engine's error is
        // the only box left to expect.
        TRegistry registry;
        registry.OpenKey(FirstStartKey, true);
        registry.WriteBool("PrimeiraExecucao", false);
    }
    // The copy goes first, then its alias name is pointed at a folder that does not exist.
    // TearDown resets the same pointer again, which does nothing on an empty one.
    database.reset();
    EngineAliases::AddAlias(QString::fromLatin1(DatabaseAliasName), QStringLiteral("/nonexistent/vymex"));
    DialogScript script;
    script.ExpectBox(EngineCode::Text(EngineCode::DirectoryNotFound)
                         + "\nDirectory: /nonexistent/vymex\nThe folder \"/nonexistent/vymex\" of the database alias \""
                         + QString::fromLatin1(DatabaseAliasName) + "\" does not exist.",
                     "Reparar Base de Dados - Ruzevovoravi", MB_OK | MB_ICONSTOP, IDOK);
    // The failed start ends with the normal exit code; the failure shows only in the box and in
    // the main window never being created.
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(pFrmPrincipalReparador, nullptr);
}

// A damaged alias file: the start says what happened and where the file was kept, in the
// user's language, before the engine reports the alias missing; nothing is installed, the
// tables and the kept file stay as they were.
TEST_F(FirstStart, ADamagedAliasFileIsToldAndNoTableIsTouched)
{
    {
        TRegistry registry;
        registry.OpenKey(FirstStartKey, true);
        registry.WriteBool("PrimeiraExecucao", false);
    }
    // Directory() ends with "/", which cleanPath removes.
    const QString tables = QDir::cleanPath(database->Directory());
    // Taken once, before any damage, and compared after every pass, so a change made in any of
    // them is caught.
    const QStringList before = FolderChecksums(tables);
    const QString aliases = EngineAliases::ConfigPath();
    const QString unknown = "Unknown database.\nAlias: " + QString::fromLatin1(DatabaseAliasName)
                          + "\nNo database alias \"" + QString::fromLatin1(DatabaseAliasName) + "\" is registered in \""
                          + aliases + "\"; installing the database registers it.";
    // In "told", %1 is the alias file and %2 the reason it could not be read; in "kept", %1 is the
    // file set aside and %2 the place it must return to.
    const struct {
        int language;
        QString told, kept, title;
    } languages[] = {
        {1,
         "O arquivo de apelidos \"%1\" não pôde ser lido (%2); por isso a base de dados que ele indica não pode ser "
         "encontrada. Nada foi instalado no lugar dela e nenhuma tabela foi alterada.",
         "O arquivo danificado foi guardado como \"%1\": corrija-o e coloque-o de volta como \"%2\" para voltar a "
         "usar a base de dados.",
         "Atenção!"},
        {0,
         "The alias file \"%1\" could not be read (%2), so the database it names cannot be found. Nothing was "
         "installed in its place and no table was touched.",
         "The damaged file was kept as \"%1\": mend it and put it back as \"%2\" to reach the database again.",
         "Attention!"},
    };
    for (const auto& language : languages) {
        SetPeriodizationLanguage(language.language);
        for (const TDamagedAliasFile& damaged : DamagedAliasFiles(tables)) {
            SCOPED_TRACE(damaged.what);
            ASSERT_TRUE(WriteAliasFile(damaged.content));
            // This step moves the damaged file aside; the user is told only when WinMain runs
            // below.
            InstallDatabaseOnFirstUse();
            const QStringList aside = AliasFilesSetAside();
            // An ASSERT, since the lines below use the first entry and would fail on an empty
            // list.
            ASSERT_EQ(aside.size(), 1);
            DialogScript script;
            script.ExpectBox(language.told.arg(aliases, damaged.reason) + "\n"
                                 + language.kept.arg(aside.first(), aliases),
                             language.title, MB_OK | MB_ICONWARNING, IDOK);
            // The second box keeps its Portuguese caption in both language passes; only the
            // warning before it follows the stored language.
            script.ExpectBox(unknown, "Reparar Base de Dados - Ruzevovoravi", MB_OK | MB_ICONSTOP, IDOK);
            EXPECT_EQ(WinMain(), 0);
            EXPECT_EQ(script.Pending(), 0);
            EXPECT_EQ(pFrmPrincipalReparador, nullptr);
            // The kept file must match byte for byte, as it is what the user is asked to mend.
            EXPECT_EQ(FileContent(aside.first()), damaged.content);
            EXPECT_FALSE(QFileInfo::exists(DefaultDatabaseDirectory()));
            EXPECT_EQ(FolderChecksums(tables), before);
            // Without this the next pass would find two files set aside and stop at the size
            // check.
            QFile::remove(aside.first());
        }
    }
}

}  // namespace

// This program runs in Portuguese, and so does the library its first start installs: its
// dictionary holds every library text, read back from the English one.
TEST(RovezoLibrary, TheLibraryIsInstalledInPortuguese)
{
    // A text that comes back unchanged counts as missing from the dictionary. Collecting such
    // texts in a list, rather than counting them, makes a failure name each one. A translation
    // spelled exactly like its English text would be listed too.
    const TLibraryTranslation portuguese = LibraryInProgramLanguage();
    QStringList english;
    for (const QString& text : LibraryTexts())
        if (portuguese(text) == text)
            english << text;
    EXPECT_EQ(QStringList(), english);
    // Two known pairs make sure the texts are not merely different from the English but the
    // expected Portuguese.
    EXPECT_EQ(QString::fromUtf8("Perda de peso"), portuguese("Weight loss"));
    EXPECT_EQ(QString::fromUtf8("Aquecer"), portuguese("Warm-up"));
}
