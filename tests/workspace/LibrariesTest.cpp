/*
 * Drives the library window, with its goals page and its operators page, through scripted dialogs
 * and compares three things: the texts the boxes offer, the rows stored in the database, and the
 * lines the grid shows. Most tests are tables of cases that go through Run, which queues the
 * expected window and boxes, opens the library, clicks one button and keeps the grid and current
 * row before the window closes. ResetTables puts the same two rows back in each table, and the
 * expected IDs and positions count on them. The later tests cover empty tables, refused writes,
 * the operator dialog's limits and the Portuguese texts.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "controls/DBGridKXP.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/translator/Translator.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Pages.h"
#include "workspace/dialogs/FrmOperator.h"
#include "workspace/dialogs/TLibraries.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"

#include <QHeaderView>
#include <QLabel>

#include <sqlite3.h>

#include <functional>
#include <optional>

namespace {

// The grid as the user sees it: the titles, then each row, of the shown columns in their
// order, joined by "|".
QStringList GridLines(const TDBGridKXP& grid)
{
    // Goes by visual position and maps it to the logical column, since the header's order can
    // differ from the model's. Hidden columns are left out, so the operator stored as ID 1, "Ana
    // Souza", "A1" gives "A1|Ana Souza".
    const QHeaderView& header = *grid.horizontalHeader();
    const QAbstractItemModel& model = *grid.model();
    auto line = [&](const std::function<QString(int)>& cell) {
        QStringList cells;
        for (int visual = 0; visual < header.count(); ++visual) {
            const int logical = header.logicalIndex(visual);
            if (!grid.isColumnHidden(logical))
                cells << cell(logical);
        }
        return cells.join('|');
    };
    QStringList lines{line([&](int column) { return model.headerData(column, Qt::Horizontal).toString(); })};
    for (int row = 0; row < model.rowCount(); ++row)
        lines << line([&](int column) { return model.index(row, column).data().toString(); });
    return lines;
}

// Passes every box on to the script and keeps the default text of each input box.
class TInputDefaults : public ModalHost {
public:
    // InstallModalHost hands back the host that was active, which the destructor installs again.
    // The host passed in must outlive this object, as only a reference is kept.
    explicit TInputDefaults(ModalHost& next) : next_(next), previous_(InstallModalHost(this)) {}
    ~TInputDefaults() override { InstallModalHost(previous_); }
    // A copy would put the previous host back when it is destroyed, while the original is still
    // meant to be listening.
    TInputDefaults(const TInputDefaults&) = delete;
    TInputDefaults& operator=(const TInputDefaults&) = delete;

    int ShowBox(const TBoxRequest& box) override { return next_.ShowBox(box); }
    int ExecDialog(QDialog& dialog) override { return next_.ExecDialog(dialog); }
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value,
                                   int maxLength) override
    {
        // Kept before the answer is known, so a cancelled box leaves its default text in the list
        // as well.
        defaults << value;
        return next_.AskText(caption, prompt, value, maxLength);
    }

    QStringList defaults;

private:
    ModalHost& next_;
    ModalHost* previous_;
};

using TButton = TFlatButton* TpFrmLibraries::*;
using TBoxes = std::function<void(DialogScript&)>;

const QString Maintenance = QStringLiteral("Goals Library Maintenance");
const QString NewPrompt = QStringLiteral("Enter the new goal text:");
const QString EditPrompt = QStringLiteral("Edit the goal text:");

// No answer (nullopt) stands for a cancelled box, while an empty string is a confirmed box without
// text; the two lead to different results on edit. The captures are copies because the function
// runs later, when the arguments are gone.
TBoxes Input(const QString& prompt, std::optional<QString> answer)
{
    return [=](DialogScript& script) { script.ExpectInput(Maintenance, prompt, answer); };
}

// The caption is a parameter because it is translated too: the Portuguese test passes its own.
TBoxes Confirm(const QString& text, int answer, const QString& caption = QStringLiteral("Warning"))
{
    return [=](DialogScript& script) { script.ExpectBox(text, caption, MB_YESNO, answer); };
}

// The operator dialog: the edits as shown go to *shown; it is answered with the code, the
// name and the result.
TBoxes OperatorDialog(QString* shown, const QString& code, const QString& name, int result)
{
    // Only the pointer is copied, so the string behind shown must live until Run has returned.
    return [=](DialogScript& script) {
        script.ExpectDialog("TpFormOperator", [=](QDialog& dialog) {
            // The cast relies on the class name given to ExpectDialog. The edits are read before
            // they are overwritten; otherwise shown would hold the answer and not what the program
            // had filled in.
            auto& form = static_cast<TpFormOperator&>(dialog);
            *shown = form.pFlatEditOperatorID->Text() + '|' + form.pFlatEditOperatorName->Text();
            form.pFlatEditOperatorID->SetText(code);
            form.pFlatEditOperatorName->SetText(name);
            return result;
        });
    };
}

class LibrariesTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        ResetTables();
    }

    // Static and free of window state, so a test can call it between its cases as well as at
    // set-up. The literal rows here must stay in step with StoredGoals and StoredOperators.
    static void ResetTables()
    {
        // Both tables are emptied first, so the fixed IDs 1 and 2 cannot meet rows left by an
        // earlier case, and the next row added is expected to get ID 3.
        Exec({"DELETE FROM GOALS"});
        Exec({"DELETE FROM RESPONSAVEIS"});
        Exec({"INSERT INTO GOALS (ID, GOAL) VALUES (1, 'Weight loss')"});
        Exec({"INSERT INTO GOALS (ID, GOAL) VALUES (2, 'Health maintenance')"});
        Exec({"INSERT INTO RESPONSAVEIS (ID, NOME, MATRICULA) VALUES (1, 'Ana Souza', 'A1')"});
        Exec({"INSERT INTO RESPONSAVEIS (ID, NOME, MATRICULA) VALUES (2, 'Bruno Lima', 'B2')"});
    }

    // Opens the window on the page, selects the row (1-based), clicks the button and
    // answers the boxes; keeps the grid and the current row as they are right after.
    void Run(TLibraryPage page, int row, TButton button, const TBoxes& boxes)
    {
        // The script is declared before the recorder and so destroyed after it: the recorder
        // passes calls on to the script and must be gone first.
        DialogScript script;
        TInputDefaults seen(script);
        script.ExpectDialog("TpFrmLibraries", [&](QDialog& dialog) {
            auto& window = static_cast<TpFrmLibraries&>(dialog);
            TDataSet& query = page == lpGoals ? *pDataModule->pQueryGoals : *pDataModule->pQueryOperator;
            // The grid and the command both work on this shared query, so moving its record
            // selects the row the button acts on.
            query.SetRecNo(row);
            (window.*button)->click();
            // Read inside the callback, after the click has run the whole command with its boxes.
            // Once ShowLibraries returns, the window is gone and its queries are closed.
            grid = GridLines(page == lpGoals ? *window.DBGrid1 : *window.DBGrid2);
            currentRow = query.RecNo();
            return mrOk;
        });
        // Queued after the library window, because that is the order in which they appear: the
        // window first, then the boxes its button opens.
        boxes(script);
        ShowLibraries(page);
        // Copied out because the recorder ends with this method. It holds one text for each input
        // box that was opened, and none for a command that only asks for confirmation.
        inputDefaults = seen.defaults;
    }

    // Every write to the table's file fails from now on.
    void RefuseWrites(const QString& fileName) const
    {
        // A separate connection to the table's own file. The triggers it creates are stored in
        // that file, so they also act on the program's connection, and they stay after this one is
        // closed.
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(directory.filePath(fileName).toUtf8().constData(), &db));
        sqlite3_stmt* statement = nullptr;
        // The table's name is read from the file, not derived from the file's name; the first
        // table listed is taken.
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The name was copied into a QString above, as finalizing frees the text. An unfinalized
        // statement would also keep sqlite3_close from closing the connection.
        sqlite3_finalize(statement);
        for (const char* operation : {"INSERT", "UPDATE", "DELETE"}) {
            // For INSERT this makes a trigger named refuse_INSERT that aborts the statement before
            // a row changes. SQLite fires such triggers per row, so an UPDATE or DELETE that
            // matches no row would still succeed.
            const QByteArray sql = QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"%2\" "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(QString::fromLatin1(operation), table)
                                       .toUtf8();
            ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr));
        }
        sqlite3_close(db);
    }

    QStringList grid;
    // The record number, counted from 1, right after the command.
    int currentRow = 0;
    QStringList inputDefaults;
};

// Rows joins the selected columns with "|", so these are ID and goal, and below them ID, name and
// code.
const QStringList StoredGoals{"1|Weight loss", "2|Health maintenance"};
const QStringList StoredOperators{"1|Ana Souza|A1", "2|Bruno Lima|B2"};

}  // namespace

TEST_F(LibrariesTest, TheWindowOpensOnThePageItIsCaptionedForAndHoldsItsQueriesOpenWhileShown)
{
    struct TCase {
        TLibraryPage page;
        QString caption;
    };
    // Both queries and both grids are checked for either page: the window opens them together,
    // whichever page is shown.
    for (const TCase& c : {TCase{lpGoals, "Goals Library"}, TCase{lpOperators, "System User Library"}}) {
        SCOPED_TRACE(c.caption.toStdString());
        DialogScript script;
        script.ExpectDialog("TpFrmLibraries", [&](QDialog& dialog) {
            auto& window = static_cast<TpFrmLibraries&>(dialog);
            // The global pointer is set while the window is shown and null again once
            // ShowLibraries has returned.
            EXPECT_EQ(&window, pFrmLibraries);
            EXPECT_EQ(c.caption, window.windowTitle());
            EXPECT_EQ(c.page, window.pNotebook->PageIndex());
            EXPECT_EQ(QSize(487, 297), window.size());
            EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
            EXPECT_TRUE(pDataModule->pQueryGoals->Active());
            EXPECT_TRUE(pDataModule->pQueryOperator->Active());
            EXPECT_EQ((QStringList{"Goal", "Weight loss", "Health maintenance"}), GridLines(*window.DBGrid1));
            EXPECT_EQ((QStringList{"Code|Name", "A1|Ana Souza", "B2|Bruno Lima"}), GridLines(*window.DBGrid2));
            // The column is found through the field's index in the query, so the check does not
            // depend on where the header shows it.
            EXPECT_EQ(326, window.DBGrid1->columnWidth(pDataModule->pQueryGoals->FieldByName("GOAL")->Index()));
            EXPECT_EQ(70, window.DBGrid2->columnWidth(pDataModule->pQueryOperator->FieldByName("MATRICULA")->Index()));
            EXPECT_EQ(263, window.DBGrid2->columnWidth(pDataModule->pQueryOperator->FieldByName("Nome")->Index()));
            EXPECT_EQ(QAbstractItemView::NoEditTriggers, window.DBGrid1->editTriggers());
            const QStringList captions{window.pFlatButtonOk->text(),
                                       window.pFlatButtonNew->text(),
                                       window.pFlatButtonEdit->text(),
                                       window.pFlatButtonDelete->text(),
                                       window.pFlatButtonNewOperator->text(),
                                       window.pFlatButtonEditOperator->text(),
                                       window.pFlatButtonDeleteOperator->text()};
            EXPECT_EQ((QStringList{"&Ok", "&New", "&Edit", "&Delete", "&New", "&Edit", "&Delete"}), captions);
            return mrOk;
        });
        ShowLibraries(c.page);
        // These run after the callback has closed the window; nothing may keep the queries open
        // past that point.
        EXPECT_EQ(nullptr, pFrmLibraries);
        EXPECT_FALSE(pDataModule->pQueryGoals->Active());
        EXPECT_FALSE(pDataModule->pQueryOperator->Active());
    }
}

// An empty text is treated differently by the two commands: a new goal without text is not stored,
// while an edit that clears the text is, leaving "2|". After a write the grid is back on row 1,
// even when row 2 was edited.
TEST_F(LibrariesTest, GoalCommandsWriteAtOnceAndShowTheTableFromItsFirstRow)
{
    struct TCase {
        const char* name;
        int row;
        TButton button;
        TBoxes boxes;
        // The text expected in the input box as it opens: empty for a new goal, the stored goal
        // for an edit. Delete opens no input box, so its list has no element at all, unlike {""}.
        QStringList defaults;
        QStringList stored;
        int rowAfter = 1;  // a command that writes nothing leaves the row where it was
    };
    // Five characters more than the 40 that are expected to be stored.
    const QString longText = QString(45, 'x');
    // clang-format off
    const TCase cases[] = {
        {"new", 2, &TpFrmLibraries::pFlatButtonNew, Input(NewPrompt, "Run a 10 km race"), {""},
         {"1|Weight loss", "2|Health maintenance", "3|Run a 10 km race"}},
        {"new, cut to the column", 1, &TpFrmLibraries::pFlatButtonNew, Input(NewPrompt, longText), {""},
         {"1|Weight loss", "2|Health maintenance", "3|" + longText.left(40)}},
        {"new, empty", 1, &TpFrmLibraries::pFlatButtonNew, Input(NewPrompt, ""), {""}, StoredGoals},
        {"new, cancelled", 1, &TpFrmLibraries::pFlatButtonNew, Input(NewPrompt, std::nullopt), {""}, StoredGoals},
        {"edit", 2, &TpFrmLibraries::pFlatButtonEdit, Input(EditPrompt, "Stay healthy"), {"Health maintenance"},
         {"1|Weight loss", "2|Stay healthy"}},
        {"edit, cleared", 2, &TpFrmLibraries::pFlatButtonEdit, Input(EditPrompt, ""), {"Health maintenance"},
         {"1|Weight loss", "2|"}},
        {"edit, cancelled", 2, &TpFrmLibraries::pFlatButtonEdit, Input(EditPrompt, std::nullopt),
         {"Health maintenance"}, StoredGoals, 2},
        {"delete", 2, &TpFrmLibraries::pFlatButtonDelete,
         Confirm("Are you sure to delete the goal\nHealth maintenance?", IDYES), {}, {"1|Weight loss"}},
        {"delete, refused", 1, &TpFrmLibraries::pFlatButtonDelete,
         Confirm("Are you sure to delete the goal\nWeight loss?", IDNO), {}, StoredGoals},
    };
    // clang-format on
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, since the previous one may have added, changed or deleted a row.
        ResetTables();
        Run(lpGoals, c.row, c.button, c.boxes);
        EXPECT_EQ(c.defaults, inputDefaults);
        // Read with a query of its own, so it shows what reached the table and not what the window
        // still holds.
        const QStringList stored = Rows("SELECT ID, GOAL FROM GOALS ORDER BY ID");
        EXPECT_EQ(c.stored, stored);
        QStringList shown{"Goal"};
        // The expected grid is built from the stored rows: "3|Run a 10 km race" gives "Run a 10 km
        // race". This ties the screen to the table, so a grid that was not refreshed after the
        // write fails.
        for (const QString& row : stored)
            shown << row.section('|', 1);
        EXPECT_EQ(shown, grid);
        EXPECT_EQ(c.rowAfter, currentRow);
    }
}

TEST_F(LibrariesTest, OperatorCommandsWriteAtOnceAndShowTheTableFromItsFirstRow)
{
    struct TCase {
        const char* name;
        int row;
        TButton button;
        // A function and not a finished TBoxes, because the string that receives the edits is
        // created anew for each case, after this table has been built.
        std::function<TBoxes(QString*)> boxes;
        // Code and name as the dialog opened with them. A new operator starts with both empty,
        // giving "|"; delete opens no dialog, so the string stays "".
        QString shown;
        QStringList stored;
        int rowAfter = 1;
    };
    // The second case fixes that neither a unique code nor a name is demanded: code A1 is stored
    // again, with an empty name, as "3||A1".
    const TCase cases[] = {
        {"new",
         1,
         &TpFrmLibraries::pFlatButtonNewOperator,
         [](QString* shown) { return OperatorDialog(shown, "C3", "Carla Dias", mrOk); },
         "|",
         {"1|Ana Souza|A1", "2|Bruno Lima|B2", "3|Carla Dias|C3"}},
        {"new, a code taken and no name",
         1,
         &TpFrmLibraries::pFlatButtonNewOperator,
         [](QString* shown) { return OperatorDialog(shown, "A1", "", mrOk); },
         "|",
         {"1|Ana Souza|A1", "2|Bruno Lima|B2", "3||A1"}},
        {"new, cancelled", 1, &TpFrmLibraries::pFlatButtonNewOperator,
         [](QString* shown) { return OperatorDialog(shown, "C3", "Carla Dias", mrCancel); }, "|", StoredOperators},
        {"edit",
         2,
         &TpFrmLibraries::pFlatButtonEditOperator,
         [](QString* shown) { return OperatorDialog(shown, "B9", "Bruno L.", mrOk); },
         "B2|Bruno Lima",
         {"1|Ana Souza|A1", "2|Bruno L.|B9"}},
        {"edit, cancelled", 2, &TpFrmLibraries::pFlatButtonEditOperator,
         [](QString* shown) { return OperatorDialog(shown, "B9", "Bruno L.", mrCancel); }, "B2|Bruno Lima",
         StoredOperators, 2},
        {"delete",
         2,
         &TpFrmLibraries::pFlatButtonDeleteOperator,
         [](QString*) { return Confirm("Are you sure to delete the Operator\nBruno Lima?", IDYES); },
         "",
         {"1|Ana Souza|A1"}},
        {"delete, refused", 1, &TpFrmLibraries::pFlatButtonDeleteOperator,
         [](QString*) { return Confirm("Are you sure to delete the Operator\nAna Souza?", IDNO); }, "",
         StoredOperators},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTables();
        QString shown;
        Run(lpOperators, c.row, c.button, c.boxes(&shown));
        EXPECT_EQ(c.shown, shown);
        // The dialog's global pointer must be null again whether it was confirmed or cancelled.
        EXPECT_EQ(nullptr, pFormOperator);
        const QStringList stored = Rows("SELECT ID, NOME, MATRICULA FROM RESPONSAVEIS ORDER BY ID");
        EXPECT_EQ(c.stored, stored);
        QStringList lines{"Code|Name"};
        // The grid shows code before name and no ID, so the stored "2|Bruno Lima|B2" becomes
        // "B2|Bruno Lima".
        for (const QString& row : stored)
            lines << row.section('|', 2) + '|' + row.section('|', 1, 1);
        EXPECT_EQ(lines, grid);
        EXPECT_EQ(c.rowAfter, currentRow);
    }
}

// The commands still open their boxes on an empty table, with an empty text where the goal or name
// would stand, so the confirmation ends in a line with just "?".
TEST_F(LibrariesTest, OnEmptyListsEditAndDeleteWorkOnNoRow)
{
    Exec({"DELETE FROM GOALS"});
    Exec({"DELETE FROM RESPONSAVEIS"});
    QString shown;
    Run(lpGoals, 1, &TpFrmLibraries::pFlatButtonEdit, Input(EditPrompt, "Something"));
    // One empty element: the input box did open, and it had nothing to offer.
    EXPECT_EQ(QStringList{""}, inputDefaults);
    Run(lpGoals, 1, &TpFrmLibraries::pFlatButtonDelete, Confirm("Are you sure to delete the goal\n?", IDYES));
    Run(lpOperators, 1, &TpFrmLibraries::pFlatButtonEditOperator, OperatorDialog(&shown, "Z9", "Zeca", mrOk));
    EXPECT_EQ("|", shown);
    Run(lpOperators, 1, &TpFrmLibraries::pFlatButtonDeleteOperator,
        Confirm("Are you sure to delete the Operator\n?", IDYES));
    // Every box above was confirmed, yet no row may appear: an edit without a current row must not
    // turn into an insert.
    EXPECT_EQ(QStringList{}, Rows("SELECT ID FROM GOALS"));
    EXPECT_EQ(QStringList{}, Rows("SELECT ID FROM RESPONSAVEIS"));
}

TEST_F(LibrariesTest, AFailedWriteIsReportedAndTheCommandEndsAsAfterASuccess)
{
    // Done once for all cases. The triggers remain in the files, so ResetTables could not be
    // called between cases; it is not needed, as each refused write leaves the rows as they were.
    RefuseWrites("GOALS.DB");
    RefuseWrites("Responsaveis.DB");
    // Declared before the table because the operator cases keep its address. What it receives is
    // not checked here.
    QString shown;
    struct TCase {
        TLibraryPage page;
        TButton button;
        TBoxes boxes;
        QString message;
    };
    const TCase cases[] = {
        {lpGoals, &TpFrmLibraries::pFlatButtonNew, Input(NewPrompt, "Run"), "Error inserting new goal"},
        {lpGoals, &TpFrmLibraries::pFlatButtonEdit, Input(EditPrompt, "Run"), "Error updating goal"},
        {lpGoals, &TpFrmLibraries::pFlatButtonDelete, Confirm("Are you sure to delete the goal\nWeight loss?", IDYES),
         "Error updating goal"},
        {lpOperators, &TpFrmLibraries::pFlatButtonNewOperator, OperatorDialog(&shown, "C3", "Carla", mrOk),
         "Error Creating Operator"},
        {lpOperators, &TpFrmLibraries::pFlatButtonEditOperator, OperatorDialog(&shown, "C3", "Carla", mrOk),
         "Error Updating Operator"},
        {lpOperators, &TpFrmLibraries::pFlatButtonDeleteOperator,
         Confirm("Are you sure to delete the Operator\nAna Souza?", IDYES), "Error updating operator"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The command's own box comes first and the error box after it, as the write is tried only
        // once the user has answered.
        Run(c.page, 1, c.button, [&](DialogScript& script) {
            c.boxes(script);
            script.ExpectBox(c.message, "Warning", MB_OK | MB_ICONERROR, IDOK);
        });
        // The titles and the two untouched rows: a refused insert leaves no extra line, and a
        // refused delete takes none away.
        EXPECT_EQ(3, grid.size());
        EXPECT_EQ(1, currentRow);
    }
    // Checked after the loop, so it covers all six refused writes together.
    EXPECT_EQ(StoredGoals, Rows("SELECT ID, GOAL FROM GOALS ORDER BY ID"));
    EXPECT_EQ(StoredOperators, Rows("SELECT ID, NOME, MATRICULA FROM RESPONSAVEIS ORDER BY ID"));
}

TEST_F(LibrariesTest, TheOperatorDialogHoldsACodeAndANameWithinTheirColumns)
{
    TpFormOperator form;
    EXPECT_EQ("Operator", form.windowTitle());
    EXPECT_EQ(QSize(385, 129), form.size());
    EXPECT_EQ("Enter the new operator data", form.FlatGroupBox1->title());
    EXPECT_EQ("Code", form.Label1->text());
    EXPECT_EQ("Name", form.Label2->text());
    // The limits keep a typed code within 15 characters and a name within 50.
    EXPECT_EQ(15, form.pFlatEditOperatorID->MaxLength());
    EXPECT_EQ(50, form.pFlatEditOperatorName->MaxLength());
    EXPECT_EQ("&OK", form.pFlatButtonOk->text());
    // The result carried by the button is what the caller gets from the dialog; the operator
    // commands above write on mrOk and leave the table alone on mrCancel.
    EXPECT_EQ(mrOk, form.pFlatButtonOk->ModalResult());
    EXPECT_EQ("&Cancel", form.FlatButton2->text());
    EXPECT_EQ(mrCancel, form.FlatButton2->ModalResult());
}

TEST_F(LibrariesTest, EveryTextOfTheFormsHasAnEntryAndTheyShowInPortuguese)
{
    TpFrmLibraries libraries;
    TpFormOperator operatorForm;
    TpFrmPrintReport printReport;
    // The element type is spelled out because the three addresses have different types, from which
    // no common one could be deduced.
    for (QWidget* form : std::initializer_list<QWidget*>{&libraries, &operatorForm, &printReport}) {
        const TTranslator* translator = form->findChild<TTranslator*>();
        ASSERT_NE(nullptr, translator) << form->objectName().toStdString();
        // The texts go in unfiltered, so one without any letter would need an entry here too.
        EXPECT_EQ("", pDataModule->pDictionary->MissingEntries(translator->SourceTexts()).join("\n").toStdString())
            << form->objectName().toStdString();
    }
    // Switched after the three forms were built: the next check shows that a form already in
    // existence takes on the new language.
    pDataModule->pDictionary->SetLanguage(1);
    EXPECT_EQ(" Dados da Prescrição", printReport.pFlatCheckBoxPrescriptionData->text());
    // Answered with No, so both operators are still there for the grid check. The window opened by
    // Run is a new one, which covers forms created after the switch.
    Run(lpOperators, 1, &TpFrmLibraries::pFlatButtonDeleteOperator,
        Confirm("Tem certeza de que deseja excluir o operador\nAna Souza?", IDNO, "Atenção"));
    EXPECT_EQ((QStringList{"Código|Nome", "A1|Ana Souza", "B2|Bruno Lima"}), grid);
}
