// The workout page, the cycle construction pages and the operation pages of the main window.
#include "workspace/Main.h"

#include "platform/ui/FlatControls.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "workspace/FormLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// Top of the row of name cells, in pixels from the top of the template group. A bar of the full 80
// pixels starts at 104 - 80 + 1 = 25, which leaves the space above it for the group's title.
constexpr int NameTop = 104;
constexpr int CellHeight = 18;
// Two rows of cells and a small margin: 104 + 2 * 18 + 4 = 144. The duration cells end at 104 + 17
// + 18 = 139, so they fit inside.
constexpr int TemplateHeight = NameTop + 2 * CellHeight + 4;

// The parent is passed at once because these panels are placed by geometry, and no layout would
// give them one later.
TFlatPanel* BarPanel(const QString& name, QWidget& parent)
{
    auto* panel = new TFlatPanel(&parent);
    panel->setObjectName(name);
    panel->SetColor(clWhite);
    return panel;
}

QString Numbered(const char* prefix, int number) { return QString::fromLatin1(prefix) + QString::number(number); }

}  // namespace

// Creates the controls of the page, groups them in boxes, and sets the boxes in a page grid at the
// end. Names, notes, date and durations are made read-only; what they show is filled in elsewhere,
// as are the heights, widths and visibility of the bars.
void TpMainFormPeriodization::BuildWorkoutPage(QWidget& page)
{
    pFlatEditWorkoutName = ReadOnlyEntry("pFlatEditWorkoutName");
    pFlatEditWorkoutNInterv = ReadOnlyEntry("pFlatEditWorkoutNInterv");
    pFlatEditWorkoutNInterv->setFixedWidth(60);
    pFlatMemoWorkoutNotes = new TFlatMemo;
    pFlatMemoWorkoutNotes->setObjectName(QStringLiteral("pFlatMemoWorkoutNotes"));
    pFlatMemoWorkoutNotes->SetReadOnly(true);
    pFlatMemoWorkoutNotes->SetColor(FlatLook::EntryColor);
    pFlatMemoWorkoutNotes->setFixedHeight(44);
    pFlatColorComboBoxWorkoutColor = new TFlatColorComboBox;
    pFlatColorComboBoxWorkoutColor->setObjectName(QStringLiteral("pFlatColorComboBoxWorkoutColor"));
    pFlatColorComboBoxWorkoutColor->SetShowNames(false);
    // The box only displays the workout's colour here; being disabled, it cannot be opened by the
    // user.
    pFlatColorComboBoxWorkoutColor->setEnabled(false);
    pFlatColorComboBoxWorkoutColor->setFixedWidth(60);
    pFlatColorComboBoxWorkoutColor->setToolTip("Choose a color to distinguish the workout at schedule");
    // Two pages share one place in the details: PROGRAM shows the workout's group, SCHEDULED its
    // date and the button for the VT data. This method does not choose between them.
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

    TFlatGroupBox* zones = Group("FlatGroupBoxWorkoutZones", "Training Zones");
    zones->setMinimumWidth(200);
    auto* zoneLayout = new QVBoxLayout(zones);
    for (int zone = 0; zone < 5; ++zone) {
        auto* row = new QHBoxLayout;
        pShapeWZoneColor[zone] = new TFlatPanel;
        // Zone 0 gives "pShapeWZone1Color": the number stands inside the name, so the suffix is
        // added after Numbered.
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
    // A child of the group but in no layout of it. A layout on the group would set the panel's
    // size itself and override the geometry given here and any height set later.
    pPanelGrid = new QWidget(pFlatGroupBoxIntervals);
    pPanelGrid->setObjectName(QStringLiteral("pPanelGrid"));
    pPanelGrid->setGeometry(8, 18, 428, 120);
    // Four columns and eight rows, of which SetFixed keeps no column and one row as headings.
    pStringGridWorkout = new TStringGrid(pPanelGrid, 4, 8);
    pStringGridWorkout->setObjectName(QStringLiteral("pStringGridWorkout"));
    pStringGridWorkout->SetFixed(0, 1);
    // The widths add up to 139 + 92 + 83 + 92 = 406. The panel is 428 wide, so 22 pixels remain
    // for the frame and the vertical scroll bar. That bar is always on, so the room for the
    // columns does not depend on the number of rows.
    const int widths[] = {139, 92, 83, 92};
    for (int column = 0; column < 4; ++column)
        pStringGridWorkout->SetColWidths(column, widths[column]);
    pStringGridWorkout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pStringGridWorkout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(pPanelGrid))->addWidget(pStringGridWorkout);
    pPanelGrid->layout()->setContentsMargins(0, 0, 0, 0);
    // Needed because the grid's panel is in no layout of the group, so the group gets no minimum
    // height from it.
    pFlatGroupBoxIntervals->setMinimumHeight(90);

    pFlatGroupBoxCalories = Group("pFlatGroupBoxCalories", "Workout Calories");
    // While hidden, this group takes no room in the page's grid, and the rows around it close up.
    // The scroll group further down is set to behave otherwise.
    pFlatGroupBoxCalories->setVisible(false);
    auto* calories = new QGridLayout(pFlatGroupBoxCalories);
    calories->addWidget(Caption("Duration (min)"), 0, 0);
    calories->addWidget(Caption("Calories (kcal)"), 0, 1);
    for (int row = 0; row < 4; ++row) {
        // Row 0 of the layout holds the two captions, so index 0 goes to layout row 1 and is named
        // "pFlatEditDuration1". The temporary from toLatin1 lives until the call returns, which is
        // as long as the pointer is good.
        pFlatEditDuration[row] = ReadOnlyEntry(Numbered("pFlatEditDuration", row + 1).toLatin1().constData());
        pFlatEditCalories[row] = Entry(Numbered("pFlatEditCalories", row + 1).toLatin1().constData());
        calories->addWidget(pFlatEditDuration[row], row + 1, 0);
        calories->addWidget(pFlatEditCalories[row], row + 1, 1);
    }

    // The workout controller places the bars: each stands on its name cell, above the
    // duration cell, and grows up to 80 pixels.
    pFlatGroupBoxWorkoutIntervals = Group("pFlatGroupBoxWorkoutIntervals", "Workout Template");
    pFlatGroupBoxWorkoutIntervals->setFixedHeight(TemplateHeight);
    // Each of the seven bars is three panels: the bar, its name and its duration. They all start
    // on top of each other at x = 4 and hidden, so a bar must be both placed and shown before it
    // can be seen.
    for (int bar = 0; bar < 7; ++bar) {
        pPanelInterval[bar] = BarPanel(Numbered("pPanelInterval", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        pPanelName[bar] = BarPanel(Numbered("pPanelName", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        pPanelDur[bar] = BarPanel(Numbered("pPanelDur", bar + 1), *pFlatGroupBoxWorkoutIntervals);
        // The offsets of one pixel make neighbours share their edge. The bar covers rows 25 to
        // 104, the name cell 104 to 121 and the duration cell 121 to 138. A bar of height h
        // therefore needs its top at NameTop - h + 1 to stand on the name cell.
        pPanelInterval[bar]->setGeometry(4, NameTop - 80 + 1, 80, 80);
        pPanelName[bar]->setGeometry(4, NameTop, 80, CellHeight);
        pPanelDur[bar]->setGeometry(4, NameTop + CellHeight - 1, 80, CellHeight);
        for (TFlatPanel* panel : {pPanelInterval[bar], pPanelName[bar], pPanelDur[bar]})
            panel->setVisible(false);
    }
    pFlatGroupBoxScrollPeriods = Group("pFlatGroupBoxScrollPeriods", QString());
    pFlatButtonPrevIntervals = Button("pFlatButtonPrevIntervals", "<");
    pFlatButtonNextIntervals = Button("pFlatButtonNextIntervals", ">");
    auto* scroll = new QVBoxLayout(pFlatGroupBoxScrollPeriods);
    scroll->setContentsMargins(1, 18, 1, 1);
    for (TFlatButton* button : {pFlatButtonPrevIntervals, pFlatButtonNextIntervals}) {
        button->setFixedSize(14, 40);
        // The buttons are hidden on their own as well as through their group. Qt keeps a child
        // that was hidden explicitly hidden when its parent is shown, so showing the group alone
        // brings up an empty box.
        button->setVisible(false);
        scroll->addWidget(button);
    }
    // Beside the template, keeping its place while hidden so that the bars' width stays.
    pFlatGroupBoxScrollPeriods->setFixedSize(18, TemplateHeight);
    // sizePolicy returns a copy, so the change takes effect only once it is set back on the
    // widget.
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
    // A hidden button takes no room in the row, so Ok stands at the right edge.
    FlatButton2->setVisible(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(pFlatButtonWorkoutOk);
    bottom->addWidget(FlatButton2);

    // Details and training zones share row 0, with spare width split 2 to 1; the other rows span
    // both columns. Row 1, the intervals, is the one with a row stretch and so takes the spare
    // height. That is why the height of the intervals group varies with the window.
    auto* layout = new QGridLayout(&page);
    layout->addWidget(details, 0, 0);
    layout->addWidget(zones, 0, 1);
    layout->addWidget(pFlatGroupBoxIntervals, 1, 0, 1, 2);
    layout->addWidget(pFlatGroupBoxCalories, 2, 0, 1, 2);
    layout->addLayout(templateRow, 3, 0, 1, 2);
    layout->addLayout(bottom, 4, 0, 1, 2);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

namespace {

// What differs between the cycle pages. The pointers refer to string literals, so copying the
// struct is harmless. The list must hold six colours, one for each column of the grid, as
// BuildCyclePage indexes it from 0 to 5.
struct TCycleKind {
    const char* detail;
    const char* listHeading;
    const char* gridName;
    QList<TColor> colours;
};

// Colour of the first and last cell in each kind of cycle.
const TColor Sand = RGBColor(239, 233, 224);

// The default case serves kind 5 and any other number, so there is no error for an unknown kind.
// The mesocycle and the macrocycle have the same colours.
TCycleKind CycleKind(int kind)
{
    switch (kind) {
    case 3:
        return {"Microcycle detail", "Workouts", "pStringGridMicrocycle",
                {Sand, RGBColor(177, 202, 147), RGBColor(176, 88, 95), RGBColor(177, 202, 147), RGBColor(176, 88, 95), Sand}};
    case 4:
        return {"Mesocycle detail", "Microcycles", "pStringGridMesocycle",
                {Sand, RGBColor(255, 209, 87), RGBColor(80, 129, 81), RGBColor(176, 88, 95), RGBColor(80, 129, 81), Sand}};
    default:
        return {"Macrocycle detail", "Mesocycles", "pStringGridMacrocycle",
                {Sand, RGBColor(255, 209, 87), RGBColor(80, 129, 81), RGBColor(176, 88, 95), RGBColor(80, 129, 81), Sand}};
    }
}

}  // namespace

// kind: 3 microcycle, 4 mesocycle, 5 macrocycle (the page index).
void TpMainFormPeriodization::BuildCyclePage(QWidget& page, int kind)
{
    // Only the grid is kept in a member. The entries and buttons have the same object names for
    // every kind, so a search by name has to start from the page, not from the window, to find the
    // right one.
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
    // A macrocycle has no colour of its own, so its page ends with the note.
    if (kind != 5) {
        grid->addWidget(Caption(kind == 3 ? "Microcycle Color" : "Mesocycle Color"), 3, 0);
        grid->addWidget(new TFlatColorComboBox, 3, 1);
    }
    auto* heading = Caption(cycle.listHeading);
    heading->setStyleSheet(QStringLiteral("background: rgb(51, 102, 153); color: white; padding: 3px;"));
    // One row of six cells without headings. At 76 pixels a column, the cells are 456 pixels wide.
    auto* cells = new TStringGrid(nullptr, 6, 1);
    cells->setObjectName(QString::fromLatin1(cycle.gridName));
    cells->SetFixed(0, 0);
    cells->SetDefaultRowHeight(44);
    for (int column = 0; column < 6; ++column) {
        cells->SetColWidths(column, 76);
        // Relies on the grid already holding an item for each cell of the row when it has just
        // been constructed.
        cells->item(0, column)->setBackground(ColorToQColor(cycle.colours[column]));
    }
    // The height of the single row plus 4 pixels for the frame. Both scroll bars are off, so a
    // taller row would be cut unless this height grows with it.
    cells->setFixedHeight(44 + 4);
    cells->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cells->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The last branch takes any kind but 3 and 4, just as the default case of CycleKind does, so
    // the member and the grid's name agree.
    if (kind == 3)
        pStringGridMicrocycle = cells;
    else if (kind == 4)
        pStringGridMesocycle = cells;
    else
        pStringGridMacrocycle = cells;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button("FlatButtonCycleOk", "Ok"));
    buttons->addWidget(Button("FlatButtonCycleCancel", "Cancel"));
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
    // Collects the page's buttons, so that one loop below can size and place them for each kind.
    // The loop uses all four entries, so every case has to fill each of them.
    TFlatButton* buttons[4] = {};
    switch (kind) {
    case 8:
        // The chained assignment stores the button in its member, for use outside this method, and
        // in the array for the layout below.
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
    // Kind 11, and any other number not listed above.
    default:
        buttons[0] = pFlatButtonNewMacrocycle = Button("pFlatButtonNewMacrocycle", "New Macrocycle");
        buttons[1] = pFlatButtonEditMacrocycle = Button("pFlatButtonEditMacrocycle", "Edit Macrocycle");
        buttons[2] = pFlatButtonDeleteMacrocycle = Button("pFlatButtonDeleteMacrocycle", "Delete Macrocycle");
        buttons[3] = pFlatButtonReturnFromMacrocycles = Button("pFlatButtonReturnFromMacrocycles", "Return");
        break;
    }
    auto* layout = new QVBoxLayout(&page);
    // This stretch and the one after the loop share the spare height equally, which centres the
    // column of buttons on the page.
    layout->addStretch();
    for (TFlatButton* button : buttons) {
        button->setFixedSize(200, 36);
        // The alignment centres the button; its width stays at the fixed 200 pixels.
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}
