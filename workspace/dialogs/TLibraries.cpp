/*
 * Lets the user add, edit and delete goals and operators in a two-page modal window. Showing the
 * window opens both queries of the data module and hiding it closes them; when a grid's model
 * resets, the columns are laid out again. The button handlers share one path: ask for input or
 * confirmation, write through a TGoal or TOperator inside GuardWrite, then Refresh the query so
 * the grid shows what the table holds. The edit and delete commands act on the query's current
 * row.
 */
#include "workspace/dialogs/TLibraries.h"

#include "controls/DBGridKXP.h"
#include "model/ColumnSize.h"
#include "model/DataModule.h"
#include "model/Goal.h"
#include "model/Operator.h"
#include "platform/engine/Query.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/Pages.h"
#include "workspace/dialogs/FrmOperator.h"
#include "workspace/support/FormLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

#include <memory>
#include <vector>

TpFrmLibraries* pFrmLibraries = nullptr;

namespace {

int GoalSize() { return ColumnSize("GOALS", "GOAL"); }

// Column titles aligned one by one, as the grids' column settings ask.
class TColumnTitles : public QHeaderView {
public:
    explicit TColumnTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    void SetAlignment(int logicalIndex, Qt::Alignment alignment) { alignments_[logicalIndex] = alignment; }

protected:
    // The base class fills the option first; a column without an entry in alignments_ keeps the
    // alignment set there.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const auto found = alignments_.constFind(logicalIndex);
        if (found != alignments_.constEnd())
            option->textAlignment = *found;
    }

private:
    QHash<int, Qt::Alignment> alignments_;
};

// One shown column. Its place in the list passed to ShowColumns is its place on screen, whatever
// the query's field order.
struct TColumn {
    QString field;
    int width;
    Qt::Alignment titleAlignment;
};

TDBGridKXP* NewGrid(const char* name, TDataSet* query)
{
    // Has no parent yet; the page's layout gives it one when the grid is added.
    auto* grid = new TDBGridKXP;
    grid->setObjectName(QString::fromLatin1(name));
    // ShowColumns casts the header to TColumnTitles without a check, so a grid handed to it must
    // have this header.
    grid->setHorizontalHeader(new TColumnTitles(grid));
    grid->AjustarDataSet(query);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    return grid;
}

// The grid shows the given fields in the given order; the query's other fields stay out
// of sight.
void ShowColumns(TDBGridKXP& grid, const std::vector<TColumn>& columns)
{
    const TDataSet* query = grid.DataSet();
    // A closed query is skipped: FormShow opens the goals first, and the reset this causes lays
    // out both grids while the operators may still be closed.
    if (query == nullptr || !query->Active())
        return;
    auto* titles = static_cast<TColumnTitles*>(grid.horizontalHeader());
    for (int column = 0; column < query->FieldCount(); ++column)
        grid.setColumnHidden(column, true);
    for (int visual = 0; visual < static_cast<int>(columns.size()); ++visual) {
        const TColumn& shown = columns[static_cast<std::size_t>(visual)];
        const TField* field = query->FindField(shown.field);
        if (field == nullptr)
            continue;
        // The logical index stays that of the field; moveSection changes just the position on
        // screen. As the columns are placed from the left, putting Nome at 1 does not disturb
        // MATRICULA at 0.
        const int logical = field->Index();
        grid.setColumnHidden(logical, false);
        titles->moveSection(titles->visualIndex(logical), visual);
        FormLayout::SetColumnWidthForTitle(grid, logical, shown.width);
        titles->SetAlignment(logical, shown.titleAlignment);
    }
}

QVBoxLayout* ButtonColumn(std::initializer_list<TFlatButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (TFlatButton* button : buttons) {
        button->setFixedSize(90, 28);
        column->addWidget(button);
    }
    // The stretch takes the spare height, so the buttons stay together at the top.
    column->addStretch();
    return column;
}

void ShowError(const QString& message) { Application->MessageBox(message, Translate("Warning"), MB_OK | MB_ICONERROR); }

}  // namespace

TpFrmLibraries::TpFrmLibraries(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("pFrmLibraries"));
    setWindowTitle(QStringLiteral("Goals Library"));
    resize(487, 297);

    pNotebook = new TNotebook;
    pNotebook->setObjectName(QStringLiteral("pNotebook"));
    // The pages are added in the order of TLibraryPage, because ShowLibraries passes that value on
    // as the page index: lpGoals is 0, lpOperators 1.
    BuildGoalsPage(*pNotebook->AddPage(QStringLiteral("Goals")));
    BuildOperatorsPage(*pNotebook->AddPage(QStringLiteral("Operator")));

    FlatPanel1 = new TFlatPanel;
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    FlatPanel1->setFixedHeight(41);
    pFlatButtonOk = FormLayout::Button("pFlatButtonOk", "&Ok");
    pFlatButtonOk->setFixedSize(80, 28);
    pFlatButtonOk->SetModalResult(mrOk);
    auto* bar = new QHBoxLayout(FlatPanel1);
    bar->addStretch();
    bar->addWidget(pFlatButtonOk);
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pNotebook, 1);
    layout->addWidget(FlatPanel1);

    // A reset of either model lays out both grids. The connection has to follow the Build calls,
    // which make DBGrid1 and DBGrid2.
    for (TDBGridKXP* grid : {DBGrid1, DBGrid2})
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { LayOutGrids(); });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // rect() starts at 0,0, so taking its centre from the screen's gives the top left corner: a
    // window of 487 by 297 starts 243 left of and 148 above the middle.
    move(screen.center() - rect().center());
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        // Runs after the pages and buttons exist, so their captions are there to be found.
        IvTranslator1->AddForm(this);
    }
}

void TpFrmLibraries::BuildGoalsPage(QWidget& page)
{
    DBGrid1 = NewGrid("DBGrid1", pDataModule->pQueryGoals.get());
    pFlatButtonNew = FormLayout::Button("pFlatButtonNew", "&New");
    pFlatButtonNew->OnClick = [this](QObject* sender) { pFlatButtonNewClick(sender); };
    pFlatButtonEdit = FormLayout::Button("pFlatButtonEdit", "&Edit");
    pFlatButtonEdit->OnClick = [this](QObject* sender) { pFlatButtonEditClick(sender); };
    pFlatButtonDelete = FormLayout::Button("pFlatButtonDelete", "&Delete");
    pFlatButtonDelete->OnClick = [this](QObject* sender) { pFlatButtonDeleteClick(sender); };
    auto* layout = new QHBoxLayout(&page);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ButtonColumn({pFlatButtonNew, pFlatButtonEdit, pFlatButtonDelete}));
}

void TpFrmLibraries::BuildOperatorsPage(QWidget& page)
{
    DBGrid2 = NewGrid("DBGrid2", pDataModule->pQueryOperator.get());
    pFlatButtonNewOperator = FormLayout::Button("pFlatButtonNewOperator", "&New");
    pFlatButtonNewOperator->OnClick = [this](QObject* sender) { pFlatButtonNewOperatorClick(sender); };
    pFlatButtonEditOperator = FormLayout::Button("pFlatButtonEditOperator", "&Edit");
    pFlatButtonEditOperator->OnClick = [this](QObject* sender) { pFlatButtonEditOperatorClick(sender); };
    pFlatButtonDeleteOperator = FormLayout::Button("pFlatButtonDeleteOperator", "&Delete");
    pFlatButtonDeleteOperator->OnClick = [this](QObject* sender) { pFlatButtonDeleteOperatorClick(sender); };
    auto* layout = new QHBoxLayout(&page);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(ButtonColumn({pFlatButtonNewOperator, pFlatButtonEditOperator, pFlatButtonDeleteOperator}));
}

// The grids' columns are laid out anew whenever their queries reopen.
void TpFrmLibraries::LayOutGrids()
{
    ShowColumns(*DBGrid1, {{QStringLiteral("GOAL"), 326, Qt::AlignLeft | Qt::AlignVCenter}});
    ShowColumns(*DBGrid2, {{QStringLiteral("MATRICULA"), 70, Qt::AlignCenter},
                           {QStringLiteral("Nome"), 263, Qt::AlignLeft | Qt::AlignVCenter}});
}

// Run at each showing, so the titles are in the language that Translate gives at that moment.
void TpFrmLibraries::TitleGrids()
{
    pDataModule->pQueryGoals->DeclareField(QStringLiteral("GOAL"), Translate("Goal"));
    pDataModule->pQueryOperator->DeclareField(QStringLiteral("MATRICULA"), Translate("Code"));
    pDataModule->pQueryOperator->DeclareField(QStringLiteral("Nome"), Translate("Name"));
}

void TpFrmLibraries::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the queries must not be opened again for those.
    if (!event->spontaneous())
        RunGuarded(this, [this] { FormShow(); });
}

void TpFrmLibraries::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // As in showEvent, minimising does not count, so the queries stay open behind a minimised
    // window.
    if (!event->spontaneous())
        RunGuarded(this, [this] { FormClose(); });
}

void TpFrmLibraries::FormShow()
{
    // The titles come first, because opening a query resets its grid's model and so lays out the
    // columns.
    TitleGrids();
    pDataModule->pQueryGoals->Open();
    pDataModule->pQueryOperator->Open();
}

void TpFrmLibraries::FormClose()
{
    pDataModule->pQueryGoals->Close();
    pDataModule->pQueryOperator->Close();
}

// Catches whatever the write throws, so the callers run on to their Refresh and the grid shows the
// stored values again after a failed write. The exception's own text is dropped; the user sees the
// given message.
void TpFrmLibraries::GuardWrite(const QString& message, const std::function<void()>& write)
{
    try {
        write();
    } catch (...) {
        ShowError(message);
    }
}

bool TpFrmLibraries::AskDelete(const QString& question, const QString& subject)
{
    // The English questions end in a line break, so the subject stands on its own line with the
    // question mark after it. An answer other than Yes counts as no.
    return Application->MessageBox(question + subject + QStringLiteral("?"), Translate("Warning"), MB_YESNO) == IDYES;
}

// The current row's identifier; 0 on an empty list.
int TpFrmLibraries::CurrentID(const TDataSet& query) { return query.FieldByName(QStringLiteral("ID"))->AsInteger(); }

void TpFrmLibraries::Refresh(TDataSet& query)
{
    // Closing first makes Open run the query anew, which picks up the row just written or removed.
    // Callers must be done with the current row by then.
    query.Close();
    query.Open();
}

void TpFrmLibraries::pFlatButtonNewClick(QObject*)
{
    const QString text =
        InputBox(Translate("Goals Library Maintenance"), Translate("Enter the new goal text:"), QString(), GoalSize());
    // Empty text ends the command, so it does not store a blank goal.
    if (text.isEmpty())
        return;
    const auto goal = std::make_unique<TGoal>();
    goal->SetText(text);
    GuardWrite(Translate("Error inserting new goal"), [&] { goal->Save(); });
    Refresh(*pDataModule->pQueryGoals);
}

void TpFrmLibraries::pFlatButtonEditClick(QObject*)
{
    const auto goal = std::make_unique<TGoal>();
    // Loaded by the current row's identifier, so Save works on an object that came from the table
    // and not on a new one, as in pFlatButtonNewClick.
    goal->Load(CurrentID(*pDataModule->pQueryGoals));
    const QString text =
        InputBox(Translate("Goals Library Maintenance"), Translate("Edit the goal text:"), goal->GetText(), GoalSize());
    // Unchanged text leaves nothing to save, so neither the write nor the reload takes place.
    if (text == goal->GetText())
        return;
    goal->SetText(text);
    GuardWrite(Translate("Error updating goal"), [&] { goal->Save(); });
    Refresh(*pDataModule->pQueryGoals);
}

void TpFrmLibraries::pFlatButtonDeleteClick(QObject*)
{
    TDataSet& goals = *pDataModule->pQueryGoals;
    if (!AskDelete(Translate("Are you sure to delete the goal\n"),
                   goals.FieldByName(QStringLiteral("GOAL"))->AsString()))
        return;
    const auto goal = std::make_unique<TGoal>();
    GuardWrite(Translate("Error updating goal"), [&] {
        // Read inside the guard, so a failure here is reported like one of the delete itself, and
        // before Refresh, which may leave the current row.
        goal->SetID(CurrentID(goals));
        goal->Delete();
    });
    Refresh(goals);
}

void TpFrmLibraries::pFlatButtonNewOperatorClick(QObject*)
{
    const auto dialog = std::make_unique<TpFormOperator>();
    pFormOperator = dialog.get();
    const bool confirmed = ShowModal(*dialog) == mrOk;
    if (confirmed) {
        const auto person = std::make_unique<TOperator>();
        // The dialog is closed by now but still owned here, so its edits can be read.
        person->SetCode(dialog->pFlatEditOperatorID->Text());
        person->SetName(dialog->pFlatEditOperatorName->Text());
        GuardWrite(Translate("Error Creating Operator"), [&] { person->Save(); });
        Refresh(*pDataModule->pQueryOperator);
    }
    // Cleared while the dialog still exists: the unique_ptr deletes it on return, and the global
    // must not outlive it.
    pFormOperator = nullptr;
}

void TpFrmLibraries::pFlatButtonEditOperatorClick(QObject*)
{
    const auto person = std::make_unique<TOperator>();
    // The stored operator fills the dialog and is changed after confirmation, so cancelling leaves
    // both the object and the table as they were.
    person->Load(CurrentID(*pDataModule->pQueryOperator));
    const auto dialog = std::make_unique<TpFormOperator>();
    pFormOperator = dialog.get();
    dialog->pFlatEditOperatorID->SetText(person->GetCode());
    dialog->pFlatEditOperatorName->SetText(person->GetName());
    const bool confirmed = ShowModal(*dialog) == mrOk;
    if (confirmed) {
        person->SetCode(dialog->pFlatEditOperatorID->Text());
        person->SetName(dialog->pFlatEditOperatorName->Text());
        GuardWrite(Translate("Error Updating Operator"), [&] { person->Save(); });
        Refresh(*pDataModule->pQueryOperator);
    }
    pFormOperator = nullptr;
}

void TpFrmLibraries::pFlatButtonDeleteOperatorClick(QObject*)
{
    TDataSet& operators = *pDataModule->pQueryOperator;
    if (!AskDelete(Translate("Are you sure to delete the Operator\n"),
                   operators.FieldByName(QStringLiteral("Nome"))->AsString()))
        return;
    const auto person = std::make_unique<TOperator>();
    GuardWrite(Translate("Error updating operator"), [&] {
        person->SetID(CurrentID(operators));
        person->Delete();
    });
    Refresh(operators);
}

void ShowLibraries(TLibraryPage page)
{
    const auto window = std::make_unique<TpFrmLibraries>();
    pFrmLibraries = window.get();
    window->pNotebook->SetPageIndex(page);
    // Set after construction, because the constructor gives the window the goals caption whichever
    // page is asked for.
    window->setWindowTitle(page == lpGoals ? Translate("Goals Library") : Translate("System User Library"));
    ShowModal(*window);
    // Hiding the window has run FormClose by now, so both shared queries are closed when the
    // caller goes on.
    pFrmLibraries = nullptr;
}
