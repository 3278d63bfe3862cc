/*
 * Checks that opening an older database adds the missing lookup indexes and that none of the five
 * repair commands loses them. The indexes are dropped from the copy before Start, which has to
 * bring them back. After each command the test checks the log, the indexes, the listed definitions
 * and the row count.
 */
#include "tests/repair/RepairFixture.h"

#include "database/Schema.h"
#include "tests/support/LookupIndexFiles.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace RepairFixture;

namespace {

class RepairLookupIndexes : public RepairWindow {
protected:
    QStringList Missing() const { return MissingLookupIndexes(database->Directory(), LookupColumns()); }

    // Every table's stored index definitions, as the engine lists them, against the schema's.
    void ExpectOnlyTheDefinitionsListed() const
    {
        // Lists are compared in order. Since this runs while no lookup index is missing, it also
        // shows that the lookup indexes stay out of the definitions the engine lists.
        for (const TTableDef& definition : RepairTableDefinitions()) {
            QStringList defined;
            for (const TIndexDef& index : definition.Indexes)
                defined << index.Name;
            EXPECT_EQ(IndexNames(database->Path(definition.TableName)), defined) << definition.TableName.toStdString();
        }
    }
};

TEST_F(RepairLookupIndexes, AreAddedWhenAnOlderDatabaseOpensAndEveryCommandLeavesThemInPlace)
{
    // Rows are written straight into the files before the program opens them, so the indexes are
    // built over existing data and the commands have something to lose.
    RawExec(database->Path("SCHEDULEDWORKOUTS.DB"),
            "INSERT INTO SCHEDULEDWORKOUTS (ID, IDDAY, NAME) VALUES (1, 7, 'Base'), (2, 7, 'Tempo'), (3, 8, 'Long')");
    RawExec(database->Path("SCHEDULEDINTERVALS.DB"),
            "INSERT INTO SCHEDULEDINTERVALS (ID, IDWORKOUT, NAME) VALUES (1, 1, 'Warm'), (2, 1, 'Work')");
    DropLookupIndexes(database->Directory());
    // Ensures that every lookup index is really gone; otherwise the check after Start would prove
    // nothing.
    ASSERT_EQ(Missing().size(), static_cast<int>(LookupColumns().size()));

    Start();
    EXPECT_EQ(Missing(), QStringList());

    Choose("SCHEDULEDWORKOUTS.DB");
    // Moves the choice back to the first entry of the list, which stays selected for all the
    // commands.
    Choose(window->pComboBoxTabelas->itemText(0));
    const QString rebuildQuestion = QStringLiteral(
        "Este procedimento poderá levar alguns minutos.\nSerá feita uma cópia de segurança da(s) tabela(s).\nÉ "
        "extremamente indicado que, uma vez iniciado,\no processo não seja interrompido! \n\nDeseja continuar?");
    const QString packQuestion = QStringLiteral(
        "Este procedimento poderá levar alguns minutos.\nÉ extremamente indicado que, uma vez iniciado,\no processo de "
        "COMPACTAÇÃO não seja interrompido! \n\nDeseja continuar?");
    // An empty question means that the command starts without asking; a box would then be
    // unexpected and fail the script.
    const struct {
        const char* command;
        QPushButton* button;
        QString question;
    } commands[] = {{"verify", window->pBotaoVerificar, {}},
                    {"re-index", window->pBotaoRefazerIndices, {}},
                    {"rebuild", window->pBotaoReconstruir, rebuildQuestion},
                    {"repair", window->pBotaoRepararTabela, {}},
                    {"pack", window->pBotaoCompactar, packQuestion}};
    // The commands run one after another on the same files, so each works on what the previous one
    // left.
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        window->pMemoMensagem->clear();
        {
            DialogScript script;
            if (!command.question.isEmpty())
                script.ExpectBox(command.question, QStringLiteral("Atenção!"), MB_YESNO, IDYES);
            Click(command.button);
        }
        // "Codigo" begins the code line of a logged engine error, so its absence shows that the
        // command met none.
        EXPECT_FALSE(LogLines().join('\n').contains("Codigo")) << LogLines().join('\n').toStdString();
        EXPECT_EQ(Missing(), QStringList());
        ExpectOnlyTheDefinitionsListed();
        EXPECT_EQ(RowCount(database->Path("SCHEDULEDWORKOUTS.DB")), 3);
    }
}

}  // namespace
