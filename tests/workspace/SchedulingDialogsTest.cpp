/*
 * Checks the small dialogs used around scheduling and assessments: their layout and texts, the
 * result each way of closing gives, and the data they take in or show. Most tests hand a new
 * dialog to ShowScripted, which opens it modally and runs the test's part while it is open; the
 * checks on the result follow once it has closed. Nested scripts expect the message boxes that a
 * refused date brings up. The language is shared through the dictionary and is set before a dialog
 * is built, since the dialogs are expected to have their texts from the start.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/SystemConfig.h"
#include "platform/core/DateTime.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/translator/Translator.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "workspace/dialogs/FrmConfirmInsertion.h"
#include "workspace/dialogs/FrmNewVTAssess.h"
#include "workspace/dialogs/FrmQuickReference.h"
#include "workspace/dialogs/FrmVTData.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using SchedulingDialogsTest = WorkspaceFixture;

// Shows the dialog modally as its callers do; the user's part works the shown window.
int ShowScripted(QDialog& dialog, const std::function<void(QDialog&)>& user)
{
    // ShowModal does not return until the dialog is closed, so the user's part is registered
    // beforehand and runs inside that call. It has to close the dialog itself, because the result
    // is read as soon as it ends.
    DialogScript script;
    script.ExpectDialog(QString::fromLatin1(dialog.metaObject()->className()), [&](QDialog& shown) {
        // Focus changes and key presses work as for a user only in the active window.
        QApplication::setActiveWindow(&shown);
        user(shown);
        return shown.result();
    });
    return ShowModal(dialog);
}

// The ways of closing a window without its buttons.
void CloseByBorder(QDialog& dialog) { dialog.close(); }
// The key is sent to the dialog itself, whichever control has the focus.
void CloseByEscape(QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

// Leaves the field by moving the focus on, as the user's Tab does.
void Leave(QWidget* field, QWidget* next)
{
    // The field must have the focus before it can lose it; moving on to next is what makes the
    // edit check its text. The dialog has to be the active window for this.
    field->setFocus(Qt::TabFocusReason);
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Gives one string for each row with its cells parted by bars: "Peak|181|188|45.1" is a title and
// three values, and "Peak|||" is the title with three empty cells.
QStringList CellsOf(const TStringGrid& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.ColCount(); ++column)
            cells << grid.Cells(column, row);
        rows << cells.join('|');
    }
    return rows;
}

}  // namespace

TEST_F(SchedulingDialogsTest, ConfirmInsertionShowsTheQuestionAndAnUntickedBox)
{
    pDataModule->pDictionary->SetLanguage(1);
    TpFrmConfirmInsertion dialog;
    EXPECT_EQ("Inserção de Treino", dialog.windowTitle());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(QSize(424, 185), dialog.size());
    // The date is filled in before the dialog is shown, as its width decides where the label after
    // it begins.
    dialog.DateLabel->setText(DateToStr(EncodeDate(2024, 12, 31)));
    dialog.show();
    // The position is taken relative to the dialog, whatever widget the label sits in.
    EXPECT_EQ(QPoint(24, 10), dialog.DateLabel->mapTo(&dialog, QPoint()));
    // In Qt the right edge of a rectangle is its last pixel, so a label at 24 with a width of 70
    // ends at 93, and one more gives 94, where the next label starts.
    EXPECT_EQ(dialog.DateLabel->geometry().topRight() + QPoint(1, 0), dialog.Label1->pos()) << "right after the date";
    EXPECT_EQ(" -  Já existe um treino agendado neste dia.", dialog.Label1->text());
    EXPECT_EQ("O que você deseja fazer?", dialog.Label2->text());
    EXPECT_EQ(QRect(104, 56, 230, 25), dialog.pFlatButtonOverwrite->geometry());
    EXPECT_EQ(QPoint(104, 88), dialog.pFlatButtonAdd->pos());
    EXPECT_EQ(QPoint(104, 120), dialog.pFlatButtonCancel->pos());
    EXPECT_EQ("&Substituir o treino existente", dialog.pFlatButtonOverwrite->Caption());
    EXPECT_EQ(QPoint(16, 160), dialog.pFlatCheckBoxDoNotAskAgain->pos());
    EXPECT_FALSE(dialog.pFlatCheckBoxDoNotAskAgain->Checked());
    // The global pointer stays null for a dialog built directly like this one.
    EXPECT_EQ(nullptr, pFrmConfirmInsertion);
}

TEST_F(SchedulingDialogsTest, ConfirmInsertionAnswersWithItsButtonAndTheBox)
{
    using Action = std::function<void(TpFrmConfirmInsertion&)>;
    const Action overwrite = [](TpFrmConfirmInsertion& d) {
        QTest::mouseClick(d.pFlatButtonOverwrite, Qt::LeftButton);
    };
    const Action add = [](TpFrmConfirmInsertion& d) { QTest::mouseClick(d.pFlatButtonAdd, Qt::LeftButton); };
    const Action cancel = [](TpFrmConfirmInsertion& d) { QTest::mouseClick(d.pFlatButtonCancel, Qt::LeftButton); };
    const Action border = [](TpFrmConfirmInsertion& d) { CloseByBorder(d); };
    const Action escape = [](TpFrmConfirmInsertion& d) { CloseByEscape(d); };
    // One way of answering: what is pressed, whether the box is ticked first, whether the caller
    // has hidden the box, and the number the dialog must return.
    struct Case {
        const char* name;
        Action action;
        bool tick;
        bool boxHidden;
        int answer;
    };
    // The tick changes the answer of two buttons only: overwrite goes from 20 to 30 and add from
    // 40 to 50. Cancel, the close box and Escape give 60 with or without it. With the box hidden
    // the plain answers 20 and 40 remain.
    const Case cases[] = {
        {"overwrite", overwrite, false, false, 20},
        {"overwrite ticked", overwrite, true, false, 30},
        {"add", add, false, false, 40},
        {"add ticked", add, true, false, 50},
        {"cancel", cancel, false, false, 60},
        {"cancel ticked", cancel, true, false, 60},
        {"close box", border, false, false, 60},
        {"close box ticked", border, true, false, 60},
        {"escape", escape, true, false, 60},
        {"single drop overwrite", overwrite, false, true, 20},
        {"single drop add", add, false, true, 40},
    };
    for (const Case& c : cases) {
        // Each case has its own dialog, so a tick from the case before cannot carry over.
        TpFrmConfirmInsertion dialog;
        dialog.pFlatCheckBoxDoNotAskAgain->setVisible(!c.boxHidden);
        const int answer = ShowScripted(dialog, [&](QDialog&) {
            EXPECT_EQ(c.boxHidden, dialog.pFlatCheckBoxDoNotAskAgain->isHidden()) << c.name;
            // The click is aimed near the left edge, where the box is, instead of the middle of
            // the control, which is where a click without a position would land.
            if (c.tick)
                QTest::mouseClick(dialog.pFlatCheckBoxDoNotAskAgain, Qt::LeftButton, {}, QPoint(6, 8));
            EXPECT_EQ(c.tick, dialog.pFlatCheckBoxDoNotAskAgain->Checked()) << c.name;
            c.action(dialog);
            // The action must have closed the window by now, as the result is read straight after
            // this part.
            EXPECT_FALSE(dialog.isVisible()) << c.name;
        });
        EXPECT_EQ(c.answer, answer) << c.name;
    }
}

TEST_F(SchedulingDialogsTest, NewAssessmentPresetWithTodayClosesAtOnceOnOk)
{
    TpFormNewVTAssess dialog;
    // A date of 0 means that none has been entered.
    EXPECT_EQ(0, dialog.EnteredDate);
    EXPECT_EQ("New VT Assessment", dialog.windowTitle());
    EXPECT_EQ(QSize(301, 94), dialog.size());
    EXPECT_EQ(QPoint(280, 315), dialog.pos());
    EXPECT_EQ("!99/99/0000;1;_", dialog.pFlatMaskEditAssessDate->EditMask());
    EXPECT_EQ(10, dialog.pFlatMaskEditAssessDate->MaxLength());
    EXPECT_EQ(QSize(73, 19), dialog.pFlatMaskEditAssessDate->size());
    // An empty edit does not give an empty string: the two slashes stay, with blanks for the
    // digits, ten characters in all.
    EXPECT_EQ("  /  /    ", dialog.pFlatMaskEditAssessDate->Text());
    const TDateTime now = Now();
    // The caller sets both the date and the text that shows it.
    dialog.EnteredDate = now;
    dialog.pFlatMaskEditAssessDate->SetText(DateToStr(now));
    const int result = ShowScripted(dialog, [&](QDialog&) {
        // With the date preset the focus is already on OK, so a single press of the space bar is
        // enough.
        EXPECT_EQ(dialog.pFlatButtonOk, dialog.focusWidget());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(mrOk, result);
    // The text holds only the day, while now has a time as well. Equality here means that OK kept
    // the preset value and did not read it back from the text.
    EXPECT_EQ(now, dialog.EnteredDate);
}

TEST_F(SchedulingDialogsTest, NewAssessmentRefusesToCloseWithoutADate)
{
    using Way = std::function<void(TpFormNewVTAssess&)>;
    const Way ok = [](TpFormNewVTAssess& d) { QTest::mouseClick(d.pFlatButtonOk, Qt::LeftButton); };
    const Way border = [](TpFormNewVTAssess& d) { CloseByBorder(d); };
    const Way escape = [](TpFormNewVTAssess& d) { CloseByEscape(d); };
    struct Case {
        const char* name;
        Way way;
        int language;
        const char* refusal;
    };
    // The three ways of closing all meet the same refusal. The last case runs in Portuguese and so
    // checks the translated message too.
    const Case cases[] = {
        {"ok", ok, 0, "Please, enter a valid date."},
        {"close box", border, 0, "Please, enter a valid date."},
        {"escape", escape, 1, "Por favor, digite uma data válida."},
    };
    for (const Case& c : cases) {
        pDataModule->pDictionary->SetLanguage(c.language);
        TpFormNewVTAssess dialog;
        const TDateTime typed = EncodeDate(2024, 3, 7);
        // The modal result is ignored, since it is not the subject here; what counts is whether
        // the window stays open and which date it ends up with.
        ShowScripted(dialog, [&](QDialog&) {
            {
                // This script is nested in the one of ShowScripted and ends with the inner block,
                // so the box is expected for the first attempt only.
                DialogScript refusal;
                refusal.ExpectBox(c.refusal, "Vymex Rorurododozor", MB_OK | MB_ICONWARNING, IDOK);
                c.way(dialog);
                EXPECT_TRUE(dialog.isVisible()) << c.name;
            }
            // Now a real date is typed and the field is left, which is what stores it in
            // EnteredDate. The same way of closing that was refused above must then succeed.
            dialog.pFlatMaskEditAssessDate->SetText(DateToStr(typed));
            Leave(dialog.pFlatMaskEditAssessDate, dialog.pFlatButtonOk);
            c.way(dialog);
            EXPECT_FALSE(dialog.isVisible()) << c.name;
        });
        EXPECT_EQ(typed, dialog.EnteredDate) << c.name;
    }
}

TEST_F(SchedulingDialogsTest, LeavingTheDateEditWithNoValidDateReportsItAndKeepsThePreviousDate)
{
    const TDateTime previous = EncodeDate(2023, 11, 20);
    const struct {
        QString text;
        TDateTime expected;
    } cases[] = {
        {"31/02/2020", previous},
        {"  /  /    ", previous},
        {DateToStr(EncodeDate(2020, 2, 29)), EncodeDate(2020, 2, 29)},
    };
    for (const auto& c : cases) {
        TpFormNewVTAssess dialog;
        dialog.EnteredDate = previous;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.pFlatMaskEditAssessDate->SetText(c.text);
        {
            DialogScript script;
            // An expected date equal to previous marks the refused cases. A valid case added to
            // the table must therefore use another date, or it would wait for a box that never
            // comes.
            if (c.expected == previous)
                script.ExpectBox("- It's not a valid date.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
            Leave(dialog.pFlatMaskEditAssessDate, dialog.pFlatButtonOk);
        }
        EXPECT_EQ(c.expected, dialog.EnteredDate) << c.text.toStdString();
        // After a refusal the edit goes back to the earlier date, so the text and EnteredDate
        // agree again.
        EXPECT_EQ(DateToStr(c.expected), dialog.pFlatMaskEditAssessDate->Text()) << "the edit shows the date kept";
    }
}

TEST_F(SchedulingDialogsTest, QuickReferenceStartsWithHighCardioAndGivesTheChoiceWithItsResult)
{
    using Choice = TFlatRadioButton* TpFrmQuickReference::*;
    // The radio buttons are given as pointers to members, so the table can name them before any
    // dialog exists; dialog.*c.pick then finds the button in the dialog of that case.
    struct Case {
        const char* name;
        Choice pick;  // nothing: left as it opened
        std::function<void(TpFrmQuickReference&)> close;
        int result;
        Choice selected;
    };
    const auto ok = [](TpFrmQuickReference& d) { QTest::mouseClick(d.FlatButtonOk, Qt::LeftButton); };
    const auto cancel = [](TpFrmQuickReference& d) { QTest::mouseClick(d.FlatButtonCancel, Qt::LeftButton); };
    // Cancelling does not undo the choice: after picking legs and pressing Cancel, legs is still
    // checked. A caller must therefore look at the result before it uses the selected button.
    const Case cases[] = {
        {"ok at once", nullptr, ok, mrOk, &TpFrmQuickReference::pFlatRadioButtonHighCardio},
        {"legs", &TpFrmQuickReference::pFlatRadioButtonLegs, ok, mrOk, &TpFrmQuickReference::pFlatRadioButtonLegs},
        {"endurance", &TpFrmQuickReference::pFlatRadioButtonEndurance, ok, mrOk,
         &TpFrmQuickReference::pFlatRadioButtonEndurance},
        {"cancel", &TpFrmQuickReference::pFlatRadioButtonLegs, cancel, mrCancel,
         &TpFrmQuickReference::pFlatRadioButtonLegs},
        {"close box", nullptr, [](TpFrmQuickReference& d) { CloseByBorder(d); }, mrCancel,
         &TpFrmQuickReference::pFlatRadioButtonHighCardio},
        {"escape", nullptr, [](TpFrmQuickReference& d) { CloseByEscape(d); }, mrCancel,
         &TpFrmQuickReference::pFlatRadioButtonHighCardio},
    };
    for (const Case& c : cases) {
        TpFrmQuickReference dialog;
        EXPECT_EQ(QSize(375, 224), dialog.size());
        EXPECT_EQ("Quick Reference", dialog.windowTitle());
        const int result = ShowScripted(dialog, [&](QDialog&) {
            EXPECT_EQ(dialog.FlatButtonOk, dialog.focusWidget());
            // A null pick leaves the dialog as it opened, with High Cardio checked.
            if (c.pick != nullptr)
                QTest::mouseClick(dialog.*c.pick, Qt::LeftButton, {}, QPoint(6, 8));
            c.close(dialog);
            EXPECT_FALSE(dialog.isVisible()) << c.name;
        });
        EXPECT_EQ(c.result, result) << c.name;
        // The three buttons are checked together, so exactly the expected one may be on and the
        // other two must be off.
        for (Choice choice :
             {&TpFrmQuickReference::pFlatRadioButtonLegs, &TpFrmQuickReference::pFlatRadioButtonEndurance,
              &TpFrmQuickReference::pFlatRadioButtonHighCardio})
            EXPECT_EQ(choice == c.selected, (dialog.*choice)->Checked()) << c.name;
    }
}

TEST_F(SchedulingDialogsTest, VTDataHasItsTitlesBeforeAnyValueAndAGridThatTakesNoInput)
{
    TpFrmVTData dialog;
    EXPECT_EQ("VT Assessment Data", dialog.windowTitle());
    EXPECT_EQ(QSize(499, 282), dialog.size());
    EXPECT_EQ("Ventilatory Threshold  Assessment Results", dialog.FlatGroupBox30->Caption());
    // The titles and the dashes are there before any assessment is shown. The dashes stand in
    // cells that still have them once values are filled in, as the test with a stored assessment
    // shows.
    EXPECT_EQ(QStringList({" |Act HR (bpm)|Pred HR (bpm)|Act VO2 (ml/kg/min)", "Start||--|--", "VT||--|", "Peak|||"}),
              CellsOf(*dialog.pStringGridResults));
    for (TFlatEdit* edit : dialog.findChildren<TFlatEdit*>())
        EXPECT_TRUE(edit->ReadOnly()) << edit->objectName().toStdString();
    const int result = ShowScripted(dialog, [&](QDialog&) {
        EXPECT_EQ(dialog.FlatButton1, dialog.focusWidget());
        TStringGrid& grid = *dialog.pStringGridResults;
        grid.setFocus();
        // The click goes to the viewport, which receives the mouse events of a grid, at the middle
        // of the cell. Note the order of the arguments: item takes the row first, Cells the
        // column.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(1, 1)).center());
        QTest::keyClicks(&grid, "99");
        // Neither setFocus nor the click gave the grid the focus, and the digits typed at it
        // changed nothing.
        EXPECT_FALSE(grid.hasFocus());
        EXPECT_EQ("", grid.Cells(1, 1));
        QTest::mouseClick(dialog.FlatButton1, Qt::LeftButton);
    });
    EXPECT_EQ(mrOk, result);

    // A second dialog is built after the switch to Portuguese, and its titles are compared from
    // the start.
    pDataModule->pDictionary->SetLanguage(1);
    TpFrmVTData translated;
    EXPECT_EQ(
        QStringList({" |FC Real (bpm)|FC Prev (bpm)|VO2 Real (ml/kg/min)", "Início||--|--", "LV||--|", "Pico|||"}),
        CellsOf(*translated.pStringGridResults));
    EXPECT_EQ("Dados da Avaliação de LV", translated.windowTitle());
}

TEST_F(SchedulingDialogsTest, VTDataShowsAStoredAssessment)
{
    TSystem system;
    // The model classes reach the system through this global pointer, so it is set before the
    // prescription is loaded.
    pSystem = &system;
    // The prescription row goes in first, and the assessment then refers to it by its number, 3.
    // Loading prescription 3 must bring the assessment with it.
    Exec("INSERT INTO PRESCRIPTIONS (ID, IDSUBJECT, NEXTEVALDATE) VALUES (3, 1, '2024-06-15')");
    Exec("INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE, RESTINGHR, VTHR, PEAKHR, PEAKVO2, PREDPKHR, "
         "VTVO2, FITNESSCORE, VTTOPEAK, SECONDMINHR, GOAL) "
         "VALUES (8, 3, '2024-03-15', 62, 148, 181, 45.06, 188, 31.24, 3, 69, 121, 'Run a half marathon')");
    TExercisePrescription prescription;
    prescription.Load(3);
    ASSERT_EQ(1, prescription.GetEvaluationCount());
    TpFrmVTData dialog;
    dialog.ShowAssessment(*prescription.GetLastEvaluation(), prescription.GetNextEvaluationDate());
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 15)), dialog.pFlatEditAssessmentDate->Text());
    EXPECT_EQ(DateToStr(EncodeDate(2024, 6, 15)), dialog.pFlatEditNextAssessment->Text());
    // Oxygen values are shown with one decimal, rounded: 31.24 becomes 31.2 and 45.06 becomes
    // 45.1. Heart rates appear as stored, and the dashes stay where there is no value to show.
    EXPECT_EQ(QStringList({" |Act HR (bpm)|Pred HR (bpm)|Act VO2 (ml/kg/min)", "Start|62|--|--", "VT|148|--|31.2",
                           "Peak|181|188|45.1"}),
              CellsOf(*dialog.pStringGridResults));
    EXPECT_EQ("121", dialog.pFlatEdit2MinRecHR->Text());
    // The stored score is the number 3, and the dialog shows its name.
    EXPECT_EQ("GOOD", dialog.pFlatEditFitnessScore->Text());
    EXPECT_EQ("69", dialog.pFlatEditVTPeak->Text());
    EXPECT_EQ("Run a half marathon", dialog.pFlatEditGoal->Text());
    // The system is a local object of this test, so the global pointer is cleared before the
    // object is destroyed.
    pSystem = nullptr;
}

TEST_F(SchedulingDialogsTest, VTDataNamesTheFitnessScoreAndLeavesOneNeverComputedEmpty)
{
    // A score of 0 is a real result and reads "POOR", so a score never computed has a value of its
    // own and leaves the field empty. The last row checks a translated name.
    const struct {
        TFitnessScore score;
        int language;
        const char* shown;
    } cases[] = {
        {fsUndetermined, 0, ""}, {0, 0, "POOR"},      {1, 0, "BELOW AVG"},       {2, 0, "AVERAGE"},
        {3, 0, "GOOD"},          {4, 0, "EXCELLENT"}, {1, 1, "ABAIXO DA MÉDIA"},
    };
    TExercisePrescription prescription;
    // One assessment serves all the cases and is never stored; only its score changes. Each case
    // builds a new dialog after the language is set.
    TPhysicalEvaluation assessment(&prescription);
    for (const auto& c : cases) {
        pDataModule->pDictionary->SetLanguage(c.language);
        assessment.SetFitnessScore(c.score);
        TpFrmVTData dialog;
        dialog.ShowAssessment(assessment, 0);
        EXPECT_EQ(c.shown, dialog.pFlatEditFitnessScore->Text()) << c.score;
    }
}

TEST_F(SchedulingDialogsTest, EveryTextOfTheDialogsHasAnEntry)
{
    TpFrmConfirmInsertion confirm;
    TpFormNewVTAssess newAssessment;
    TpFrmQuickReference quickReference;
    TpFrmVTData vtData;
    // Only texts with at least one letter need an entry, so dashes, blanks and bare punctuation
    // are filtered out.
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    for (QWidget* form : std::initializer_list<QWidget*>{&confirm, &newAssessment, &quickReference, &vtData}) {
        const TTranslator* translator = form->findChild<TTranslator*>();
        // The test stops here for a form without a translator, because the pointer is dereferenced
        // on the next line.
        ASSERT_NE(nullptr, translator) << form->objectName().toStdString();
        QStringList texts = translator->SourceTexts().filter(letter);
        // The missing texts are joined into one string, so a failure lists them by name and tells
        // which form they belong to.
        EXPECT_EQ("", pDataModule->pDictionary->MissingEntries(texts).join("\n").toStdString())
            << form->objectName().toStdString();
    }
}

// Enter in the date edit presses OK while the edit keeps the focus: the typed text is taken
// all the same, and one that is no date is reported and keeps the window open.
TEST_F(SchedulingDialogsTest, EnterInTheDateEditTakesTheTypedDate)
{
    const TDateTime preset = EncodeDate(2024, 1, 2);
    const TDateTime typed = EncodeDate(2024, 3, 7);
    // Both passes end with the same valid date. The second first tries an impossible one, which
    // shows that the dialog is still usable after the refusal.
    for (const bool valid : {true, false}) {
        TpFormNewVTAssess dialog;
        dialog.EnteredDate = preset;
        dialog.pFlatMaskEditAssessDate->SetText(DateToStr(preset));
        ShowScripted(dialog, [&](QDialog&) {
            dialog.pFlatMaskEditAssessDate->setFocus(Qt::MouseFocusReason);
            if (!valid) {
                dialog.pFlatMaskEditAssessDate->SetText("31/02/2020");
                // The script ends with this block, so no box is expected from the second Enter
                // below.
                DialogScript script;
                script.ExpectBox("- It's not a valid date.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
                QTest::keyClick(dialog.pFlatMaskEditAssessDate, Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible());
                // The refused text has not touched the date that was preset.
                EXPECT_EQ(preset, dialog.EnteredDate);
            }
            dialog.pFlatMaskEditAssessDate->SetText(DateToStr(typed));
            // No Leave is needed before this, unlike in the tests above: Enter alone has to take
            // over the typed text and close the window.
            QTest::keyClick(dialog.pFlatMaskEditAssessDate, Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible()) << valid;
        });
        EXPECT_EQ(typed, dialog.EnteredDate) << valid;
    }
}
