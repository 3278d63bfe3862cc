/*
 * Drives the prescription controller against a test database and reads the outcome from three
 * places: the controller's objects, the window's controls and the tables after a save. One base
 * fixture supplies an open prescription and readers for the shown values; the quick reference and
 * import fixtures build on it, so each SetUp runs the base one first. Assessment tests change
 * values and watch zones, percentage and class follow. Quick reference tests run from the start
 * call through scripted boxes to a click on the planner. Import tests write a result file and hand
 * it over by direct call or window message.
 */
#include "tests/workspace/ControllerFixture.h"

#include "model/ExercisePrescription.h"
#include "model/PhysicalEvaluation.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OutBar.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/YearPlanner.h"
#include "tests/model/RegistryStore.h"
#include "tests/support/QtPrinters.h"
#include "workspace/dialogs/FrmQuickReference.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Caption of the discard question. The import question has a caption of its own with VYMEX in
// capitals, so the two cannot share this constant.
const QString Title = QStringLiteral("Vymex Rorurododozor");
const QString QuickReference = QStringLiteral("Quick Reference");
const QString ImportQuestion = QStringLiteral(
    "This subject has one or more exercise prescriptions.\n\nDo you want to add this VT assessment to the last "
    "one?\n\nIf you answer \"no\" a new exercise prescription will be started and the VT assessment will be added "
    "to it.");
// The import tests answer with each of the three buttons: Yes, No and Cancel lead to different
// prescriptions or to none.
constexpr int ImportQuestionFlags = MB_YESNOCANCEL | MB_ICONQUESTION;

// Resting 60, VT 150, peak 180: the default zones are 127-142, 150-165 and 165-180.
const char* const ResultFile = "1\r\n60\r\n150\r\n180\r\n185\r\n31.5\r\n42.0\r\n140\r\n2\r\n75\r\n14\r\n3\r\n2006\r\n";

// Holds what the assessment, quick reference and import tests share. Prescriptions are opened for
// subject 1, so a test that needs another subject adds it and goes through the import.
class PrescriptionAssessmentsTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // The fitness class depends on sex and age. Born on 1975-01-01, the subject is 30 at the
        // assessments of June 2005, and the expected classes hold for that age only.
        Exec("UPDATE AVALIADOS SET SEXO='Male', DATANASCIMENTO='1975-01-01' WHERE ID=1");
    }

    // Opens a stored prescription of subject 1 and puts the form in its unmodified state, so that
    // a later stUnsavedChanges can only come from the call under test.
    void Open(int prescriptionId)
    {
        controller->OpenPrescription(1, prescriptionId);
        window->SetFormState(stPrescriptionData);
    }

    // Needs an open prescription with at least one assessment: after the last one is deleted
    // GetCurrentEvaluation returns null, and this would dereference it.
    TPhysicalEvaluation& Current() const { return *controller->CurrentPrescription->GetCurrentEvaluation(); }

    // The grid's heart rates and VO2 values, the recovery rate, the class and the percentage.
    QStringList ShownValues() const
    {
        // The first index picks the kind of value, the second the row: (1,1) to (1,3) are resting,
        // VT and peak heart rate, (2,3) the predicted peak, (3,2) and (3,3) the VO2 at VT and at
        // peak. The expected lists in the tests rely on this order.
        const TStringGrid& grid = *window->pStringGridResults;
        return {grid.Cells(1, 1),
                grid.Cells(1, 2),
                grid.Cells(1, 3),
                grid.Cells(2, 3),
                grid.Cells(3, 2),
                grid.Cells(3, 3),
                window->pFlatEdit2MinRecHR->Text(),
                QString::number(window->pFlatComboBoxFitnessScore->ItemIndex()),
                window->pFlatEditVTPeak->Text()};
    }

    // Writes each zone as "initial-final" in the order of the collection, unsorted, so a change in
    // the order of the zones fails the comparison too.
    static QStringList Zones(const TPhysicalEvaluation& evaluation)
    {
        QStringList zones;
        for (int i = 0; i < evaluation.Zones.Count(); ++i) {
            const auto* zone = evaluation.Zones.Items(i);
            zones << QStringLiteral("%1-%2").arg(zone->GetInitialHR()).arg(zone->GetFinalHR());
        }
        return zones;
    }

    // isVisibleTo asks whether the control would show if the window did, so the answer counts
    // hidden parents below the window but does not need the window itself on screen.
    bool Shows(QWidget* control) const { return control->isVisibleTo(window.get()); }
};

// Follows one assessment from its empty tab through the setters and the save, then back to the
// page from the saved prescription.
TEST_F(PrescriptionAssessmentsTest, ANewAssessmentIsAddedShownAndSavedWithItsZones)
{
    AddPrescription(5, 1);
    AddAssessment(51, 5, "2005-03-01");
    AddAssessment(52, 5, "2005-04-01");
    Open(5);
    EXPECT_FALSE(window->SavePrescription->Enabled());

    const TDateTime date = EncodeDate(2005, 6, 1);
    // The date lies after both stored ones, and the new assessment gets the last tab, which is
    // also selected: index 2 of three.
    controller->AddVTAssessment(date);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_TRUE(window->SavePrescription->Enabled());
    TTabSet& tabs = *window->pTabSetPhysicalEvaluations;
    EXPECT_EQ((QStringList{DateToStr(EncodeDate(2005, 3, 1)), DateToStr(EncodeDate(2005, 4, 1)), DateToStr(date)}),
              tabs.Tabs());
    EXPECT_EQ(2, tabs.TabIndex());
    EXPECT_EQ(date, Current().GetAssessDate());
    // A fresh assessment shows zeros, with one decimal for VO2, and -1 for the class because no
    // item of the combo box is selected yet.
    EXPECT_EQ((QStringList{"0", "0", "0", "0", "0.0", "0.0", "0", "-1", "0"}), ShownValues());

    // The page's fields, as the user leaves them; the grid's exit rebuilds the zones.
    controller->SetRestingHR(60);
    // The zones are built from the heart rates, so RecalculateZones has to come after these
    // setters; before them it would work on zeros.
    controller->SetVTHR(150);
    controller->SetPeakHR(180);
    controller->SetPredictedPeakHR(185);
    controller->SetSecondMinuteHR(140);
    controller->SetVTVO2(31.5f);
    controller->SetPeakVO2(42.0f);
    controller->SetGoal("Fitness");
    controller->RecalculateZones();
    EXPECT_EQ((QStringList{"127-142", "150-165", "165-180"}), Zones(Current()));

    controller->SavePrescription();
    EXPECT_EQ(QStringList{"3"}, Rows("SELECT COUNT(*) FROM PHYSICALASSESS"));
    // The class 2 and the percentage 75 were not set by the test. They were derived by the VO2
    // setters: 31.5 of 42.0 is 75 percent.
    EXPECT_EQ(QStringList{"60|150|180|185|140|31.5|42|2|75|Fitness"},
              Rows("SELECT RESTINGHR, VTHR, PEAKHR, PREDPKHR, SECONDMINHR, VTVO2, PEAKVO2, FITNESSCORE, VTTOPEAK, GOAL "
                   "FROM PHYSICALASSESS WHERE ASSESSDATE='2005-06-01'"));
    // Sorting by the final rate makes the result independent of the order of insertion. Three rows
    // in all also show that the save wrote each zone once.
    EXPECT_EQ((QStringList{"127|142", "150|165", "165|180"}),
              Rows("SELECT INITIALHR, FINALHR FROM SCHEDULEDTRAININGZONES ORDER BY FINALHR"));

    // Going to another tab and back fills the page from the assessment again, so the values below
    // are the ones the object holds and not leftovers in the controls.
    controller->ShowVTAssessment(0);
    EXPECT_EQ(51, Current().GetID());
    controller->ShowVTAssessment(2);
    EXPECT_EQ((QStringList{"60", "150", "180", "185", "31.5", "42.0", "140", "2", "75"}), ShownValues());
    EXPECT_EQ("Fitness", window->pFlatComboBoxGoal->Text());
}

// With two tabs the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside on either
// side.
TEST_F(PrescriptionAssessmentsTest, AnIndexOutsideTheTabsOrWithoutAPrescriptionIsRefused)
{
    AddPrescription(5, 1);
    AddAssessment(51, 5, "2005-03-01");
    AddAssessment(52, 5, "2005-04-01");
    Open(5);
    for (const int index : {-1, 2}) {
        try {
            controller->ShowVTAssessment(index);
            ADD_FAILURE() << index << " is shown";
        } catch (const Exception& error) {
            EXPECT_EQ("Invalid VT assessment", error.Message().toStdString());
        }
        // Opening a prescription selects its last assessment, here 52, and a refused index must
        // leave that selection alone.
        EXPECT_EQ(52, Current().GetID());
    }

    // Closing leaves the tabs in place; without their prescription they show nothing.
    ASSERT_TRUE(controller->ClosePrescription());
    ASSERT_EQ(2, window->pTabSetPhysicalEvaluations->TabCount());
    // Index 0 is within the tabs that remain, so this refusal comes from the missing prescription
    // and not from the range.
    EXPECT_THROW(controller->ShowVTAssessment(0), Exception);
    // Unlike ShowVTAssessment, adding and deleting do nothing without a prescription: an exception
    // here would end the test as failed, and the tab count stays 2.
    controller->AddVTAssessment(EncodeDate(2005, 5, 1));
    controller->DeleteVTAssessment(0);
    EXPECT_EQ(2, window->pTabSetPhysicalEvaluations->TabCount());
}

// An unchanged value changes nothing; the VT VO2 updates the percentage only, the peak VO2
// also the fitness class (male, 30 years old at the assessment).
TEST_F(PrescriptionAssessmentsTest, TheSettersMarkOnlyChangesAndDeriveFromTheVO2Values)
{
    AddPrescription(5, 1);
    // The stored 84 is the whole part of 35.5 / 42 = 84.5 percent. The stored class 4 differs on
    // purpose from the 2 that a peak VO2 of 42 gives, so an unwanted recalculation would show.
    AddAssessment(51, 5, "2005-06-01", "RESTINGHR=60, VTVO2=35.5, PEAKVO2=42, FITNESSCORE=4, VTTOPEAK=84, GOAL='Run'");
    Open(5);
    controller->SetRestingHR(60);
    controller->SetVTVO2(35.5f);
    controller->SetPeakVO2(42.0f);
    controller->SetGoal("Run");
    EXPECT_EQ(stPrescriptionData, window->FormState);
    // The form state alone is not enough: a prescription that no longer counts as stored would be
    // written again by the next save.
    EXPECT_EQ(psStored, controller->CurrentPrescription->GetChildState());

    // 21 of 42 is 50 percent. The class keeps its stored 4 because it depends on the peak VO2,
    // which has not changed.
    controller->SetVTVO2(21.0f);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_EQ("50", window->pFlatEditVTPeak->Text());
    EXPECT_EQ(4, Current().GetFitnessScore());
    EXPECT_EQ(4, window->pFlatComboBoxFitnessScore->ItemIndex()) << "the class waits for the peak VO2";

    // 21 / 48 is 43.75 percent and gives 43: the fraction is cut off, not rounded. The new peak
    // also moves the class from 4 to 3.
    controller->SetPeakVO2(48.0f);
    EXPECT_EQ(43, Current().GetVTToPeak());
    EXPECT_EQ("43", window->pFlatEditVTPeak->Text());
    EXPECT_EQ(3, Current().GetFitnessScore());
    EXPECT_EQ(3, window->pFlatComboBoxFitnessScore->ItemIndex());
    EXPECT_NE(psStored, controller->CurrentPrescription->GetChildState());
}

// Covers both outcomes of a deletion: another assessment remains and takes over the page, or none
// remains and the page goes away.
TEST_F(PrescriptionAssessmentsTest, DeletingAnAssessmentShowsTheFirstOrHidesThePage)
{
    AddPrescription(5, 1);
    AddAssessment(51, 5, "2005-03-01", "VTHR=140");
    AddAssessment(52, 5, "2005-04-01");
    Open(5);
    TTabSet& tabs = *window->pTabSetPhysicalEvaluations;

    // Removes the assessment that is shown. The VT of 140, set only on the first one, proves that
    // the grid was filled again and not just the tab removed.
    controller->DeleteVTAssessment(1);
    EXPECT_EQ(stUnsavedChanges, window->FormState);
    EXPECT_EQ(QStringList{DateToStr(EncodeDate(2005, 3, 1))}, tabs.Tabs());
    EXPECT_EQ(0, tabs.TabIndex());
    EXPECT_EQ("140", window->pStringGridResults->Cells(1, 2));
    EXPECT_TRUE(Shows(&tabs));
    EXPECT_TRUE(window->pFlatButtonDeleteVTAssessment->isEnabled());

    // With the last assessment gone there is nothing to show or delete, so tabs, panel and delete
    // button go together, and the current evaluation becomes null.
    controller->DeleteVTAssessment(0);
    EXPECT_EQ(0, tabs.TabCount());
    EXPECT_FALSE(Shows(&tabs));
    EXPECT_FALSE(Shows(window->pFlatPanelPhysicalEvaluations));
    EXPECT_FALSE(window->pFlatButtonDeleteVTAssessment->isEnabled());
    EXPECT_TRUE(window->pFlatButtonQuickRef->isEnabled()) << "keeps its state";
    EXPECT_EQ(nullptr, controller->CurrentPrescription->GetCurrentEvaluation());

    controller->SavePrescription();
    EXPECT_TRUE(Rows("SELECT ID FROM PHYSICALASSESS").isEmpty());
}

TEST_F(PrescriptionAssessmentsTest, TheAliasPathIsTheAliasDirectoryInAnySpellingOrEmpty)
{
    // Only the expected side is cleaned, so GetAliasPath itself must return forward slashes
    // without a trailing one. An unknown alias gives an empty path and no exception.
    EXPECT_EQ(QDir::cleanPath(directory.path()), TPrescriptionController::GetAliasPath("DadarUdavariruzuzo"));
    EXPECT_EQ("", TPrescriptionController::GetAliasPath("NoSuchAlias"));
}

// ---------------------------------------------------------------- quick reference

class QuickReferenceTest : public PrescriptionAssessmentsTest {
protected:
    void SetUp() override
    {
        PrescriptionAssessmentsTest::SetUp();
        // A hidden menu reads as disabled; shown, it tells what the mode did to it.
        window->Rorurododozor->SetVisible(true);
    }

    // A prescription of its own, Monday to Saturday, with a complete assessment of VT 140
    // (recovery threshold 132) and the default zones, opened; the screen cursor is the default.
    void OpenAssessment(int id, int secondMinuteHR, int fitnessScore, int vtToPeak)
    {
        // The same number serves as prescription and assessment ID, so a test may call this
        // repeatedly as long as each call brings a new one.
        AddPrescription(id, 1);
        // 252 is 4+8+16+32+64+128: six bits set, one for each of the six available days.
        auto days = NewStatement({"UPDATE PRESCRIPTIONS SET DAYSOFWEEKAV=252 WHERE ID = :ID"});
        days->ParamByName("ID")->SetAsInteger(id);
        days->ExecSQL();
        AddAssessment(id, id, "2005-06-01",
                      QStringLiteral("RESTINGHR=60, VTHR=140, PEAKHR=180, PREDPKHR=185, VTVO2=30, PEAKVO2=40, "
                                     "SECONDMINHR=%1, FITNESSCORE=%2, VTTOPEAK=%3")
                          .arg(secondMinuteHR)
                          .arg(fitnessScore)
                          .arg(vtToPeak));
        Open(id);
        // Runs after opening because it works on the current assessment.
        controller->RecalculateZones();
        // Sets a known cursor, so that the crDefault expected once the mode has ended does not
        // depend on what an earlier case left.
        SetScreenCursor(crDefault);
    }

    static QString Announcement(const QString& program)
    {
        return program + " was determinated.\nPlease, choose the starting date for the training program";
    }

    // Puts the mouse over a point of the planner and clicks there.
    void ClickPlannerAt(const QPoint& point)
    {
        // PlannerClick takes no point and goes by the mouse position, so the pointer must be moved
        // first. setPos wants screen coordinates, hence the mapping.
        QCursor::setPos(window->YearPlanner->mapToGlobal(point));
        controller->PlannerClick();
    }

    QPoint PointOf(TDateTime date) const { return CellArea(date).topLeft(); }

    // The names of the workouts below a library item, in any order.
    static QStringList LibraryWorkouts(int itemId)
    {
        // Walks the library tree: a subitem of type 4 is a workout and gives its name, any other
        // type is a group whose own subitems are collected by recursion. An item without subitems
        // ends a branch. Rows joins the columns with '|', so columns[0] is the ID and columns[1]
        // the type.
        QStringList names;
        for (const QString& row :
             Rows(QStringLiteral("SELECT IDSUBITEM, ITEMTYPE FROM PROGRAMSUBITEMS WHERE IDPARENT=%1").arg(itemId))) {
            const QStringList columns = row.split('|');
            if (columns[1] == "4")
                names << Rows(QStringLiteral("SELECT NAME FROM TRAININGITEMS WHERE ID=%1").arg(columns[0]));
            else
                names << LibraryWorkouts(columns[0].toInt());
        }
        // The library and the schedule list workouts in different orders; sorting both sides makes
        // them comparable. Repeated names are kept, so a workout scheduled too often or too rarely
        // is noticed.
        names.sort();
        return names;
    }

    QStringList ScheduledWorkouts() const
    {
        // Collects the names over all days and all workouts of a day, repeats included, to match
        // what LibraryWorkouts returns.
        QStringList names;
        const TPersistentObjectCollection<TScheduleDay>& days = controller->GetSchedule()->Days;
        for (int i = 0; i < days.Count(); ++i) {
            const auto* day = days.Items(i);
            for (int w = 0; w < day->GetWorkoutCount(); ++w)
                names << day->Workouts.Items(w)->GetName();
        }
        names.sort();
        return names;
    }

    TDateTime FirstScheduledDate() const
    {
        const TPersistentObjectCollection<TScheduleDay>& days = controller->GetSchedule()->Days;
        // 0 stands for an empty schedule, so a comparison with the start date fails normally
        // instead of reading an item that is not there.
        return days.Count() > 0 ? days.Items(0)->GetDate() : 0;
    }

    // Whether the side bar and the menus Prescription, Rorurododozor and Config1 are enabled.
    std::string OutsidePlanner() const
    {
        // One digit per control in a fixed order, so a failure tells which one is wrong: "0111"
        // would be the side bar alone disabled.
        std::string enabled;
        for (const bool on : {window->pDCOutBar->isEnabled(), window->Prescription->Enabled(),
                              window->Rorurododozor->Enabled(), window->Config1->Enabled()})
            enabled += on ? '1' : '0';
        return enabled;
    }

    // A Monday.
    const TDateTime start = EncodeDate(2005, 6, 6);
};

// The level follows the recovery rate, the fitness class and the VT share of the peak; the
// level that asks is resolved by the dialog. The program of the level's PROGRAMLEVELS row is
// scheduled from the clicked day.
TEST_F(QuickReferenceTest, TheLevelsProgramIsScheduledFromTheClickedDay)
{
    struct Case {
        int secondMinuteHR;
        int fitnessScore;
        int vtToPeak;
        const char* choice;  // the level dialog's radio button; null: no dialog
        const char* program;
        int item;
    };
    // At the threshold of 132 the result is recovery, and the class only picks item 36 or 37. One
    // beat lower, class 2 gives low and class 3 medium. Class 4 gives high up to 79 percent; from
    // 80 the dialog asks, and its three buttons lead to items 40, 41 and 42.
    const Case cases[] = {
        {132, 2, 75, nullptr, "Recovery Program", 36},
        {132, 3, 75, nullptr, "Recovery Program", 37},
        {131, 2, 75, nullptr, "Low Cardio Program", 38},
        {131, 3, 75, nullptr, "Medium Cardio Program", 39},
        {131, 4, 79, nullptr, "High Cardio Program", 40},
        {131, 4, 80, "pFlatRadioButtonHighCardio", "High Cardio Program", 40},
        {131, 4, 80, "pFlatRadioButtonLegs", "Legs Strength Program", 41},
        {131, 4, 80, "pFlatRadioButtonEndurance", "Endurance Program", 42},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + std::string(" ") + (c.choice ? c.choice : ""));
        OpenAssessment(++id, c.secondMinuteHR, c.fitnessScore, c.vtToPeak);
        {
            DialogScript script;
            // The dialog is expected before the box because the level must be settled before its
            // program can be announced.
            if (c.choice != nullptr)
                script.ExpectDialog("TpFrmQuickReference", [&c](QDialog& dialog) {
                    // The choice must be the exact object name of a radio button in the dialog:
                    // findChild returns null for any other, and the result is used unchecked.
                    dialog.findChild<TFlatRadioButton*>(c.choice)->SetChecked(true);
                    return mrOk;
                });
            script.ExpectBox(Announcement(c.program), QuickReference, MB_OKCANCEL | MB_ICONINFORMATION, IDOK);
            ASSERT_TRUE(controller->StartQuickReference());
        }
        EXPECT_TRUE(controller->QuickReferenceMode);
        // While the mode waits for a day, the planner is in front and everything outside it is
        // disabled, so the user can only pick a date or leave.
        EXPECT_EQ(window->pTabSheetPlanner, window->pvgPageControlPrescription->ActivePage());
        EXPECT_EQ(1, window->pMainNotebook->PageIndex());
        EXPECT_EQ(crHandPoint, ScreenCursor());
        EXPECT_EQ("0000", OutsidePlanner());

        ClickPlannerAt(PointOf(start));
        EXPECT_FALSE(controller->QuickReferenceMode);
        EXPECT_EQ(crDefault, ScreenCursor());
        EXPECT_EQ("1111", OutsidePlanner());
        EXPECT_EQ(stUnsavedChanges, window->FormState);
        EXPECT_EQ(start, FirstScheduledDate());
        // Without this check two empty lists would compare equal below, and a program that
        // scheduled nothing would pass.
        EXPECT_FALSE(ScheduledWorkouts().isEmpty());
        EXPECT_EQ(LibraryWorkouts(c.item).join(", "), ScheduledWorkouts().join(", "));
    }
}

// Refused without a complete assessment; cancelled silently in the level dialog and by the
// announcement's Cancel; kept by a click off the day cells; left by Esc without scheduling.
TEST_F(QuickReferenceTest, TheModeIsRefusedCancelledKeptAndLeft)
{
    AddPrescription(5, 1);
    // Only the VT heart rate is given; the values the level is decided by are missing, so the
    // start ends with the error box.
    AddAssessment(5, 5, "2005-06-01", "VTHR=140");
    Open(5);
    {
        DialogScript script;
        script.ExpectBox("Insuficient data to determine the training program.\nPlease enter with the physical "
                         "assessment data.",
                         QuickReference, MB_OK | MB_ICONERROR, IDOK);
        EXPECT_FALSE(controller->StartQuickReference());
    }
    EXPECT_FALSE(controller->QuickReferenceMode);

    // Class 4 with 80 percent is the combination that opens the level dialog. No announcement is
    // scripted, because Cancel must end the start before it.
    OpenAssessment(6, 131, 4, 80);
    {
        DialogScript script;
        script.ExpectDialog("TpFrmQuickReference", [](QDialog&) { return mrCancel; });
        EXPECT_FALSE(controller->StartQuickReference());
    }
    EXPECT_NE(window->pTabSheetPlanner, window->pvgPageControlPrescription->ActivePage()) << "ended at once";

    OpenAssessment(7, 131, 2, 75);
    {
        DialogScript script;
        script.ExpectBox(Announcement("Low Cardio Program"), QuickReference, MB_OKCANCEL | MB_ICONINFORMATION,
                         IDCANCEL);
        EXPECT_FALSE(controller->StartQuickReference());
    }
    EXPECT_FALSE(controller->QuickReferenceMode);
    // The planner is brought up before the announcement, so cancelling that box leaves it in
    // front, whereas cancelling the level dialog comes too early to change the page.
    EXPECT_EQ(window->pTabSheetPlanner, window->pvgPageControlPrescription->ActivePage()) << "stays shown";
    EXPECT_EQ(crDefault, ScreenCursor());
    EXPECT_EQ("1111", OutsidePlanner());

    {
        DialogScript script;
        script.ExpectBox(Announcement("Low Cardio Program"), QuickReference, MB_OKCANCEL | MB_ICONINFORMATION, IDOK);
        // A cancelled start leaves nothing behind that blocks the next one: the same prescription
        // can enter the mode again.
        EXPECT_TRUE(controller->StartQuickReference());
        script.ExpectBox("Invalid Cell!\nPlease, choose a new start date.", "Error", MB_OK | MB_ICONERROR, IDOK);
        // The planner's corner is outside the day cells. The error box asks for another date, and
        // the mode stays on so the user can click again.
        ClickPlannerAt({0, 0});
    }
    EXPECT_TRUE(controller->QuickReferenceMode);
    EXPECT_EQ(crHandPoint, ScreenCursor());

    controller->EndQuickReference();
    EXPECT_FALSE(controller->QuickReferenceMode);
    EXPECT_EQ(crDefault, ScreenCursor());
    EXPECT_EQ("1111", OutsidePlanner());
    EXPECT_EQ(0, controller->GetSchedule()->Days.Count());

    controller->PlannerClick();
    EXPECT_EQ(0, controller->GetSchedule()->Days.Count()) << "a click outside the mode schedules nothing";
}

// ---------------------------------------------------------------- import

class ImportTest : public PrescriptionAssessmentsTest {
protected:
    void SetUp() override
    {
        PrescriptionAssessmentsTest::SetUp();
        ASSERT_TRUE(exchange.isValid());
        RegistryStore::WriteString("Software\\Talvoran\\Vymex", "DataExchangePath", exchange.path());
        // The base SetUp has already created the configuration, so the path written to the
        // registry afterwards must be loaded explicitly. Without this the import would not look in
        // the temporary directory.
        pSystem->Config->LoadDataExchangePath();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: first what uses the settings, then the registry entries.
        PrescriptionAssessmentsTest::TearDown();
        RegistryStore::Remove();
    }

    void WriteResult(const QByteArray& content)
    {
        // WriteOnly truncates, so each call replaces the former file completely. The file is
        // opened without text mode, which keeps the CR LF line ends as given. A failed assertion
        // here leaves only this helper; the test itself goes on.
        QFile file(exchange.filePath("Result.qvr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Result() const
    {
        QFile file(exchange.filePath("Result.qvr"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void DiscardPrescription()
    {
        // Without an open prescription no question appears, so none may be expected. Otherwise the
        // import has left unsaved changes, and the question is answered with OK.
        if (!controller->CurrentPrescription)
            return;
        DialogScript script;
        script.ExpectBox("The exercise prescription was not saved.\nDiscard changes?", Title,
                         MB_OKCANCEL | MB_ICONQUESTION, IDOK);
        controller->ClosePrescription();
    }

    QTemporaryDir exchange;
};

// Without a prescription the subject gets a new one, asking nothing; with prescriptions the
// answer decides: Yes adds to the last row of the subject's list, No starts a new one.
TEST_F(ImportTest, TheResultFileBecomesTheShownAssessmentOfTheAnsweredPrescription)
{
    struct Case {
        const char* what;
        bool prescriptions;
        int answer;  // 0: no question
        int opened;  // the prescription's ID, 0 for a new one
        int tabs;
    };
    const Case cases[] = {
        {"no prescription", false, 0, 0, 1},
        {"Yes", true, IDYES, 30, 2},
        {"No", true, IDNO, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prescriptions && Rows("SELECT ID FROM PRESCRIPTIONS").isEmpty()) {
            // 30 is inserted first but is the last row of the subject's list. If the import took
            // the latest insertion instead, Yes would open 20.
            for (const int id : {30, 20}) {
                AddPrescription(id, 1);
                AddAssessment(id, id, "2005-06-01");
            }
        }
        // Drops the former import unsaved, so prescription 30 still has its single assessment and
        // each case begins with nothing open.
        DiscardPrescription();
        WriteResult(ResultFile);
        {
            DialogScript script;
            if (c.answer != 0)
                script.ExpectBox(ImportQuestion, "VYMEX Rorurododozor", ImportQuestionFlags, c.answer);
            ASSERT_TRUE(controller->ImportAssessment());
        }
        EXPECT_EQ(nullptr, controller->TarsineReader);
        EXPECT_EQ(ResultFile, Result()) << "the file is only read";
        ASSERT_NE(nullptr, controller->CurrentPrescription);
        // A new prescription has ID 0 until it is saved. For Yes the two tabs are the stored
        // assessment and the imported one, for No the imported one is alone.
        EXPECT_EQ(c.opened, controller->CurrentPrescription->GetID());
        EXPECT_EQ(1, controller->CurrentSubject->GetID());
        EXPECT_EQ("Ana", window->pFlatEditPrescrSubjectName->Text());
        const TTabSet& tabs = *window->pTabSetPhysicalEvaluations;
        EXPECT_EQ(c.tabs, tabs.TabCount());
        EXPECT_EQ(c.tabs - 1, tabs.TabIndex());
        // The last three lines of the file are day, month and year: 14, 3, 2006. value() returns
        // an empty string if the tab is missing, so the check fails without a crash.
        EXPECT_EQ(DateToStr(EncodeDate(2006, 3, 14)), tabs.Tabs().value(c.tabs - 1));
        EXPECT_EQ(controller->CurrentPrescription->GetLastEvaluation(), &Current());
        EXPECT_EQ((QStringList{"60", "150", "180", "185", "31.5", "42.0", "140", "2", "75"}), ShownValues());
        // The file holds no zones; the import calculates them from the heart rates.
        EXPECT_EQ((QStringList{"127-142", "150-165", "165-180"}), Zones(Current()));
        EXPECT_TRUE(window->SavePrescription->Enabled());
    }
}

// The assessment program's announcement on the start page opens the imported prescription.
TEST_F(ImportTest, TheAnnouncementImportsTheResultFile)
{
    WriteResult(ResultFile);
    // Looks the window up by class name and caption, the way another program reaches it, so both
    // constants are part of the agreement with the sender.
    const TWindowHandle handle =
        FindWindow(TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption);
    ASSERT_TRUE(PostMessage(handle, WM_ASSESSMENTRESULT, 1, 0));
    QElapsedTimer clock;
    clock.start();
    // PostMessage only queues the message, so events are processed until the import has changed
    // the state. The limit of five seconds turns a lost message into a failure instead of an
    // endless wait.
    while (window->FormState != stPrescriptionData && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(stPrescriptionData, window->FormState);
    ASSERT_NE(nullptr, controller->CurrentPrescription);
    EXPECT_EQ(1, controller->CurrentPrescription->GetEvaluationCount());
    EXPECT_TRUE(window->SavePrescription->Enabled());
}

// The assessment program writes 0 for what it did not measure: such a file imports.
TEST_F(ImportTest, AFileWithValuesNotMeasuredImports)
{
    // The line ends in the pattern restrict the match to a line that is exactly 60.
    WriteResult(QByteArray(ResultFile).replace("\r\n60\r\n", "\r\n0\r\n").replace("31.5", "0.0"));
    ASSERT_TRUE(controller->ImportAssessment()) << controller->ImportFailure.toStdString();
    EXPECT_EQ(0, Current().GetRestingHR());
    EXPECT_EQ(0.0f, Current().GetVTVO2());
    EXPECT_EQ(150, Current().GetVTHR());
}

// After the announcement the subject list still pairs its selected subject with that subject's
// prescriptions, and an imported prescription cannot be dropped by starting another one.
TEST_F(ImportTest, TheAnnouncementLeavesTheSubjectListConsistent)
{
    AddSubject(2, "Bia");
    AddPrescription(30, 2);
    // Leaves the start page and enters it again after the rows were added, so that the page is set
    // up with them in place.
    window->SetFormState(stSavedOrDeleted);
    window->SetFormState(stStartPage);
    ASSERT_EQ("Ana", pDataModule->pQuerySubjects->FieldByName("NOME")->AsString());
    TMessage announcement{WM_ASSESSMENTRESULT, 1, 0, 0};
    // The first byte is the subject's line. The message keeps its 1 in both rounds and the import
    // still opens subject 2, so the subject comes from the file.
    const QByteArray biasResult = QByteArray(ResultFile).replace(0, 1, "2");
    // Cancel comes first because it leaves nothing open; after Yes the form is no longer on the
    // start page.
    const int answers[] = {IDCANCEL, IDYES};
    for (const int answer : answers) {
        SCOPED_TRACE(answer);
        WriteResult(biasResult);
        {
            DialogScript script;
            script.ExpectBox(ImportQuestion, "VYMEX Rorurododozor", ImportQuestionFlags, answer);
            // Cancel counts as a failed import for the window, but with no reason recorded the box
            // shows its plain text.
            if (answer == IDCANCEL)
                script.ExpectBox("Error importing VT Assessment data.", "Error", MB_OK | MB_ICONERROR, IDOK);
            window->ImportAssessmentMessage(announcement);
        }
        EXPECT_EQ("Ana", pDataModule->pQuerySubjects->FieldByName("NOME")->AsString());
        // Ana has no prescriptions, so any row here would belong to Bia and could be opened under
        // the wrong subject.
        EXPECT_EQ(0, pDataModule->pQueryPrescriptions->RecordCount()) << "Bia's prescription listed under Ana";
    }
    EXPECT_EQ(stPrescriptionData, window->FormState);
    EXPECT_EQ(2, controller->CurrentSubject->GetID());
    // The imported prescription is not saved yet; with New and Open disabled the user cannot
    // replace it by accident.
    EXPECT_FALSE(window->NewPrescription->Enabled());
    EXPECT_FALSE(window->OpenPrescription->Enabled());
}

// Every refusal leaves nothing open and says which line failed and why; Cancel leaves the
// subject's list on the imported subject.
TEST_F(ImportTest, AnUnreadableFileAnUnknownSubjectAndCancelImportNothing)
{
    AddSubject(2, "Bia");
    AddPrescription(30, 2);
    struct Case {
        const char* what;
        QByteArray content;  // empty: no file
        int answer;
        QString failure;  // %1: the result file
    };
    // Each content is the valid file with one change, so just one check can refuse it. Cutting
    // before the last line leaves twelve of thirteen; for 31 February the month is changed
    // together with the year behind it, since a 3 alone would be less definite.
    const Case cases[] = {
        {"no file", {}, 0, "The result file \"%1\" cannot be read: No such file or directory."},
        {"twelve lines", QByteArray(ResultFile).left(QByteArray(ResultFile).lastIndexOf("\r\n2006")), 0,
         "Line 13 of the result file \"%1\": The file ends before this line (it has 12 lines; 13 are needed)."},
        {"a VO2 with two decimals", QByteArray(ResultFile).replace("31.5", "31.55"), 0,
         "Line 6 of the result file \"%1\": \"31.55\" is not a number with one decimal, such as 31.5."},
        {"31 February",
         QByteArray(ResultFile).replace("\r\n3\r\n2006", "\r\n2\r\n2006").replace("\r\n14\r\n", "\r\n31\r\n"), 0,
         "Lines 11 to 13 of the result file \"%1\": day 31, month 2, year 2006 is not a date that exists."},
        {"a negative peak heart rate", QByteArray(ResultFile).replace("\r\n180\r\n", "\r\n-180\r\n"), 0,
         "Line 4 of the result file \"%1\": The peak heart rate of -180 bpm is impossible: it must be between 0 (not "
         "measured) and 300 bpm."},
        {"a subject the table does not hold", QByteArray(ResultFile).replace(0, 1, "9"), 0,
         "Line 1 of the result file \"%1\": subject 9 is not in the subjects table."},
        {"Cancel", QByteArray(ResultFile).replace(0, 1, "2"), IDCANCEL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the former case, so that a case with empty content really runs
        // without one.
        QFile::remove(exchange.filePath("Result.qvr"));
        if (!c.content.isEmpty())
            WriteResult(c.content);
        {
            DialogScript script;
            // Only the Cancel case gets as far as the question: a file that is refused must be
            // refused before the user is asked anything.
            if (c.answer != 0)
                script.ExpectBox(ImportQuestion, "VYMEX Rorurododozor", ImportQuestionFlags, c.answer);
            EXPECT_FALSE(controller->ImportAssessment());
        }
        // An empty text has no %1 to fill, so arg is skipped for it. After Cancel the failure
        // stays empty, which tells a decision of the user from an error.
        EXPECT_EQ(c.failure.isEmpty() ? QString() : c.failure.arg(exchange.filePath("Result.qvr")),
                  controller->ImportFailure);
        EXPECT_EQ(nullptr, controller->TarsineReader);
        EXPECT_EQ(nullptr, controller->CurrentPrescription);
        EXPECT_EQ(nullptr, controller->CurrentSubject);
        EXPECT_EQ(stStartPage, window->FormState);
    }
    // The one row is Bia's, as Ana has none. ImportAssessment leaves the list on the imported
    // subject; returning to the former selection is done by the window's ImportAssessmentMessage.
    EXPECT_EQ(1, pDataModule->pQueryPrescriptions->RecordCount()) << "opened on the imported subject";
    EXPECT_EQ(QStringList{"30"}, Rows("SELECT ID FROM PRESCRIPTIONS"));
}

// The import's box keeps its text and adds the line and the reason, in the user's language.
TEST_F(ImportTest, TheImportErrorSaysWhichLineFailedAndWhy)
{
    // 9999.0 has the required single decimal, so it passes as a number and is refused only by the
    // range of 0 to 150.
    WriteResult(QByteArray(ResultFile).replace("42.0", "9999.0"));
    const QString file = exchange.filePath("Result.qvr");
    const struct {
        int language;
        QString box, title;
    } cases[] = {
        {0,
         "Error importing VT Assessment data.\n\nLine 7 of the result file \"" + file
             + "\": The peak VO2 of 9999.0 ml/kg/min is impossible: it must be between 0 (not measured) and 150 "
               "ml/kg/min.",
         "Error"},
        {1,
         "Erro ao importar os dados da avaliação de LV.\n\nLinha 7 do arquivo de resultado \"" + file
             + "\": O VO2 de pico de 9999.0 ml/kg/min é impossível: deve estar entre 0 (sem medida) e 150 ml/kg/min.",
         "Erro"},
    };
    TMessage announcement{WM_ASSESSMENTRESULT, 1, 0, 0};
    for (const auto& c : cases) {
        // The language is set before the import because the message is put together when the
        // failure is reported.
        pDataModule->pDictionary->SetLanguage(c.language);
        DialogScript script;
        script.ExpectBox(c.box, c.title, MB_OK | MB_ICONERROR, IDOK);
        window->ImportAssessmentMessage(announcement);
        EXPECT_EQ(stStartPage, window->FormState);
    }
    // Puts the English texts back after the last case.
    pDataModule->pDictionary->SetLanguage(0);
}

}  // namespace
