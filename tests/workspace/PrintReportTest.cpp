/*
 * Exercises the dialog that picks report sections and a date range, and the print command that
 * opens it and hands the choices to a run callback. The helpers reduce the check boxes, the
 * dialog's print choices and a system configuration to the same five-flag array, so one expected
 * value can be compared with all of them. Tests store flags first, then show the dialog, because
 * showing it is what loads the stored configuration. The fixture supplies the global system object
 * and removes the registry store around each test, so stored flags do not carry over.
 */
#include "tests/model/RegistryStore.h"
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/SystemConfig.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"

#include <QLabel>
#include <QTest>

#include <array>
#include <optional>

namespace {

// The five print flags in the order of the boxes: prescription data, training zones,
// scheduled workouts, workout cards, planner.
using TFlags = std::array<bool, 5>;

// Keeps the order of TFlags, so an index means the same section here, in the flag arrays and in
// the click lists of the tests. The pointers belong to the dialog and must not outlive it.
std::array<TFlatCheckBox*, 5> Boxes(const TpFrmPrintReport& dialog)
{
    return {dialog.pFlatCheckBoxPrescriptionData, dialog.pFlatCheckBoxTrainingZones, dialog.pFlatCheckBoxSchedule,
            dialog.pFlatCheckBoxWorkout, dialog.pFlatCheckBoxPlanner};
}

TFlags Checked(const TpFrmPrintReport& dialog)
{
    TFlags flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = Boxes(dialog)[i]->Checked();
    return flags;
}

// This overload and the one for TPrintChoices line up differently named members by position;
// swapping two entries in one of them would make the comparisons check the wrong section.
TFlags Flags(const TSystemConfig& config)
{
    return {config.GetPrintPrescriptionData(), config.GetPrintTrainingZone(), config.GetPrintSchedule(),
            config.GetPrintWorkouts(), config.GetPrintPlanner()};
}

TFlags Flags(const TPrintChoices& choices)
{
    return {choices.bDadosPrescricao, choices.bZonasTreinamento, choices.bTreinosAgendados, choices.bCartoes,
            choices.bPlanejamento};
}

// Saves through a configuration object of its own, not through pSystem->Config, so a dialog shown
// afterwards has to fetch the values from the store to match them.
void StoreFlags(const TFlags& flags)
{
    TSystemConfig config;
    config.SetPrintPrescriptionData(flags[0]);
    config.SetPrintTrainingZone(flags[1]);
    config.SetPrintSchedule(flags[2]);
    config.SetPrintWorkouts(flags[3]);
    config.SetPrintPlanner(flags[4]);
    config.Save();
}

// Builds a fresh configuration on purpose: pSystem->Config may hold toggles that have not been
// saved, while this reports what was stored.
TFlags StoredFlags() { return Flags(TSystemConfig()); }

// A click on the box's indicator, as the user toggles it.
void Click(TFlatCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The two date pickers are expected to be enabled or disabled together. A mismatch is recorded as
// a failure without stopping the test, and the initial picker's state is returned.
bool DatesEnabled(const TpFrmPrintReport& dialog)
{
    EXPECT_EQ(dialog.pDateTimePickerInitial->isEnabled(), dialog.pDateTimePickerFinal->isEnabled());
    return dialog.pDateTimePickerInitial->isEnabled();
}

class PrintReportTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        // Clears the store before the base set-up and the creation of TSystem, so that neither can
        // pick up values left by an earlier run.
        RegistryStore::Remove();
        WorkspaceFixture::SetUp();
        system = std::make_unique<TSystem>();
        pSystem = system.get();
    }

    void TearDown() override
    {
        // The global is cleared before its object is destroyed, so pSystem does not point at a
        // dead object during the rest of the tear-down.
        pSystem = nullptr;
        system.reset();
        WorkspaceFixture::TearDown();
        RegistryStore::Remove();
    }

    // The print command with the dialog answered by the caller; the print run, when it comes,
    // is kept.
    void Print(const TSchedule* schedule, const std::function<int(TpFrmPrintReport&)>& answer)
    {
        // The expected dialog is registered before PrintReport is called, since it is answered
        // while that call is still running. The value returned by the answer serves as the
        // dialog's result.
        DialogScript script;
        script.ExpectDialog("TpFrmPrintReport",
                            [&](QDialog& dialog) { return answer(static_cast<TpFrmPrintReport&>(dialog)); });
        // Emptied so that a value found afterwards proves this call reached the run. The title and
        // userOpen are not reset, so they mean something only when ran has a value.
        ran.reset();
        PrintReport(schedule, [this](const TPrintChoices& choices, const QString& title) {
            ran = choices;
            runTitle = title;
            // Has to be sampled inside the run: the user query is expected to be closed again once
            // PrintReport returns.
            userOpen = pDataModule->pQueryUser->Active();
        });
    }

    std::unique_ptr<TSystem> system;
    std::optional<TPrintChoices> ran;
    QString runTitle;
    bool userOpen = false;
};

}  // namespace

TEST_F(PrintReportTest, TheDialogShowsItsSectionsAndDatesAsBuilt)
{
    TpFrmPrintReport dialog;
    EXPECT_EQ("Print", dialog.windowTitle());
    EXPECT_EQ(QSize(300, 304), dialog.size());
    EXPECT_EQ(" Report Print ", dialog.FlatGroupBox1->title());
    QStringList captions;
    for (const TFlatCheckBox* box : Boxes(dialog))
        captions << box->text();
    EXPECT_EQ(
        (QStringList{" Prescription Data", "Training Zones", "Scheduled Workouts", "Workouts in Card Form", "Planner"}),
        captions);
    EXPECT_EQ("Initial Date", dialog.Label2->text());
    EXPECT_EQ("Final Date", dialog.Label3->text());
    EXPECT_TRUE(dialog.pDateTimePickerInitial->calendarPopup());
    EXPECT_FALSE(DatesEnabled(dialog));
    EXPECT_EQ("&Print", dialog.pFlatButtonOk->text());
    EXPECT_EQ(mrOk, dialog.pFlatButtonOk->ModalResult());
    EXPECT_EQ("&Cancel", dialog.pFlatButtonCancel->text());
    EXPECT_EQ(mrCancel, dialog.pFlatButtonCancel->ModalResult());
    // The dialog was built but not shown, so no stored flags have been loaded and all five choices
    // are still false.
    EXPECT_EQ(TFlags{}, Flags(dialog.PrintCentre));
}

TEST_F(PrintReportTest, ShowingTheDialogTakesTheSectionsFromTheStoredConfiguration)
{
    struct TCase {
        TFlags stored;
        bool datesEnabled;
    };
    // The first two sections need no dates. The next three rows switch on one date-bound section
    // each, showing that any one of the three is enough to enable the pickers.
    const TCase cases[] = {
        {{false, false, false, false, false}, false}, {{true, true, false, false, false}, false},
        {{false, false, true, false, false}, true},   {{false, false, false, true, false}, true},
        {{false, false, false, false, true}, true},   {{true, true, true, true, true}, true},
    };
    for (const TCase& c : cases) {
        StoreFlags(c.stored);
        TpFrmPrintReport dialog;
        dialog.show();
        EXPECT_EQ(c.stored, Checked(dialog));
        EXPECT_EQ(c.stored, Flags(dialog.PrintCentre));
        EXPECT_EQ(c.stored, Flags(*pSystem->Config));
        EXPECT_EQ(c.datesEnabled, DatesEnabled(dialog));
    }
}

TEST_F(PrintReportTest, TogglingABoxSetsItsFlagAndTheDatesFollowTheDateBoundSections)
{
    struct TCase {
        const char* name;
        TFlags stored;
        std::vector<int> clicks;  // box indexes
        TFlags flags;
        bool datesEnabled;
    };
    // Clicks toggle from the stored state. With sections 2 and 4 stored, a click on 2 leaves the
    // planner on and the dates enabled; a further click on 4 removes the last date-bound section
    // and disables them.
    const TCase cases[] = {
        {"data only", {}, {0}, {true, false, false, false, false}, false},
        {"planner on", {}, {4}, {false, false, false, false, true}, true},
        {"planner on and off", {}, {4, 4}, {}, false},
        {"cards on", {}, {3}, {false, false, false, true, false}, true},
        {"one date-bound left", {false, false, true, false, true}, {2}, {false, false, false, false, true}, true},
        {"last date-bound off", {false, false, true, false, true}, {2, 4}, {}, false},
        {"zones off keeps dates", {false, true, true, false, false}, {1}, {false, false, true, false, false}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFlags(c.stored);
        TpFrmPrintReport dialog;
        dialog.show();
        for (int box : c.clicks)
            Click(Boxes(dialog)[static_cast<std::size_t>(box)]);
        EXPECT_EQ(c.flags, Checked(dialog));
        EXPECT_EQ(c.flags, Flags(*pSystem->Config));
        EXPECT_EQ(c.flags, Flags(dialog.PrintCentre));
        EXPECT_EQ(c.datesEnabled, DatesEnabled(dialog));
        // Modified tells that a toggle happened, not that the flags differ: switching the planner
        // on and off ends with the stored flags yet still expects true.
        EXPECT_EQ(!c.clicks.empty(), pSystem->Config->Modified);
    }
}

TEST_F(PrintReportTest, AToggleFromTheKeyboardSetsTheFlagAsWell)
{
    TpFrmPrintReport dialog;
    dialog.show();
    // Space toggles a focused Qt check box, so this reaches the flag without any mouse event.
    QTest::keyClick(dialog.pFlatCheckBoxSchedule, Qt::Key_Space);
    EXPECT_TRUE(pSystem->Config->GetPrintSchedule());
    EXPECT_TRUE(dialog.PrintCentre.bTreinosAgendados);
    EXPECT_TRUE(DatesEnabled(dialog));
}

TEST_F(PrintReportTest, TheDatesComeFromTheScheduleWhileItsLastDayIsAhead)
{
    const TDateTime today = Date();
    struct TCase {
        const char* name;
        std::vector<TDateTime> days;
        TDateTime initial;
        TDateTime final;
    };
    // The schedule's range is used only if its last day is later than today. Days at -10 and +1
    // give that whole range, past start included; with the last day at today or at -3, both
    // pickers get today.
    const TCase cases[] = {
        {"no days", {}, today, today},
        {"last day tomorrow", {today - 10, today + 1}, today - 10, today + 1},
        {"last day today", {today - 10, today}, today, today},
        {"last day past", {today - 10, today - 3}, today, today},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExercisePrescription prescription;
        for (TDateTime day : c.days)
            prescription.Schedule->NewDay(day);
        TpFrmPrintReport dialog;
        dialog.PresetDates(prescription.Schedule.get());
        EXPECT_EQ(c.initial, dialog.pDateTimePickerInitial->Date());
        EXPECT_EQ(c.final, dialog.pDateTimePickerFinal->Date());
    }
    TpFrmPrintReport dialog;
    // A null schedule is accepted and treated like one without days.
    dialog.PresetDates(nullptr);
    EXPECT_EQ(today, dialog.pDateTimePickerFinal->Date());
}

TEST_F(PrintReportTest, LeavingTheFinalDateBeforeTheInitialOneMovesItThere)
{
    // Both offsets count days from the start date. With 10 March as start, -1 puts the final date
    // on 9 March, which brings the message and moves it to the 10th; equal dates pass, and 14
    // March stays as it is.
    struct TCase {
        int finalOffset;
        bool message;
        int finalAfter;
    };
    const TDateTime start = EncodeDate(2026, 3, 10);
    for (const TCase& c : {TCase{-1, true, 0}, TCase{0, false, 0}, TCase{4, false, 4}}) {
        SCOPED_TRACE(c.finalOffset);
        // The planner is stored as on so that the pickers are enabled; a disabled widget cannot
        // take the focus this test moves around.
        StoreFlags({false, false, false, false, true});
        TpFrmPrintReport dialog;
        dialog.show();
        // Qt gives keyboard focus only within the active window, and the date check depends on the
        // final picker really losing it.
        QApplication::setActiveWindow(&dialog);
        dialog.pDateTimePickerInitial->SetDate(start);
        dialog.pDateTimePickerFinal->SetDate(start + c.finalOffset);
        dialog.pDateTimePickerFinal->setFocus(Qt::TabFocusReason);
        DialogScript script;
        if (c.message)
            script.ExpectBox("The final date cannot be less than Initial Date", "Vymex Rorurododozor", MB_OK, IDOK);
        // Leaving the final picker is what triggers the check, so the expected box must already be
        // registered at this point.
        dialog.pDateTimePickerInitial->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(start + c.finalAfter, dialog.pDateTimePickerFinal->Date());
    }
}

TEST_F(PrintReportTest, PrintingHandsOverTheChoicesAndStoresThem)
{
    StoreFlags({true, false, false, false, false});
    TExercisePrescription prescription;
    const TDateTime today = Date();
    prescription.Schedule->NewDay(today + 2);
    prescription.Schedule->NewDay(today + 9);
    struct TCase {
        const char* name;
        std::vector<int> clicks;
        TFlags flags;
        TDateTime initial;
        TDateTime final;
    };
    // Every case starts from prescription data alone. Clicks on 1 and 4 add zones and planner, so
    // the schedule's first and last day are handed over; without a date-bound section both dates
    // are 0. Unticking the only box still leads to a run, with nothing chosen.
    const TCase cases[] = {
        {"dates taken while enabled", {1, 4}, {true, true, false, false, true}, today + 2, today + 9},
        {"nothing chosen", {0}, {}, 0, 0},
        {"no date-bound section", {1}, {true, true, false, false, false}, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Print(prescription.Schedule.get(), [&](TpFrmPrintReport& dialog) {
            for (int box : c.clicks)
                Click(Boxes(dialog)[static_cast<std::size_t>(box)]);
            // The global points to the dialog while it is open and is expected to be null again
            // after the command returns.
            EXPECT_EQ(&dialog, pFrmPrintReport);
            return mrOk;
        });
        EXPECT_EQ(nullptr, pFrmPrintReport);
        // A fatal check, because the lines below dereference ran.
        ASSERT_TRUE(ran.has_value());
        EXPECT_EQ("VYMEX Rorurododozor Report", runTitle);
        EXPECT_TRUE(userOpen);
        EXPECT_FALSE(pDataModule->pQueryUser->Active());
        EXPECT_EQ(c.flags, Flags(*ran));
        EXPECT_EQ(c.initial, ran->dDataInicial);
        EXPECT_EQ(c.final, ran->dDataFinal);
        EXPECT_EQ(c.flags, StoredFlags());
        // The confirmed choices have just been stored, so the starting flags are put back; the
        // next case's clicks toggle relative to them.
        StoreFlags({true, false, false, false, false});
    }
}

TEST_F(PrintReportTest, CancellingDropsTheChoicesMadeInTheDialog)
{
    StoreFlags({true, false, true, false, false});
    // The clicks turn section 0 off and section 4 on in memory. Cancelling must undo this in
    // pSystem->Config as well as keep it out of the store, and the run must not be called.
    Print(nullptr, [](TpFrmPrintReport& dialog) {
        Click(dialog.pFlatCheckBoxPrescriptionData);
        Click(dialog.pFlatCheckBoxPlanner);
        return mrCancel;
    });
    EXPECT_FALSE(ran.has_value());
    EXPECT_EQ((TFlags{true, false, true, false, false}), StoredFlags());
    EXPECT_EQ((TFlags{true, false, true, false, false}), Flags(*pSystem->Config));
    EXPECT_FALSE(pSystem->Config->Modified);
}

// The print centre lets messages through, so the print command can come again while a run
// is on: the run must not be pulled from under itself. A run that fails still closes the
// user row.
TEST_F(PrintReportTest, APrintCommandDuringARunIsIgnoredAndAFailedRunClosesTheUserRow)
{
    int runs = 0;
    DialogScript script;
    // One dialog is expected although PrintReport is called twice, since the nested command should
    // return before opening its own.
    script.ExpectDialog("TpFrmPrintReport", [](QDialog&) { return mrOk; });
    const TPrintRun failingRun = [&](const TPrintChoices&, const QString&) {
        ++runs;
        // The nested callback raises the same counter, so a second run would show as 2 instead of
        // 1.
        PrintReport(nullptr, [&](const TPrintChoices&, const QString&) { ++runs; });
        throw EPrinter("Printer selected is not valid");
    };
    // The run's exception has to reach the caller, and the checks below confirm that the dialog
    // pointer and the user query are still cleaned up on that path.
    EXPECT_THROW(PrintReport(nullptr, failingRun), EPrinter);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(nullptr, pFrmPrintReport);
    EXPECT_FALSE(pDataModule->pQueryUser->Active());
}
