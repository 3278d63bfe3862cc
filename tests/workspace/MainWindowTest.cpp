/*
 * Walks the main window through its numbered form states and checks the page, header, side bar,
 * menus, tabs and buttons that result. The fixture supplies the window, the system object and the
 * data module; a test moves the window with SetFormState, a menu action or simulated keys and then
 * reads the widgets back. The window works on open queries, so a test that changes the tables
 * directly has to pass through stSavedOrDeleted, which reopens them, before the window shows the
 * change. A DialogScript is given its answers before the call that opens the box or dialog.
 */
#include "tests/workspace/ControllerFixture.h"

#include "model/SystemConfig.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "tests/support/LocaleScope.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

namespace {

// Holds both the expected rows and what Observed reads. Every value is filled by position in a
// brace list, so a new or moved member has to be changed in all of those lists too.
struct TStateRow {
    int state;
    int page;  // -1: unchanged
    QString header;
    int activeGroup;  // -1: unchanged
    bool save, close, print, newItem, open;
};

class MainWindowTest : public ControllerFixture {
protected:
    // The state is only copied into the result as a label and is not read from the window, so a
    // test has to check FormState on its own.
    TStateRow Observed(int state) const
    {
        return {state,
                window->pMainNotebook->PageIndex(),
                window->DCOutHeader1->Caption(),
                window->pDCOutBar->ActiveGroup(),
                window->SavePrescription->Enabled(),
                window->ClosePrescription->Enabled(),
                window->PrintMenu->Enabled(),
                window->NewPrescription->Enabled(),
                window->OpenPrescription->Enabled()};
    }
};

// Uses EXPECT and not ASSERT, so one run reports every field that differs, and the trace adds the
// state number to each of those failures.
void ExpectSame(const TStateRow& expected, const TStateRow& seen)
{
    SCOPED_TRACE(expected.state);
    EXPECT_EQ(expected.page, seen.page);
    EXPECT_EQ(expected.header, seen.header);
    EXPECT_EQ(expected.activeGroup, seen.activeGroup);
    EXPECT_EQ(expected.save, seen.save);
    EXPECT_EQ(expected.close, seen.close);
    EXPECT_EQ(expected.print, seen.print);
    EXPECT_EQ(expected.newItem, seen.newItem);
    EXPECT_EQ(expected.open, seen.open);
}

}  // namespace

// The states as a user walks through them, each row seen after its state; the side bar
// starts on a tree group so the states that reset it show. By number, as the window's
// callers give them.
TEST_F(MainWindowTest, EveryFormStateShowsItsPageHeaderSideBarAndMenus)
{
    // Nothing has been called yet: the fixture must hand the window over already loaded and in
    // state 10.
    EXPECT_EQ(10, window->FormState);
    EXPECT_TRUE(window->Loaded);
    ExpectSame({10, 0, "Training Rorurododozor", 0, false, false, false, true, true}, Observed(10));

    window->pDCOutBar->SetActiveGroup(2);
    // The order of the rows matters. States 30 and 40 must keep group 2, and 50 is the row that
    // brings the side bar back to 0. Row 20 repeats the page and header of row 90 and differs from
    // it only in Save, which goes off.
    const std::vector<TStateRow> walk = {
        {30, 6, "Select Subject", 2, false, false, false, false, false},
        {40, 7, "Subject's Data", 2, false, false, false, false, false},
        {50, 1, "Prescription's Data Entry", 0, false, true, true, false, false},
        {80, 1, "Prescription's Data Entry", 0, true, true, true, false, false},
        {90, 1, "Prescription's Planner", 0, true, true, true, false, false},
        {20, 1, "Prescription's Planner", 0, false, true, true, false, false},
        {70, 2, "Exercise Workout Planning", 0, false, true, true, false, false},
        {60, 12, "System Configuration", 0, false, true, true, false, false},
        {10, 0, "Training Rorurododozor", 0, false, false, false, true, true},
    };
    for (const TStateRow& row : walk) {
        window->SetFormState(row.state);
        ExpectSame(row, Observed(row.state));
        EXPECT_EQ(row.state, window->FormState);
    }
}

// The start state gives the whole side bar back, and Open needs a subject to open.
TEST_F(MainWindowTest, TheStartStateEnablesEveryGroupAndOpensOnlyWithASubject)
{
    window->SetFormState(stSubjectList);
    window->pDCOutBar->SetActiveGroup(2);
    // Every group is disabled by hand, so finding them enabled afterwards can only be the work of
    // the start state.
    for (int group = 0; group < window->pDCOutBar->GroupCount(); ++group)
        window->pDCOutBar->Groups(group)->SetEnabled(false);
    window->SetFormState(stStartPage);
    for (int group = 0; group < window->pDCOutBar->GroupCount(); ++group)
        EXPECT_TRUE(window->pDCOutBar->Groups(group)->Enabled()) << group;
    EXPECT_EQ(0, window->pDCOutBar->ActiveGroup());
    EXPECT_TRUE(window->OpenPrescription->Enabled());

    // The delete bypasses the window. State stSavedOrDeleted reopens the subject query so that the
    // start state then finds it empty and disables Open, while New stays available.
    Exec("DELETE FROM AVALIADOS");
    window->SetFormState(stSavedOrDeleted);
    window->SetFormState(stStartPage);
    EXPECT_FALSE(window->OpenPrescription->Enabled());
    EXPECT_TRUE(window->NewPrescription->Enabled());
}

// ReturnState is a second value that SetFormState derives: 60, 70, 80 and 20 lead back to 50,
// while 10, 30, 40, 50 and 90 lead back to themselves.
TEST_F(MainWindowTest, PrescriptionStatesPickTheirTabAndReturnStatesFollowTheTable)
{
    const std::vector<std::pair<int, int>> returns = {{10, 10}, {30, 30}, {40, 40}, {50, 50}, {60, 50},
                                                      {70, 50}, {80, 50}, {90, 90}, {20, 50}};
    for (const auto& [state, returnState] : returns) {
        window->SetFormState(state);
        EXPECT_EQ(returnState, window->ReturnState) << state;
    }
    // The planner comes first so that the data state has to switch the tab back, not merely find
    // it there.
    window->SetFormState(stPrescriptionPlanner);
    EXPECT_EQ(window->pTabSheetPlanner, window->pvgPageControlPrescription->ActivePage());
    window->SetFormState(stPrescriptionData);
    EXPECT_EQ(window->pTabSheetSubject, window->pvgPageControlPrescription->ActivePage());
}

TEST_F(MainWindowTest, AStateOutsideTheTableOnlySetsFormState)
{
    // Starts from a state in the table with a ReturnState of its own, so an unwanted write by
    // state 35 to the page, menus or ReturnState would show.
    window->SetFormState(stSubjectList);
    const TStateRow before = Observed(stSubjectList);
    window->SetFormState(35);
    EXPECT_EQ(35, window->FormState);
    EXPECT_EQ(stSubjectList, window->ReturnState);
    ExpectSame(before, Observed(stSubjectList));
}

TEST_F(MainWindowTest, StateTwentyReopensTheSubjectAndPrescriptionQueries)
{
    AddSubject(2, "Bruno");
    // The new row is in the table, but the open query still counts 1; only reopening it makes the
    // count 2.
    EXPECT_EQ(1, pDataModule->pQuerySubjects->RecordCount());
    window->SetFormState(stSavedOrDeleted);
    EXPECT_EQ(2, pDataModule->pQuerySubjects->RecordCount());
    EXPECT_TRUE(pDataModule->pQueryPrescriptions->Active());
}

TEST_F(MainWindowTest, NewAndOpenBothLeadToTheSubjectList)
{
    for (TMenuItem* item : {window->NewPrescription, window->OpenPrescription}) {
        // The subject list disables both items, so each pass has to go back to the start state
        // before triggering the next one.
        window->SetFormState(stStartPage);
        item->Action()->trigger();
        EXPECT_EQ(stSubjectList, window->FormState);
        EXPECT_EQ(6, window->pMainNotebook->PageIndex());
    }
    window->pFlatButtonCancelOpenNew->click();
    EXPECT_EQ(stStartPage, window->FormState);
    window->pFlatButtonEditPrescrp->click();
    EXPECT_EQ(stSubjectList, window->FormState);
}

TEST_F(MainWindowTest, TheSubjectButtonsFollowTheSelectedSubjectsPrescriptions)
{
    window->SetFormState(stSubjectList);
    // Reads the five buttons in a fixed order: edit and delete subject, then new, edit and delete
    // prescription. The lists below follow that order.
    const auto enabled = [this] {
        return QList<bool>{window->pFlatButtonEditSubject->isEnabled(), window->pFlatButtonDeleteSubject->isEnabled(),
                           window->pFlatButtonNewPrescription->isEnabled(),
                           window->pFlatButtonEditPrescription->isEnabled(),
                           window->pFlatButtonDeletePrescription->isEnabled()};
    };
    // A subject without prescriptions can be edited, deleted or given a new prescription, but
    // there is no prescription to edit or delete.
    EXPECT_EQ((QList<bool>{true, true, true, false, false}), enabled());
    AddPrescription(1, 1);
    window->SetFormState(stSavedOrDeleted);
    EXPECT_EQ((QList<bool>{true, true, true, true, true}), enabled());
    Exec("DELETE FROM PRESCRIPTIONS");
    Exec("DELETE FROM AVALIADOS");
    window->SetFormState(stSavedOrDeleted);
    EXPECT_EQ((QList<bool>{false, false, false, false, false}), enabled());
}

// The focus step: opening a top-level menu makes the focused edit commit its value first.
TEST_F(MainWindowTest, OpeningAMainMenuCommitsTheFocusedEdit)
{
    window->SetFormState(stSubjectData);
    QString committed;
    // The handler stores the text at the moment the edit is left, which shows that the typed value
    // was complete by then.
    window->pFlatEditSubjectName->OnExit = [&](QObject*) { committed = window->pFlatEditSubjectName->Text(); };
    window->pFlatEditSubjectName->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window->pFlatEditSubjectName, "Carla");
    QMenu* drop = window->Prescription->SubMenu();
    // actionGeometry gives the title's rectangle in the menu bar's own coordinates, the ones
    // mouseClick expects.
    QTest::mouseClick(window->pMainMenu, Qt::LeftButton, {},
                      window->pMainMenu->actionGeometry(window->Prescription->Action()).center());
    EXPECT_EQ("Carla", committed);
    EXPECT_TRUE(window->pEditDummy->hasFocus());
    // The click leaves the drop-down open; it is closed here so that the popup does not outlive
    // the test.
    drop->close();
}

TEST_F(MainWindowTest, TheLanguageSwitchTranslatesTheResultsGridAndTheHints)
{
    TStringGrid& grid = *window->pStringGridResults;
    // Cells takes the column first and the row second, so (1, 0) is a column title and (0, 3) a
    // row title.
    EXPECT_EQ("Act HR (bpm)", grid.Cells(1, 0));
    EXPECT_EQ("Peak", grid.Cells(0, 3));
    EXPECT_EQ(TGridRect{}.Left, grid.Selection().Left);
    window->SetFormState(stConfiguration);
    window->pvgPageControlConfig->SetActivePage(window->pTabSheetSystem);
    window->pFlatComboBoxLanguage->setFocus();
    // One key step moves the combo box from language 0 to 1. That single change has to reach the
    // configuration, the dictionary, the grid titles, the hints and the menu captions.
    QTest::keyClick(window->pFlatComboBoxLanguage, Qt::Key_Down);
    EXPECT_EQ(1, pSystem->Config->GetLanguage());
    EXPECT_TRUE(pSystem->Config->Modified);
    EXPECT_EQ(1, pDataModule->pDictionary->Language());
    EXPECT_EQ("FC Real (bpm)", grid.Cells(1, 0));
    EXPECT_EQ("FC Prev (bpm)", grid.Cells(2, 0));
    EXPECT_EQ("VO2 Real (ml/kg/min)", grid.Cells(3, 0));
    EXPECT_EQ("Início", grid.Cells(0, 1));
    EXPECT_EQ("LV", grid.Cells(0, 2));
    EXPECT_EQ("Pico", grid.Cells(0, 3));
    EXPECT_EQ("--", grid.Cells(2, 1));
    EXPECT_EQ("--", grid.Cells(3, 1));
    EXPECT_EQ("Abrir a biblioteca de objetivos", window->pFlatButtonGoals->Hint());
    // The day boxes share one hint. Comparing them with each other and with the English text shows
    // that it was translated without quoting the translation.
    EXPECT_EQ(window->pFlatCheckBoxSun->Hint(), window->pFlatCheckBoxSat->Hint());
    EXPECT_NE("Let the available days marked to have workouts scheduled at this days",
              window->pFlatCheckBoxSat->Hint());
    EXPECT_EQ("&Prescrição", window->Prescription->Caption());

    QTest::keyClick(window->pFlatComboBoxLanguage, Qt::Key_Up);
    EXPECT_EQ("Act HR (bpm)", grid.Cells(1, 0));
    EXPECT_EQ("Open the Goals library", window->pFlatButtonGoals->Hint());
    EXPECT_EQ("&Prescription", window->Prescription->Caption());
    // Closing the window with Modified set asks a question, as the last test here shows, so the
    // flag is cleared to keep that box away.
    pSystem->Config->Modified = false;
}

// Each case types wanted and unwanted characters together: "1-2 a3" has to leave "123" in a digit
// field, and "s1P-" has to leave "sP" in the state field.
TEST_F(MainWindowTest, KeyFiltersLetThroughOnlyWhatTheirFieldsTake)
{
    struct TCase {
        QWidget* edit;
        const char* typed;
        QString shown;
    };
    const std::vector<TCase> cases = {
        {window->pFlatEdit2MinRecHR, "1-2 a3", "123"},
        {window->pFlatEditZoneLow[0], "-7x5", "75"},
        {window->pFlatEditSubjectPhone, "55 1-2x3", "55123"},
        {window->pFlatEditZIP, "9a8", "98"},
        {window->pFlatEditState, "s1P-", "sP"},
    };
    // The zones page shows the configured percentage: typing replaces it.
    window->pFlatEditZoneLow[0]->selectAll();
    for (const TCase& c : cases) {
        QTest::keyClicks(c.edit, c.typed);
        // The two edit classes are read through their own Text. The second cast is valid only
        // while every control in the table is one of these two classes; blanks around a masked
        // text are not compared.
        const QString shown = qobject_cast<TFlatMaskEdit*>(c.edit) != nullptr
                                ? static_cast<TFlatMaskEdit*>(c.edit)->Text().trimmed()
                                : static_cast<TFlatEdit*>(c.edit)->Text();
        EXPECT_EQ(c.shown, shown) << c.typed;
    }
    // Backspace has to pass the letter filter as well, turning "sP" into "s".
    QTest::keyClick(window->pFlatEditState, Qt::Key_Backspace);
    EXPECT_EQ("s", window->pFlatEditState->Text());
}

TEST_F(MainWindowTest, TheResultsGridTakesEitherDecimalMarkAsTheLocalesSeparator)
{
    window->SetFormState(stPrescriptionData);
    // The panel is shown first because a hidden grid could not take the keyboard focus.
    window->pFlatPanelPhysicalEvaluations->show();
    TStringGrid& grid = *window->pStringGridResults;
    QStringList edited;
    grid.OnSetEditText = [&](QObject*, int, int, const QString& value) { edited << value; };
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        const LocaleScope scope(locale);
        edited.clear();
        grid.setFocus();
        // The rectangle covers the single cell in column 3, row 2.
        grid.SetSelection({3, 2, 3, 2});
        QTest::keyClick(&grid, '4');
        // The first key opened the cell's editor, so the rest goes to whichever widget now has the
        // focus. Both marks become the locale's own and x is dropped: "4.2." in English, "4,2," in
        // German.
        QTest::keyClicks(QApplication::focusWidget(), ",2.x");
        const QString mark = locale.decimalPoint();
        EXPECT_EQ("4" + mark + "2" + mark, edited.value(edited.size() - 1)) << locale.name().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(MainWindowTest, AboutShowsTheVersionOfTheRunningProgram)
{
    // The version belongs to the whole process, so it is set before the dialog opens and emptied
    // again at the end.
    QCoreApplication::setApplicationVersion("2.0.2.97");
    DialogScript script;
    script.ExpectDialog("pFrmAbout", [](QDialog& about) {
        EXPECT_EQ("2.0.2.97", about.findChild<QLabel*>("CustomVersao1")->text());
        EXPECT_EQ("Version", about.findChild<QLabel*>("Label2")->text());
        return mrOk;
    });
    window->About1->Action()->trigger();
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(MainWindowTest, ClosingWithAChangedConfigurationAsksBeforeSaving)
{
    pSystem->Config->SetNumberOfZones(5);
    ASSERT_TRUE(pSystem->Config->Modified);
    DialogScript script;
    script.ExpectBox("The System Config was changed.\nSave changes?", "Vymex Rorurododozor", MB_YESNO | MB_ICONQUESTION,
                     IDNO);
    EXPECT_TRUE(window->close());
    // Nothing pending means that the question was really shown and answered.
    EXPECT_EQ(0, script.Pending());
    TSystemConfig stored;
    // A fresh configuration object still reports 3 zones, so the answer No kept the 5 from being
    // stored.
    EXPECT_EQ(3, stored.GetNumberOfZones());
}
