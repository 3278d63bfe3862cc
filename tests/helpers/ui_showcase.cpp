// Renders the controls as a form would show them into a PNG, to look at:
//   ui_showcase OUTPUT.png
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/YearPlanner.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returns the bar without a parent; the layout it is added to in main gives it one.
QWidget* SideBar()
{
    auto* bar = new TDCOutBar;
    bar->setFixedWidth(135);
    TDCOutBarGroup* start = bar->AddGroup("Start");
    start->SetGradient(RGBColor(143, 183, 207), RGBColor(239, 233, 224));
    start->SetFontColor(clWhite);
    for (const char* name : {"Workouts", "Microcycles", "Mesocycles", "Macrocycles"})
        bar->AddGroup(QString::fromLatin1(name));
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    // An item made with a parent inserts itself there and is deleted with it, so no further call
    // is needed.
    auto* group = new QTreeWidgetItem(tree, {"Aerobic"});
    new QTreeWidgetItem(group, {"Run 30 min"});
    new QTreeWidgetItem(group, {"Bike 45 min"});
    new QTreeWidgetItem(tree, {"Strength"});
    // Expands only the items present at the time, so it follows the last of them.
    tree->expandAll();
    // The group that gets the tree is also made the active one; otherwise the tree would not be in
    // the picture.
    bar->Groups(1)->SetControl(tree);
    bar->SetActiveGroup(1);
    return bar;
}

// Builds a new box on each call. It is needed twice in the window, and a widget can have only one
// parent.
QWidget* Details()
{
    auto* box = new TFlatGroupBox(nullptr, "Details");
    auto* grid = new QGridLayout(box);
    auto* date = new TFlatMaskEdit;
    // The mask comes first, so the date is entered under it and has to fit it, slashes included.
    date->SetEditMask("!99/99/0000;1;_");
    date->SetText("03/14/2025");
    date->SetColor(FlatLook::EntryColor);
    auto* name = new TFlatEdit;
    name->SetText("Maria Example");
    name->SetColor(FlatLook::EntryColor);
    auto* operators = new TFlatComboBox(nullptr, TFlatComboBox::csDropDown);
    operators->SetItems({"Coach One", "Coach Two"});
    // Selects "Coach One", so the items have to be there already.
    operators->SetItemIndex(0);
    grid->addWidget(new QLabel("Date"), 0, 0);
    grid->addWidget(date, 0, 1);
    grid->addWidget(new QLabel("Subject Name"), 0, 2);
    grid->addWidget(name, 0, 3);
    grid->addWidget(new QLabel("System user"), 1, 0);
    grid->addWidget(operators, 1, 1);
    grid->addWidget(new TFlatButton(nullptr, "..."), 1, 2);
    auto* days = new QHBoxLayout;
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        auto* check = new TFlatCheckBox(nullptr, QString::fromLatin1(day));
        // Ticks Monday to Friday. QByteArray makes this a comparison of the letters and not of two
        // pointers.
        check->SetChecked(QByteArray(day) != "Sunday" && QByteArray(day) != "Saturday");
        days->addWidget(check);
    }
    // Spans the four columns that the rows above use.
    grid->addLayout(days, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new TFlatButton(nullptr, "Quick Reference"));
    auto* color = new TFlatColorComboBox;
    color->SetShowNames(false);
    color->SetColor(RGBColor(0, 128, 0));
    buttons->addWidget(color);
    auto* progress = new TFlatProgressBar;
    progress->SetPosition(60);
    buttons->addWidget(progress, 1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    return box;
}

TYearPlanner* Planner()
{
    auto* planner = new TYearPlanner;
    planner->SetYear(2025);
    // Without a mark for today the picture does not depend on the day it is made.
    planner->SetShowToday(false);
    // Set before the second loop below, which reads it back through DayColor.
    planner->SetDayColor(RGBColor(239, 233, 224));
    planner->SetColor(clGray);
    const TColor run = RGBColor(177, 202, 147);
    const TColor bike = RGBColor(176, 88, 95);
    // Colours the 13 odd days from 3 to 27 March.
    for (int day = 3; day <= 28; day += 2)
        planner->SetColorAtDate(EncodeDate(2025, 3, day), run, run, run, false);
    // Reaches 4, 11, 18 and 25 March. The 11th and 25th were coloured by the loop above and are
    // now replaced, so this loop has to come second.
    for (int day = 4; day <= 28; day += 7)
        planner->SetColorAtDate(EncodeDate(2025, 3, day), run, planner->DayColor(), bike, false);
    planner->SetColorAtDate(EncodeDate(2025, 4, 1), bike, bike, bike, false);
    planner->setMinimumHeight(330);
    return planner;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the options it knows, such as -platform, out of the arguments, so only the output
    // path is counted here.
    if (app.arguments().size() != 2)
        return 2;
    // Becomes the parent of all that goes into its layouts and deletes it at the end.
    QWidget window;
    window.resize(1100, 720);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menu = new TMainMenu;
    for (const char* caption : {"&Prescription", "&Config", "&Help"})
        menu->Add(QString(), QString::fromLatin1(caption))->Add(QString(), "&About");
    outer->addWidget(menu);
    auto* body = new QHBoxLayout;
    body->addWidget(SideBar());
    auto* centre = new QVBoxLayout;
    auto* header = new TDCOutHeader(nullptr, "Prescription's Planner");
    centre->addWidget(header);
    auto* pages = new TvgPageControl;
    pages->SetTabSize(200, 20);
    TTabSheet* subject = pages->AddSheet("VT Assessment");
    TTabSheet* plannerSheet = pages->AddSheet("Planner");
    (new QVBoxLayout(subject))->addWidget(Details());
    (new QVBoxLayout(plannerSheet))->addWidget(Planner());
    // Only the active page can be seen in the picture, which is why the details box is added once
    // more below the pages.
    pages->SetActivePage(plannerSheet);
    centre->addWidget(pages, 1);
    centre->addWidget(Details());
    body->addLayout(centre, 1);
    outer->addLayout(body, 1);
    window.show();
    app.processEvents();
    // Draws the window itself instead of reading the screen, so other windows do not get into the
    // picture. The exit code is 1 when the file cannot be written.
    return window.grab().save(app.arguments()[1]) ? 0 : 1;
}
