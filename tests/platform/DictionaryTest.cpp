/*
 * Checks that texts load from a tab-separated dictionary, are looked up by their source wording,
 * and that forms and dates in words follow the chosen language. A dictionary is loaded first and a
 * language is then chosen by its column number, column 0 being the source. TTranslator takes a
 * form, rewrites its texts at once and does so again when SetLanguage is called on the dictionary
 * it was built with. A lookup without a usable entry gives back the source text, and
 * MissingEntries lists such gaps. The date test also changes the default locale and the date
 * names, which outlive it, and resets both at its end.
 */
#include "platform/dictionary/Dictionary.h"
#include "platform/dictionary/LiteralScan.h"
#include "platform/translator/Translator.h"

#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {
// The languages line names the columns, and each later line holds a source text, a tab and its
// translation. The doubled backslashes put a backslash and a letter into the text, which the
// loader must turn into a real line break or tab. The entry for "Untranslated" ends after its tab,
// which gives it an empty translation.
const char* const PeriodText =
    "# test dictionary\n"
    "languages\tEnglish\tPortugu\xC3\xAAs\n"
    "Save\tSalvar\n"
    "Cancel\tCancelar\n"
    "Warning\tAten\xC3\xA7\xC3\xA3o\n"
    "The System Config was changed.\\nSave changes?\tA configura\xC3\xA7\xC3\xA3o foi alterada.\\nSalvar?\n"
    "Tab\\there\tTab\\taqui\n"
    "Untranslated\t\n"
    "Male\tMasculino\n"
    "Female\tFeminino\n"
    "Name\tNome\n"
    "Birth Date\tNascimento\n"
    "Goals Library\tBiblioteca de Objetivos\n"
    "Enter your name\tDigite seu nome\n";

// Fills the caller's dictionary and leaves it at language 0, so a test that wants Portuguese must
// call SetLanguage(1) itself.
TDictionary& Loaded(TDictionary& dictionary)
{
    EXPECT_TRUE(dictionary.LoadFromText(QString::fromUtf8(PeriodText)));
    return dictionary;
}

TEST(Dictionary, TranslatesIntoTheCurrentLanguageAndFallsBackToTheSource)
{
    TDictionary dictionary;
    Loaded(dictionary);
    EXPECT_EQ(dictionary.LanguageNames(), (QStringList{"English", QString::fromUtf8("Português")}));
    EXPECT_EQ(dictionary.Translate("Save"), "Save") << "language 0 is the source language";

    dictionary.SetLanguage(1);
    EXPECT_EQ(dictionary.Translate("Save"), "Salvar");
    EXPECT_EQ(dictionary.Translate("Warning"), QString::fromUtf8("Atenção"));
    EXPECT_EQ(dictionary.Translate("The System Config was changed.\nSave changes?"),
              QString::fromUtf8("A configuração foi alterada.\nSalvar?"));
    EXPECT_EQ(dictionary.Translate("Tab\there"), "Tab\taqui");
    EXPECT_EQ(dictionary.Translate("Untranslated"), "Untranslated") << "an empty text is no translation";
    EXPECT_EQ(dictionary.Translate("save"), "save") << "entries match exactly";
    EXPECT_EQ(dictionary.Translate("No such text"), "No such text");

    // The text names two languages, numbered 0 and 1, so 2 is the first number past the end.
    dictionary.SetLanguage(2);
    EXPECT_EQ(dictionary.Translate("Save"), "Save") << "a language the file lacks leaves the source";
}

TEST(Dictionary, LoadsTheFileBesideTheExecutable)
{
    const QString path = QCoreApplication::applicationDirPath() + "/DictionaryTest.mld";
    {
        // The inner block closes the file, and so flushes it, before the dictionary reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Here Portuguese is the source column and English is language 1, and the lines end in CR
        // LF: a CR left on the last column would spoil the translation compared below.
        file.write("languages\tPortugu\xC3\xAAs\tEnglish\r\nSelecione uma base de dados.\tSelect a database.\r\n");
    }
    TDictionary dictionary;
    // The bare name must be looked up in the executable's folder, not the working directory;
    // FileName then gives the full path.
    EXPECT_TRUE(dictionary.LoadFromFile("DictionaryTest.mld"));
    // Removed before the remaining checks, since the dictionary has its texts in memory by now and
    // a failing check should leave no file behind.
    QFile::remove(path);
    EXPECT_EQ(dictionary.FileName(), path);
    dictionary.SetLanguage(1);
    EXPECT_EQ(dictionary.Translate("Selecione uma base de dados."), "Select a database.");
}

TEST(Dictionary, AMissingOrUnreadableFileLeavesTheSourceTextsAndSaysSo)
{
    const QString damaged = TestEnvironment::Home() + "/Damaged.mld";
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This file can be opened, but it has no languages line, and that makes the load fail.
        file.write("Save\tSalvar\n");
    }
    for (const QString& path : {TestEnvironment::Home() + "/Missing.mld", damaged}) {
        TDictionary dictionary;
        // Standard error is captured around the load alone, so the report found in it comes from
        // LoadFromFile.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(dictionary.LoadFromFile(path));
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(QFileInfo(path).fileName().toStdString()), std::string::npos) << report;
        dictionary.SetLanguage(1);
        EXPECT_EQ(dictionary.Translate("Save"), "Save");
    }
}

TEST(Dictionary, ReportsTheTextsWithoutAnEntry)
{
    TDictionary dictionary;
    Loaded(dictionary);
    // The gaps come in order of first appearance: "Delete" is given twice but listed once, and the
    // empty text is not listed.
    EXPECT_EQ(dictionary.MissingEntries({"Save", "Delete", "Cancel", "Delete", "", "Print"}),
              (QStringList{"Delete", "Print"}));
}

TEST(Dictionary, FindsTheLiteralsTheSourcesTranslate)
{
    // The cpp delimiter lets the sample hold a raw literal of its own. Inside it \n is still a
    // backslash and an n, as in a source file, so the scan has to resolve the escapes itself.
    const QString source = QString::fromUtf8(R"cpp(
        // Translate("in a comment") is not code
        const QString a = pDictionary->Translate("Save");
        box(Translate(QStringLiteral("The System Config was changed.\nSave changes?")), Translate(u"Warning"));
        text = Translate("Are you sure to delete the goal\n") + name + "?";
        other = Translate(variable);
        joined = dictionary.Translate("Vymex " "Rorurododozor");
        quote = Translate("say \"hi\"");
        NotTranslate("Ignored");
        pt = Translate("Atenção!");
        raw = Translate(R"(back\slash)");
    )cpp");
    // The comment, the call with a variable and NotTranslate give nothing. Adjacent literals come
    // back joined, a literal followed by + is taken without the rest, and the raw literal keeps
    // its backslash.
    EXPECT_EQ(TranslatedLiterals(source),
              (QStringList{"Save", "The System Config was changed.\nSave changes?", "Warning",
                           "Are you sure to delete the goal\n", "Vymex Rorurododozor", "say \"hi\"",
                           QString::fromUtf8("Atenção!"), "back\\slash"}));
}

// A form with one of each kind of translatable text.
struct Form {
    // Declared first because members are initialised in this order and the widgets below take its
    // address as their parent. The window also deletes them, so the plain pointers need no
    // cleanup.
    QDialog window;
    QPushButton* button = new QPushButton("Save", &window);
    QLabel* label = new QLabel("Name", &window);
    QGroupBox* group = new QGroupBox("Birth Date", &window);
    QComboBox* combo = new QComboBox(&window);
    QTableWidget* table = new QTableWidget(0, 2, &window);
    QPlainTextEdit* memo = new QPlainTextEdit("Warning\nCancel\nfree text", &window);
    QMenu* menu = new QMenu("Cancel", &window);
    QAction* action = menu->addAction("Save");

    Form()
    {
        window.setWindowTitle("Goals Library");
        button->setToolTip("Warning");
        combo->addItems({"Male", "Female"});
        table->setHorizontalHeaderLabels({"Name", "Birth Date"});
        label->setObjectName("pLabelName");
    }

    // The order here must match the english and portuguese lists in the test below, which are
    // compared position by position.
    QStringList Texts() const
    {
        return {window.windowTitle(),
                button->text(),
                button->toolTip(),
                label->text(),
                group->title(),
                combo->itemText(0),
                combo->itemText(1),
                table->horizontalHeaderItem(0)->text(),
                table->horizontalHeaderItem(1)->text(),
                memo->toPlainText(),
                menu->title(),
                action->text()};
    }
};

TEST(Translator, TranslatesEveryKindOfTextAndAlwaysFromTheSource)
{
    TDictionary dictionary;
    Loaded(dictionary);
    dictionary.SetLanguage(1);
    Form form;
    // clang-format off
    const QStringList english{"Goals Library", "Save", "Warning", "Name", "Birth Date", "Male", "Female",
                              "Name", "Birth Date", "Warning\nCancel\nfree text", "Cancel", "Save"};
    // The memo is translated line by line: its first two lines have entries, while "free text" has
    // none and stays as it is.
    const QStringList portuguese{
        "Biblioteca de Objetivos", "Salvar", QString::fromUtf8("Atenção"), "Nome", "Nascimento", "Masculino",
        "Feminino", "Nome", "Nascimento", QString::fromUtf8("Atenção\nCancelar\nfree text"), "Cancelar", "Salvar"};
    // clang-format on

    TTranslator translator(dictionary);
    // The language is already 1, so adding the form must translate it without a further
    // SetLanguage.
    translator.AddForm(&form.window);
    EXPECT_EQ(form.Texts(), portuguese);

    // Going back to the source and forth again shows that each change starts from the kept source
    // texts and not from what the widgets display.
    dictionary.SetLanguage(0);
    EXPECT_EQ(form.Texts(), english);
    dictionary.SetLanguage(1);
    EXPECT_EQ(form.Texts(), portuguese);

    // The memo's lines count as separate source texts, so the one without an entry is reported
    // alone.
    EXPECT_EQ(dictionary.MissingEntries(translator.SourceTexts()), QStringList{"free text"});
}

TEST(Translator, ATextReplacedByCodeBecomesTheNewSource)
{
    TDictionary dictionary;
    Loaded(dictionary);
    QDialog window;
    auto* label = new QLabel("Name", &window);
    TTranslator translator(dictionary);
    translator.AddForm(&window);

    // Set after AddForm has recorded "Name". The translator must notice that the label no longer
    // shows what it knew and take this text as the source, or the next change would bring "Name"
    // back.
    label->setText("Enter your name");
    dictionary.SetLanguage(1);
    EXPECT_EQ(label->text(), "Digite seu nome");
    dictionary.SetLanguage(0);
    EXPECT_EQ(label->text(), "Enter your name");
}
}  // namespace

// A program's dates in words follow its dictionary's language, whatever the locale, and
// keep following it when the language changes.
TEST(Dictionary, DatesInWordsFollowTheLanguageWhateverTheLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromText("languages\tEnglish\tPortugu\xC3\xAAs\n"
                                        "march\tmar\xC3\xA7o\n"
                                        "friday\tsexta-feira\n"));
    // The names are passed in lower case, as the dictionary's entries are written, Sunday first;
    // the expected dates show them with a capital.
    FollowLanguageInDateNames(dictionary,
                              {{"january", "february", "march", "april", "may", "june", "july", "august", "september",
                                "october", "november", "december"},
                               {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}});
    const TDateTime friday = EncodeDate(2024, 3, 1);
    // The short forms are the first three letters of the translated name, so "Sexta-feira" gives
    // "Sex". The first language comes again at the end to check the way back.
    const struct {
        int language;
        const char* expected;
    } cases[] = {{0, "Friday, 1 March 2024 (Fri, Mar)"},
                 {1, "Sexta-feira, 1 Mar\xC3\xA7o 2024 (Sex, Mar)"},
                 {0, "Friday, 1 March 2024 (Fri, Mar)"}};
    for (const auto& c : cases) {
        dictionary.SetLanguage(c.language);
        EXPECT_EQ(QString::fromUtf8(c.expected), FormatDateTime("dddd, d mmmm yyyy (ddd, mmm)", friday)) << c.language;
    }
    // The names are held outside this test, so they must be dropped here; that also lets the
    // German locale show through in the next check.
    SetDateNames(std::nullopt);
    EXPECT_EQ("März", FormatDateTime("mmmm", friday)) << "without names of its own, the locale's";
    QLocale::setDefault(saved);
}
