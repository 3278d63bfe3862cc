/*
 * Checks how training items load their sub-items, intervals and zones from the database, and how
 * they are saved and deleted. Item, Link and Interval insert rows directly, which lets a test
 * store loops, unknown types and zone numbers out of range. Tree turns a loaded item into indented
 * text, so a whole hierarchy is compared at once. Other tests load items that come with the
 * installed database. Intervals point at zones of the configuration in pSystem, so the fixture
 * sets that up before anything is loaded.
 */
#include "model/TrainingProgramItem.h"
#include "platform/core/Exceptions.h"
#include "tests/model/TrainingDatabase.h"

#include <QRegularExpression>

namespace {
class Library : public TrainingDatabase {
protected:
    // Item names in load order, depth first, each followed by its intervals' zones.
    static QStringList Tree(const TTrainingProgramItem& item)
    {
        QStringList lines{QStringLiteral("%1 %2").arg(item.GetItemType()).arg(item.GetName())};
        // The cast gives null for other items, so only workouts get zones appended. A workout
        // stays one line however many intervals it has.
        if (const auto* workout = dynamic_cast<const TWorkout*>(&item))
            for (int i = 0; i < workout->Intervals.Count(); ++i) {
                const auto* interval = workout->Intervals.Items(i);
                lines.back() +=
                    QStringLiteral(" z%1@%2").arg(interval->Zone->GetNumber()).arg(interval->GetTopPercent());
            }
        // Each level indents everything below it by two spaces, so in a macrocycle the blocks have
        // two, the weeks four and the workouts six.
        for (int i = 0; i < item.GetSubItemCount(); ++i)
            for (const QString& line : Tree(*item.GetSubItem(i)))
                lines << "  " + line;
        return lines;
    }

    static void Item(int id, int type, int groupID, const QString& name)
    {
        // Colour, quick reference flag and notes are fixed, and a test relies on the last two.
        // Tests pass IDs from 100 up, away from the low numbers of the installed items.
        auto query = NewStatement({"INSERT INTO TRAININGITEMS(ID, TYPE, GROUPID, NAME, COLOR, PARTOFQR, NOTES) ",
                                   "VALUES (:ID, :TYPE, :GROUPID, :NAME, 7, 1, 'notes')"});
        query->ParamByName("ID")->SetAsInteger(id);
        query->ParamByName("TYPE")->SetAsInteger(type);
        query->ParamByName("GROUPID")->SetAsInteger(groupID);
        query->ParamByName("NAME")->SetAsString(name);
        query->ExecSQL();
    }

    static void Link(int parent, int subItem, int itemType)
    {
        // The link has its own ITEMTYPE, independent of the TYPE stored with the sub-item, so a
        // test can make it any number.
        auto query = NewStatement({"INSERT INTO PROGRAMSUBITEMS(IDPARENT, IDSUBITEM, ITEMTYPE) VALUES (:P, :S, :T)"});
        query->ParamByName("P")->SetAsInteger(parent);
        query->ParamByName("S")->SetAsInteger(subItem);
        query->ParamByName("T")->SetAsInteger(itemType);
        query->ExecSQL();
    }

    static void Interval(int id, int workout, int zone)
    {
        auto query =
            NewStatement({"INSERT INTO WORKOUTINTERVALS(ID, IDWORKOUT, IDZONE, DURATION, NAME, TOPPERCENTUAL) ",
                          "VALUES (:ID, :W, :Z, '00:05:00.000', 'I', 50)"});
        query->ParamByName("ID")->SetAsInteger(id);
        query->ParamByName("W")->SetAsInteger(workout);
        query->ParamByName("Z")->SetAsInteger(zone);
        query->ExecSQL();
    }
};
}  // namespace

TEST_F(Library, InstalledMicrocycleLoadsItsWorkoutsInLinkOrderWithTheirIntervals)
{
    TMicrocycle week;
    week.Load(29);
    EXPECT_EQ(Tree(week), (QStringList{"3 Low Cardio Week", "  4 Aerobic Base 30 z0@50 z0@100 z0@30",
                                       "  4 Recovery 30 z0@40 z0@70 z0@20", "  4 Aerobic Base 30 z0@50 z0@100 z0@30"}));
    EXPECT_EQ(week.GetGroupName(), "Cardio Weeks");
    EXPECT_EQ(week.GetState(), psStored);
    const auto* workout = static_cast<const TWorkout*>(week.GetSubItem(0));
    EXPECT_EQ(workout->GetColor(), 0x0090EE90);
    EXPECT_EQ(workout->Intervals.Items(1)->GetDuration(), EncodeTime(0, 20, 0, 0));
    EXPECT_EQ(workout->GetState(), psStored);
    // Three sub-items have the indexes 0 to 2. An index past the end gives null, not an exception.
    EXPECT_EQ(week.GetSubItem(3), nullptr);
}

TEST_F(Library, InstalledMacrocycleLoadsDepthFirst)
{
    TMacrocycle season;
    season.Load(46);
    const QStringList tree = Tree(season);
    // The anchor and the exact number of spaces pick out one level: two spaces and type 2 for the
    // blocks, four spaces and type 3 for the weeks.
    EXPECT_EQ(tree.filter(QRegularExpression("^  2 ")),
              (QStringList{"  2 Base Block", "  2 Build Block", "  2 Peak Block"}));
    EXPECT_EQ(tree.filter(QRegularExpression("^    3 ")).size(), 12);
    EXPECT_EQ(tree.at(1), "  2 Base Block");
    EXPECT_EQ(tree.at(2), "    3 Base Building Week");
    EXPECT_TRUE(tree.at(3).startsWith("      4 Aerobic Base 30 "));
}

TEST_F(Library, TheCallersClassDecidesTheTypeAndOddLinksAreSkipped)
{
    // The row says type 3 but is loaded through a TMesocycle, so the tree starts with 2. Of the
    // three links only the one to item 12 is kept, and the others are passed over without an
    // error.
    Item(100, 3, 999, "Odd");
    Link(100, 11, 1);  // a macrocycle is never a sub-item
    Link(100, 12, 4);
    Link(100, 26, 7);  // no such type
    TMesocycle item;
    item.Load(100);
    EXPECT_EQ(Tree(item), (QStringList{"2 Odd", "  4 Active Recovery 20 z0@30 z0@50 z0@20"}));
    EXPECT_EQ(item.GetGroupName(), "") << "GROUPID names no row";
    EXPECT_TRUE(item.GetPartOfQuickReference());
    EXPECT_EQ(item.GetNotes(), "notes");

    TWorkout workout;
    workout.Load(26);
    EXPECT_EQ(workout.GetItemType(), itWorkout) << "whatever TYPE holds";
}

TEST_F(Library, IntervalZonesAreConfiguredZonesByNumberAndOthersAreRefused)
{
    Item(100, 4, 0, "Zones");
    Interval(500, 100, 2);
    // With two zones in use, zone 2 is already beyond them, but all five exist in the
    // configuration. The comparison of addresses shows that the interval refers to the configured
    // zone itself and not to a copy.
    pSystem->Config->NumberOfZones = 2;
    TWorkout workout;
    workout.Load(100);
    EXPECT_EQ(workout.Intervals.Items(0)->Zone, pSystem->Config->Zones[2].get())
        << "the third zone, though only two are in use";

    // Five is the first number past the end. Interval 500 is still stored and valid, so the error
    // must name 501.
    Interval(501, 100, 5);
    try {
        workout.Load(100);
        FAIL() << "zone 5 loaded";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Workout interval 501 names training zone 5; the zones are numbered 0 to 4");
    }
}

TEST_F(Library, ALinkBackToAnItemBeingLoadedIsRefused)
{
    // Item 100 contains 101, which contains 100 again. Following these links without a check would
    // never end. The valid link to item 12 shows that a good sub-item beside the loop does not
    // hide it.
    Item(100, 2, 0, "Outer");
    Item(101, 3, 0, "Inner");
    Link(100, 101, 3);
    Link(101, 12, 4);
    Link(101, 100, 2);
    TMesocycle outer;
    EXPECT_THROW(outer.Load(100), EDatabaseError);

    // The shortest possible loop, an item that is its own sub-item.
    Item(102, 3, 0, "Self");
    Link(102, 102, 3);
    TMicrocycle self;
    try {
        self.Load(102);
        FAIL() << "loaded itself";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Training item 102 contains itself through its sub-items in PROGRAMSUBITEMS");
    }

    // Only an item still being loaded further up the path counts as a loop. Refusing every item
    // seen before would break weeks that repeat a workout.
    TMicrocycle repeated;
    repeated.Load(26);
    EXPECT_EQ(repeated.GetSubItemCount(), 3) << "a workout twice in a week is no cycle";
}

TEST_F(Library, WritersStoreTheItemAndItsLinks)
{
    // With the installed links gone, the queries below need no condition: whatever they return was
    // written by this test.
    Exec({"DELETE FROM PROGRAMSUBITEMS"});
    TMicrocycle week;
    week.SetName("Mine");
    // The higher ID comes first, so the expected rows show that links follow the order of adding
    // and not of the IDs.
    for (int id : {13, 12}) {
        auto workout = std::make_unique<TWorkout>();
        workout->Load(id);
        // The week takes over the workout, so the smart pointer has to let go of it to avoid a
        // second deletion.
        week.AddSubItem(workout.release());
    }
    week.Save();
    EXPECT_EQ(week.GetID(), 49);
    EXPECT_EQ(Rows("SELECT ID, TYPE, NAME FROM TRAININGITEMS WHERE ID = 49"), (QStringList{"49|3|Mine"}));
    // The links name the existing workouts 13 and 12, so saving a week refers to its workouts and
    // does not store copies under new IDs.
    EXPECT_EQ(Rows("SELECT IDPARENT, IDSUBITEM, ITEMTYPE FROM PROGRAMSUBITEMS"), (QStringList{"49|13|4", "49|12|4"}));

    TMicrocycle reloaded;
    reloaded.Load(49);
    // One line for the week and one for each of its two workouts.
    EXPECT_EQ(Tree(reloaded).size(), 3);
    // Deleting must take the links along with the item, or rows would remain whose parent no
    // longer exists.
    reloaded.Delete();
    EXPECT_TRUE(Rows("SELECT ID FROM TRAININGITEMS WHERE ID = 49").isEmpty());
    EXPECT_TRUE(Rows("SELECT IDPARENT FROM PROGRAMSUBITEMS").isEmpty());
}
