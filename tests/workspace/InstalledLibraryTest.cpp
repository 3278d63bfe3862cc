// The library a first start installs, in the language the program runs in.
#include "database/Installer.h"
#include "model/SystemConfig.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "workspace/VymexPeriod.h"

#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every library text of the installed tables, keyed by table, row and column.
QMap<QString, QString> InstalledLibraryTexts(const QString& directory)
{
    TDatabase database;
    database.SetDatabaseName(QStringLiteral("InstalledLibrary"));
    database.SetDirectory(directory);
    database.Open();
    QMap<QString, QString> texts;
    for (const QString column : {"GOALS.GOAL", "TRAININGITEMS.NAME", "TRAININGITEMS.NOTES", "WORKOUTINTERVALS.NAME"}) {
        const QStringList parts = column.split('.');
        TQuery query;
        query.SetDatabaseName(database.DatabaseName());
        query.SQL()->Add(QStringLiteral("SELECT ID, %1 FROM %2").arg(parts[1], parts[0]));
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            texts.insert(column + ' ' + query.Fields(0)->AsString(), query.Fields(1)->AsString());
    }
    database.Close();
    return texts;
}

void SetConfiguredLanguage(int language)
{
    TSystemConfig config;
    config.SetLanguage(language);
    config.Save();
}

QMap<QString, QString> InstalledIn(int language)
{
    SetConfiguredLanguage(language);
    QTemporaryDir home;
    EXPECT_TRUE(home.isValid());
    InstallDatabase(home.filePath("database"), LibraryInProgramLanguage());
    return InstalledLibraryTexts(home.filePath("database"));
}

// An English install gives the data files' texts; a Portuguese one the dictionary's
// translation of each (whole, not cut by its field), and not one English text.
TEST(InstalledLibraryTest, AFirstInstallWritesTheLibraryInTheConfiguredLanguage)
{
    const auto english = qScopeGuard([] { SetConfiguredLanguage(0); });
    const QMap<QString, QString> inEnglish = InstalledIn(0);
    const QMap<QString, QString> inPortuguese = InstalledIn(1);
    const QStringList library = LibraryTexts();
    ASSERT_GT(library.size(), 100);
    const QList<QString> englishTexts = inEnglish.values();
    EXPECT_EQ(QSet<QString>(library.begin(), library.end()), QSet<QString>(englishTexts.begin(), englishTexts.end()));

    TDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromFile("VymexPeriod.mld"));
    dictionary.SetLanguage(1);
    ASSERT_EQ(inEnglish.keys(), inPortuguese.keys());
    for (auto text = inEnglish.constBegin(); text != inEnglish.constEnd(); ++text) {
        SCOPED_TRACE(text.key().toStdString());
        EXPECT_EQ(dictionary.Translate(text.value()), inPortuguese.value(text.key()));
        EXPECT_FALSE(library.contains(inPortuguese.value(text.key()))) << "still English";
    }
}

}  // namespace
