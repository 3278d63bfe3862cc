/*
 * Drives the subject list, the subject page and the prescription page with mouse and keyboard as a
 * user would. After a step the tests compare the window's FormState, the objects held by
 * pPrescriptionController and the rows in the database, which have to agree. Many rules run when a
 * field loses the focus, so the helpers move the focus for real instead of setting texts. A box or
 * dialog blocks the click that opens it, so its answer is scripted beforehand with a DialogScript.
 * Several tests walk through a table of cases in which a row starts from what the row before it
 * left.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "controls/DBGridKXP.h"
#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Query.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "workspace/dialogs/TLibraries.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

// The title of the delete questions and of the boxes shown by the application's error handler; the
// page's own checks use "Error" instead.
const QString Title = QStringLiteral("Vymex Rorurododozor");
constexpr int ErrorBox = MB_OK | MB_ICONERROR;
const QString NotADate = QStringLiteral("- It's not a valid date.");

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// The user's way into a field: the focus moves in, the old text is selected and typed over.
void Type(QWidget* field, const QString& text)
{
    // Taking the focus also leaves the field that had it, so that field's leaving code runs before
    // anything is typed here.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no key and would leave the old text selected but in place, so
    // it has to be deleted.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// A date is typed into a date mask as its digits; the mask puts the separators.
QString Digits(TDateTime date) { return DateToStr(date).remove(QLatin1Char('/')); }

// Puts four subjects into the database and opens the subject list before each test. The helpers
// below lead from there to a new or a stored prescription.
class SubjectPagesTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // The small b of bruno, and his ID coming before Bruna's, let the search tests tell name
        // order from ID order and show that case does not matter.
        for (const auto& [id, name] : {std::pair{1, "Ana Souza"}, std::pair{2, "bruno Lima"},
                                       std::pair{3, "Bruna Alves"}, std::pair{4, "Carla Dias"}})
            AddSubject(id, QString::fromLatin1(name));
        // Ana alone gets a code, a gender and a birth date, so a test can edit and save her
        // without filling in the required fields first.
        Exec("UPDATE AVALIADOS SET MATRICULA='A-1', SEXO='Female', DATANASCIMENTO='1980-03-01' WHERE ID=1");
        ShowWindow();
        Click(window->pFlatButtonNewPrescrp);
        ASSERT_EQ(stSubjectList, window->FormState);
    }

    // Leaves the field by tabbing on, as the user does.
    void Leave(QWidget* field)
    {
        // A field can lose the focus only if it has it, so it is focused first; pEditDummy merely
        // takes the focus over.
        field->setFocus(Qt::TabFocusReason);
        window->pEditDummy->setFocus(Qt::TabFocusReason);
    }

    // Reads the current record of the query, not the grid, so it shows where the search really
    // moved the data.
    QString CurrentSubjectName() const { return pDataModule->pQuerySubjects->FieldByName("NOME")->AsString(); }

    // The beginning of a name in any case is enough, as the search jumps to the first match.
    void SelectSubject(const QString& name) { Type(window->pFlatEditSubjectFind, name); }

    // Picks an item of a drop-down list by the keyboard, from no selection.
    static void Choose(TFlatComboBox* list, int item)
    {
        list->setFocus(Qt::TabFocusReason);
        // With nothing selected the first Down reaches item 0, so item n takes n + 1 presses: item
        // 1 takes two.
        for (int step = 0; step <= item; ++step)
            QTest::keyClick(list, Qt::Key_Down);
    }

    void OpenNewPrescription()
    {
        SelectSubject("Ana");
        Click(window->pFlatButtonNewPrescription);
        ASSERT_EQ(stPrescriptionData, window->FormState);
    }

    // A stored prescription of Ana, Monday to Saturday, opened through the list page.
    void OpenStoredPrescription(const QString& operatorName = QString())
    {
        // Prescription 7 belongs to subject 1, Ana. Tests that add an assessment for it use the
        // same 7.
        AddPrescription(7, 1);
        // The days are a bit mask with Sunday at 2, so Monday to Saturday is 4 + 8 + 16 + 32 + 64
        // + 128 = 252.
        Exec(QStringLiteral("UPDATE PRESCRIPTIONS SET INITIALDATE='2006-01-02', NEXTEVALDATE='2006-03-03', "
                            "DAYSOFWEEKAV=252, OPERATORNAME='%1'")
                 .arg(operatorName));
        SelectSubject("Ana");
        Click(window->pFlatButtonEditPrescription);
        ASSERT_EQ(stPrescriptionData, window->FormState);
    }

    // Call this only while a prescription is open; the pointer is null otherwise.
    TExercisePrescription& Prescription() const { return *pPrescriptionController->CurrentPrescription; }
};

}  // namespace

// Each step types one more key (or takes one back); the selection jumps to the first name,
// in the list's order, that begins with the text in any case, and stays without a match.
TEST_F(SubjectPagesTest, TypingASearchTextSelectsTheFirstNameBeginningWithIt)
{
    struct Step {
        std::function<void(QWidget*)> key;
        const char* text;
        const char* selected;
    };
    // The inner lambda keeps just the pointer, which is fine for string literals because they live
    // as long as the program.
    const auto typed = [](const char* keys) { return [keys](QWidget* edit) { QTest::keyClicks(edit, keys); }; };
    const auto backspace = [](QWidget* edit) { QTest::keyClick(edit, Qt::Key_Backspace); };
    // The steps build on each other: "c" finds Carla, Backspace empties the field and so goes to
    // the first name of the list, "B" finds Bruna, "RUNO" makes it BRUNO and moves on to bruno,
    // and the "x" matches nobody and leaves him selected.
    const Step steps[] = {
        {typed("c"), "c", "Carla Dias"},        {backspace, "", "Ana Souza"},         {typed("B"), "B", "Bruna Alves"},
        {typed("RUNO"), "BRUNO", "bruno Lima"}, {typed("x"), "BRUNOx", "bruno Lima"},
    };
    TFlatEdit* find = window->pFlatEditSubjectFind;
    // The focus is set once and Type is not used, since it would replace the text instead of
    // adding to it.
    find->setFocus(Qt::TabFocusReason);
    for (const Step& step : steps) {
        step.key(find);
        SCOPED_TRACE(step.text);
        ASSERT_EQ(step.text, find->Text());
        EXPECT_EQ(step.selected, CurrentSubjectName());
        // Record numbers start at 1 and grid rows at 0; the grid's selection has to follow the
        // query.
        EXPECT_EQ(pDataModule->pQuerySubjects->RecNo() - 1, window->DBGrid1->currentIndex().row());
    }

    // Without a subject the search has nothing to move.
    Exec("DELETE FROM AVALIADOS");
    // The open query still holds the deleted rows, so it is closed and opened again to see the
    // empty table.
    pDataModule->pQuerySubjects->Close();
    pDataModule->pQuerySubjects->Open();
    QTest::keyClicks(find, "a");
    EXPECT_TRUE(pDataModule->pQuerySubjects->IsEmpty());
}

// The checks run in their order; the first that fails is shown, takes the focus into its
// field and nothing is saved. Blanks count as content.
TEST_F(SubjectPagesTest, SavingRefusesTheFirstMissingFieldWithItsMessage)
{
    struct Case {
        const char* name;
        int gender;  // -1: none chosen
        bool birthDate;
        const char* code;
        // A pointer to a member lets the table name a button without a window at hand; it is
        // applied to the real window at the click.
        TFlatButton* TpMainFormPeriodization::*button;
        const char* message;
        const char* focused;
    };
    using W = TpMainFormPeriodization;
    // The birth date comes last: leaving its untouched mask would raise the conversion error.
    const Case cases[] = {
        {"", -1, false, "", &W::pFlatButtonSaveSubject, "The subject must have a name.", "pFlatEditSubjectName"},
        {"Dora", -1, false, "", &W::pFlatButtonSaveSubject, "Please select the subject's gender.",
         "pFlatComboBoxSubjectGender"},
        {" ", -1, true, "D-1", &W::pFlatButtonSaveSubjectAndNewPrescription, "Please select the subject's gender.",
         "pFlatComboBoxSubjectGender"},
        {"Dora", 0, true, "", &W::pFlatButtonSaveSubjectAndNewPrescription, "Please enter the subject's code.",
         "pFlatEditSubjectID"},
        {"Dora", 1, false, " ", &W::pFlatButtonSaveSubject, "Please enter the subject's birth date.",
         "pFlatEditSubjectBirthDate"},
    };
    // The rows show the order name, gender, code, birth date. A single blank passes as a name in
    // the third row, so the missing gender is reported, and as a code in the last, so the missing
    // birth date is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Starting a new subject for each case has to clear what the case before typed; the gender
        // check below confirms it for the list.
        Click(window->pFlatButtonNewSubject);
        ASSERT_EQ(stSubjectData, window->FormState);
        EXPECT_EQ(-1, window->pFlatComboBoxSubjectGender->ItemIndex());
        Type(window->pFlatEditSubjectName, c.name);
        if (c.gender >= 0)
            Choose(window->pFlatComboBoxSubjectGender, c.gender);
        if (c.birthDate)
            Type(window->pFlatEditSubjectBirthDate, Digits(EncodeDate(1990, 4, 2)));
        Type(window->pFlatEditSubjectID, c.code);
        {
            // The answer must be ready before the click, which does not return until the box is
            // closed.
            DialogScript script;
            script.ExpectBox(c.message, "Error", ErrorBox, IDOK);
            Click(window.get()->*c.button);
        }
        // Without a focused widget the next line would dereference a null pointer.
        ASSERT_NE(nullptr, QApplication::focusWidget());
        EXPECT_EQ(c.focused, QApplication::focusWidget()->objectName());
        EXPECT_EQ(stSubjectData, window->FormState);
        // Still the four subjects of SetUp, so nothing was inserted, and the button that also
        // opens a prescription has not opened one.
        EXPECT_EQ(QStringList{"4"}, Rows("SELECT COUNT(*) FROM AVALIADOS"));
        EXPECT_EQ(nullptr, pPrescriptionController->CurrentPrescription);
    }
}

// Leaving the birth date: a day after today is refused and the focus goes back; today
// passes; a text that is no date goes to the application's handler.
TEST_F(SubjectPagesTest, LeavingTheBirthDateRefusesADayAfterToday)
{
    struct Case {
        QString typed;
        QString box;
        QString title;
        bool focusBack;
        // Compared with the field only where the typed text is a date; the 0 in the last row is a
        // filler.
        TDateTime date;
    };
    // A TDateTime counts days, so adding 1 gives tomorrow, the earliest day that has to be
    // refused.
    const Case cases[] = {
        {Digits(Date() + 1), "It's not a valid birth date", "Error", true, Date() + 1},
        {Digits(Date()), "", "", false, Date()},
        {"99999999", NotADate, Title, false, 0},
    };
    Click(window->pFlatButtonNewSubject);
    TFlatMaskEdit* birthDate = window->pFlatEditSubjectBirthDate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(birthDate, c.typed);
        // The check runs when the focus moves on, not while typing, so the script is needed only
        // from here.
        DialogScript script;
        if (!c.box.isEmpty())
            script.ExpectBox(c.box, c.title, ErrorBox, IDOK);
        window->pFlatEditAddress->setFocus(Qt::TabFocusReason);
        // The focus returns only for the date after today, which the page itself refuses. After a
        // text that is no date it stays in the address field.
        EXPECT_EQ(c.focusBack ? static_cast<QWidget*>(birthDate) : window->pFlatEditAddress,
                  QApplication::focusWidget());
        // Tomorrow's date stays in the field for correction, while a text that is no date leaves
        // the empty mask behind.
        EXPECT_EQ(c.box == NotADate ? QStringLiteral("  /  /    ") : DateToStr(c.date), birthDate->Text())
            << "a refused text does not stay for a new subject, which has no birth date yet";
    }
}

// An edited subject's field shows its stored birth date again after a text that is no date.
TEST_F(SubjectPagesTest, ARefusedBirthDateGivesWayToTheStoredOne)
{
    SelectSubject("Ana");
    Click(window->pFlatButtonEditSubject);
    TFlatMaskEdit* birthDate = window->pFlatEditSubjectBirthDate;
    ASSERT_EQ(DateToStr(EncodeDate(1980, 3, 1)), birthDate->Text());
    // The digits fill the mask completely, but 31/02/1981 is no date whether the day or the month
    // is read first.
    Type(birthDate, "31021981");
    {
        DialogScript script;
        script.ExpectBox(NotADate, Title, ErrorBox, IDOK);
        Leave(birthDate);
    }
    EXPECT_EQ(DateToStr(EncodeDate(1980, 3, 1)), birthDate->Text());
}

TEST_F(SubjectPagesTest, ASubjectIsEditedAndSavedThroughThePage)
{
    SelectSubject("ana");
    Click(window->pFlatButtonEditSubject);
    ASSERT_EQ(stSubjectData, window->FormState);
    EXPECT_EQ("Ana Souza", window->pFlatEditSubjectName->Text());
    EXPECT_EQ("Female", window->pFlatComboBoxSubjectGender->Text());

    // Of the 21 characters typed the field keeps the first 15.
    Type(window->pFlatEditSubjectID, "ABCDEFGHIJKLMNO-first");
    EXPECT_EQ("ABCDEFGHIJKLMNO", window->pFlatEditSubjectID->Text()) << "no more than the code's column keeps";
    Type(window->pFlatEditSubjectID, "A-1");
    Type(window->pFlatEditSubjectName, "Ana Maria Souza");
    Type(window->pFlatEditCity, "Porto");
    // The state field drops the digit and the ZIP field the hyphen, so "p1r" is stored as "pr" and
    // "40-100" as "40100".
    Type(window->pFlatEditState, "p1r");
    Type(window->pFlatEditZIP, "40-100");
    Click(window->pFlatButtonSaveSubject);

    EXPECT_EQ(stSubjectList, window->FormState);
    // The subject being edited is let go after a save, and below after a cancel as well, so the
    // next edit starts without it.
    EXPECT_EQ(nullptr, pPrescriptionController->CurrentSubject);
    EXPECT_EQ(QStringList{"Ana Maria Souza|A-1|Female|1980-03-01|Porto|pr|40100"},
              Rows("SELECT NOME, MATRICULA, SEXO, DATANASCIMENTO, CIDADE, ESTADO, CEP FROM AVALIADOS WHERE ID=1"));
    EXPECT_EQ("Ana Maria Souza", pDataModule->pQuerySubjects->FieldByName("NOME")->AsString())
        << "the list shows the saved name";

    // The second half changes Bruna, ID 3, and cancels; her city was never set and must still be
    // empty in the database.
    SelectSubject("bruna");
    Click(window->pFlatButtonEditSubject);
    Type(window->pFlatEditCity, "Braga");
    Click(window->pFlatButtonCancelSubjectChanges);
    EXPECT_EQ(stSubjectList, window->FormState);
    EXPECT_EQ(nullptr, pPrescriptionController->CurrentSubject);
    EXPECT_EQ(QStringList{""}, Rows("SELECT CIDADE FROM AVALIADOS WHERE ID=3"));
}

TEST_F(SubjectPagesTest, ANewSubjectSavedWithNewPrescriptionOpensThePrescriptionHead)
{
    Click(window->pFlatButtonNewSubject);
    Type(window->pFlatEditSubjectName, "Dora Reis");
    // Item 0 of the list is the one stored as Male below.
    Choose(window->pFlatComboBoxSubjectGender, 0);
    Type(window->pFlatEditSubjectBirthDate, Digits(EncodeDate(1975, 12, 24)));
    Type(window->pFlatEditSubjectID, "D-4");
    Click(window->pFlatButtonSaveSubjectAndNewPrescription);

    EXPECT_EQ(stPrescriptionData, window->FormState);
    EXPECT_EQ(QStringList{"5|Male|1975-12-24|D-4"},
              Rows("SELECT ID, SEXO, DATANASCIMENTO, MATRICULA FROM AVALIADOS WHERE NOME='Dora Reis'"));
    EXPECT_EQ("Dora Reis", window->pFlatEditPrescrSubjectName->Text());
    ASSERT_NE(nullptr, pPrescriptionController->CurrentPrescription);
    // The prescription belongs to the subject just saved, which got 5 as the next ID after the
    // four of SetUp.
    EXPECT_EQ(5, Prescription().Subject->GetID());
}

// Open and Delete take the rows selected in both grids at the click.
TEST_F(SubjectPagesTest, PrescriptionButtonsWorkOnTheSelectedRowsAndDeleteSubjectRefreshesTheList)
{
    AddPrescription(7, 3);
    AddPrescription(8, 3);
    Exec("UPDATE PRESCRIPTIONS SET INITIALDATE='2006-01-02' WHERE ID=7");
    // Prescription 8 has both the higher ID and the later date, so it comes last whether the list
    // is sorted by the one or the other, as long as it ascends.
    Exec("UPDATE PRESCRIPTIONS SET INITIALDATE='2007-01-02' WHERE ID=8");
    SelectSubject("bruna");
    pDataModule->pQueryPrescriptions->Last();
    Click(window->pFlatButtonEditPrescription);
    EXPECT_EQ(stPrescriptionData, window->FormState);
    EXPECT_EQ(8, Prescription().GetID());
    EXPECT_EQ(3, Prescription().Subject->GetID());
    EXPECT_EQ(DateToStr(EncodeDate(2007, 1, 2)), window->pFlatEditPrescriptionDate->Text());
    // Nothing was changed, so closing succeeds without a question and no box is scripted.
    EXPECT_TRUE(pPrescriptionController->ClosePrescription());

    window->SetFormState(stSubjectList);
    SelectSubject("bruna");
    // First now selects prescription 7, so 8 must be the one that remains; a delete that went by
    // the prescription opened before would remove the wrong one.
    pDataModule->pQueryPrescriptions->First();
    {
        DialogScript script;
        script.ExpectBox("Are you sure to delete this prescription?", Title, MB_OKCANCEL | MB_ICONQUESTION, IDOK);
        Click(window->pFlatButtonDeletePrescription);
    }
    EXPECT_EQ(stSavedOrDeleted, window->FormState);
    EXPECT_EQ(stSubjectList, window->ReturnState) << "the configuration's OK would show an empty prescription page";
    EXPECT_EQ(QStringList{"8"}, Rows("SELECT ID FROM PRESCRIPTIONS"));

    SelectSubject("carla");
    {
        DialogScript script;
        script.ExpectBox("Are you sure to delete this subject and prescriptions?", Title, MB_OKCANCEL | MB_ICONQUESTION,
                         IDOK);
        Click(window->pFlatButtonDeleteSubject);
    }
    // The test does not reopen the query, so a count of 3 shows that the page refreshed it after
    // the delete.
    EXPECT_EQ(3, pDataModule->pQuerySubjects->RecordCount());
    EXPECT_EQ(stSubjectList, window->ReturnState);
    EXPECT_TRUE(Rows("SELECT ID FROM AVALIADOS WHERE ID=4").isEmpty());
}

// Leaving a date field hands the date to the open prescription: a changed date is kept and
// marks the prescription changed; the same date changes nothing; no date is refused by the
// application's handler and the prescription keeps its date, which the field shows again.
TEST_F(SubjectPagesTest, LeavingThePrescriptionDatesChangesTheOpenPrescription)
{
    OpenStoredPrescription();
    // Both dates are remembered before anything is typed, as the refused rows must leave them as
    // they are.
    const TDateTime initial = Prescription().GetInitialDate();
    const TDateTime next = Prescription().GetNextEvaluationDate();
    struct Case {
        TFlatMaskEdit* TpMainFormPeriodization::*field;
        QString typed;
        bool refused;
        TDateTime initial;
        TDateTime next;
        // The value expected in FormState: 50 as long as nothing has changed, 80 from the first
        // changed date on.
        int state;
    };
    using W = TpMainFormPeriodization;
    // The rows follow one another on the same prescription. The fourth moves the next evaluation
    // to 2030-05-04, and the fifth expects that date to stay while the initial date changes. The
    // refused texts come before any change, so they also show that a refusal does not mark the
    // prescription changed.
    const Case cases[] = {
        {&W::pFlatEditPrescriptionDate, DateToStr(initial), false, initial, next, 50},
        {&W::pFlatEditNextEvalDate, "31/31/2020", true, initial, next, 50},
        {&W::pFlatEditPrescriptionDate, "31/02/2027", true, initial, next, 50},
        {&W::pFlatEditNextEvalDate, DateToStr(EncodeDate(2030, 5, 4)), false, initial, EncodeDate(2030, 5, 4), 80},
        {&W::pFlatEditPrescriptionDate, DateToStr(EncodeDate(2030, 1, 7)), false, EncodeDate(2030, 1, 7),
         EncodeDate(2030, 5, 4), 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TFlatMaskEdit* field = window.get()->*c.field;
        Type(field, QString(c.typed).remove(QLatin1Char('/')));
        DialogScript script;
        if (c.refused)
            script.ExpectBox(NotADate, Title, ErrorBox, IDOK);
        Leave(field);
        // Dates are floating-point numbers, hence the comparison for doubles.
        EXPECT_DOUBLE_EQ(c.initial, Prescription().GetInitialDate());
        EXPECT_DOUBLE_EQ(c.next, Prescription().GetNextEvaluationDate());
        EXPECT_EQ(DateToStr(c.initial), window->pFlatEditPrescriptionDate->Text()) << "the screen shows what is kept";
        EXPECT_EQ(DateToStr(c.next), window->pFlatEditNextEvalDate->Text());
        EXPECT_EQ(c.state, window->FormState);
        // Saving is offered exactly in the rows where the prescription has something to save.
        EXPECT_EQ(c.state == stUnsavedChanges, window->SavePrescription->Enabled());
    }
}

// Every click hands all seven boxes over, Sunday first (bit 1) to Saturday (bit 7).
TEST_F(SubjectPagesTest, AvailableDayBoxesSetTheWholeMaskOfTheOpenPrescription)
{
    OpenStoredPrescription();
    ASSERT_EQ(252, Prescription().Schedule->GetAvailableDays()) << "Monday to Saturday";
    struct Case {
        TFlatCheckBox* TpMainFormPeriodization::*box;
        int mask;
    };
    using W = TpMainFormPeriodization;
    // The clicks add up from 252: Sunday on gives 254, Monday off 250, Saturday off 122, Sunday
    // off 120 and Monday on 124. A handler that passed on just the clicked day would miss these
    // sums.
    const Case cases[] = {
        {&W::pFlatCheckBoxSun, 254}, {&W::pFlatCheckBoxMon, 250}, {&W::pFlatCheckBoxSat, 122},
        {&W::pFlatCheckBoxSun, 120}, {&W::pFlatCheckBoxMon, 124},
    };
    for (const Case& c : cases) {
        TFlatCheckBox* box = window.get()->*c.box;
        SCOPED_TRACE(box->objectName().toStdString());
        // The click goes near the left edge, where a check box has its square; the middle of a
        // wide widget can lie beyond its text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ(c.mask, Prescription().Schedule->GetAvailableDays());
        EXPECT_EQ(stUnsavedChanges, window->FormState);
    }
}

TEST_F(SubjectPagesTest, PrescriptionTabsSetTheirStateAndStayWhileTheQuickReferenceWaits)
{
    OpenNewPrescription();
    QTabBar* tabs = window->pvgPageControlPrescription->tabBar();
    // A tab is no widget of its own, so the click goes to the tab bar, at the middle of the tab's
    // rectangle.
    const auto clickTab = [tabs](int index) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    };
    clickTab(1);
    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    EXPECT_EQ(window->pTabSheetPlanner, window->pvgPageControlPrescription->ActivePage());
    clickTab(0);
    EXPECT_EQ(stPrescriptionData, window->FormState);

    // Setting the flag directly gives the waiting state without running the quick reference. The
    // click on the other tab then has to leave both the page and the state alone.
    pPrescriptionController->QuickReferenceMode = true;
    clickTab(1);
    EXPECT_EQ(window->pTabSheetSubject, window->pvgPageControlPrescription->ActivePage());
    EXPECT_EQ(stPrescriptionData, window->FormState);
}

// Each "..." button opens the library window on its page; afterwards its combo lists the
// table as stored then, in the table's order.
TEST_F(SubjectPagesTest, LibraryButtonsOpenTheirPageAndRefillTheirCombo)
{
    // Both tables are emptied first, so that the expected lists hold exactly the rows put in here.
    Exec("DELETE FROM GOALS");
    Exec("DELETE FROM RESPONSAVEIS");
    Exec("INSERT INTO GOALS (ID, GOAL) VALUES (1, 'Weight loss')");
    Exec("INSERT INTO RESPONSAVEIS (ID, NOME, MATRICULA) VALUES (1, 'Ana Souza', 'A1')");
    OpenNewPrescription();
    // One text is in its list and the other is not; refilling the items has to keep both.
    pSystem->Operator->SetName("Ana Souza");
    window->pFlatComboBoxGoal->SetText("Typed goal");
    struct Case {
        TFlatButton* TpMainFormPeriodization::*button;
        TLibraryPage page;
        const char* caption;
        const char* added;
        TFlatComboBox* TpMainFormPeriodization::*combo;
        // The goals are expected as "Weight loss" before "Endurance", which is the table's order
        // and not the alphabetical one.
        QStringList items;
        const char* text;
    };
    using W = TpMainFormPeriodization;
    // clang-format off
    const Case cases[] = {
        {&W::pFlatButtonOperators, lpOperators, "System User Library",
         "INSERT INTO RESPONSAVEIS (ID, NOME, MATRICULA) VALUES (2, 'Bruno Lima', 'B2')", &W::pFlatComboBoxOperator,
         {"Ana Souza", "Bruno Lima"}, "Ana Souza"},
        {&W::pFlatButtonGoals, lpGoals, "Goals Library", "INSERT INTO GOALS (ID, GOAL) VALUES (2, 'Endurance')",
         &W::pFlatComboBoxGoal, {"Weight loss", "Endurance"}, "Typed goal"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        {
            DialogScript script;
            // The script finds the dialog by its class name, which is what the cast below relies
            // on. The function runs while the window is open, and its result becomes the dialog's
            // answer.
            script.ExpectDialog("TpFrmLibraries", [&](QDialog& dialog) {
                auto& libraries = static_cast<TpFrmLibraries&>(dialog);
                EXPECT_EQ(c.caption, libraries.windowTitle());
                EXPECT_EQ(c.page, libraries.pNotebook->PageIndex());
                // The row is added while the window is open, so the combo can list it only if it
                // is filled again after the window closes.
                Exec(c.added);
                return mrOk;
            });
            Click(window.get()->*c.button);
        }
        EXPECT_EQ(nullptr, pFrmLibraries);
        EXPECT_EQ(c.items, (window.get()->*c.combo)->Items());
        EXPECT_EQ(c.text, (window.get()->*c.combo)->Text());
        // Neither query may stay open after its combo has been filled.
        EXPECT_FALSE(pDataModule->pQueryOperator->Active());
        EXPECT_FALSE(pDataModule->pQueryGoals->Active());
    }
}

// The operator's name follows the combo's text when the user leaves it; the prescription,
// which stores the name, then has a change to save.
TEST_F(SubjectPagesTest, LeavingTheOperatorComboSetsTheCurrentOperatorsName)
{
    // Opened with an empty operator name, so the name found in the row at the end can only come
    // from the combo.
    OpenStoredPrescription();
    TFlatComboBox* combo = window->pFlatComboBoxOperator;
    Type(combo, "Nova Pessoa");
    Leave(combo);
    EXPECT_EQ("Nova Pessoa", pSystem->Operator->GetName());
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    // The handler is called directly and does not need a sender.
    window->SavePrescriptionClick(nullptr);
    EXPECT_EQ(QStringList({"Nova Pessoa"}), Rows("SELECT OPERATORNAME FROM PRESCRIPTIONS WHERE ID=7"));
}

// Opening a prescription shows the operator it was saved with, a new one the current
// operator; tabbing through the box changes nothing, and the next save keeps the name.
TEST_F(SubjectPagesTest, APrescriptionShowsItsOperatorAndTabbingThroughKeepsIt)
{
    // The current operator differs from the stored one on purpose: opening the prescription has to
    // replace him, as the check of GetName below shows.
    pSystem->Operator->SetName("Someone Else");
    OpenStoredPrescription("Carla Coach");
    TFlatComboBox* combo = window->pFlatComboBoxOperator;
    EXPECT_EQ("Carla Coach", combo->Text());
    combo->setFocus(Qt::TabFocusReason);
    // A real Tab key is used here, because tabbing through is the very thing under test.
    QTest::keyClick(combo, Qt::Key_Tab);
    // If the focus had stayed, the checks after it would pass without the box ever having been
    // left.
    ASSERT_FALSE(combo->hasFocus());
    EXPECT_EQ("Carla Coach", pSystem->Operator->GetName());
    EXPECT_EQ(stPrescriptionData, window->FormState) << "nothing changed";

    // The changed date gives the save something to write; the operator's name is written along
    // with it and must be the old one.
    Type(window->pFlatEditNextEvalDate, Digits(EncodeDate(2006, 4, 4)));
    Leave(window->pFlatEditNextEvalDate);
    window->SavePrescriptionClick(nullptr);
    EXPECT_EQ(QStringList({"Carla Coach|2006-04-04"}),
              Rows("SELECT OPERATORNAME, NEXTEVALDATE FROM PRESCRIPTIONS WHERE ID=7"));

    window->ClosePrescriptionClick(nullptr);
    // The box is emptied by hand, so the name seen afterwards was filled in by opening the new
    // prescription and is not a leftover.
    combo->SetText("");
    OpenNewPrescription();
    EXPECT_EQ("Carla Coach", combo->Text()) << "a new prescription is saved with the current operator";
}

// Both lists show their dates as the date fields take them: in the short date format.
TEST_F(SubjectPagesTest, TheListsShowDatesInTheShortDateFormat)
{
    AddPrescription(7, 1);
    Exec("UPDATE PRESCRIPTIONS SET INITIALDATE='2006-01-02'");
    window->SetFormState(stSavedOrDeleted);
    SelectSubject("Ana");
    const auto shown = [](const TDBGridKXP& grid, const char* field) {
        const TDataSet& query = *grid.DataSet();
        // The grid's column is looked up by the field's index in the query, and row 0 is enough:
        // Ana is the first subject and has one prescription.
        return grid.model()->index(0, query.FieldByName(field)->Index()).data().toString();
    };
    EXPECT_EQ(DateToStr(EncodeDate(1980, 3, 1)), shown(*window->DBGrid1, "DATANASCIMENTO"));
    EXPECT_EQ(DateToStr(EncodeDate(2006, 1, 2)), shown(*window->DBGrid2, "INITIALDATE"));
}

// The button enters the planner state only when the controller starts the quick reference.
TEST_F(SubjectPagesTest, QuickReferenceEntersThePlannerStateOnlyWhenItStarts)
{
    // The assessment names prescription 7, which OpenStoredPrescription adds further down. It
    // starts without the heart rates and oxygen values that the first case has to miss.
    Exec("INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE, VTHR) VALUES (1, 7, '2006-01-02', 150)");
    // There is a single assessment, so the update needs no condition; running it again for the
    // third case writes the same values.
    const QString complete = QStringLiteral(
        "UPDATE PHYSICALASSESS SET RESTINGHR=60, PEAKHR=180, PREDPKHR=180, PEAKVO2=40, VTVO2=30, SECONDMINHR=200");
    const QString started =
        QStringLiteral("Recovery Program was determinated.\nPlease, choose the starting date for the training program");
    struct Case {
        QString sql;
        QString box;
        int flags;
        int answer;
        int state;
    };
    // Too little data gives the error box, complete data the question; Cancel there leaves the
    // page as it is, and OK alone leads to the planner.
    const Case cases[] = {
        {"", "Insuficient data to determine the training program.\nPlease enter with the physical assessment data.",
         MB_OK | MB_ICONERROR, IDOK, stPrescriptionData},
        {complete, started, MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, stPrescriptionData},
        {complete, started, MB_OKCANCEL | MB_ICONINFORMATION, IDOK, stPrescriptionPlanner},
    };
    OpenStoredPrescription();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The open prescription still works with the values it was loaded with, so after the
        // update it is closed and opened again from the list. The first case uses the one opened
        // before the loop.
        if (!c.sql.isEmpty()) {
            Exec(c.sql);
            ASSERT_TRUE(pPrescriptionController->ClosePrescription());
            window->SetFormState(stSubjectList);
            Click(window->pFlatButtonEditPrescription);
        }
        ASSERT_TRUE(window->pFlatButtonQuickRef->isEnabled());
        {
            DialogScript script;
            script.ExpectBox(c.box, "Quick Reference", c.flags, c.answer);
            Click(window->pFlatButtonQuickRef);
        }
        EXPECT_EQ(c.state, window->FormState);
        // The controller's mode and the window's state must change together; a cancelled start
        // leaves both unchanged.
        EXPECT_EQ(c.state == stPrescriptionPlanner, pPrescriptionController->QuickReferenceMode);
    }
    // The last case leaves the quick reference running, so it is ended here before the fixture
    // takes the window down.
    pPrescriptionController->EndQuickReference();
}

TEST_F(SubjectPagesTest, LeavingTheGoalComboSetsTheShownAssessmentsGoal)
{
    Exec("INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE, GOAL) VALUES (1, 7, '2006-01-02', 'Fitness')");
    OpenStoredPrescription();
    TFlatComboBox* goal = window->pFlatComboBoxGoal;
    ASSERT_EQ("Fitness", goal->Text());
    // Left once with its text untouched, to show that leaving alone is no change; only the new
    // text below is.
    Leave(goal);
    EXPECT_EQ(stPrescriptionData, window->FormState) << "the same goal changes nothing";
    Type(goal, "Run a 10k");
    Leave(goal);
    // The goal belongs to the assessment shown, not to the prescription, yet it marks the
    // prescription as having something to save.
    EXPECT_EQ("Run a 10k", Prescription().GetCurrentEvaluation()->GetGoal());
    EXPECT_EQ(stUnsavedChanges, window->FormState);
}
