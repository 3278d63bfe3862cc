/*
 * Checks the repair program's data module against the schema, the log window and the translation
 * dictionary. Start builds the module and window over a copy of the database; the tests then
 * compare table components with their definitions, or pass errors to the module and read the log
 * lines they leave. One test builds the module by itself, because its constructor is expected to
 * fail.
 */
#include "tests/repair/RepairFixture.h"

#include "database/Installer.h"
#include "database/Schema.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/dictionary/LiteralScan.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Table.h"
#include "platform/translator/Translator.h"
#include "tests/support/TestEnvironment.h"

#include <QPlainTextEdit>

using namespace RepairFixture;

namespace {

class RepairDataModule : public RepairWindow {};

TEST_F(RepairDataModule, TableComponentsCarryTheSchemaInItsOrder)
{
    Start();
    EXPECT_TRUE(dataModule->pDatabasePeriodization->Connected());
    EXPECT_EQ(dataModule->pDatabasePeriodization->DatabaseName(), "DataBasePeriodization");
    EXPECT_EQ(window->DataDirectory(), database->Directory());
    const std::vector<TTable*> tables = dataModule->Tables();
    const std::vector<TTableDef>& schema = RepairTableDefinitions();
    // The loop below pairs components and definitions by position, so a differing count has to
    // stop the test first.
    ASSERT_EQ(tables.size(), 16u);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->objectName(), "pTable" + TableNameOf(schema[i]));
        EXPECT_EQ(tables[i]->TableName(), schema[i].TableName);
        EXPECT_EQ(tables[i]->FieldDefs.size(), schema[i].Fields.size());
        EXPECT_EQ(tables[i]->IndexDefs.size(), schema[i].Indexes.size());
        // Connecting the database opens none of the tables.
        EXPECT_FALSE(tables[i]->Active());
    }
    EXPECT_EQ(dataModule->FindTable("pTableUsuario")->FieldDefs.size(), 4u);
    EXPECT_EQ(dataModule->FindTable("pTableAvaliados")->IndexDefs.size(), 2u);
}

TEST_F(RepairDataModule, DatabaseErrorsBecomeLogLines)
{
    Start();
    TTable* goals = Table("pTableGOALS");
    // Codes are logged in lower-case hexadecimal without leading zeros: 0x0ab0 appears as "ab0".
    const EDBEngineError twoEntries({{0x2601, "Key violation."}, {0x0ab0, "Second entry"}});
    struct Case {
        // A reference keeps the real exception type, which decides the lines written; a copy would
        // cut it down to the base class. The temporaries in the list live as long as the array.
        const Exception& error;
        TTable* table;
        QStringList lines;
    } cases[] = {
        {twoEntries, goals, {"Key violation.", "Codigo : 2601", "Second entry", "Codigo : ab0", "Tabela : GOALS.DB"}},
        {twoEntries, nullptr, {"Key violation.", "Codigo : 2601", "Second entry", "Codigo : ab0"}},
        {EDatabaseError("Field 'X' not found"), goals, {"Field 'X' not found"}},
        {EDBEngineError(std::vector<TDBError>{}), goals, {"Tabela : GOALS.DB"}},
    };
    for (const Case& c : cases) {
        window->pMemoMensagem->clear();
        dataModule->ShowDatabaseError(c.error, c.table);
        EXPECT_EQ(LogLines(), c.lines);
    }
}

TEST_F(RepairDataModule, MissingAliasStopsTheModuleWithTheEnginesError)
{
    database.reset();
    // The alias now names a folder that does not exist, so connecting fails inside the
    // constructor.
    EngineAliases::AddAlias(QString::fromLatin1(DatabaseAliasName), TestEnvironment::Home() + "/no-such-folder");
    EXPECT_THROW({ const TpDataModule module; }, EDBEngineError);
    // A constructor that throws must not leave the global pointer aimed at a half-built module.
    EXPECT_EQ(pDataModule, nullptr);
}

TEST_F(RepairDataModule, EveryTranslatedTextHasAnEntry)
{
    Start();
    const TDictionary& dictionary = *dataModule->pDicionario;
    ASSERT_EQ(dictionary.LanguageNames(), (QStringList{"Português", "English"}));
    // The texts are collected from the source folder itself, so a newly added translated text
    // without a dictionary entry fails here.
    const QStringList literals = TranslatedLiteralsInFolder(QStringLiteral(REPAIR_SOURCE_DIR));
    // Texts written over several lines of code are found whole.
    EXPECT_TRUE(literals.contains(
        "Para continuar com a compactação é necessário\nque todos os usuários saiam da Ruzevovoravi."));
    EXPECT_TRUE(literals.contains("Mensagem de erro - Ruzevovoravi"));
    EXPECT_EQ(dictionary.MissingEntries(literals), QStringList{});

    QStringList formTexts;
    for (const QString& text : window->IvTranslator1->SourceTexts())
        if (!text.trimmed().isEmpty() && !FindTableDef(text))
            formTexts << text;
    EXPECT_EQ(dictionary.MissingEntries(formTexts), QStringList{});
}

}  // namespace
