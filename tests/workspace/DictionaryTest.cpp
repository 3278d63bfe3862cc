/*
 * Holds the program's texts against its dictionaries: what the code passes for translation, what
 * the forms show, and the dictionary files themselves. The first three tests gather source texts,
 * from a scan of the source folders or from a form's translator, and ask the loaded dictionary
 * which of them lack an entry. The last two read the .mld files from the source tree. Results are
 * mostly joined into one string and compared with an empty one, so a failure prints the offending
 * texts.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/dictionary/Dictionary.h"
#include "platform/dictionary/LiteralScan.h"
#include "platform/translator/Translator.h"
#include "workspace/dialogs/FrmAbout.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/dialogs/FrmWait.h"
#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

QString SourceFolder(const char* folder)
{
    return QDir(QStringLiteral(VYMEX_SOURCE_DIR)).filePath(QString::fromLatin1(folder));
}

// Texts without a letter ("...", "1", "--", the version) need no translation.
QStringList Words(const QStringList& texts)
{
    // Only unaccented letters count, so a text made up of digits, signs and accented letters alone
    // would be dropped too.
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    QStringList words;
    for (const QString& text : texts)
        if (text.contains(letter))
            words << text;
    return words;
}

using DictionaryTest = WorkspaceFixture;

}  // namespace

TEST_F(DictionaryTest, EveryTextTheCodeTranslatesHasAnEntry)
{
    const QStringList literals =
        TranslatedLiteralsInFolder(SourceFolder("workspace")) + TranslatedLiteralsInFolder(SourceFolder("model"));
    // One known literal proves that the scan found something; with an empty list the next check
    // would pass without testing anything.
    ASSERT_TRUE(literals.contains("- It's not a valid integer value."));
    EXPECT_EQ("", pDataModule->pDictionary->MissingEntries(literals).join("\n").toStdString());
}

TEST_F(DictionaryTest, EveryTextOfTheMainWindowHasAnEntry)
{
    ShowWindow();
    EXPECT_EQ(
        "",
        pDataModule->pDictionary->MissingEntries(Words(window->IvTranslator1->SourceTexts())).join("\n").toStdString());
}

TEST_F(DictionaryTest, EveryTextOfTheSmallWindowsHasAnEntry)
{
    TpFrmAbout about;
    TpFrmWait wait;
    TpFormProgress progress;
    TFrmCentralDeImpressao printCentre;
    for (QWidget* form : std::initializer_list<QWidget*>{&about, &wait, &progress, &printCentre}) {
        const TTranslator* translator = form->findChild<TTranslator*>();
        ASSERT_NE(nullptr, translator) << form->objectName().toStdString();
        // The wait window's caption never shows: it has no border.
        QStringList texts = Words(translator->SourceTexts());
        // Applied to each of the four forms, so a text equal to a form's own object name is not
        // asked for on any of them.
        texts.removeAll(form->objectName());
        EXPECT_EQ("", pDataModule->pDictionary->MissingEntries(texts).join("\n").toStdString())
            << form->objectName().toStdString();
    }
}

// A repeated entry is ignored with a warning: texts added by separate windows must not
// collide.
TEST_F(DictionaryTest, EveryTextHasOneEntry)
{
    QFile file(QDir(SourceFolder("workspace")).filePath(QStringLiteral("VymexPeriod.mld")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> sources;
    QStringList repeated;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The source text is what stands before the first tab; a line without a tab counts as a
        // whole.
        const QString source = line.section(u'\t', 0, 0);
        // The lookup comes before the insert, or each line would find itself. A text present three
        // times is listed twice.
        if (sources.contains(source))
            repeated << source;
        sources.insert(source);
    }
    EXPECT_EQ("", repeated.join("\n").toStdString());
}

// The two programs write dates in words in either language: each dictionary turns the
// month and weekday names of its source language into the other's, and the two agree.
TEST_F(DictionaryTest, BothDictionariesNameTheMonthsAndWeekdaysAlike)
{
    const QStringList english{"january", "february",  "march",    "april",    "may",      "june",   "july",
                              "august",  "september", "october",  "november", "december", "sunday", "monday",
                              "tuesday", "wednesday", "thursday", "friday",   "saturday"};
    TDictionary periodization;
    TDictionary repair;
    ASSERT_TRUE(periodization.LoadFromFile(QDir(SourceFolder("workspace")).filePath("VymexPeriod.mld")));
    ASSERT_TRUE(repair.LoadFromFile(QDir(SourceFolder("repair")).filePath("Rovezo.mld")));
    // Language 1 makes each dictionary translate away from its own source language: the first from
    // English, the second from Portuguese.
    periodization.SetLanguage(1);
    repair.SetLanguage(1);
    for (const QString& name : english) {
        const QString portuguese = periodization.Translate(name);
        // A name that comes back unchanged fails here; otherwise the round trip below could pass
        // without any translation having taken place.
        EXPECT_NE(name, portuguese) << name.toStdString();
        EXPECT_EQ(name, repair.Translate(portuguese)) << portuguese.toStdString();
    }
}
