/*
 * Works the VT assessment page as a user would, with simulated clicks, keys and focus changes, and
 * checks it against the prescription held in memory and the rows saved in the database. Assessment
 * rows that a test needs beforehand go in before Open(), which loads the prescription and shows
 * its page. A typed cell reaches the current assessment key by key, while the training zones are
 * rebuilt when the grid loses the focus and the fields beside it store when they are left. Boxes
 * are announced to a DialogScript before the step that opens them, because that step does not
 * return until they are answered.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "tests/support/LocaleScope.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RealBoxes.h"
#include "workspace/dialogs/FrmNewVTAssess.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <functional>

namespace {

// Caption of the boxes announced here, except for the quick reference box, which has a caption of
// its own.
const QString Title = QStringLiteral("Vymex Rorurododozor");

class AssessmentPageTest : public WorkspaceFixture {
protected:
    // The subject is a man born on 1 January 1975, so he is 30 on 1 June 2005; the fitness class
    // expected in the typed values test depends on both sex and age. Prescription 5 starts without
    // an assessment.
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        AddSubject(1, "Ana");
        Exec("UPDATE AVALIADOS SET SEXO='Male', DATANASCIMENTO='1975-01-01' WHERE ID=1");
        AddPrescription(5, 1);
        ShowWindow();
    }

    // Loads prescription 5 of subject 1 from the database and then switches the window to its
    // page. Rows added after this call are not seen until the prescription is opened again.
    void Open()
    {
        pPrescriptionController->OpenPrescription(1, 5);
        window->SetFormState(stPrescriptionData);
        QApplication::processEvents();
    }

    // Looks the assessment up anew at each call, so it follows a change of tab or a reopened
    // prescription. It dereferences both pointers, so a prescription with at least one assessment
    // must be open.
    static TPhysicalEvaluation& Current()
    {
        return *pPrescriptionController->CurrentPrescription->GetCurrentEvaluation();
    }

    // Gives the zones as "initial-final" texts, for example "127-142". They are read from the last
    // assessment, not the current one; the tests that use this have just one, so the two are the
    // same.
    static QStringList Zones()
    {
        QStringList zones;
        const TPhysicalEvaluation& last = *pPrescriptionController->CurrentPrescription->GetLastEvaluation();
        for (int i = 0; i < last.Zones.Count(); ++i) {
            const auto* zone = last.Zones.Items(i);
            zones << QStringLiteral("%1-%2").arg(zone->GetInitialHR()).arg(zone->GetFinalHR());
        }
        return zones;
    }

    TStringGrid& Grid() const { return *window->pStringGridResults; }

    // Takes column before row, as Cells() does, whereas the Qt model index wants the row first.
    // The rectangle from visualRect() is in viewport coordinates, so the click has to go to the
    // viewport and not to the grid itself.
    void ClickCell(int column, int row) const
    {
        TStringGrid& grid = Grid();
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Clicks the cell and types into it, key by key, as the user does: the first key opens
    // the cell's editor, the others go to it.
    void TypeIntoCell(int column, int row, const QString& keys) const
    {
        // The click selects the cell and gives the grid the focus. The focus widget is then asked
        // for again at each key, because the editor opened by the first key takes the focus; a
        // pointer fetched once would keep sending keys to the grid.
        ClickCell(column, row);
        for (const QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }

    static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // The focus moves on to another control of the window.
    void LeaveTo(QWidget* next) const
    {
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The recovery rate field serves as the place to go; nothing is typed there, so only the
    // grid's own work on losing the focus is seen.
    void LeaveGrid() const { LeaveTo(window->pFlatEdit2MinRecHR); }

    // Backspace on the selected text empties the field first, so an empty text leaves an empty
    // field instead of the old number. The focus stays in the field afterwards; the value is
    // stored only once a test moves on with LeaveTo().
    static void Type(TFlatEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

    void ClickTab(int index) const
    {
        TTabSet& tabs = *window->pTabSetPhysicalEvaluations;
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }

    // "New VT Assess" with the dialog worked by the user's part and closed with OK.
    void NewAssessment(const std::function<void(TpFormNewVTAssess&)>& user = {})
    {
        DialogScript script;
        script.ExpectDialog("TpFormNewVTAssess", [&](QDialog& shown) {
            auto& dialog = static_cast<TpFormNewVTAssess&>(shown);
            EXPECT_EQ(&dialog, pFormNewVTAssess);
            // Focus changes take effect only in the active window, and the user part depends on
            // them: the typed date is checked when its field loses the focus.
            QApplication::setActiveWindow(&dialog);
            if (user)
                user(dialog);
            QTest::mouseClick(dialog.pFlatButtonOk, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible()) << "closed by OK";
            return dialog.result();
        });
        Click(window->pFlatButtonNewVTAssessment);
        EXPECT_EQ(nullptr, pFormNewVTAssess) << "deleted";
        // The dialog's window leaves with its activation: the main window takes it back.
        QApplication::processEvents();
        QApplication::setActiveWindow(window.get());
    }

    // Asks whether the control would be visible with the window shown, so the answer depends on
    // the hidden state of the control and its parents below the window and not on the window
    // itself.
    bool Shows(QWidget* control) const { return control->isVisibleTo(window.get()); }
};

// The dialog opens with today's date; a typed date is taken, an impossible one is reported
// and today's date stays.
TEST_F(AssessmentPageTest, NewVTAssessAddsATabWithTheDialogsDate)
{
    struct Case {
        const char* typed;  // null: OK at once
        const char* refusal;
        TDateTime date;
    };
    const Case cases[] = {
        {nullptr, nullptr, Date()},
        {"01/06/2005", nullptr, EncodeDate(2005, 6, 1)},
        {"31/02/2005", "- It's not a valid date.", Date()},
    };
    Open();
    EXPECT_FALSE(Shows(window->pFlatPanelPhysicalEvaluations));
    EXPECT_FALSE(window->pFlatButtonDeleteVTAssessment->isEnabled());
    QStringList tabs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "at once");
        NewAssessment([&](TpFormNewVTAssess& dialog) {
            EXPECT_EQ(DateToStr(Date()), dialog.pFlatMaskEditAssessDate->Text());
            if (c.typed == nullptr)
                return;
            // Lives inside the dialog's own script, because the refusal box opens while the dialog
            // is still up. It must be announced before the focus moves to OK, which is the step
            // that checks the date.
            DialogScript refusal;
            if (c.refusal != nullptr)
                refusal.ExpectBox(c.refusal, Title, MB_OK | MB_ICONERROR, IDOK);
            dialog.pFlatMaskEditAssessDate->setFocus(Qt::TabFocusReason);
            dialog.pFlatMaskEditAssessDate->SetText(c.typed);
            dialog.pFlatButtonOk->setFocus(Qt::TabFocusReason);
        });
        // Tabs stand in the order of adding and equal dates are not merged: after the third case
        // they are today, 1 June 2005 and today again, with the last one selected.
        tabs << DateToStr(c.date);
        EXPECT_EQ(tabs, window->pTabSetPhysicalEvaluations->Tabs());
        EXPECT_EQ(tabs.size() - 1, window->pTabSetPhysicalEvaluations->TabIndex());
        EXPECT_EQ(DatePart(c.date), DatePart(Current().GetAssessDate()));
        EXPECT_EQ(stUnsavedChanges, window->FormState);
        EXPECT_TRUE(window->SavePrescription->Enabled());
        EXPECT_TRUE(Shows(window->pFlatPanelPhysicalEvaluations));
        EXPECT_TRUE(window->pFlatButtonDeleteVTAssessment->isEnabled());
        // A new assessment starts with zeros in the grid and no fitness score chosen, even when
        // the one shown before had been worked on.
        EXPECT_EQ("0", Grid().Cells(1, 1));
        EXPECT_EQ(-1, window->pFlatComboBoxFitnessScore->ItemIndex());
    }
}

// A new assessment typed in through the grid and the fields: the derived values show at
// once, the zones when the grid is left, and all of it is saved.
TEST_F(AssessmentPageTest, TypedValuesGiveTheDerivedValuesAndTheZones)
{
    Open();
    NewAssessment([](TpFormNewVTAssess& dialog) {
        dialog.pFlatMaskEditAssessDate->setFocus(Qt::TabFocusReason);
        dialog.pFlatMaskEditAssessDate->SetText(DateToStr(EncodeDate(2005, 6, 1)));
        dialog.pFlatButtonOk->setFocus(Qt::TabFocusReason);
    });
    // Column 1 holds the resting, VT and peak heart rates in rows 1 to 3, column 2 the predicted
    // peak rate in row 3, and column 3 the VT and peak VO2 in rows 2 and 3.
    TypeIntoCell(1, 1, "60");
    TypeIntoCell(1, 2, "150");
    TypeIntoCell(1, 3, "180");
    TypeIntoCell(2, 3, "185");
    // A comma here and a point in the peak value below: both are taken as the decimal separator.
    TypeIntoCell(3, 2, "31,5");
    EXPECT_EQ("0", window->pFlatEditVTPeak->Text()) << "no peak yet";
    TypeIntoCell(3, 3, "42.0");
    Press(Qt::Key_Return);
    // 31.5 of 42 is 75 percent. Before the peak VO2 was typed there was nothing to divide by, and
    // the field showed 0.
    EXPECT_EQ("75", window->pFlatEditVTPeak->Text());
    EXPECT_EQ(2, window->pFlatComboBoxFitnessScore->ItemIndex()) << "AVERAGE for a man of 30";
    EXPECT_TRUE(Zones().isEmpty()) << "not while the grid is being typed in";

    Type(window->pFlatEdit2MinRecHR, "140");
    // With a VT rate of 150 the first zone runs from 85 to 95 percent, 127.5 to 142.5, with the
    // fractions cut off; the second from 100 to 110 percent, 150 to 165; the third from there to
    // the measured peak of 180, not the predicted 185.
    EXPECT_EQ((QStringList{"127-142", "150-165", "165-180"}), Zones()) << "rebuilt as the grid was left";
    LeaveTo(window->pFlatComboBoxFitnessScore);
    // Moves from the derived item 2 to item 3, so a score chosen by hand replaces the derived one.
    // It reaches the assessment when the list is left.
    QTest::keyClick(window->pFlatComboBoxFitnessScore, Qt::Key_Down);
    LeaveTo(window->pFlatComboBoxGoal);
    EXPECT_EQ(3, Current().GetFitnessScore());
    QTest::keyClicks(window->pFlatComboBoxGoal->lineEdit(), "Run a 10k");
    LeaveTo(window->pFlatEdit2MinRecHR);

    window->SavePrescription->Action()->trigger();
    // The 3 is the chosen score and the 75 the derived percentage, so both the user's choice and
    // the computed value are saved with the typed numbers.
    EXPECT_EQ(QStringList{"60|150|180|185|140|31.5|42|3|75|Run a 10k"},
              Rows("SELECT RESTINGHR, VTHR, PEAKHR, PREDPKHR, SECONDMINHR, VTVO2, PEAKVO2, FITNESSCORE, VTTOPEAK, "
                   "GOAL FROM PHYSICALASSESS WHERE ASSESSDATE='2005-06-01'"));
    EXPECT_EQ((QStringList{"127|142", "150|165", "165|180"}),
              Rows("SELECT INITIALHR, FINALHR FROM SCHEDULEDTRAININGZONES ORDER BY FINALHR"));

    // Recovery 140 below 95 % of the VT rate, class GOOD: the level is medium cardio.
    {
        DialogScript script;
        // 95 percent of 150 is 142.5, so a recovery rate of 140 lies below it. Answering OK leads
        // on to the planner in quick reference mode.
        script.ExpectBox("Medium Cardio Program was determinated.\nPlease, choose the starting date for the training "
                         "program",
                         "Quick Reference", MB_OKCANCEL | MB_ICONINFORMATION, IDOK);
        Click(window->pFlatButtonQuickRef);
    }
    EXPECT_EQ(stPrescriptionPlanner, window->FormState);
    EXPECT_TRUE(pPrescriptionController->QuickReferenceMode);
    pPrescriptionController->EndQuickReference();
}

// Only the six value cells can be selected: a click elsewhere leaves the selection.
TEST_F(AssessmentPageTest, OnlyTheValueCellsCanBeSelected)
{
    AddAssessment(51, 5, "2005-06-01");
    Open();
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            // Puts the selection back to cell 1,1 before each click, so a click that selects
            // nothing can be told from one that does.
            Grid().SetSelection({1, 1, 1, 1});
            ClickCell(column, row);
            const bool valueCell = (column == 1 && row > 0) || (column == 2 && row == 3) || (column == 3 && row > 1);
            // Column and row are packed into one number: cell 3,2 gives 32, and 11 stands for the
            // selection set before the click.
            const int selected = valueCell ? column * 10 + row : 11;
            EXPECT_EQ(selected, Grid().Col() * 10 + Grid().Row()) << column << "," << row;
        }
}

// Each text as the cell's setter gets it, in both decimal conventions; an empty text and
// a text that does not convert store nothing, the latter reported.
TEST_F(AssessmentPageTest, CellTextsReachTheirSettersOrAreRefused)
{
    AddAssessment(51, 5, "2005-06-01", "RESTINGHR=60, VTHR=150, PEAKHR=180, PREDPKHR=185, VTVO2=30, PEAKVO2=40");
    using Value = std::function<double()>;
    // The keys go in one at a time and each text on the way reaches the setter. "17," first stores
    // 1, then 17, and is refused at the comma, so 17 stays. "6x0" ends at the old value 60, yet
    // counts as a change because 6 was stored on the way; the x does not get into the cell.
    struct Case {
        int column;
        int row;
        const char* keys;
        const char* refusal;
        Value stored;
        double expected;
        int state;
    };
    // Functions rather than numbers, because each round opens the prescription again and the value
    // must be read from the assessment loaded then.
    const Value resting = [] { return Current().GetRestingHR(); };
    const Value peak = [] { return Current().GetPeakHR(); };
    const Value predicted = [] { return Current().GetPredictedPeakHR(); };
    const Value vtVO2 = [] { return Current().GetVTVO2(); };
    const Value peakVO2 = [] { return Current().GetPeakVO2(); };
    const char* const notInteger = "- It's not a valid integer value.";
    const char* const notFloat = "- It's not a valid float value.";
    const Case cases[] = {
        {1, 1, "\b", nullptr, resting, 60, stPrescriptionData},
        {1, 1, "6x0", nullptr, resting, 60, stUnsavedChanges},
        {1, 3, "17,", notInteger, peak, 17, stUnsavedChanges},
        {2, 3, "9.", notInteger, predicted, 9, stUnsavedChanges},
        {3, 2, "35,5", nullptr, vtVO2, 35.5, stUnsavedChanges},
        {3, 2, "35.5", nullptr, vtVO2, 35.5, stUnsavedChanges},
        {3, 3, "4.2,", notFloat, peakVO2, 4.2, stUnsavedChanges},
    };
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        const LocaleScope scope(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.keys);
            // Loads the saved row again for every case, so a case starts from 60, 180, 185, 30 and
            // 40 whatever the one before it typed.
            Open();
            {
                DialogScript script;
                if (c.refusal != nullptr)
                    script.ExpectBox(c.refusal, Title, MB_OK | MB_ICONERROR, IDOK);
                TypeIntoCell(c.column, c.row, c.keys);
            }
            EXPECT_NEAR(c.expected, c.stored(), 1e-5);
            EXPECT_EQ(c.state, window->FormState);
            {
                // The question comes only when something was changed. Its OK drops the change, so
                // the row in the database keeps its values for the next case and the next locale.
                DialogScript discard;
                if (c.state == stUnsavedChanges)
                    discard.ExpectBox("The exercise prescription was not saved.\nDiscard changes?", Title,
                                      MB_OKCANCEL | MB_ICONQUESTION, IDOK);
                LeaveGrid();
                EXPECT_TRUE(pPrescriptionController->ClosePrescription());
            }
        }
    }
}

// The box a refused text opens takes the focus from the cell's editor, as it does for the
// user; the cell goes on taking keys once the box is answered, and the last value typed is
// the one stored.
TEST_F(AssessmentPageTest, TheCellGoesOnAfterARealBoxRefusedItsText)
{
    // The stored peak of 170 differs from the 180 typed at the end, so finding 180 proves that the
    // cell still took keys after the box.
    AddAssessment(51, 5, "2005-06-01", "RESTINGHR=60, VTHR=150, PEAKHR=170");
    Open();
    const RealBoxes boxes;
    // The digits convert at each step; only the point at the end does not, so exactly one box is
    // expected. Ctrl+A then selects the refused text and 180 replaces it.
    TypeIntoCell(1, 3, "18018542.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "180");
    Press(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(180, Current().GetPeakHR());
    EXPECT_EQ("180", Grid().Cells(1, 3));
    EXPECT_EQ(2, Grid().Col()) << "Tab moved on";
    EXPECT_EQ(QStringList{"- It's not a valid integer value."}, boxes.Texts());
}

// Three cells changed and the grid left: one rebuild from the configured zones as they are
// then. Leaving without a change, or typing the same value, rebuilds nothing.
TEST_F(AssessmentPageTest, LeavingTheGridRebuildsTheZonesOnlyAfterAChange)
{
    AddAssessment(51, 5, "2005-06-01", "RESTINGHR=60, VTHR=150, PEAKHR=180");
    Open();
    ClickCell(1, 1);
    LeaveGrid();
    EXPECT_TRUE(Zones().isEmpty()) << "no change";
    EXPECT_FALSE(window->AssessmentChanged);

    // Typing 0 over 0 leaves the form state alone but still sets AssessmentChanged, so leaving the
    // grid builds the zones. The flag and the state thus answer different questions: whether to
    // rebuild and whether to save.
    TypeIntoCell(2, 3, "0");
    EXPECT_EQ(stPrescriptionData, window->FormState) << "the same value";
    EXPECT_TRUE(window->AssessmentChanged);
    LeaveGrid();
    EXPECT_EQ((QStringList{"127-142", "150-165", "165-180"}), Zones());
    // The rebuild clears the flag, so another visit to the grid without typing would not rebuild
    // again.
    EXPECT_FALSE(window->AssessmentChanged);

    TypeIntoCell(1, 1, "50");
    TypeIntoCell(1, 2, "140");
    TypeIntoCell(1, 3, "170");
    EXPECT_EQ((QStringList{"127-142", "150-165", "165-180"}), Zones()) << "kept while typing";
    LeaveGrid();
    // From a VT rate of 140: 85 and 95 percent give 119 and 133, 100 and 110 percent give 140 and
    // 154, and the last zone ends at the new peak of 170.
    EXPECT_EQ((QStringList{"119-133", "140-154", "154-170"}), Zones());
    EXPECT_EQ(stUnsavedChanges, window->FormState);
}

// The recovery rate is taken as a whole number, an empty field as 1; the fitness score as
// the chosen item.
TEST_F(AssessmentPageTest, TheFieldsBesideTheGridStoreWhenLeft)
{
    AddAssessment(51, 5, "2005-06-01", "SECONDMINHR=140, FITNESSCORE=2");
    Open();
    struct Case {
        const char* typed;
        int stored;
        int state;
    };
    // The unchanged 140 has to come first, since the form state does not return to unchanged once
    // a value has been altered. Emptying the field inside Type() is not stored by itself, as
    // nothing is stored before the field is left.
    const Case cases[] = {{"140", 140, stPrescriptionData}, {"95", 95, stUnsavedChanges}, {"", 1, stUnsavedChanges}};
    for (const Case& c : cases) {
        Type(window->pFlatEdit2MinRecHR, c.typed);
        LeaveTo(window->pFlatComboBoxFitnessScore);
        EXPECT_EQ(c.stored, Current().GetSecondMinuteHR()) << c.typed;
        EXPECT_EQ(c.state, window->FormState) << c.typed;
    }
    QTest::keyClick(window->pFlatComboBoxFitnessScore, Qt::Key_End);
    LeaveTo(window->pFlatEdit2MinRecHR);
    EXPECT_EQ(4, Current().GetFitnessScore());
}

// A click into a field that shows "0" selects it, so that "125" replaces it; Ctrl+A
// selects all although the field takes only digits.
TEST_F(AssessmentPageTest, ClickingIntoANumberSelectsItSoThatTypingReplacesIt)
{
    AddAssessment(51, 5, "2005-06-01");
    Open();
    TFlatEdit* recovery = window->pFlatEdit2MinRecHR;
    ASSERT_EQ("0", recovery->Text());
    // Clicks near the right edge, beside the digit, where a plain click would just set the caret.
    QTest::mouseClick(recovery, Qt::LeftButton, {}, QPoint(recovery->width() - 4, recovery->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(recovery, "125");
    LeaveTo(window->pFlatComboBoxFitnessScore);
    EXPECT_EQ(125, Current().GetSecondMinuteHR());
    recovery->setFocus(Qt::MouseFocusReason);
    // End drops any selection that came with the focus, so Ctrl+A alone has to select the text.
    // Without it 98 would be added behind 125 instead of replacing it.
    QTest::keyClick(recovery, Qt::Key_End);
    QTest::keyClick(recovery, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(recovery, "98");
    LeaveTo(window->pFlatComboBoxFitnessScore);
    EXPECT_EQ(98, Current().GetSecondMinuteHR());
}

// Each tab shows its assessment; deleting asks nothing, shows the first tab, hides the page
// with the last one, and closing without saving brings the assessments back.
TEST_F(AssessmentPageTest, TabsShowTheirAssessmentAndDeletingAsksNothing)
{
    // Three saved assessments with different values, so a field left over from another tab would
    // show. Only the first has a goal, which checks that the goal field is emptied for the others.
    AddAssessment(51, 5, "2005-03-01", "RESTINGHR=61, VTVO2=30.5, GOAL='Run'");
    AddAssessment(52, 5, "2005-04-01", "RESTINGHR=62, VTVO2=31");
    AddAssessment(53, 5, "2005-05-01", "RESTINGHR=63, VTVO2=32.5");
    Open();
    TTabSet& tabs = *window->pTabSetPhysicalEvaluations;
    struct Shown {
        int tab;
        int id;
        const char* resting;
        const char* vtVO2;
        const char* goal;
    };
    // The tabs are visited out of order and the middle one comes last, so it is the current one
    // when the first delete is clicked. A VO2 of 31 is shown as "31.0", with one decimal.
    for (const Shown& s :
         {Shown{0, 51, "61", "30.5", "Run"}, Shown{2, 53, "63", "32.5", ""}, Shown{1, 52, "62", "31.0", ""}}) {
        ClickTab(s.tab);
        EXPECT_EQ(s.tab, tabs.TabIndex());
        EXPECT_EQ(s.id, Current().GetID());
        EXPECT_EQ(s.resting, Grid().Cells(1, 1));
        EXPECT_EQ(s.vtVO2, Grid().Cells(3, 2));
        EXPECT_EQ(s.goal, window->pFlatComboBoxGoal->Text());
    }
    EXPECT_EQ(stPrescriptionData, window->FormState);

    {
        DialogScript none;
        Click(window->pFlatButtonDeleteVTAssessment);
        EXPECT_EQ(stUnsavedChanges, window->FormState);
        EXPECT_EQ((QStringList{DateToStr(EncodeDate(2005, 3, 1)), DateToStr(EncodeDate(2005, 5, 1))}), tabs.Tabs());
        EXPECT_EQ(0, tabs.TabIndex());
        EXPECT_EQ("61", Grid().Cells(1, 1));
        // Two more deletes remove the March and the May assessment, each time the first tab, until
        // none is left.
        Click(window->pFlatButtonDeleteVTAssessment);
        Click(window->pFlatButtonDeleteVTAssessment);
    }
    EXPECT_EQ(0, tabs.TabCount());
    EXPECT_FALSE(Shows(&tabs));
    EXPECT_FALSE(Shows(window->pFlatPanelPhysicalEvaluations));
    EXPECT_FALSE(window->pFlatButtonDeleteVTAssessment->isEnabled());

    {
        DialogScript discard;
        // The deletes have so far changed only the prescription in memory. Discarding them leaves
        // the three rows in the database, which the next Open() reads again.
        discard.ExpectBox("The exercise prescription was not saved.\nDiscard changes?", Title,
                          MB_OKCANCEL | MB_ICONQUESTION, IDOK);
        window->ClosePrescription->Action()->trigger();
    }
    EXPECT_EQ(stStartPage, window->FormState);
    Open();
    EXPECT_EQ(3, tabs.TabCount());
}

}  // namespace
