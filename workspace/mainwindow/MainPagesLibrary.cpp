// The workout page, the side bar's library trees, the cycle construction pages and the
// operation pages of the main window.
#include "workspace/mainwindow/Main.h"

#include "model/TrainingProgramItem.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBTreeView.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/mainwindow/controllers/WorkoutController.h"
#include "workspace/support/FormLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// The sum gives 104 + 2 * 18 + 4 = 144 pixels. BuildWorkoutPage sizes both the template group and
// the scroll group beside it by TemplateHeight, so a change to NameTop or CellHeight moves the
// panels and resizes both groups together.
constexpr int NameTop = 104;
constexpr int CellHeight = 18;
constexpr int TemplateHeight = NameTop + 2 * CellHeight + 4;

// The panel gets the group as its parent and joins no layout, so it lies exactly where setGeometry
// puts it and is deleted with the group.
TFlatPanel* BarPanel(const QString& name, QWidget& parent)
{
    auto* panel = new TFlatPanel(&parent);
    panel->setObjectName(name);
    panel->SetColor(clWhite);
    return panel;
}

// Object names count from 1 while the arrays count from 0, so callers pass index + 1: for the
// first bar, Numbered("pPanelDur", 0 + 1) gives "pPanelDur1".
QString Numbered(const char* prefix, int number) { return QString::fromLatin1(prefix) + QString::number(number); }

}  // namespace

// Builds the controls first, then the groups with their layouts, and last the page's own grid.
// Most controls are made without a parent and gain one when the layout they are added to is
// installed on a widget; a control left out of every layout would have no owner. The grid's panel
// and the bars differ: they get their group as parent at once and are placed by hand.
void TpMainFormPeriodization::BuildWorkoutPage(QWidget& page)
{
    pFlatEditWorkoutName = ReadOnlyEntry("pFlatEditWorkoutName");
    pFlatEditWorkoutNInterv = ReadOnlyEntry("pFlatEditWorkoutNInterv");
    pFlatEditWorkoutNInterv->setFixedWidth(60);
    pFlatMemoWorkoutNotes = new TFlatMemo;
    pFlatMemoWorkoutNotes->setObjectName(QStringLiteral("pFlatMemoWorkoutNotes"));
    pFlatMemoWorkoutNotes->SetReadOnly(true);
    pFlatMemoWorkoutNotes->SetColor(FlatLook::EntryColor);
    // Three lines of the notes show at once.
    pFlatMemoWorkoutNotes->setFixedHeight(3 * pFlatMemoWorkoutNotes->fontMetrics().lineSpacing() + 10);
    pFlatColorComboBoxWorkoutColor = new TFlatColorComboBox;
    pFlatColorComboBoxWorkoutColor->setObjectName(QStringLiteral("pFlatColorComboBoxWorkoutColor"));
    pFlatColorComboBoxWorkoutColor->SetShowNames(false);
    pFlatColorComboBoxWorkoutColor->setEnabled(false);
    pFlatColorComboBoxWorkoutColor->setFixedWidth(60);
    pFlatColorComboBoxWorkoutColor->setToolTip("Choose a color to distinguish the workout at schedule");
    // Two alternative sets of fields share one place in the details: the workout's group on the
    // first page, its date and the assessment button on the second. The notebook spans all four
    // columns of the grid, so either page has the full width.
    pNotebookWorkout = new TNotebook;
    pNotebookWorkout->setObjectName(QStringLiteral("pNotebookWorkout"));
    QWidget* program = pNotebookWorkout->AddPage("PROGRAM");
    QWidget* scheduled = pNotebookWorkout->AddPage("SCHEDULED");
    pFlatEditWorkoutGroup = ReadOnlyEntry("pFlatEditWorkoutGroup");
    auto* programLayout = new QHBoxLayout(program);
    programLayout->setContentsMargins(0, 0, 0, 0);
    programLayout->addWidget(Caption("Workout Group"));
    programLayout->addWidget(pFlatEditWorkoutGroup, 1);
    pFlatEditScheduledWorkoutDate = ReadOnlyEntry("pFlatEditScheduledWorkoutDate");
    FlatButton1 = Button("FlatButton1", "View VT Assessment Data");
    FlatButton1->SetHint("Show the VT assessment values for this workout");
    auto* scheduledLayout = new QHBoxLayout(scheduled);
    scheduledLayout->setContentsMargins(0, 0, 0, 0);
    scheduledLayout->addWidget(Caption("Workout Date"));
    scheduledLayout->addWidget(pFlatEditScheduledWorkoutDate, 1);
    scheduledLayout->addWidget(FlatButton1);

    TFlatGroupBox* details = Group("FlatGroupBoxWorkoutDetails", "Workout Details");
    auto* detailGrid = new QGridLayout(details);
    detailGrid->addWidget(Caption("Workout Name"), 0, 0);
    detailGrid->addWidget(pFlatEditWorkoutName, 0, 1);
    detailGrid->addWidget(Caption("# of Intervals"), 0, 2);
    detailGrid->addWidget(pFlatEditWorkoutNInterv, 0, 3);
    detailGrid->addWidget(Caption("Notes"), 1, 0);
    detailGrid->addWidget(pFlatMemoWorkoutNotes, 1, 1);
    detailGrid->addWidget(Caption("Workout Color"), 1, 2);
    detailGrid->addWidget(pFlatColorComboBoxWorkoutColor, 1, 3);
    detailGrid->addWidget(pNotebookWorkout, 2, 0, 1, 4);
    detailGrid->setColumnStretch(1, 1);

    // The legend is as wide as its longest line; the details take the rest.
    TFlatGroupBox* zones = Group("FlatGroupBoxWorkoutZones", "Training Zones");
    zones->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* zoneLayout = new QVBoxLayout(zones);
    // Only the swatch size and the names are set here; colours and label texts stay blank until
    // other code fills the two arrays. Zone 0 becomes "pShapeWZone1Color" and
    // "pLabelWorkoutZone1".
    for (int zone = 0; zone < 5; ++zone) {
        auto* row = new QHBoxLayout;
        pShapeWZoneColor[zone] = new TFlatPanel;
        pShapeWZoneColor[zone]->setObjectName(Numbered("pShapeWZone", zone + 1) + "Color");
        pShapeWZoneColor[zone]->setFixedSize(14, 14);
        pLabelWorkoutZone[zone] = new QLabel;
        pLabelWorkoutZone[zone]->setObjectName(Numbered("pLabelWorkoutZone", zone + 1));
        row->addWidget(pShapeWZoneColor[zone]);
        row->addWidget(pLabelWorkoutZone[zone], 1);
        zoneLayout->addLayout(row);
    }

    // The grid's panel keeps its place; the workout controller fits its height to the group.
    pFlatGroupBoxIntervals = Group("pFlatGroupBoxIntervals", "Workout Intervals");
    // The panel is a plain child of the group, outside any layout, so its geometry holds until
    // code changes it. Put into a layout, it would be resized by that layout and lose the height
    // given to it from outside.
    pPanelGrid = new QWidget(pFlatGroupBoxIntervals);
    pPanelGrid->setObjectName(QStringLiteral("pPanelGrid"));
    pPanelGrid->setGeometry(8, 18, 428, 120);
    pStringGridWorkout = new TStringGrid(pPanelGrid, 4, 8);
    pStringGridWorkout->setObjectName(QStringLiteral("pStringGridWorkout"));
    pStringGridWorkout->SetFixed(0, 1);
    // The four widths add up to 406 of the panel's 428 pixels, which leaves 22 for the scroll bar
    // and the frame. Widen a column and the panel has to grow too, because the horizontal scroll
    // bar is switched off.
    const int widths[] = {139, 92, 83, 92};
    for (int column = 0; column < 4; ++column)
        pStringGridWorkout->SetColWidths(column, widths[column]);
    // A bar that is always there keeps the width left for the columns the same, however many rows
    // the grid has.
    pStringGridWorkout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pStringGridWorkout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(pPanelGrid))->addWidget(pStringGridWorkout);
    // Without margins the grid fills the panel completely, so setting the panel's height is enough
    // to size the grid.
    pPanelGrid->layout()->setContentsMargins(0, 0, 0, 0);
    pFlatGroupBoxIntervals->setMinimumHeight(90);

    pFlatGroupBoxCalories = Group("pFlatGroupBoxCalories", "Workout Calories");
    // A hidden widget takes no room in a layout, so the template row closes up to the intervals
    // until this group is shown.
    pFlatGroupBoxCalories->setVisible(false);
    auto* calories = new QGridLayout(pFlatGroupBoxCalories);
    calories->addWidget(Caption("Duration (min)"), 0, 0);
    calories->addWidget(Caption("Calories (kcal)"), 0, 1);
    for (int row = 0; row < 4; ++row) {
        // The byte array behind constData() is a temporary that lives until the end of this
        // statement, so the pointer may be used during the call but not kept. Durations are
        // read-only, while the calories beside them are made with Entry and can be typed.
        pFlatEditDuration[row] = ReadOnlyEntry(Numbered("pFlatEditDuration", row + 1).toLatin1().constData());
        pFlatEditCalories[row] = Entry(Numbered("pFlatEditCalories", row + 1).toLatin1().constData());
        calories->addWidget(pFlatEditDuration[row], row + 1, 0);
        calories->addWidget(pFlatEditCalories[row], row + 1, 1);
    }

    // The workout controller places the bars: each stands on its name cell, above the
    // duration cell, and grows up to 80 pixels.
    pFlatGroupBoxWorkoutIntervals = Group("pFlatGroupBoxWorkoutIntervals", "Workout Template");
    pFlatGroupBoxWorkoutIntervals->setFixedHeight(TemplateHeight);
    for (int bar = 0; bar < 7; ++bar) {
        pPanelInterval[bar] = BarPanel(Numbered("pPanelInterval", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        pPanelName[bar] = BarPanel(Numbered("pPanelName", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        pPanelDur[bar] = BarPanel(Numbered("pPanelDur", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        // The bar starts at 104 - 80 + 1 = 25 and covers rows 25 to 104, so it shares one pixel
        // row with the name cell that begins at 104. The duration cell begins at 121, the last row
        // of the name cell. These overlaps make touching borders look like one line.
        pPanelInterval[bar]->setGeometry(4, NameTop - 80 + 1, 80, 80);
        pPanelName[bar]->setGeometry(4, NameTop, 80, CellHeight);
        pPanelDur[bar]->setGeometry(4, NameTop + CellHeight - 1, 80, CellHeight);
        // All seven bars start on the same spot, so the panels stay hidden until each has been
        // given its own place; shown earlier, they would lie on top of each other.
        for (TFlatPanel* panel : {pPanelInterval[bar], pPanelName[bar], pPanelDur[bar]})
            panel->setVisible(false);
    }
    pFlatGroupBoxScrollPeriods = Group("pFlatGroupBoxScrollPeriods", QString());
    pFlatButtonPrevIntervals = SmallButton("pFlatButtonPrevIntervals", "<", 14);
    pFlatButtonNextIntervals = SmallButton("pFlatButtonNextIntervals", ">", 14);
    auto* scroll = new QVBoxLayout(pFlatGroupBoxScrollPeriods);
    // Of the 144 pixels of height, 18 + 1 go to the margins, which leaves 125 for two buttons of
    // 40 each and the spacing between them.
    scroll->setContentsMargins(1, 18, 1, 1);
    for (TFlatButton* button : {pFlatButtonPrevIntervals, pFlatButtonNextIntervals}) {
        button->setFixedHeight(40);
        button->setVisible(false);
        scroll->addWidget(button);
    }
    // Beside the template, keeping its place while hidden so that the bars' width stays.
    pFlatGroupBoxScrollPeriods->setFixedSize(18, TemplateHeight);
    // sizePolicy() returns a copy, so the flag has no effect until the changed policy is handed
    // back with setSizePolicy.
    QSizePolicy keepPlace = pFlatGroupBoxScrollPeriods->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pFlatGroupBoxScrollPeriods->setSizePolicy(keepPlace);
    pFlatGroupBoxScrollPeriods->setVisible(false);
    auto* templateRow = new QHBoxLayout;
    templateRow->setSpacing(2);
    templateRow->addWidget(pFlatGroupBoxWorkoutIntervals, 1);
    templateRow->addWidget(pFlatGroupBoxScrollPeriods);

    pFlatButtonWorkoutOk = Button("pFlatButtonWorkoutOk", "Ok");
    FlatButton2 = Button("FlatButton2", "Cancel");
    FlatButton2->setVisible(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(pFlatButtonWorkoutOk);
    bottom->addWidget(FlatButton2);

    auto* layout = new QGridLayout(&page);
    layout->addWidget(details, 0, 0);
    layout->addWidget(zones, 0, 1);
    layout->addWidget(pFlatGroupBoxIntervals, 1, 0, 1, 2);
    layout->addWidget(pFlatGroupBoxCalories, 2, 0, 1, 2);
    layout->addLayout(templateRow, 3, 0, 1, 2);
    layout->addLayout(bottom, 4, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 1);
    // Only the row of the intervals group stretches, so spare page height goes to the grid's group
    // and not to the template, whose height is fixed.
    layout->setRowStretch(1, 1);
}

namespace {

// Holds what differs between the cycle pages. The three names point to string literals, so they
// stay valid when the struct is returned by value. The list has one colour for each grid column,
// six in every kind, and must keep step with the column count in BuildCyclePage.
struct TCycleKind {
    const char* detail;
    const char* listHeading;
    const char* gridName;
    QList<TColor> colours;
};

// The first and last columns have this colour in every kind; only the four between them vary.
const TColor Sand = RGBColor(239, 233, 224);

TCycleKind CycleKind(int kind)
{
    // The kinds are page indexes. The default case serves 5, the macrocycle, and would also take
    // any number other than 3 and 4. Each list heading names the level below: a microcycle lists
    // workouts, a mesocycle microcycles, a macrocycle mesocycles.
    switch (kind) {
    case 3:
        return {"Microcycle detail",
                "Workouts",
                "pStringGridMicrocycle",
                {Sand, RGBColor(177, 202, 147), RGBColor(176, 88, 95), RGBColor(177, 202, 147), RGBColor(176, 88, 95),
                 Sand}};
    case 4:
        return {
            "Mesocycle detail",
            "Microcycles",
            "pStringGridMesocycle",
            {Sand, RGBColor(255, 209, 87), RGBColor(80, 129, 81), RGBColor(176, 88, 95), RGBColor(80, 129, 81), Sand}};
    default:
        return {
            "Macrocycle detail",
            "Mesocycles",
            "pStringGridMacrocycle",
            {Sand, RGBColor(255, 209, 87), RGBColor(80, 129, 81), RGBColor(176, 88, 95), RGBColor(80, 129, 81), Sand}};
    }
}

// A cycle grid paints its own cells: the column's colour, the text in black, and a black
// frame around the selected cell.
class TCycleCellPainter : public QStyledItemDelegate {
public:
    // The list is taken by value and moved into the member, so the painter has its own copy and
    // doesn't depend on the TCycleKind it came from.
    TCycleCellPainter(QList<TColor> colours, QObject* parent)
        : QStyledItemDelegate(parent), colours_(std::move(colours))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class's paint is not called, so background, text and selection come from here
        // alone. The painter is shared with the cells drawn after this one; save and restore keep
        // the black pen from carrying over to them.
        painter->save();
        painter->fillRect(option.rect, ColorToQColor(colours_.value(index.column())));
        painter->setPen(Qt::black);
        // The text begins 5 pixels from the left edge and 10 from the top, with no margin on the
        // right or below.
        painter->drawText(option.rect.adjusted(5, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        // With a one-pixel pen, drawRect draws its right and bottom lines just outside the
        // rectangle. Taking one pixel off both keeps the frame inside the cell, where the next
        // cell's fill can't paint over it.
        if (option.state.testFlag(QStyle::State_Selected))
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    // Indexed by column through value(), which returns a default TColor for a column beyond the
    // list where at() or [] would run past its end.
    QList<TColor> colours_;
};

// Nothing fills the cycle grids, so the question deletes nothing whatever the answer.
void AskCycleGridDelete(const char* question)
{
    Application->MessageBox(Translate(question), Translate("Warning"), MB_OK | MB_ICONQUESTION);
}

// The item type of a side-bar group's tree; 0 for the Start group, which has no tree.
int ItemTypeOfGroup(int group)
{
    // The numbers are the groups' positions in the side bar, the same ones ShowCyclePage uses for
    // its flags and its active group. Reordering the bar therefore means changing all of them. An
    // index outside 1 to 4, such as -1, gives 0 just as the Start group does.
    switch (group) {
    case 1: return itWorkout;
    case 2: return itMicrocycle;
    case 3: return itMesocycle;
    case 4: return itMacrocycle;
    default: return 0;
    }
}

}  // namespace

// kind: 3 microcycle, 4 mesocycle, 5 macrocycle (the page index).
void TpMainFormPeriodization::BuildCyclePage(QWidget& page, int kind)
{
    // One method builds all three pages; the kind selects the texts, the colours and the member
    // that receives the grid. It has to run for each kind before BindCyclePages, which attaches
    // key handlers through those members.
    const TCycleKind cycle = CycleKind(kind);
    TFlatGroupBox* detail = Group("FlatGroupBoxCycleDetail", cycle.detail);
    auto* grid = new QGridLayout(detail);
    grid->addWidget(Caption("Group"), 0, 0);
    grid->addWidget(Entry("FlatEditCycleGroup"), 0, 1);
    grid->addWidget(Caption("Name"), 1, 0);
    grid->addWidget(Entry("FlatEditCycleName"), 1, 1);
    grid->addWidget(Caption(kind == 3 ? "Notes" : kind == 4 ? "Name" : "Note"), 2, 0);
    auto* notes = new TFlatMemo;
    notes->SetColor(FlatLook::EntryColor);
    notes->setFixedHeight(44);
    grid->addWidget(notes, 2, 1);
    // The macrocycle page has no colour row, so its form ends with the note.
    if (kind != 5) {
        grid->addWidget(Caption(kind == 3 ? "Microcycle Color" : "Mesocycle Color"), 3, 0);
        grid->addWidget(new TFlatColorComboBox, 3, 1);
    }
    auto* heading = Caption(cycle.listHeading);
    heading->setStyleSheet(QStringLiteral("background: rgb(51, 102, 153); color: white; padding: 3px;"));
    // Six columns and a single row, with no fixed cells, so every cell is painted by the delegate
    // as part of the cycle.
    auto* cells = new TStringGrid(nullptr, 6, 1);
    cells->setObjectName(QString::fromLatin1(cycle.gridName));
    cells->SetFixed(0, 0);
    cells->SetDefaultRowHeight(44);
    for (int column = 0; column < 6; ++column)
        cells->SetColWidths(column, 76);
    // A view doesn't take ownership of its delegate. Naming the grid as the parent ties the
    // painter's life to the grid's.
    cells->setItemDelegate(new TCycleCellPainter(cycle.colours, cells));
    // One row of 44 pixels plus 4 spare. Both scroll bars are off, so a second row would be out of
    // sight unless this height grew as well.
    cells->setFixedHeight(44 + 4);
    cells->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cells->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the grid in the member that belongs to its kind; without this the local pointer would
    // be lost when the method ends.
    if (kind == 3)
        pStringGridMicrocycle = cells;
    else if (kind == 4)
        pStringGridMesocycle = cells;
    else
        pStringGridMacrocycle = cells;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    TFlatButton* ok = Button("FlatButtonCycleOk", "Ok");
    TFlatButton* cancel = Button("FlatButtonCycleCancel", "Cancel");
    // Both lead back to the cycle's operation page.
    const TNotifyEvent back = kind == 3 ? TNotifyEvent([this](QObject* sender) { FlatButton10Click(sender); })
                            : kind == 4 ? TNotifyEvent([this](QObject* sender) { FlatButton33Click(sender); })
                                        : TNotifyEvent([this](QObject* sender) { FlatButton35Click(sender); });
    // Each lambda has a type of its own, and the conditional expression needs one common type,
    // hence the TNotifyEvent around each. For kind 3 the path runs through FlatButton10Click to
    // PeriodizationMicrocyclesClick and so to page 9.
    ok->OnClick = back;
    cancel->OnClick = back;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(detail);
    layout->addWidget(heading);
    layout->addWidget(cells);
    layout->addStretch();
    layout->addLayout(buttons);
}

// kind: 8 workouts, 9 microcycles, 10 mesocycles, 11 macrocycles (the page index).
void TpMainFormPeriodization::BuildOperationsPage(QWidget& page, int kind)
{
    // Every case has to fill all four entries, because the loop below uses each pointer without a
    // test. The chained assignments also keep each button in its member, where BindCyclePages
    // finds it.
    TFlatButton* buttons[4] = {};
    switch (kind) {
    case 8:
        buttons[0] = pFlatButtonNewWorkout = Button("pFlatButtonNewWorkout", "New Workout");
        buttons[1] = pFlatButtonEditWorkout = Button("pFlatButtonEditWorkout", "Edit Workout");
        buttons[2] = pFlatButtonDeleteWorkout = Button("pFlatButtonDeleteWorkout", "Delete Workout");
        buttons[3] = pFlatButtonReturnFromWorkout = Button("pFlatButtonReturnFromWorkout", "Return");
        break;
    case 9:
        buttons[0] = pFlatButtonNewMicrocycle = Button("pFlatButtonNewMicrocycle", "New Microcycle");
        buttons[1] = pFlatButtonEditMicrocycle = Button("pFlatButtonEditMicrocycle", "Edit Microcycle");
        buttons[2] = pFlatButtonDeleteMicrocycle = Button("pFlatButtonDeleteMicrocycle", "Delete Microcycle");
        buttons[3] = pFlatButtonReturnFromMicrocycle = Button("pFlatButtonReturnFromMicrocycle", "Return");
        break;
    case 10:
        buttons[0] = pFlatButtonNewMesocycle = Button("pFlatButtonNewMesocycle", "New Mesocycle");
        buttons[1] = pFlatButtonEditMesocycle = Button("pFlatButtonEditMesocycle", "Edit Mesocycle");
        buttons[2] = pFlatButtonDeleteMesocycle = Button("pFlatButtonDeleteMesocycle", "Delete Mesocycle");
        buttons[3] = pFlatButtonReturnFromMesocycles = Button("pFlatButtonReturnFromMesocycles", "Return");
        break;
    // Serves 11, the macrocycles, and any kind not listed above.
    default:
        buttons[0] = pFlatButtonNewMacrocycle = Button("pFlatButtonNewMacrocycle", "New Macrocycle");
        buttons[1] = pFlatButtonEditMacrocycle = Button("pFlatButtonEditMacrocycle", "Edit Macrocycle");
        buttons[2] = pFlatButtonDeleteMacrocycle = Button("pFlatButtonDeleteMacrocycle", "Delete Macrocycle");
        buttons[3] = pFlatButtonReturnFromMacrocycles = Button("pFlatButtonReturnFromMacrocycles", "Return");
        break;
    }
    auto* layout = new QVBoxLayout(&page);
    // This stretch and the one after the loop share the spare height equally, which centres the
    // four buttons vertically.
    layout->addStretch();
    for (TFlatButton* button : buttons) {
        button->setFixedSize(200, 36);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

void TpMainFormPeriodization::BindSideBar()
{
    // Needs the bar and all four trees to exist already, since the handlers are stored in the
    // objects themselves. The lambdas capture this, so the form has to outlive any event they
    // receive.
    pDCOutBar->OnChanging = [this](QObject* sender, TDCOutBarGroup* group, bool& allow) {
        pDCOutBarChanging(sender, group, allow);
    };
    for (TvgDBTreeView* tree :
         {pDBTreeViewWorkouts, pDBTreeViewMicrocycles, pDBTreeViewMesocycles, pDBTreeViewMacrocycles}) {
        // Node creation and images follow the same rules for every kind of item, so the four trees
        // share both handlers. Dragging is bound tree by tree, because each handler reads the
        // selection of its own tree.
        tree->OnCreateNode = [this](QObject* sender, TTreeNode* node, TDataSet* dataSet) {
            pDBTreeViewCreateNode(sender, node, dataSet);
        };
        tree->OnGetImageIndex = [this](QObject* sender, TTreeNode* node) { pDBTreeViewGetImageIndex(sender, node); };
    }
    pDBTreeViewWorkouts->OnDblClick = [this](QObject* sender) { pDBTreeViewWorkoutsDblClick(sender); };
    pDBTreeViewWorkouts->OnStartDrag = [this](QObject* sender) { pDBTreeViewWorkoutsStartDrag(sender); };
    pDBTreeViewMicrocycles->OnStartDrag = [this](QObject* sender) { pDBTreeViewMicrocyclesStartDrag(sender); };
    pDBTreeViewMesocycles->OnStartDrag = [this](QObject* sender) { pDBTreeViewMesocyclesStartDrag(sender); };
    pDBTreeViewMacrocycles->OnStartDrag = [this](QObject* sender) { pDBTreeViewMacrocyclesStartDrag(sender); };
}

// The text takes no item type from here; the groups differ only in the ItemType parameter that
// pDCOutBarChanging sets.
QString TpMainFormPeriodization::BuildTrainingItemsQuery() { return TpDataModule::TreeViewsSQL(); }

// All four trees hang on the one query, so only the active group's tree shows its rows;
// the Start group leaves the query closed and the trees empty.
void TpMainFormPeriodization::pDCOutBarChanging(QObject*, TDCOutBarGroup* NewGroup, bool&)
{
    // The query is closed before its text is replaced, and the parameter is set between the new
    // text and Open. Clear comes before Add because Add appends: without it each change of group
    // would leave the former statement in front of the new one.
    TQuery& query = *pDataModule->pQueryTreeViews;
    query.Close();
    query.SQL()->Clear();
    query.SQL()->Add(BuildTrainingItemsQuery());
    // The type comes from the group being opened, not from the bar's active group, as the event is
    // raised while the change is under way. Position 2, for example, gives itMicrocycle. The last
    // argument is ignored, so this handler never refuses a change.
    const int itemType = ItemTypeOfGroup(pDCOutBar->IndexOf(NewGroup));
    if (itemType == 0)
        return;
    query.ParamByName("ItemType")->SetAsInteger(itemType);
    query.Open();
    FitSideBar();
}

// Groups carry -1, so that they can be neither shown nor dragged.
void TpMainFormPeriodization::pDBTreeViewCreateNode(QObject*, TTreeNode* Node, TDataSet* DataSet)
{
    // A row whose GROUPID is zero or negative is a group itself. So GROUPID 0 with ID 12 stores
    // -1, while GROUPID 12 with ID 40 stores 40. The double click and the drag handlers depend on
    // this sign.
    const bool group = DataSet->FieldByName(QStringLiteral("GROUPID"))->AsInteger() <= 0;
    Node->Data = group ? -1 : DataSet->FieldByName(QStringLiteral("ID"))->AsInteger();
}

void TpMainFormPeriodization::pDBTreeViewGetImageIndex(QObject*, TTreeNode* Node)
{
    // Nodes below the top level get image 1; top-level nodes keep the index they have.
    // SelectedIndex is set to the same number so that the picture stays the same when the node is
    // selected.
    if (Node->Level() > 0) {
        Node->ImageIndex = 1;
        Node->SelectedIndex = 1;
    }
}

// A group, with or without workouts below it, has no workout to show.
void TpMainFormPeriodization::pDBTreeViewWorkoutsDblClick(QObject*)
{
    // The three tests cover no selection, a node with children, and a group that is empty: the
    // last has no children and is recognised only by its -1.
    const TTreeNode* node = pDBTreeViewWorkouts->Selected();
    if (node == nullptr || node->HasChildren() || node->Data < 0)
        return;
    // The form changes state before the controller shows the workout. The node is read once more
    // after that, so the state change must not rebuild the tree.
    SetFormState(stWorkoutOnView);
    pWorkoutController->ShowWorkout(node->Data);
}

void TpMainFormPeriodization::pDBTreeViewWorkoutsStartDrag(QObject*)
{
    // All four trees write to the one DraggedItemID, which holds the ID but not the kind of item.
    // A group leaves -1 there, so code that handles the drop has to take a negative value as
    // nothing to drop.
    DraggedItemID = pDBTreeViewWorkouts->Selected()->Data;
}

void TpMainFormPeriodization::pDBTreeViewMicrocyclesStartDrag(QObject*)
{
    DraggedItemID = pDBTreeViewMicrocycles->Selected()->Data;
}

void TpMainFormPeriodization::pDBTreeViewMesocyclesStartDrag(QObject*)
{
    DraggedItemID = pDBTreeViewMesocycles->Selected()->Data;
}

void TpMainFormPeriodization::pDBTreeViewMacrocyclesStartDrag(QObject*)
{
    DraggedItemID = pDBTreeViewMacrocycles->Selected()->Data;
}

void TpMainFormPeriodization::BindCyclePages()
{
    // The buttons and grids bound here are created by BuildOperationsPage and BuildCyclePage, so
    // both must have run for all their kinds first.
    PeriodizationWorkouts->OnClick = [this](QObject* sender) { PeriodizationWorkoutsClick(sender); };
    PeriodizationMicrocycles->OnClick = [this](QObject* sender) { PeriodizationMicrocyclesClick(sender); };
    PeriodizationMesocycles->OnClick = [this](QObject* sender) { PeriodizationMesocyclesClick(sender); };
    PeriodizationMacrocycles->OnClick = [this](QObject* sender) { PeriodizationMacrocyclesClick(sender); };
    pFlatButtonNewWorkout->OnClick = [this](QObject* sender) { pFlatButtonNewWorkoutClick(sender); };
    pFlatButtonNewMicrocycle->OnClick = [this](QObject* sender) { pFlatButtonNewMicrocycleClick(sender); };
    pFlatButtonNewMesocycle->OnClick = [this](QObject* sender) { pFlatButtonNewMesocycleClick(sender); };
    pFlatButtonNewMacrocycle->OnClick = [this](QObject* sender) { pFlatButtonNewMacrocycleClick(sender); };
    // Returning is the same action from every operations page, so the four buttons share the
    // handler named after the macrocycles.
    for (TFlatButton* back : {pFlatButtonReturnFromWorkout, pFlatButtonReturnFromMicrocycle,
                              pFlatButtonReturnFromMesocycles, pFlatButtonReturnFromMacrocycles})
        back->OnClick = [this](QObject* sender) { pFlatButtonReturnFromMacrocyclesClick(sender); };
    // Makes one key handler for each question. The inner lambda copies only the pointer, which
    // stays good because the questions are string literals. Keys other than Delete are ignored.
    const auto deleteKey = [](const char* question) {
        return [question](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Delete)
                AskCycleGridDelete(question);
        };
    };
    pStringGridMicrocycle->OnKeyDown = deleteKey("Are you sure to delete this workout?");
    pStringGridMesocycle->OnKeyDown = deleteKey("Are you sure to delete this item?");
    pStringGridMacrocycle->OnKeyDown = deleteKey("Are you sure to delete this item?");
}

void TpMainFormPeriodization::ShowCyclePage(int page, const QString& header, const std::array<bool, 5>& enabled,
                                            int activeGroup)
{
    // The flags follow the side bar's order: Start, workouts, microcycles, mesocycles,
    // macrocycles. They are applied before the group is activated, so the target is already
    // enabled when it opens. A negative activeGroup leaves the open group alone.
    SetPage(page, header);
    for (int group = 0; group < static_cast<int>(enabled.size()); ++group)
        pDCOutBar->Groups(group)->SetEnabled(enabled[static_cast<std::size_t>(group)]);
    if (activeGroup >= 0)
        pDCOutBar->SetActiveGroup(activeGroup);
}

void TpMainFormPeriodization::PeriodizationWorkoutsClick(QObject*)
{
    // On the four options pages only the library of the page's own kind is enabled, and it is
    // opened: here position 1, the workouts.
    ShowCyclePage(8, Translate("Workout Options"), {false, true, false, false, false}, 1);
}

void TpMainFormPeriodization::PeriodizationMicrocyclesClick(QObject*)
{
    ShowCyclePage(9, Translate("Microcycle Options"), {false, false, true, false, false}, 2);
}

void TpMainFormPeriodization::PeriodizationMesocyclesClick(QObject*)
{
    ShowCyclePage(10, Translate("Mesocycle Options"), {false, false, false, true, false}, 3);
}

void TpMainFormPeriodization::PeriodizationMacrocyclesClick(QObject*)
{
    ShowCyclePage(11, Translate("Macrocycle Options"), {false, false, false, false, true}, 4);
}

// Ok and Cancel on the microcycle page arrive here through the handler made in BuildCyclePage; the
// two methods below do the same for the other cycles.
void TpMainFormPeriodization::FlatButton10Click(QObject* Sender) { PeriodizationMicrocyclesClick(Sender); }

void TpMainFormPeriodization::FlatButton33Click(QObject* Sender) { PeriodizationMesocyclesClick(Sender); }

void TpMainFormPeriodization::FlatButton35Click(QObject* Sender) { PeriodizationMacrocyclesClick(Sender); }

void TpMainFormPeriodization::pFlatButtonNewWorkoutClick(QObject*)
{
    // The only caller that passes -1. The New Workout button is on the workout options page, whose
    // handler has already opened group 1.
    ShowCyclePage(2, Translate("Exercise Workout Planning"), {false, true, false, false, false}, -1);
}

void TpMainFormPeriodization::pFlatButtonNewMicrocycleClick(QObject*)
{
    // A construction page enables two libraries: the cycle's own and the one of the level below,
    // which supplies its parts. Here these are microcycles and workouts, with the microcycles
    // opened first.
    ShowCyclePage(3, Translate("Microycle Construction"), {false, true, true, false, false}, 2);
}

void TpMainFormPeriodization::pFlatButtonNewMesocycleClick(QObject*)
{
    ShowCyclePage(4, Translate("Mesocycle Construction"), {false, false, true, true, false}, 3);
}

void TpMainFormPeriodization::pFlatButtonNewMacrocycleClick(QObject*)
{
    // The highest level follows the same pattern: mesocycles at position 3 as parts, macrocycles
    // at position 4 opened.
    ShowCyclePage(5, Translate("Macroycle Construction"), {false, false, false, true, true}, 4);
}

// Leaving an operations page takes the same path as closing a prescription, so a change in
// ClosePrescriptionClick affects all four Return buttons too.
void TpMainFormPeriodization::pFlatButtonReturnFromMacrocyclesClick(QObject* Sender) { ClosePrescriptionClick(Sender); }
