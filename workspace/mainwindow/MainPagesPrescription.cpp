// The prescription page of the main window: head, VT assessments and planner.
#include "workspace/mainwindow/Main.h"

#include "model/ColumnSize.h"
#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/SystemConfig.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Query.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/TLibraries.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/support/DateEntry.h"
#include "workspace/support/FormLayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormLayout;

namespace {

// One field of every row, in the query's order; the query is closed again.
QStringList FieldTexts(TDataSet& query, const QString& field)
{
    // The texts are copied out before the query closes, so callers can fill their lists without an
    // open query. A query without rows gives an empty list.
    QStringList texts;
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        texts << query.FieldByName(field)->AsString();
    query.Close();
    return texts;
}

}  // namespace

void TpMainFormPeriodization::BuildPrescriptionPage(QWidget& page)
{
    pvgPageControlPrescription = new TvgPageControl;
    pvgPageControlPrescription->setObjectName(QStringLiteral("pvgPageControlPrescription"));
    pvgPageControlPrescription->SetTabSize(200, 20);
    pTabSheetSubject = pvgPageControlPrescription->AddSheet("VT Assessment");
    pTabSheetSubject->setObjectName(QStringLiteral("pTabSheetSubject"));
    pTabSheetPlanner = pvgPageControlPrescription->AddSheet("Planner");
    pTabSheetPlanner->setObjectName(QStringLiteral("pTabSheetPlanner"));
    // This layout has to exist before the next two calls, because both add their groups through
    // tab.layout(). Their order is also the order on screen: the head above the assessments. The
    // planner's tab gets none here, since BuildPlanner installs its own.
    auto* tabLayout = new QVBoxLayout(pTabSheetSubject);
    tabLayout->setContentsMargins(4, 4, 4, 4);
    BuildPrescriptionHead(*pTabSheetSubject);
    BuildAssessments(*pTabSheetSubject);
    BuildPlanner(*pTabSheetPlanner);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pvgPageControlPrescription);
}

void TpMainFormPeriodization::BuildPrescriptionHead(QWidget& tab)
{
    pFlatEditPrescriptionDate = MaskEntry("pFlatEditPrescriptionDate", "!99/99/0000;1;", 10);
    pFlatEditNextEvalDate = MaskEntry("pFlatEditNextEvalDate", "!99/99/0000;1;", 10);
    pFlatEditPrescrSubjectName = ReadOnlyEntry("pFlatEditPrescrSubjectName");
    pFlatComboBoxOperator = List("pFlatComboBoxOperator", {}, true);
    // The length limit is read from the database column, so a typed name can't be longer than the
    // field that stores it. lineEdit() exists only on an editable combo box, so the list has to be
    // created as one.
    pFlatComboBoxOperator->lineEdit()->setMaxLength(ColumnSize("PRESCRIPTIONS", "OPERATORNAME"));
    pFlatButtonOperators = SmallButton("pFlatButtonOperators", "...", 30);
    pFlatButtonOperators->SetHint("Open the system's users library");
    StaticText1 = Caption(" Available days for training");
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    // The boxes are created without a parent and get one when their row joins the layout of the
    // days' frame.
    pFlatCheckBoxSun = new TFlatCheckBox(nullptr, "Sunday");
    pFlatCheckBoxMon = new TFlatCheckBox(nullptr, "Monday");
    pFlatCheckBoxTue = new TFlatCheckBox(nullptr, "Tuesday");
    pFlatCheckBoxWed = new TFlatCheckBox(nullptr, "Wednesday");
    pFlatCheckBoxThu = new TFlatCheckBox(nullptr, "Thursday");
    pFlatCheckBoxFri = new TFlatCheckBox(nullptr, "Friday");
    pFlatCheckBoxSat = new TFlatCheckBox(nullptr, "Saturday");
    // Matched by index with the boxes array below, so both must keep the same order, Sunday first;
    // otherwise a box would carry another day's name.
    const char* dayNames[] = {"pFlatCheckBoxSun", "pFlatCheckBoxMon", "pFlatCheckBoxTue", "pFlatCheckBoxWed",
                              "pFlatCheckBoxThu", "pFlatCheckBoxFri", "pFlatCheckBoxSat"};
    pFlatButtonQuickRef = Button("pFlatButtonQuickRef", "Quick Reference");
    // Starts disabled, and nothing in this method enables it.
    pFlatButtonQuickRef->setEnabled(false);

    TFlatGroupBox* details = Group("FlatGroupBoxDetails", "Details");
    auto* grid = new QGridLayout(details);
    grid->addWidget(Caption("Date"), 0, 0);
    grid->addWidget(pFlatEditPrescriptionDate, 0, 1);
    grid->addWidget(Caption("Next VT Assessment Date"), 0, 2);
    grid->addWidget(pFlatEditNextEvalDate, 0, 3);
    grid->addWidget(Caption("Subject Name"), 1, 0);
    grid->addWidget(pFlatEditPrescrSubjectName, 1, 1, 1, 3);
    grid->addWidget(Caption("System user"), 2, 0);
    auto* operatorRow = new QHBoxLayout;
    operatorRow->addWidget(pFlatComboBoxOperator, 1);
    operatorRow->addWidget(pFlatButtonOperators);
    grid->addLayout(operatorRow, 2, 1, 1, 3);
    auto* daysFrame = new QFrame;
    daysFrame->setFrameShape(QFrame::StyledPanel);
    auto* daysLayout = new QVBoxLayout(daysFrame);
    daysLayout->setContentsMargins(6, 2, 6, 4);
    daysLayout->addWidget(StaticText1);
    auto* days = new QHBoxLayout;
    TFlatCheckBox* boxes[] = {pFlatCheckBoxSun, pFlatCheckBoxMon, pFlatCheckBoxTue, pFlatCheckBoxWed,
                              pFlatCheckBoxThu, pFlatCheckBoxFri, pFlatCheckBoxSat};
    for (int day = 0; day < 7; ++day) {
        boxes[day]->setObjectName(QString::fromLatin1(dayNames[day]));
        days->addWidget(boxes[day]);
    }
    daysLayout->addLayout(days);
    grid->addWidget(daysFrame, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(4);
    tab.layout()->addWidget(details);
    auto* quickRow = new QHBoxLayout;
    quickRow->addStretch();
    quickRow->addWidget(pFlatButtonQuickRef);
    // QLayout itself has no addLayout, hence the cast. It holds only because BuildPrescriptionPage
    // gives this tab a QVBoxLayout; with another kind of layout there, this line has to change
    // too.
    static_cast<QVBoxLayout*>(tab.layout())->addLayout(quickRow);
}

void TpMainFormPeriodization::BuildAssessments(QWidget& tab)
{
    // Builds the group from the inside out and binds its events last, when all the controls exist.
    FlatGroupBox30 = Group("FlatGroupBox30", "Ventilatory Threshold Assessment Results");
    pFlatButtonNewVTAssessment = Button("pFlatButtonNewVTAssessment", "New VT Assess");
    pFlatButtonDeleteVTAssessment = Button("pFlatButtonDeleteVTAssessment", "Delete VT Assess");
    pFlatButtonDeleteVTAssessment->setEnabled(false);
    pTabSetPhysicalEvaluations = new TTabSet;
    pTabSetPhysicalEvaluations->setObjectName(QStringLiteral("pTabSetPhysicalEvaluations"));
    pFlatPanelPhysicalEvaluations = new TFlatPanel;
    pFlatPanelPhysicalEvaluations->setObjectName(QStringLiteral("pFlatPanelPhysicalEvaluations"));
    // Buttons and tabs show from the start, while the panel with the values stays hidden until
    // other code shows it.
    pFlatPanelPhysicalEvaluations->setVisible(false);

    pStringGridResults = new TStringGrid(nullptr, 4, 4);
    pStringGridResults->setObjectName(QStringLiteral("pStringGridResults"));
    pStringGridResults->SetFixed(1, 1);
    pStringGridResults->SetDefaultRowHeight(18);
    // The widths add up to 464 pixels. Both scroll bars are off, so a column or row that doesn't
    // fit can't be scrolled to with a bar.
    const int widths[] = {120, 117, 115, 112};
    for (int column = 0; column < 4; ++column)
        pStringGridResults->SetColWidths(column, widths[column]);
    pStringGridResults->SetEditing(true);
    pStringGridResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pStringGridResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    pFlatEdit2MinRecHR = Entry("pFlatEdit2MinRecHR");
    // Starts from a copy of the field's own font, so family and size stay and only the weight
    // changes. The same font then serves the peak field.
    QFont bold = pFlatEdit2MinRecHR->font();
    bold.setBold(true);
    pFlatEdit2MinRecHR->setFont(bold);
    pFlatComboBoxFitnessScore =
        List("pFlatComboBoxFitnessScore", {"POOR", "BELOW AVG.", "AVERAGE", "GOOD", "EXCELLENT"});
    pFlatEditVTPeak = ReadOnlyEntry("pFlatEditVTPeak");
    pFlatEditVTPeak->setFont(bold);
    // The field can be clicked, for instance to copy its value, but the Tab key passes over it.
    pFlatEditVTPeak->setFocusPolicy(Qt::ClickFocus);
    // Created empty: FillGoalCombo loads the goals. As with the operator, the third argument makes
    // the list editable, and the column in the database limits the length.
    pFlatComboBoxGoal = List("pFlatComboBoxGoal", {}, true);
    pFlatComboBoxGoal->lineEdit()->setMaxLength(ColumnSize("PHYSICALASSESS", "GOAL"));
    pFlatButtonGoals = SmallButton("pFlatButtonGoals", "...", 30);
    pFlatButtonGoals->SetHint("Open the Goals library");

    // The fields line up under the grid and take no more than its width: whatever the window
    // gains goes to the right of both.
    pFlatEdit2MinRecHR->setFixedWidth(50);
    pFlatEditVTPeak->setFixedWidth(50);
    auto* values = new QGridLayout(pFlatPanelPhysicalEvaluations);
    values->addWidget(pStringGridResults, 0, 0, 1, 6, Qt::AlignLeft);
    values->addWidget(Caption("2 minute Recovery HR"), 1, 0);
    values->addWidget(pFlatEdit2MinRecHR, 1, 1);
    values->addWidget(Caption("bpm"), 1, 2);
    values->addWidget(Caption("% Peak to VT"), 1, 3, Qt::AlignRight);
    values->addWidget(pFlatEditVTPeak, 1, 4);
    values->addWidget(Caption("Fitness Score"), 2, 0);
    values->addWidget(pFlatComboBoxFitnessScore, 2, 1, 1, 4);
    values->addWidget(Caption("Goal"), 3, 0);
    values->addWidget(pFlatComboBoxGoal, 3, 1, 1, 4);
    values->addWidget(pFlatButtonGoals, 3, 5);
    values->setColumnStretch(3, 1);
    // Column 6 holds no widget. With a stretch of 100 against 1 for column 3, it takes about 100
    // of every 101 spare pixels, which keeps the fields packed to the left. The empty row 4 does
    // the same for spare height.
    values->setColumnStretch(6, 100);
    values->setRowStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pFlatButtonNewVTAssessment);
    buttons->addWidget(pFlatButtonDeleteVTAssessment);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(FlatGroupBox30);
    layout->addLayout(buttons);
    layout->addWidget(pTabSetPhysicalEvaluations);
    layout->addWidget(pFlatPanelPhysicalEvaluations);
    layout->addStretch();
    tab.layout()->addWidget(FlatGroupBox30);
    // Must stay at the end: every control made above has to exist before its events are bound.
    BindAssessments();
}

void TpMainFormPeriodization::BuildPlanner(QWidget& tab)
{
    // The day colour has the same values as Sand in MainPagesLibrary.cpp, and the month colour
    // those of the cycle pages' list heading. Each is written out separately, so a new shade has
    // to be entered in both places.
    YearPlanner = new TYearPlanner;
    YearPlanner->setObjectName(QStringLiteral("YearPlanner"));
    YearPlanner->SetColor(clGray);
    YearPlanner->SetDayColor(RGBColor(239, 233, 224));
    YearPlanner->SetHeadingColor(RGBColor(215, 215, 200));
    YearPlanner->SetMonthColor(RGBColor(51, 102, 153));
    YearPlanner->SetMonthFontColor(clWhite);
    YearPlanner->SetWeekendColor(RGBColor(162, 154, 130));
    YearPlanner->SetWeekendHeadingColor(RGBColor(162, 154, 130));
    YearPlanner->SetYearColor(RGBColor(143, 183, 207));
    YearPlanner->SetYearFontColor(clWhite);
    YearPlanner->SetShowToday(false);
    YearPlanner->SetShowCellHints(true);
    YearPlanner->SetHintDelay(2000);
    // A widget can have only one layout, so the caller must not install one on this tab
    // beforehand.
    auto* layout = new QVBoxLayout(&tab);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(YearPlanner);
}

void TpMainFormPeriodization::BindPrescriptionHead()
{
    // Binds the head's controls and also the goal list and its button, which BuildAssessments
    // creates, so it can run only after the whole page is built.
    pFlatEditPrescriptionDate->OnExit = [this](QObject* sender) { pFlatEditPrescriptionDateExit(sender); };
    pFlatEditNextEvalDate->OnExit = [this](QObject* sender) { pFlatEditNextEvalDateExit(sender); };
    pFlatComboBoxOperator->OnExit = [this](QObject* sender) { pFlatComboBoxOperatorExit(sender); };
    pFlatButtonOperators->OnClick = [this](QObject* sender) { pFlatButtonOperatorsClick(sender); };
    pFlatButtonQuickRef->OnClick = [this](QObject* sender) { pFlatButtonQuickRefClick(sender); };
    pFlatComboBoxGoal->OnExit = [this](QObject* sender) { pFlatComboBoxGoalExit(sender); };
    pFlatButtonGoals->OnClick = [this](QObject* sender) { pFlatButtonGoalsClick(sender); };
    // One handler serves all seven boxes, as it reads every box whichever was clicked.
    const TNotifyEvent dayClick = [this](QObject* sender) { pFlatCheckBoxAvailableDayClick(sender); };
    for (TFlatCheckBox* day : {pFlatCheckBoxSun, pFlatCheckBoxMon, pFlatCheckBoxTue, pFlatCheckBoxWed, pFlatCheckBoxThu,
                               pFlatCheckBoxFri, pFlatCheckBoxSat})
        day->OnClick = dayClick;
    pvgPageControlPrescription->OnChange = [this](QObject* sender) { pvgPageControlPrescriptionChange(sender); };
    // OnChanging can refuse a change of tab through its flag, while OnChange reads the active page
    // and sets the form's state to match.
    pvgPageControlPrescription->OnChanging = [this](QObject* sender, bool& allowChange) {
        pvgPageControlPrescriptionChanging(sender, allowChange);
    };
}

// A text that is no date raises before the controller sees it, so the model keeps its date,
// and the edit shows it again.
void TpMainFormPeriodization::pFlatEditPrescriptionDateExit(QObject*)
{
    // Without a current prescription nothing is read or stored. Otherwise TypedDate gets the edit
    // and the model's present date, and its result goes to the controller.
    if (const TExercisePrescription* prescription = pPrescriptionController->CurrentPrescription.get())
        pPrescriptionController->SetInitialDate(TypedDate(*pFlatEditPrescriptionDate, prescription->GetInitialDate()));
}

void TpMainFormPeriodization::pFlatEditNextEvalDateExit(QObject*)
{
    // Works like the date above, but with the next evaluation date as the one to keep.
    if (const TExercisePrescription* prescription = pPrescriptionController->CurrentPrescription.get())
        pPrescriptionController->SetNextEvaluationDate(
            TypedDate(*pFlatEditNextEvalDate, prescription->GetNextEvaluationDate()));
}

void TpMainFormPeriodization::pFlatComboBoxOperatorExit(QObject*)
{
    // This is a reference to the operator held by pSystem, so the new name applies wherever that
    // object is used, not just on this page.
    TOperator& current = *pSystem->Operator;
    // Leaving the field with the name unchanged does nothing, so the controller hears only of real
    // changes. FillOperatorCombo sets the text to this same name, so a refill alone doesn't count
    // as a change.
    if (pFlatComboBoxOperator->Text() == current.GetName())
        return;
    // The name is set before the controller is told, so that it finds the new one in pSystem.
    current.SetName(pFlatComboBoxOperator->Text());
    pPrescriptionController->OperatorChanged();
}

void TpMainFormPeriodization::pFlatButtonOperatorsClick(QObject*)
{
    // The list is reloaded after the library call returns, so that it shows what the library now
    // holds.
    ShowLibraries(lpOperators);
    FillOperatorCombo();
}

void TpMainFormPeriodization::pFlatButtonGoalsClick(QObject*)
{
    // Unlike the operator list, the refill keeps the text that was in the field, so a goal being
    // typed isn't lost by opening the library.
    ShowLibraries(lpGoals);
    FillGoalCombo();
}

void TpMainFormPeriodization::pFlatCheckBoxAvailableDayClick(QObject*)
{
    // All seven states go over at once, so the controller gets the complete week on each click.
    // The arguments run from Sunday to Saturday; swapping two would store the wrong days.
    pPrescriptionController->SetAvailableDays(pFlatCheckBoxSun->Checked(), pFlatCheckBoxMon->Checked(),
                                              pFlatCheckBoxTue->Checked(), pFlatCheckBoxWed->Checked(),
                                              pFlatCheckBoxThu->Checked(), pFlatCheckBoxFri->Checked(),
                                              pFlatCheckBoxSat->Checked());
}

void TpMainFormPeriodization::pFlatButtonQuickRefClick(QObject*)
{
    // The planner opens only if the controller reports that the quick reference has started;
    // otherwise the form keeps its state.
    if (pPrescriptionController->StartQuickReference())
        SetFormState(stPrescriptionPlanner);
}

void TpMainFormPeriodization::pFlatComboBoxGoalExit(QObject*)
{
    // The goal is passed on at every exit, changed or not; there is no comparison as there is for
    // the operator.
    pPrescriptionController->SetGoal(pFlatComboBoxGoal->Text());
}

void TpMainFormPeriodization::pvgPageControlPrescriptionChange(QObject*)
{
    // Any sheet other than the assessment one counts as the planner, so a third sheet would need
    // its own state here.
    SetFormState(pvgPageControlPrescription->ActivePage() == pTabSheetSubject ? stPrescriptionData
                                                                              : stPrescriptionPlanner);
}

// While the quick reference waits for its start date on the planner, the tabs stay put.
void TpMainFormPeriodization::pvgPageControlPrescriptionChanging(QObject*, bool& AllowChange)
{
    // The flag is only ever cleared here; outside this mode it keeps the value it came with.
    if (pPrescriptionController->QuickReferenceMode)
        AllowChange = false;
}

void TpMainFormPeriodization::FillOperatorCombo()
{
    // The old items go first, otherwise each refill would list every name twice.
    pFlatComboBoxOperator->ClearItems();
    for (const QString& name : FieldTexts(*pDataModule->pQueryOperator, QStringLiteral("Nome")))
        pFlatComboBoxOperator->AddItem(name);
    // The text is set last and comes from the model, so the current operator shows even when the
    // query doesn't return that name.
    pFlatComboBoxOperator->SetText(pSystem->Operator->GetName());
}

// The first item added would become the text: the text typed or shown stays instead.
void TpMainFormPeriodization::FillGoalCombo()
{
    // Read before the items are cleared and put back at the end. A goal that isn't in the library
    // therefore stays in the field, though not in the list.
    const QString shown = pFlatComboBoxGoal->Text();
    pFlatComboBoxGoal->ClearItems();
    for (const QString& goal : FieldTexts(*pDataModule->pQueryGoals, QStringLiteral("GOAL")))
        pFlatComboBoxGoal->AddItem(goal);
    pFlatComboBoxGoal->SetText(shown);
}
