/*
 * Drives the prescription controller through a real window and database tables, then checks three
 * things: what the window shows, which form state it is in, and which rows were stored. A test
 * usually seeds rows, calls the controller or triggers a menu command, and reads the tables back
 * with plain SQL. Boxes the program would show are announced beforehand to a DialogScript, which
 * also supplies the user's answer, so the expectation has to be registered before the action that
 * raises the box. The controller's CurrentSubject and CurrentPrescription are the state most tests
 * follow, since the prescription points at the very subject object the controller holds.
 */
#include "tests/workspace/ControllerFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/Subject.h"
#include "platform/core/Exceptions.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmProgress.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTest>

namespace {

const QString Title = QStringLiteral("Vymex Rorurododozor");
const QString DiscardQuestion = QStringLiteral("The exercise prescription was not saved.\nDiscard changes?");
const QString DeleteSubjectQuestion = QStringLiteral("Are you sure to delete this subject and prescriptions?");
// Flags expected on the yes-or-no style questions; the answers scripted for them are therefore
// IDOK and IDCANCEL. Error boxes in the tests use MB_OK with an icon instead.
constexpr int Question = MB_OKCANCEL | MB_ICONQUESTION;

// TreeCounts and EveryTable both walk this array, so their lists line up entry by entry. A table
// added here also needs a row from AddTree, otherwise the comparisons with EveryTable(1) and
// EveryTable(2) fail.
const char* const TreeTables[] = {"PRESCRIPTIONS", "PHYSICALASSESS",    "SCHEDULEDTRAININGZONES",
                                  "SCHEDULEDAYS",  "SCHEDULEDWORKOUTS", "SCHEDULEDINTERVALS"};

// The tests count on subject 1, named Ana, being present at the start. That is why the first
// subject a test saves gets ID 2.
class PrescriptionControllerTest : public ControllerFixture {
protected:
    // A prescription of the subject with one row in every table of its tree; the
    // assessment and the day carry the given date.
    static void AddTree(int id, int subjectId, const QString& isoDate = QStringLiteral("2005-06-01"))
    {
        // One id serves as the key of all six rows and as the link from each row to its parent.
        // AddTree(10, 2) gives prescription 10 of subject 2, with assessment 10, zone 10, day 10,
        // workout 10 and interval 10. Trees in the same test therefore need different ids, and
        // parents are written before their children.
        AddPrescription(id, subjectId);
        // Both dates get the same value, so a test that must tell the initial date from the next
        // evaluation date has to set them itself. The day mask 252 is 4 + 8 + 16 + 32 + 64 + 128,
        // six days out of seven; a prescription for all seven days thus differs from it.
        auto dates = NewStatement({"UPDATE PRESCRIPTIONS ",
                                   "SET INITIALDATE = :INITIALDATE, NEXTEVALDATE = :NEXTEVALDATE, DAYSOFWEEKAV = 252 ",
                                   "WHERE ID = :ID"});
        dates->ParamByName("INITIALDATE")->SetAsString(isoDate);
        dates->ParamByName("NEXTEVALDATE")->SetAsString(isoDate);
        dates->ParamByName("ID")->SetAsInteger(id);
        dates->ExecSQL();
        AddAssessment(id, id, isoDate);
        auto zone = NewStatement({"INSERT INTO SCHEDULEDTRAININGZONES (ID, IDEVALUATION) VALUES (:ID, :IDEVALUATION)"});
        zone->ParamByName("ID")->SetAsInteger(id);
        zone->ParamByName("IDEVALUATION")->SetAsInteger(id);
        zone->ExecSQL();
        auto day = NewStatement(
            {"INSERT INTO SCHEDULEDAYS (ID, IDPRESCRIPTION, DAYDATE) ", "VALUES (:ID, :IDPRESCRIPTION, :DAYDATE)"});
        day->ParamByName("ID")->SetAsInteger(id);
        day->ParamByName("IDPRESCRIPTION")->SetAsInteger(id);
        day->ParamByName("DAYDATE")->SetAsString(isoDate);
        day->ExecSQL();
        // The name 'Run' and the color 255 are read back by the planner test as the hint and color
        // of the painted cell, so changing them here breaks that test.
        auto workout = NewStatement(
            {"INSERT INTO SCHEDULEDWORKOUTS (ID, IDDAY, NAME, COLOR) ", "VALUES (:ID, :IDDAY, 'Run', 255)"});
        workout->ParamByName("ID")->SetAsInteger(id);
        workout->ParamByName("IDDAY")->SetAsInteger(id);
        workout->ExecSQL();
        auto interval = NewStatement({"INSERT INTO SCHEDULEDINTERVALS (ID, IDWORKOUT) VALUES (:ID, :IDWORKOUT)"});
        interval->ParamByName("ID")->SetAsInteger(id);
        interval->ParamByName("IDWORKOUT")->SetAsInteger(id);
        interval->ExecSQL();
    }

    // The number of rows of each table of the prescription tree.
    static QStringList TreeCounts()
    {
        QStringList counts;
        // Each entry reads like "PRESCRIPTIONS 1". Keeping the table's name beside the count lets
        // a failed comparison show which table is off.
        for (const char* table : TreeTables)
            counts << QString::fromLatin1(table) + " "
                          + Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).join("");
        return counts;
    }

    // The expected counterpart of TreeCounts when all tables hold the same number of rows: 0 after
    // a full deletion, 1 or 2 for the trees that must remain.
    static QStringList EveryTable(int rows)
    {
        QStringList counts;
        for (const char* table : TreeTables)
            counts << QString::fromLatin1(table) + " " + QString::number(rows);
        return counts;
    }

    // The menu command as the user chooses it, so that what it raises goes to the
    // application's handler.
    static void Choose(TMenuItem* item)
    {
        // The queued call only posts an event; processEvents then delivers it before Choose
        // returns, so a caller can check the result on the next line. A direct trigger would run
        // inside the test's own call stack instead.
        QMetaObject::invokeMethod(item->Action(), "trigger", Qt::QueuedConnection);
        QApplication::processEvents();
    }

    // The subject is fixed at 1, so the prescription passed in should have been added for that
    // subject. The form state is set separately here, which puts the window on the prescription
    // page with no change pending.
    void OpenStored(int prescriptionId)
    {
        controller->OpenPrescription(1, prescriptionId);
        window->SetFormState(stPrescriptionData);
    }

    // Clearing the page first starts a new subject and brings the window to stSubjectData, so the
    // following save inserts a row and does not change an existing one. The two phone numbers
    // differ so that a mix-up of their columns would show.
    void TypeSubject(const QString& name, const QString& code)
    {
        controller->ClearSubjectPage();
        window->pFlatEditSubjectName->SetText(name);
        window->pFlatEditSubjectID->SetText(code);
        window->pFlatEditSubjectBirthDate->SetText(DateToStr(EncodeDate(1980, 3, 1)));
        window->pFlatComboBoxSubjectGender->SetItemIndex(1);
        window->pFlatEditCity->SetText("Porto");
        window->pFlatEditSubjectPhone->SetText("555");
        window->pFlatEditHomePhone->SetText("777");
    }
};

}  // namespace

TEST_F(PrescriptionControllerTest, ASubjectIsTypedSavedAndShownAgain)
{
    TypeSubject("Bruno", "B-7");
    EXPECT_EQ(stSubjectData, window->FormState);
    EXPECT_TRUE(controller->SaveSubject());
    // With no prescription open, a successful save lets go of the subject.
    EXPECT_EQ(nullptr, controller->CurrentSubject);
    const QStringList rows =
        Rows("SELECT ID, NOME, MATRICULA, SEXO, DATANASCIMENTO, CIDADE, FONETRAB, FONERESI FROM AVALIADOS "
             "WHERE NOME='Bruno'");
    ASSERT_EQ(1, rows.size());
    // Combo item 1 is stored as the word Female, the date in ISO form, and the two phones land in
    // FONETRAB and FONERESI in that order.
    EXPECT_EQ("2|Bruno|B-7|Female|1980-03-01|Porto|555|777", rows[0].toStdString());

    // The page is emptied and the state moved away first, so the values checked below can only
    // come from the stored row and not from what was typed before.
    controller->ClearSubjectPage();
    window->SetFormState(stSubjectList);
    controller->EditSubject(2);
    EXPECT_EQ(stSubjectData, window->FormState);
    EXPECT_EQ("Bruno", window->pFlatEditSubjectName->Text());
    EXPECT_EQ("B-7", window->pFlatEditSubjectID->Text());
    EXPECT_EQ(DateToStr(EncodeDate(1980, 3, 1)), window->pFlatEditSubjectBirthDate->Text());
    EXPECT_EQ(1, window->pFlatComboBoxSubjectGender->ItemIndex());
    EXPECT_EQ("555", window->pFlatEditSubjectPhone->Text());
    EXPECT_EQ("777", window->pFlatEditHomePhone->Text());

    // Saving a subject that was opened for editing updates its row: the new city is found under
    // the same ID 2.
    window->pFlatEditCity->SetText("Braga");
    EXPECT_TRUE(controller->SaveSubject());
    EXPECT_EQ(QStringList{"Braga"}, Rows("SELECT CIDADE FROM AVALIADOS WHERE ID=2"));
}

// Save & New keeps the saved subject for the new prescription; Cancel drops a held one.
TEST_F(PrescriptionControllerTest, SaveAndNewPrescriptionKeepsTheSubjectAndCancelDropsIt)
{
    TypeSubject("Bruno", "B-7");
    EXPECT_TRUE(controller->SaveSubjectAndNewPrescription());
    ASSERT_NE(nullptr, controller->CurrentSubject);
    EXPECT_EQ(2, controller->CurrentSubject->GetID());
    ASSERT_NE(nullptr, controller->CurrentPrescription);
    // Compares addresses, not contents: the prescription must refer to the controller's own
    // subject object, not to a second one loaded from the table.
    EXPECT_EQ(controller->CurrentSubject.get(), controller->CurrentPrescription->Subject);
    EXPECT_EQ("Bruno", window->pFlatEditPrescrSubjectName->Text());
    EXPECT_EQ(QStringList{"Bruno"}, Rows("SELECT NOME FROM AVALIADOS WHERE ID=2"));
    EXPECT_TRUE(Rows("SELECT ID FROM PRESCRIPTIONS").isEmpty()) << "a new prescription is saved only by Save";

    {
        // A prescription that has never been saved asks before closing even though nothing was
        // changed in it. A stored one that is unchanged closes without a box.
        DialogScript script;
        script.ExpectBox(DiscardQuestion, Title, Question, IDOK);
        EXPECT_TRUE(controller->ClosePrescription());
    }
    controller->EditSubject(1);
    ASSERT_NE(nullptr, controller->CurrentSubject);
    controller->CancelSubject();
    EXPECT_EQ(nullptr, controller->CurrentSubject);
}

// SaveSubject and CancelSubject normally end with CurrentSubject null. While a prescription is
// open it still points at that object, so dropping or replacing the subject alone would leave the
// prescription with a stale pointer. Both ways of leaving the page, the Cancel button and an edit
// followed by a save, have to keep the two in step.
TEST_F(PrescriptionControllerTest, LeavingTheSubjectPageKeepsTheSubjectTheOpenPrescriptionLinksTo)
{
    AddTree(5, 1);
    const std::function<void()> leaves[] = {
        [this] { window->pFlatButtonCancelSubjectChangesClick(nullptr); },
        [this] {
            controller->EditSubject(1);
            EXPECT_TRUE(controller->SaveSubject());
        },
    };
    for (const auto& leave : leaves) {
        // Opened afresh on each pass, so the second way of leaving does not start from what the
        // first one left behind.
        OpenStored(5);
        window->SetFormState(stSubjectData);
        leave();
        ASSERT_NE(nullptr, controller->CurrentSubject);
        EXPECT_EQ(controller->CurrentSubject.get(), controller->CurrentPrescription->Subject);
        controller->SetPeakVO2(45.5f);
    }
}

// Only a capital F or M at the start counts: "Masculino" selects item 0 as "Male" does, while
// "female", an empty value and "X" select nothing, which the combo reports as -1.
TEST_F(PrescriptionControllerTest, TheGenderComboFollowsTheFirstLetterAsStored)
{
    const std::vector<std::pair<QString, int>> cases = {{"Female", 1},  {"Male", 0}, {"Masculino", 0},
                                                        {"female", -1}, {"", -1},    {"X", -1}};
    for (const auto& [stored, item] : cases) {
        auto gender = NewStatement({"UPDATE AVALIADOS SET SEXO = :SEXO WHERE ID=1"});
        gender->ParamByName("SEXO")->SetAsString(stored);
        gender->ExecSQL();
        controller->EditSubject(1);
        EXPECT_EQ(item, window->pFlatComboBoxSubjectGender->ItemIndex()) << stored.toStdString();
    }
}

// A refused save raises, writes nothing and keeps the typed subject for another try.
TEST_F(PrescriptionControllerTest, ARefusedSubjectSaveKeepsTheSubjectAndWritesNothing)
{
    // Gives Ana the code that Carla is about to use, so the first save is refused for a duplicate
    // code.
    Exec("UPDATE AVALIADOS SET MATRICULA='A-1' WHERE ID=1");
    TypeSubject("Carla", "A-1");
    EXPECT_THROW(controller->SaveSubject(), Exception);
    ASSERT_NE(nullptr, controller->CurrentSubject);
    // ID 0 marks a subject without a row. It has to stay 0 after the refusal, or the later save
    // would not insert it as new.
    EXPECT_EQ(0, controller->CurrentSubject->GetID());
    EXPECT_TRUE(Rows("SELECT ID FROM AVALIADOS WHERE NOME='Carla'").isEmpty());

    // The duplicate code is still on the page at this point, yet the empty date is what gets
    // reported: the conversion error comes before the duplicate check.
    window->pFlatEditSubjectBirthDate->SetText(QString());
    EXPECT_THROW(controller->SaveSubject(), EConvertError);

    // Both causes are corrected, and the same held subject is then saved without being typed
    // again.
    window->pFlatEditSubjectBirthDate->SetText(DateToStr(EncodeDate(1980, 3, 1)));
    window->pFlatEditSubjectID->SetText("C-3");
    EXPECT_TRUE(controller->SaveSubject());
    EXPECT_EQ(QStringList{"C-3"}, Rows("SELECT MATRICULA FROM AVALIADOS WHERE NOME='Carla'"));
}

TEST_F(PrescriptionControllerTest, ANewPrescriptionShowsItsDatesSubjectAndDefaultDays)
{
    // Filling the day boxes from code could fire their click handlers and be taken for a user's
    // change. The handlers set here reveal such a call, and their presence afterwards shows that
    // they were only set aside for a moment.
    bool dayClicked = false;
    for (TFlatCheckBox* box :
         {window->pFlatCheckBoxSun, window->pFlatCheckBoxMon, window->pFlatCheckBoxTue, window->pFlatCheckBoxWed,
          window->pFlatCheckBoxThu, window->pFlatCheckBoxFri, window->pFlatCheckBoxSat})
        box->OnClick = [&dayClicked](QObject*) { dayClicked = true; };
    window->SetFormState(stSubjectList);
    // The initial date is taken from the clock, so it is checked to lie between two readings taken
    // around the call. TDateTime counts in days, so adding 60.0 means sixty days later.
    const TDateTime before = Now();
    controller->NewPrescription();
    const TDateTime after = Now();

    ASSERT_NE(nullptr, controller->CurrentPrescription);
    const TExercisePrescription& prescription = *controller->CurrentPrescription;
    EXPECT_EQ(controller->CurrentSubject.get(), prescription.Subject);
    EXPECT_EQ(1, prescription.Subject->GetID());
    EXPECT_GE(prescription.GetInitialDate(), before);
    EXPECT_LE(prescription.GetInitialDate(), after);
    EXPECT_DOUBLE_EQ(prescription.GetInitialDate() + 60.0, prescription.GetNextEvaluationDate());
    EXPECT_EQ(DateToStr(prescription.GetInitialDate()), window->pFlatEditPrescriptionDate->Text());
    EXPECT_EQ(DateToStr(prescription.GetNextEvaluationDate()), window->pFlatEditNextEvalDate->Text());
    EXPECT_EQ("Ana", window->pFlatEditPrescrSubjectName->Text());

    EXPECT_FALSE(window->pFlatCheckBoxSun->Checked());
    for (TFlatCheckBox* box : {window->pFlatCheckBoxMon, window->pFlatCheckBoxTue, window->pFlatCheckBoxWed,
                               window->pFlatCheckBoxThu, window->pFlatCheckBoxFri, window->pFlatCheckBoxSat})
        EXPECT_TRUE(box->Checked()) << box->objectName().toStdString();
    EXPECT_FALSE(dayClicked) << "showing the days is no click";
    EXPECT_TRUE(window->pFlatCheckBoxSun->OnClick) << "the handler is given back";
    // NewPrescription fills the page but does not switch to it. The tests that go on to edit
    // therefore set stPrescriptionData themselves.
    EXPECT_EQ(stSubjectList, window->FormState);

    int year = 0, month = 0, day = 0;
    DecodeDate(before, year, month, day);
    EXPECT_EQ(year, window->YearPlanner->Year());
    // Without an assessment there are no tabs to show and nothing for the quick reference, so both
    // stay unavailable.
    EXPECT_FALSE(window->pTabSetPhysicalEvaluations->isVisibleTo(window.get()));
    EXPECT_FALSE(window->pFlatButtonQuickRef->isEnabled());
}

// New, change, save through the menu, close and open again: the stored prescription comes
// back unchanged and closes without a question.
TEST_F(PrescriptionControllerTest, APrescriptionIsSavedThroughTheMenuAndOpensAgainUnchanged)
{
    controller->NewPrescription();
    window->SetFormState(stPrescriptionData);
    // Save becomes available with the first change, not with the creation of the prescription.
    EXPECT_FALSE(window->SavePrescription->Enabled());
    const TDateTime next = EncodeDate(2030, 5, 4);
    controller->SetNextEvaluationDate(next);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    controller->SetAvailableDays(true, false, true, false, false, false, false);

    Choose(window->SavePrescription);
    EXPECT_EQ(stSavedOrDeleted, window->FormState);
    EXPECT_FALSE(window->SavePrescription->Enabled());
    // The days are stored as a bit mask: Sunday is 2 and Tuesday, two places further, is 8,
    // together 10.
    EXPECT_EQ(QStringList{"1|1|2030-05-04|10"},
              Rows("SELECT ID, IDSUBJECT, NEXTEVALDATE, DAYSOFWEEKAV FROM PRESCRIPTIONS"));

    // No box is scripted here because the save has just settled all changes. Closing also drops
    // the subject, which nothing refers to any more.
    Choose(window->ClosePrescription);
    EXPECT_EQ(stStartPage, window->FormState);
    EXPECT_EQ(nullptr, controller->CurrentPrescription);
    EXPECT_EQ(nullptr, controller->CurrentSubject);

    OpenStored(1);
    // The state of the prescription's own fields and that of its children are kept apart; both
    // must read as stored after loading, or closing would ask about changes nobody made.
    EXPECT_EQ(psStored, controller->CurrentPrescription->GetState());
    EXPECT_EQ(psStored, controller->CurrentPrescription->GetChildState());
    EXPECT_EQ(DateToStr(next), window->pFlatEditNextEvalDate->Text());
    EXPECT_TRUE(window->pFlatCheckBoxSun->Checked());
    EXPECT_TRUE(window->pFlatCheckBoxTue->Checked());
    EXPECT_FALSE(window->pFlatCheckBoxMon->Checked());

    // The setters compare with the current value before they mark a change, so writing the same
    // date back leaves the form state alone and the close below needs no question.
    controller->SetNextEvaluationDate(next);
    controller->SetInitialDate(controller->CurrentPrescription->GetInitialDate());
    EXPECT_EQ(stPrescriptionData, window->FormState) << "an unchanged date changes nothing";
    EXPECT_TRUE(controller->ClosePrescription());
}

// The keys of the menu's commands are shown in the menu. Ctrl+S commits the date still being
// typed (the first change, so Save was disabled), saves, and the status bar says so.
TEST_F(PrescriptionControllerTest, CtrlSSavesTheOpenPrescriptionWithTheDateBeingTyped)
{
    const std::pair<TMenuItem*, QString> keys[] = {
        {window->NewPrescription, "Ctrl+N"},
        {window->SavePrescription, "Ctrl+S"},
        {window->PrintMenu, "Ctrl+P"},
        {window->Exit, "Ctrl+Q"},
        {window->About1, "F1"},
    };
    for (const auto& [item, key] : keys)
        EXPECT_EQ(key, item->Action()->shortcut().toString()) << item->objectName().toStdString();

    controller->NewPrescription();
    window->SetFormState(stPrescriptionData);
    ASSERT_FALSE(window->SavePrescription->Enabled());
    // The text is put in while the field keeps the focus, so no focus change has committed it yet.
    // The key press has to commit the date first and save second; in the other order the old date
    // would be stored.
    window->pFlatEditNextEvalDate->setFocus();
    window->pFlatEditNextEvalDate->SetText(DateToStr(EncodeDate(2030, 5, 4)));
    QTest::keySequence(window.get(), QKeySequence::Save);

    EXPECT_EQ(stSavedOrDeleted, window->FormState);
    EXPECT_EQ(QStringList{"2030-05-04"}, Rows("SELECT NEXTEVALDATE FROM PRESCRIPTIONS"));
    EXPECT_EQ("The exercise prescription was saved.", window->statusBar()->currentMessage());
    controller->SetAvailableDays(true, true, true, true, true, true, true);
    EXPECT_EQ("", window->statusBar()->currentMessage()) << "a change after the save clears the word";
    EXPECT_TRUE(window->SavePrescription->Enabled());
}

// Ctrl+N is the menu's New on the start page, and on the subject list, where New is
// disabled, it makes a new subject.
TEST_F(PrescriptionControllerTest, CtrlNLeadsToTheSubjectListAndThereToANewSubject)
{
    window->SetFormState(stStartPage);
    QTest::keySequence(window.get(), QKeySequence::New);
    EXPECT_EQ(stSubjectList, window->FormState);
    // The same key now does something else, because the first press moved the window to the
    // subject list.
    QTest::keySequence(window.get(), QKeySequence::New);
    EXPECT_EQ(stSubjectData, window->FormState);
    EXPECT_EQ("", window->pFlatEditSubjectName->Text());
}

// Every way a prescription can be left: unchanged, or changed and then each answer.
TEST_F(PrescriptionControllerTest, ClosingAnUnsavedPrescriptionAsksAndEachAnswerIsKept)
{
    AddTree(5, 1);
    struct Case {
        const char* what;
        bool change;
        int answer;  // 0: no question
        bool closed;
    };
    const Case cases[] = {
        {"unchanged", false, 0, true},
        {"changed, Cancel", true, IDCANCEL, false},
        {"changed, OK", true, IDOK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After the Cancel pass the changed prescription is still open. Loading 5 again replaces
        // it with the stored values, so the last pass makes its change from a clean start.
        OpenStored(5);
        if (c.change)
            controller->SetNextEvaluationDate(EncodeDate(2031, 1, 2));
        {
            // With answer 0 nothing is announced to the script, since closing an unchanged
            // prescription must not bring up a box.
            DialogScript script;
            if (c.answer != 0)
                script.ExpectBox(DiscardQuestion, Title, Question, c.answer);
            Choose(window->ClosePrescription);
        }
        EXPECT_EQ(c.closed, controller->CurrentPrescription == nullptr);
        EXPECT_EQ(c.closed, controller->CurrentSubject == nullptr);
        EXPECT_EQ(c.closed ? stStartPage : stUnsavedChanges, window->FormState);
        if (!c.closed) {
            EXPECT_DOUBLE_EQ(EncodeDate(2031, 1, 2), controller->CurrentPrescription->GetNextEvaluationDate());
        }
    }
    // Neither answer writes anything: the date 2031-01-02 was only ever in memory.
    EXPECT_EQ(QStringList{"2005-06-01"}, Rows("SELECT NEXTEVALDATE FROM PRESCRIPTIONS WHERE ID=5"));
}

// The window's close request goes through the same question outside the start page.
TEST_F(PrescriptionControllerTest, TheWindowClosesOnlyWhenTheUnsavedPrescriptionMayGo)
{
    AddTree(5, 1);
    OpenStored(5);
    // The stored mask covers six days, so choosing all seven is a real change and makes the close
    // request ask.
    controller->SetAvailableDays(true, true, true, true, true, true, true);
    {
        DialogScript script;
        script.ExpectBox(DiscardQuestion, Title, Question, IDCANCEL);
        EXPECT_FALSE(window->close());
    }
    EXPECT_NE(nullptr, controller->CurrentPrescription);
    {
        DialogScript script;
        script.ExpectBox(DiscardQuestion, Title, Question, IDOK);
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(nullptr, controller->CurrentPrescription);
}

// The model's save writes all or nothing; the failure is shown and the prescription stays
// unsaved with Save still enabled, so the next save writes it.
TEST_F(PrescriptionControllerTest, AFailedSaveIsShownAndLeavesThePrescriptionUnsaved)
{
    controller->NewPrescription();
    window->SetFormState(stPrescriptionData);
    controller->SetNextEvaluationDate(EncodeDate(2030, 5, 4));
    // The trigger refuses inserts into this one table, which makes the save fail inside the
    // database while the rest of the program runs as usual.
    OnTableFile("PRESCRIPTIONS",
                "CREATE TRIGGER refuse BEFORE INSERT ON PRESCRIPTIONS BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    {
        DialogScript script;
        // The user reads what happened, to which table and what to do; the statement the
        // engine refused goes to standard error.
        script.ExpectBox("The database could not carry out the operation.\nTable: "
                             + pDataModule->pDatabase->TablePath("PRESCRIPTIONS")
                             + "\nIf it happens again, check the tables with Rovezo.",
                         Title, MB_OK | MB_ICONERROR, IDOK);
        // The capture wraps only the menu command and is ended before the checks, so their own
        // output is not swallowed.
        testing::internal::CaptureStderr();
        Choose(window->SavePrescription);
        const std::string standardError = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, standardError.find("disk full (INSERT INTO PRESCRIPTIONS(ID, IDSUBJECT"))
            << standardError;
    }
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_TRUE(window->SavePrescription->Enabled());
    // State and ID must go back to those of a new prescription. If an ID stayed behind from the
    // failed attempt, the next save would treat the row as existing.
    EXPECT_EQ(psNew, controller->CurrentPrescription->GetState());
    EXPECT_EQ(0, controller->CurrentPrescription->GetID());
    EXPECT_EQ(EveryTable(0), TreeCounts());

    // With the trigger gone, the same object is saved again through the same command and ends up
    // as exactly one row.
    OnTableFile("PRESCRIPTIONS", "DROP TRIGGER refuse");
    Choose(window->SavePrescription);
    EXPECT_EQ(stSavedOrDeleted, window->FormState);
    EXPECT_EQ(QStringList{"1"}, Rows("SELECT COUNT(*) FROM PRESCRIPTIONS"));
}

// The tree brings an assessment from 2004 and a second one is added for 2005, so choosing the
// first or the last gives a different tab, ID and planner year.
TEST_F(PrescriptionControllerTest, ShowingAPrescriptionPicksTheLastAssessmentAndItsYear)
{
    AddTree(5, 1, "2004-03-10");
    Exec("INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE, VTHR, GOAL) VALUES (6, 5, '2005-09-20', 150, "
         "'Fitness')");
    OpenStored(5);
    EXPECT_EQ(2005, window->YearPlanner->Year());
    EXPECT_EQ(2, window->pTabSetPhysicalEvaluations->TabCount());
    // Tab indexes start at 0, so 1 is the second and last tab.
    EXPECT_EQ(1, window->pTabSetPhysicalEvaluations->TabIndex());
    EXPECT_EQ(DateToStr(EncodeDate(2005, 9, 20)), window->pTabSetPhysicalEvaluations->Tabs().last());
    EXPECT_EQ(6, controller->CurrentPrescription->GetCurrentEvaluation()->GetID());
    EXPECT_TRUE(window->pFlatPanelPhysicalEvaluations->isVisibleTo(window.get()));
    EXPECT_TRUE(window->pFlatButtonDeleteVTAssessment->isEnabled());
    EXPECT_TRUE(window->pFlatButtonQuickRef->isEnabled());
    // Picking an assessment for display must not count as an edit.
    EXPECT_EQ(psStored, controller->CurrentPrescription->GetState());

    // A day is painted while the planner shows its year.
    window->YearPlanner->SetYear(2004);
    controller->PlannerYearChanged();
    // Month and day of the tree's scheduled day, 2004-03-10. The cell takes its hint and color
    // from that day's workout.
    const TYearPlannerCell& cell = window->YearPlanner->CellData(3, 10);
    EXPECT_TRUE(cell.CustomColor);
    EXPECT_EQ("Run", cell.CellHint);
    EXPECT_EQ(255u, static_cast<unsigned>(cell.CellColor1));
}

// Without an assessment a stored prescription opens the planner on the year it starts in,
// not the clock's.
TEST_F(PrescriptionControllerTest, APrescriptionWithoutAssessmentsOpensThePlannerOnItsStartingYear)
{
    AddPrescription(5, 1);
    // The two dates fall in different years, so 2004 can only come from the initial date and not
    // from the next evaluation.
    Exec("UPDATE PRESCRIPTIONS SET INITIALDATE = '2004-12-01', NEXTEVALDATE = '2005-01-30' WHERE ID = 5");
    OpenStored(5);
    EXPECT_EQ(0, controller->CurrentPrescription->GetEvaluationCount());
    EXPECT_EQ(2004, window->YearPlanner->Year());
}

TEST_F(PrescriptionControllerTest, DeletingASubjectRemovesItsPrescriptionTreesAndItsRow)
{
    AddSubject(2, "Bia");
    // Three trees for the subject to be deleted check that the deletion goes beyond the first
    // prescription; tree 40 belongs to subject 1 and must survive.
    AddTree(10, 2);
    AddTree(20, 2);
    AddTree(30, 2);
    AddTree(40, 1);
    {
        DialogScript script;
        script.ExpectBox(DeleteSubjectQuestion, Title, Question, IDOK);
        controller->DeleteSubject(2);
    }
    EXPECT_EQ(stSavedOrDeleted, window->FormState);
    EXPECT_EQ(EveryTable(1), TreeCounts()) << "the other subject's tree stays";
    EXPECT_EQ(QStringList{"1"}, Rows("SELECT ID FROM AVALIADOS"));
    EXPECT_EQ(QStringList{"40"}, Rows("SELECT ID FROM PRESCRIPTIONS"));
}

// A deletion that fails on the subject's row keeps its prescriptions too.
TEST_F(PrescriptionControllerTest, AnInterruptedSubjectDeletionKeepsEverything)
{
    AddSubject(2, "Bia");
    AddTree(10, 2);
    AddTree(20, 2);
    // The refusal hits the subject's own row, so whatever was already removed from the
    // prescription tables has to be undone with it.
    OnTableFile("AVALIADOS",
                "CREATE TRIGGER refuse BEFORE DELETE ON AVALIADOS BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    {
        DialogScript script;
        script.ExpectBox(DeleteSubjectQuestion, Title, Question, IDOK);
        EXPECT_THROW(controller->DeleteSubject(2), Exception);
    }
    EXPECT_EQ(EveryTable(2), TreeCounts());
    EXPECT_EQ((QStringList{"1", "2"}), Rows("SELECT ID FROM AVALIADOS ORDER BY ID"));
    // The exception must not leave a progress window behind in the global pointer.
    EXPECT_EQ(nullptr, pFormProgress);
}

// A subject the assessment program has assessed is kept; Cancel keeps any other.
TEST_F(PrescriptionControllerTest, DeletingASubjectIsRefusedForTarsineAssessmentsAndOnCancel)
{
    AddSubject(2, "Bia");
    AddTree(10, 1);
    AddTree(20, 2);
    // The row links to subject 1 through NUMEROPACIENTE; subject 2 has none and serves as the case
    // stopped by Cancel.
    Exec("INSERT INTO AVALIACOES (ID, NUMEROPACIENTE) VALUES (1, 1)");
    {
        DialogScript script;
        // For an assessed subject this box comes in place of the question, so only one box is
        // scripted before the first call.
        script.ExpectBox("This subject has physical assessments in Tarsine. Cannot delete.", "Error",
                         MB_OK | MB_ICONERROR, IDOK);
        controller->DeleteSubject(1);
        script.ExpectBox(DeleteSubjectQuestion, Title, Question, IDCANCEL);
        controller->DeleteSubject(2);
    }
    EXPECT_EQ(EveryTable(2), TreeCounts());
    EXPECT_EQ((QStringList{"1", "2"}), Rows("SELECT ID FROM AVALIADOS ORDER BY ID"));
}

// Without the assessment program's table there is nothing to look up.
TEST_F(PrescriptionControllerTest, WithoutTheTarsineTableTheSubjectIsDeletedAfterTheQuestion)
{
    // Asserted, because if the file stayed the test would pass without covering the absent table.
    ASSERT_TRUE(QFile::remove(directory.filePath("AVALIACOES.DB")));
    AddTree(10, 1);
    {
        DialogScript script;
        script.ExpectBox(DeleteSubjectQuestion, Title, Question, IDOK);
        controller->DeleteSubject(1);
    }
    EXPECT_EQ(EveryTable(0), TreeCounts());
    EXPECT_TRUE(Rows("SELECT ID FROM AVALIADOS").isEmpty());
}

TEST_F(PrescriptionControllerTest, DeletingAPrescriptionAsksAndRemovesItsTree)
{
    AddTree(10, 1);
    AddTree(20, 1);
    // Cancel comes first so that prescription 10 is still there for the OK pass; if Cancel deleted
    // it, the order would hide nothing because the counts below cover both trees.
    for (const int answer : {IDCANCEL, IDOK}) {
        DialogScript script;
        script.ExpectBox("Are you sure to delete this prescription?", Title, Question, answer);
        controller->DeletePrescription(10);
    }
    EXPECT_EQ(EveryTable(1), TreeCounts());
    EXPECT_EQ(QStringList{"20"}, Rows("SELECT ID FROM PRESCRIPTIONS"));
    EXPECT_EQ(1, pDataModule->pQueryPrescriptions->RecordCount()) << "the subject's list is read again";
    EXPECT_EQ(nullptr, controller->CurrentPrescription);
}

// Another program saved the prescription's days after it was opened here: Save says so, in
// the user's language, and writes nothing; the other program's day stays the only one.
TEST_F(PrescriptionControllerTest, ASaveAfterAnotherProgramSavedThePrescriptionIsRefusedWithABox)
{
    const TDateTime day = EncodeDate(2024, 3, 4);
    const struct {
        int language;
        QString box;
    } cases[] = {
        {0, "The exercise prescription was changed by another program after it was opened here, so the changes made "
            "here were not saved.\nClose the prescription and open it again to see it as it is now."},
        {1, "A prescrição de exercícios foi alterada por outro programa depois de ser aberta aqui; por isso as "
            "alterações feitas aqui não foram salvas.\nFeche a prescrição e abra-a de novo para vê-la como está "
            "agora."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Clears what the previous language's pass stored, so that prescription 30 can be added
        // again under the same ID.
        for (const char* table : {"PRESCRIPTIONS", "SCHEDULEDAYS", "SCHEDULEDWORKOUTS"})
            Exec(QStringLiteral("DELETE FROM %1").arg(table));
        AddPrescription(30, 1);
        pDataModule->pDictionary->SetLanguage(c.language);
        OpenStored(30);
        controller->CurrentPrescription->Schedule->SelectDate(day);
        controller->CurrentPrescription->Schedule->GetCurrentDay()->NewWorkout()->SetName("Here");
        // The workout was added straight to the model, past the controller, so the form state is
        // set by hand; without it the Save command would stay disabled and never run.
        window->SetFormState(stUnsavedChanges);
        {
            // A second object plays the other program. It loads and saves after the controller has
            // loaded its copy, which makes that copy out of date. Both add a workout on the same
            // day, so the stored name tells whose save won.
            TExercisePrescription other;
            other.Load(30);
            other.Schedule->SelectDate(day);
            other.Schedule->GetCurrentDay()->NewWorkout()->SetName("There");
            other.Save();
        }
        DialogScript script;
        script.ExpectBox(c.box, "Vymex Rorurododozor", MB_OK | MB_ICONSTOP, IDOK);
        Choose(window->SavePrescription);
        // Nothing left in the script proves that the box really appeared; a silent refusal would
        // leave the same rows.
        EXPECT_EQ(0, script.Pending());
        EXPECT_EQ(stUnsavedChanges, window->FormState);
        EXPECT_EQ(QStringList{"2024-03-04|There"},
                  Rows("SELECT D.DAYDATE, W.NAME FROM SCHEDULEDAYS D, SCHEDULEDWORKOUTS W WHERE W.IDDAY = D.ID AND "
                       "D.IDPRESCRIPTION = 30"));
    }
    // Goes back to language 0, whose English texts the other tests compare against.
    pDataModule->pDictionary->SetLanguage(0);
}
