/*
 * Checks how a prescription's tree of assessments, zones, days, workouts and intervals is built,
 * saved, loaded and deleted against real tables. The fixture builds trees through the model's own
 * calls and turns them into text lines, which the tests compare, along with rows read by SQL,
 * before and after an operation. A trace on the SQLite connection shows the order of a save's
 * statements. Failures are provoked by a trigger in a table's file, which has to be dropped before
 * the operation is repeated. Expected identifiers count from 1, so they rest on tables that start
 * empty.
 */
#include "model/TrainingProgramItem.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Connection.h"
#include "tests/model/TrainingDatabase.h"

#include <QRegularExpression>

#include <functional>

namespace {
// TDateTime counts days, so whole numbers move these dates: March1 + 3 is 4 March, April15 + 5 is
// 20 April and March1 - 1 is 29 February, 2024 being a leap year.
const TDateTime March1 = EncodeDate(2024, 3, 1);
const TDateTime April1 = EncodeDate(2024, 4, 1);
const TDateTime April15 = EncodeDate(2024, 4, 15);

// The statements the connection runs, each as its verb and table ("insert PHYSICALASSESS",
// "id SCHEDULEDAYS" for the identifier query), with the transaction's BEGIN and COMMIT;
// the engine's own look at a file it attaches is left out.
class StatementTrace {
public:
    // Hands SQLite the address of this object as the callback's context, so the object must stay
    // where it is while it records; that is why copying is deleted. The connection is borrowed and
    // has to stay open until the destructor has run.
    explicit StatementTrace(sqlite3* db) : db_(db)
    {
        // The event comes as a statement starts to run, so one that then fails is listed too.
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::Record, this);
    }
    // An empty mask and a null callback end the trace; without this the next statement would write
    // into a destroyed object.
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    QStringList statements;

private:
    // Static because SQLite calls it through a plain function pointer. For this event the last
    // argument is the SQL text with its parameters still as placeholders, so the values written do
    // not show up here.
    static int Record(unsigned, void* context, void*, void* sql)
    {
        // Folds line breaks and runs of blanks into single blanks, which the pattern's literal
        // spaces and its dot need.
        const QString text = QString::fromUtf8(static_cast<const char*>(sql)).simplified();
        // The identifier query has to come before the general SELECT, which would match it as
        // well. In the general form the greedy .* runs to the last FROM, so a statement with
        // several is listed under the table after the last one.
        static const QRegularExpression verb(
            QStringLiteral(
                "^(BEGIN|COMMIT|ROLLBACK|SELECT MAX\\(ID\\) \\+ 1 ID FROM|INSERT INTO|UPDATE|DELETE FROM|SELECT .* "
                "FROM) ?(\\w*)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = verb.match(text);
        if (!match.hasMatch() || text.contains(QStringLiteral("sqlite_schema")))
            return 0;
        // Keeps the first word: INSERT INTO becomes "insert" and DELETE FROM "delete".
        QString name = match.captured(1).section(' ', 0, 0).toLower();
        if (match.captured(1).startsWith("SELECT MAX", Qt::CaseInsensitive))
            name = QStringLiteral("id");
        else if (name == "begin" || name == "commit" || name == "rollback")
            name = name.toUpper();
        const QString table = match.captured(2).toUpper();
        // BEGIN and COMMIT have no table, and leaving out the blank keeps them equal to the bare
        // words the tests expect.
        static_cast<StatementTrace*>(context)->statements << (table.isEmpty() ? name : name + ' ' + table);
        return 0;
    }

    sqlite3* db_;
};

class Prescriptions : public TrainingDatabase {
protected:
    // Returns a temporary that is built directly in the caller's variable, so the address given to
    // SQLite is the final one. Statements run before the call are not in the list.
    StatementTrace Trace() { return StatementTrace(pDataModule->pDatabase->Handle().db); }

    // A prescription of two assessments and three days, the days added out of date order.
    std::unique_ptr<TExercisePrescription> SampleTree()
    {
        // Holds four workouts on three days, as A and B share 4 March, and 2 + 2 + 1 + 2 = 7
        // intervals. The tests count on these numbers and on 15 April being the last day. Nothing
        // is saved yet.
        auto prescription = NewPrescription();
        prescription->SetAvailableDaysOfWeek({false, true, false, false, true, false, false});
        AddEvaluation(*prescription, March1);
        AddEvaluation(*prescription, April1, 100, 104);
        AddWorkout(*prescription, April15, "C", 2);
        AddWorkout(*prescription, March1 + 3, "A", 2);
        AddWorkout(*prescription, March1 + 3, "B", 1);
        AddWorkout(*prescription, April1, "D", 2);
        return prescription;
    }

    // Everything the tree holds, one line per object, in collection order.
    static QString Iso(TDateTime date) { return DateTimeToQDate(date).toString(Qt::ISODate); }

    // Identifiers are part of the lines, so two dumps are equal only if these match as well; a
    // dump to compare with a loaded tree has to be taken after the save that assigns them. Save
    // states are left out, which States covers.
    static QStringList Dump(const TExercisePrescription& p)
    {
        QStringList lines{QStringLiteral("prescription %1 %2 %3 subject %4 mask %5")
                              .arg(Iso(p.GetInitialDate()), Iso(p.GetNextEvaluationDate()))
                              .arg(p.GetID())
                              .arg(p.Subject->GetID())
                              .arg(p.Schedule->GetAvailableDays())};
        // TotalCount includes removed objects that still wait for the next save to delete their
        // rows, so they appear in the dump too.
        for (int i = 0; i < p.Evaluations.TotalCount(); ++i) {
            const auto* e = p.Evaluations.Items(i);
            lines << QStringLiteral("assessment %1 %2 %3/%4/%5/%6/%7 %8/%9 %10 %11 %12")
                         .arg(e->GetID())
                         .arg(Iso(e->GetAssessDate()))
                         .arg(e->GetRestingHR())
                         .arg(e->GetVTHR())
                         .arg(e->GetPeakHR())
                         .arg(e->GetPredictedPeakHR())
                         .arg(e->GetSecondMinuteHR())
                         .arg(e->GetVTVO2())
                         .arg(e->GetPeakVO2())
                         .arg(e->GetFitnessScore())
                         .arg(e->GetVTToPeak())
                         .arg(e->GetGoal());
            for (int z = 0; z < e->Zones.TotalCount(); ++z) {
                const auto* zone = e->Zones.Items(z);
                lines << QStringLiteral("  zone %1 #%2 %3-%4 colour %5")
                             .arg(zone->GetID())
                             .arg(zone->GetNumber())
                             .arg(zone->GetInitialHR())
                             .arg(zone->GetFinalHR())
                             .arg(zone->GetColor());
            }
        }
        for (int d = 0; d < p.Schedule->Days.TotalCount(); ++d) {
            const auto* day = p.Schedule->Days.Items(d);
            lines << QStringLiteral("day %1 %2").arg(day->GetID()).arg(Iso(day->GetDate()));
            for (int w = 0; w < day->Workouts.TotalCount(); ++w) {
                const auto* workout = day->Workouts.Items(w);
                lines << QStringLiteral("  workout %1 %2 %3 %4")
                             .arg(workout->GetID())
                             .arg(workout->GetName())
                             .arg(workout->GetColor())
                             .arg(workout->GetNotes());
                for (int n = 0; n < workout->Intervals.TotalCount(); ++n) {
                    const auto* interval = workout->Intervals.Items(n);
                    // A duration is a fraction of a day. Written as text to the second (nn stands
                    // for minutes), it compares equal in spite of tiny floating-point differences.
                    lines << QStringLiteral("    interval %1 %2 %3 %4-%5 colour %6")
                                 .arg(interval->GetID())
                                 .arg(interval->GetName())
                                 .arg(FormatDateTime("hh:nn:ss", interval->GetDuration()))
                                 .arg(interval->GetInitialHR())
                                 .arg(interval->GetFinalHR())
                                 .arg(interval->GetColor());
                }
            }
        }
        return lines;
    }

    // Every object of the tree with its identifier and both states.
    static QStringList States(const TExercisePrescription& p)
    {
        QStringList states;
        // Puts the two states side by side after the identifier: "day 1 22" is day 1 with state 2
        // and child state 2.
        const auto add = [&states](const QString& what, const TPersistentObject* o) {
            states << QStringLiteral("%1 %2 %3%4").arg(what).arg(o->GetID()).arg(o->GetState()).arg(o->GetChildState());
        };
        // Walks one list and hands each object to below, which descends into its own lists; none
        // ends the walk at zones and intervals. Removed objects are included here as well.
        const auto each = [&](const QString& what, const auto& list, const auto& below) {
            for (int i = 0; i < list.TotalCount(); ++i) {
                add(what, list.Items(i));
                below(*list.Items(i));
            }
        };
        const auto none = [](const auto&) {};
        add("prescription", &p);
        each("assessment", p.Evaluations, [&](const TPhysicalEvaluation& e) { each("zone", e.Zones, none); });
        each("day", p.Schedule->Days, [&](const TScheduleDay& d) {
            each("workout", d.Workouts, [&](const TScheduledWorkout& w) { each("interval", w.Intervals, none); });
        });
        return states;
    }

    // A library workout in memory whose intervals are in the given configured zones.
    static std::unique_ptr<TWorkout> LibraryWorkout(std::initializer_list<std::pair<int, int>> zonesAndTops)
    {
        // Each pair is an index into the configured zones, which must exist, and a top percentage.
        // Durations grow with the position, so the third interval lasts 3 minutes and a mixed-up
        // order would show.
        auto workout = std::make_unique<TWorkout>();
        workout->SetName("Library");
        workout->SetColor(0x00123456);
        workout->SetNotes("From the library");
        int minutes = 1;
        for (const auto& [zone, top] : zonesAndTops) {
            TWorkoutInterval* interval = workout->NewInterval();
            // The interval gets a plain pointer to a zone owned by the configuration, which has to
            // outlive the workout.
            interval->Zone = pSystem->Config->Zones[static_cast<std::size_t>(zone)].get();
            interval->SetName(QStringLiteral("Z%1").arg(zone));
            interval->SetDuration(EncodeTime(0, minutes++, 0, 0));
            interval->SetTopPercent(top);
        }
        return workout;
    }

    static QString Targets(const TScheduledWorkout* workout)
    {
        QStringList targets;
        // Goes by Count, not TotalCount, so removed intervals are left out, unlike in Dump.
        for (int i = 0; i < workout->Intervals.Count(); ++i) {
            const auto* interval = workout->Intervals.Items(i);
            targets << QStringLiteral("%1-%2").arg(interval->GetInitialHR()).arg(interval->GetFinalHR());
        }
        return targets.join(' ');
    }

    // Refuses the insert of the interval of that name in the table's own file.
    void RefuseInterval(const char* name)
    {
        // ABORT undoes the refused statement alone and leaves the transaction open, so the rows
        // written before it disappear only if the save itself rolls back. Intervals are numbered
        // from 0 after their workout: "C/1" is the second one of C. The name goes into the SQL as
        // it is and must not contain a quote.
        const QByteArray sql = "CREATE TRIGGER refuse BEFORE INSERT ON SCHEDULEDINTERVALS WHEN NEW.NAME = '"
                             + QByteArray(name) + "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        OnTableFile("SCHEDULEDINTERVALS", sql.constData());
    }
    // The trigger has a fixed name, so one refusal has to be lifted before the next is set.
    void AcceptIntervals() { OnTableFile("SCHEDULEDINTERVALS", "DROP TRIGGER refuse"); }
};
}  // namespace

TEST_F(Prescriptions, ProgramLevelFromTheCurrentAssessment)
{
    auto prescription = NewPrescription();
    EXPECT_EQ(prescription->GetProgramLevel(), -1) << "no assessment";
    prescription->NewEvaluation(March1);
    EXPECT_EQ(prescription->GetProgramLevel(), -1) << "incomplete";
    // The complete assessment is added second and becomes the current one, so the level is now
    // taken from it.
    TPhysicalEvaluation* evaluation = AddEvaluation(*prescription, March1, 140, 180);
    // For a VT of 140 the second-minute limit lies between 131 and 132, for 141 between 132 and
    // 133, so it moves with the VT. At or above it fitness 2 gives level 0 and 3 or 4 gives 1,
    // whatever VT-to-peak is. Below it fitness 0 and 2 give 2, fitness 3 gives 3, and fitness 4
    // gives 7 from a VT-to-peak of 80 and 4 at 79.
    const struct {
        int vt, secondMinute, fitness, vtToPeak, expected;
    } cases[] = {
        {140, 132, 3, 0, 1},  {140, 132, 2, 0, 0}, {140, 131, 2, 0, 2}, {140, 131, 3, 0, 3},  {140, 131, 4, 80, 7},
        {140, 131, 4, 79, 4}, {141, 133, 2, 0, 0}, {141, 132, 2, 0, 2}, {140, 200, 4, 90, 1}, {140, 1, 0, 0, 2},
    };
    for (const auto& c : cases) {
        evaluation->SetVTHR(c.vt);
        evaluation->SetSecondMinuteHR(c.secondMinute);
        evaluation->SetFitnessScore(c.fitness);
        evaluation->SetVTToPeak(c.vtToPeak);
        EXPECT_EQ(prescription->GetProgramLevel(), c.expected)
            << "VT " << c.vt << ", second minute " << c.secondMinute << ", fitness " << c.fitness << ", VT-to-peak "
            << c.vtToPeak;
    }
    prescription->SelectEvaluation(0);
    EXPECT_EQ(prescription->GetProgramLevel(), -1) << "the first, incomplete one is current";
    // The higher index goes first, so that the other assessment is still at 0 for the next call.
    prescription->RemoveEvaluation(1);
    prescription->RemoveEvaluation(0);
    EXPECT_EQ(prescription->GetCurrentEvaluation(), nullptr);
    EXPECT_EQ(prescription->GetProgramLevel(), -1);
}

TEST_F(Prescriptions, RemovedAssessmentNeverBecomesCurrent)
{
    auto prescription = NewPrescription();
    AddEvaluation(*prescription, March1);
    AddEvaluation(*prescription, April1);
    // Gives the assessments rows, so the one removed next has to be kept until a save deletes its
    // row.
    prescription->Save();
    prescription->RemoveEvaluation(0);
    ASSERT_NE(prescription->Evaluations.Items(1), nullptr) << "the removed one waits in the tail";
    // After the removal April's assessment is at 0 and the removed one at 1. Index 1 still finds
    // an object but must leave the prescription without a current assessment.
    prescription->SelectEvaluation(1);
    EXPECT_EQ(prescription->GetCurrentEvaluation(), nullptr);
    prescription->Save();
    // The save drops the removed assessment and does not pick another as current, so there is no
    // level until one is selected.
    EXPECT_EQ(prescription->GetProgramLevel(), -1);
    prescription->SelectEvaluation(0);
    EXPECT_EQ(prescription->GetCurrentEvaluation()->GetAssessDate(), April1);
}

TEST_F(Prescriptions, SavedTreeLoadsBackEqual)
{
    auto saved = SampleTree();
    saved->Save();
    // Taken after the save, since the identifiers are assigned there.
    const QStringList dump = Dump(*saved);
    EXPECT_EQ(dump.filter(QRegularExpression("^day")),
              (QStringList{"day 1 2024-03-04", "day 2 2024-04-01", "day 3 2024-04-15"}))
        << "added out of order, kept and inserted in date order";
    EXPECT_EQ(dump.filter("interval").size(), 7);

    auto loaded = NewPrescription();
    loaded->Load(saved->GetID());
    EXPECT_EQ(Dump(*loaded), dump);
    // The flags at positions 1 and 4 are set and count 4 and 32: position i stands for 2 to the
    // power i + 1.
    EXPECT_EQ(loaded->Schedule->GetAvailableDays(), 36);
    EXPECT_EQ(loaded->GetCurrentEvaluation(), loaded->Evaluations.Items(1)) << "the last one loaded is current";
    // Both states of every object have to be 2 after a load, or the next save would take it for
    // changed.
    for (const QString& state : States(*loaded))
        EXPECT_TRUE(state.endsWith(" 22")) << state.toStdString();
    EXPECT_EQ(pSystem->Operator->GetName(), "Ana Operator");

    // Changes the row behind the model's back, so the new name can only come from the second load.
    Exec({"UPDATE PRESCRIPTIONS SET OPERATORNAME = 'Carla Operator'"});
    loaded->Load(saved->GetID());
    EXPECT_EQ(pSystem->Operator->GetName(), "Carla Operator") << "loading replaces the current operator's name";
    EXPECT_EQ(Dump(*loaded), dump) << "a second load replaces the tree";
}

TEST_F(Prescriptions, NewTreeIsInsertedDepthFirstInOneTransaction)
{
    auto prescription = NewPrescription();
    AddEvaluation(*prescription, March1);
    AddEvaluation(*prescription, April1);
    for (int d = 0; d < 3; ++d)
        AddWorkout(*prescription, March1 + d, "W", 2);
    // Each insert has its own identifier query right before it, as MAX(ID) + 1 must see the row
    // inserted last. A parent comes before its children, whose rows carry its identifier. In all 3
    // + 2 * 8 + 3 * 8 + 1 = 44 statements.
    QStringList expected{"BEGIN", "id PRESCRIPTIONS", "insert PRESCRIPTIONS"};
    for (int e = 0; e < 2; ++e) {
        expected << "id PHYSICALASSESS"
                 << "insert PHYSICALASSESS";
        for (int z = 0; z < 3; ++z)
            expected << "id SCHEDULEDTRAININGZONES"
                     << "insert SCHEDULEDTRAININGZONES";
    }
    for (int d = 0; d < 3; ++d) {
        expected << "id SCHEDULEDAYS"
                 << "insert SCHEDULEDAYS"
                 << "id SCHEDULEDWORKOUTS"
                 << "insert SCHEDULEDWORKOUTS";
        for (int i = 0; i < 2; ++i)
            expected << "id SCHEDULEDINTERVALS"
                     << "insert SCHEDULEDINTERVALS";
    }
    // The day rows kept for the check of the next save come from the tree, not from a read.
    expected << "COMMIT";
    // Started once the tree is built, so the list begins with the save's BEGIN.
    const StatementTrace trace = Trace();
    prescription->Save();
    EXPECT_EQ(trace.statements, expected);
}

TEST_F(Prescriptions, RemovedAssessmentIsDeletedBeforeTheNewOneIsInserted)
{
    auto prescription = NewPrescription();
    AddEvaluation(*prescription, March1);
    AddEvaluation(*prescription, April1);
    prescription->Save();
    prescription->RemoveEvaluation(0);
    EXPECT_EQ(prescription->GetCurrentEvaluation()->GetAssessDate(), April1);
    AddEvaluation(*prescription, April15);
    const StatementTrace trace = Trace();
    prescription->Save();
    // A later save first reads the stored days for its check, which a first save does not do. The
    // deletes come before the identifier query for the new assessment.
    EXPECT_EQ(trace.statements.mid(0, 6),
              (QStringList{"BEGIN", "select SCHEDULEDAYS", "update PRESCRIPTIONS", "delete PHYSICALASSESS",
                           "delete SCHEDULEDTRAININGZONES", "id PHYSICALASSESS"}));
    // With assessment 1 deleted the highest identifier left is 2, so the new one gets 3.
    EXPECT_EQ(Rows("SELECT ID, ASSESSDATE FROM PHYSICALASSESS ORDER BY ID"),
              (QStringList{"2|2024-04-01", "3|2024-04-15"}));
    // Three zones for each remaining assessment; none is left with the deleted one's identifier.
    EXPECT_EQ(Rows("SELECT IDEVALUATION FROM SCHEDULEDTRAININGZONES ORDER BY ID"),
              (QStringList{"2", "2", "2", "3", "3", "3"}));
    // The removed assessment has left the tail now that its row is gone.
    EXPECT_EQ(prescription->Evaluations.TotalCount(), 2);
}

TEST_F(Prescriptions, FailedInsertLeavesNoRowAndTheTreeUnsaved)
{
    auto prescription = SampleTree();
    const QStringList unsaved = States(*prescription);
    RefuseInterval("C/1");  // the last row of the last child table: day 15 April comes last
    EXPECT_THROW(prescription->Save(), EDatabaseError);
    EXPECT_EQ(TreeRows(), QStringList{});
    // The failed save had already given out identifiers and states. Both have to go back, or the
    // next save would update rows that were rolled back instead of inserting them.
    EXPECT_EQ(States(*prescription), unsaved);
    EXPECT_EQ(prescription->GetID(), 0);

    AcceptIntervals();
    prescription->Save();
    auto loaded = NewPrescription();
    loaded->Load(prescription->GetID());
    EXPECT_EQ(Dump(*loaded), Dump(*prescription));
    // The failed attempt used up no identifier.
    EXPECT_EQ(Rows("SELECT ID FROM PRESCRIPTIONS"), (QStringList{"1"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SCHEDULEDINTERVALS"), (QStringList{"7"}));
    EXPECT_EQ(Rows("SELECT NAME FROM SCHEDULEDINTERVALS ORDER BY ID DESC LIMIT 1"), (QStringList{"C/1"}))
        << "the refused row is the last one the save writes";
}

TEST_F(Prescriptions, FailedUpdateKeepsRowsAndChangesForTheNextSave)
{
    auto prescription = SampleTree();
    prescription->Save();
    const QStringList stored = TreeRows();
    // The edits cover an update of the root, a delete, an update further down and the insert of a
    // new day, so that the failure has each kind of change to undo.
    prescription->SetNextEvaluationDate(April15);
    prescription->RemoveEvaluation(0);
    auto* workout = prescription->Schedule->FindDay(April1)->Workouts.Items(0);
    workout->SetName("D2");
    AddWorkout(*prescription, April15 + 1, "E", 2);
    const QStringList changed = States(*prescription);
    const QStringList wanted = Dump(*prescription);

    // 16 April is now the last day and E/1 its last interval, so the other changes have been
    // written when the refusal comes.
    RefuseInterval("E/1");
    EXPECT_THROW(prescription->Save(), EDatabaseError);
    EXPECT_EQ(TreeRows(), stored);
    EXPECT_EQ(States(*prescription), changed);
    EXPECT_EQ(Dump(*prescription), wanted) << "the removed assessment is still there to be deleted";

    AcceptIntervals();
    prescription->Save();
    auto loaded = NewPrescription();
    loaded->Load(prescription->GetID());
    // One assessment of two is left, so the delete lost in the failed save was made up for.
    EXPECT_EQ(Dump(*loaded).filter("assessment").size(), 1);
    EXPECT_EQ(Dump(*loaded), Dump(*prescription));
}

TEST_F(Prescriptions, DeleteRemovesEveryRowOfTheTreeAndOnlyThose)
{
    // Both trees have the same shape and contents, so a delete that went by anything but the
    // identifiers would hit this one too.
    auto other = SampleTree();
    other->Save();
    const QStringList othersRows = TreeRows();
    auto prescription = SampleTree();
    prescription->Save();
    ASSERT_NE(TreeRows(), othersRows);

    // Given an identifier and no load, the object holds no children: Delete has to find the tree's
    // rows in the tables.
    TExercisePrescription scratch;
    scratch.SetID(prescription->GetID());
    scratch.Delete();
    EXPECT_EQ(TreeRows(), othersRows);

    auto failing = SampleTree();
    failing->Save();
    const QStringList stored = TreeRows();
    OnTableFile("PRESCRIPTIONS",
                "CREATE TRIGGER refuse BEFORE DELETE ON PRESCRIPTIONS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    scratch.SetID(failing->GetID());
    EXPECT_THROW(scratch.Delete(), EDatabaseError) << "the prescription's own row is the last one deleted";
    EXPECT_EQ(TreeRows(), stored) << "a failed delete keeps every row of the tree";
    OnTableFile("PRESCRIPTIONS", "DROP TRIGGER refuse");
    // The identifier is not set again, so the failed delete must have left it in place.
    scratch.Delete();
    EXPECT_EQ(TreeRows(), othersRows);

    // Loading an identifier without a row raises no error: it leaves an empty tree that keeps the
    // identifier and counts as stored.
    auto missing = NewPrescription();
    missing->Load(prescription->GetID());
    EXPECT_EQ(missing->GetID(), prescription->GetID());
    EXPECT_EQ(missing->GetState(), psStored);
    EXPECT_EQ(missing->Evaluations.TotalCount(), 0);
    EXPECT_EQ(missing->Schedule->Days.TotalCount(), 0);
}

TEST_F(Prescriptions, IntervalTargetsComeFromTheLastAssessmentsZoneAtThatPosition)
{
    auto prescription = NewPrescription();
    AddEvaluation(*prescription, March1, 100, 104);
    AddEvaluation(*prescription, April1);  // 127-142, 150-165, 165-180
    // Makes the first assessment current, to show that the targets do not follow the current one.
    prescription->SelectEvaluation(0);
    const auto library = LibraryWorkout({{1, 50}, {4, 100}, {0, 0}});
    prescription->ScheduleWorkout(library.get(), April15);

    const TScheduleDay* day = prescription->Schedule->GetCurrentDay();
    ASSERT_EQ(day->GetDate(), April15);
    const auto* workout = day->Workouts.Items(0);
    // The top percentage sets how far into the zone the target reaches. Zone 1 is 150-165: 50% of
    // 15 is 7.5, so 157.5 is rounded to 158. With 100% the zone is taken whole, with 0% the target
    // shrinks to its lower end, 127.
    EXPECT_EQ(Targets(workout), "150-158 165-180 127-127") << "zone 4 of three takes the one at position 2";
    EXPECT_EQ(workout->GetName(), "Library");
    EXPECT_EQ(workout->GetColor(), 0x00123456);
    EXPECT_EQ(workout->GetNotes(), "From the library");
    const auto* interval = workout->Intervals.Items(2);
    EXPECT_EQ(interval->GetName(), "Z0");
    EXPECT_EQ(interval->GetDuration(), EncodeTime(0, 3, 0, 0));
    // The colour comes from the configured zone, while the heart rates come from the assessment's.
    EXPECT_EQ(interval->GetColor(), pSystem->Config->Zones[0]->GetColor());

    // Both assessments are before 15 April, and the earlier one is returned, although the targets
    // were taken from the later.
    EXPECT_EQ(prescription->GetEvaluationForWorkout(workout), prescription->Evaluations.Items(0))
        << "the first assessment on or before the day";
    prescription->ScheduleWorkout(library.get(), March1 - 1);
    const auto* early = prescription->Schedule->GetCurrentDay()->Workouts.Items(0);
    EXPECT_EQ(prescription->GetEvaluationForWorkout(early), prescription->Evaluations.Items(1))
        << "none before: the last";
}

TEST_F(Prescriptions, ZoneLookupThatCannotSucceedIsRefusedBeforeAnythingIsCreated)
{
    auto prescription = NewPrescription();
    // Saved first, so that a change left behind by a refused call would show in the states.
    prescription->Save();
    const auto library = LibraryWorkout({{0, 50}});
    const auto expectRefused = [&](const char* what) {
        // Caught by hand because the message is checked too; an exception of another type leaves
        // the lambda and fails the test.
        try {
            prescription->ScheduleWorkout(library.get(), April1);
            ADD_FAILURE() << what << ": scheduled";
        } catch (const EListError& e) {
            // The last position of an empty list is 0 - 1 = -1, for the missing assessment as for
            // the missing zones.
            EXPECT_EQ(e.Message(), "List index out of bounds (-1)") << what;
        }
        EXPECT_EQ(prescription->Schedule->Days.TotalCount(), 0) << what;
        EXPECT_EQ(prescription->GetState(), psStored) << what;
        EXPECT_EQ(prescription->GetChildState(), psStored) << what;
    };
    expectRefused("no assessment");
    prescription->NewEvaluation(March1);
    // Brings the states back to stored after the new assessment, as the lambda expects them.
    prescription->Save();
    expectRefused("an assessment without zones");

    TWorkout empty;
    prescription->ScheduleWorkout(&empty, April1);
    EXPECT_EQ(prescription->Schedule->Days.Count(), 1) << "a workout without intervals needs no zone";
}

TEST_F(Prescriptions, SaveWithoutASubjectIsRefused)
{
    // Built directly instead of through NewPrescription, so it has no subject.
    TExercisePrescription prescription;
    EXPECT_THROW(prescription.Save(), EDatabaseError);
    EXPECT_EQ(prescription.GetState(), psNew);
    EXPECT_EQ(TreeRows(), QStringList{});
}

// The days a prescription keeps after its save are what the tables hold: after every kind of
// day edit, its next saves go through, and a change another program then makes is still found.
TEST_F(Prescriptions, DaysKeptAfterASaveAreThoseTheTablesHold)
{
    const std::vector<std::pair<const char*, std::function<void(TExercisePrescription&)>>> edits{
        {"a day added before the others", [](TExercisePrescription& p) { AddWorkout(p, March1, "E", 1); }},
        {"a day removed",
         [](TExercisePrescription& p) {
             p.Schedule->SelectDate(March1 + 3);
             p.Schedule->RemoveCurrentDay();
         }},
        {"a day moved past the others",
         [](TExercisePrescription& p) { p.Schedule->FindDay(March1 + 3)->SetDate(April15 + 3); }},
        {"the last day removed and its identifier taken by a new one",
         [](TExercisePrescription& p) {
             // Deleting the day with the highest identifier frees it, and MAX(ID) + 1 gives it to
             // the new day: the same identifier then stands for another date.
             p.Schedule->SelectDate(April15);
             p.Schedule->RemoveCurrentDay();
             AddWorkout(p, April15 + 5, "F", 1);
         }},
    };
    for (const auto& [what, edit] : edits) {
        // Each round adds a tree to the same tables, so the days of earlier rounds are still there
        // and must not disturb the check.
        auto prescription = SampleTree();
        prescription->Save();
        edit(*prescription);
        EXPECT_NO_THROW(prescription->Save()) << what;
        // A change outside the days gives the second save something to write. Its check compares
        // the tables with the days kept by the save before.
        prescription->SetNextEvaluationDate(April15 + 30);
        EXPECT_NO_THROW(prescription->Save()) << what;
        // This prescription's days are the last ones written.
        Exec({"UPDATE SCHEDULEDAYS SET DAYDATE = '2024-06-01' WHERE ID = (SELECT MAX(ID) FROM SCHEDULEDAYS)"});
        // Another date than before, so there is again something to save. No edit puts a day on 1
        // June, so the altered row differs from the kept one and the save is refused.
        prescription->SetNextEvaluationDate(April15 + 31);
        EXPECT_THROW(prescription->Save(), EDatabaseError) << what;
    }
}
