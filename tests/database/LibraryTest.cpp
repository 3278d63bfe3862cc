/*
 * Checks the rows that InstalledRows() supplies for the training library against the rules that
 * tie its tables together. Records() turns a table's rows into maps from column name to value, and
 * the fixture's SetUp converts three tables into items, links and intervals before a test body
 * runs. The tests then walk these members through ItemsOfType, ChildrenOf and ReachesACycle. Two
 * tests go back to Records() themselves, one for program levels and one for identifier order.
 */
#include "database/InstalledRows.h"

#include "tests/support/QtPrinters.h"

#include <QTime>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The numbers are the TYPE values in the rows, and their order matters: a deeper level has a
// larger number, which the loop over types and the comparison of parent and child rely on.
enum { Macrocycle = 1, Mesocycle = 2, Microcycle = 3, Workout = 4 };

// One table's rows as column name -> value maps.
using TRecord = std::map<QString, QVariant>;

// The name must match exactly, including case. A table that is not found gives an empty list
// rather than a failure.
std::vector<TRecord> Records(const QString& tableName)
{
    for (const TInstalledRows& rows : InstalledRows()) {
        if (rows.TableName != tableName)
            continue;
        std::vector<TRecord> records;
        for (const std::vector<QVariant>& row : rows.Rows) {
            TRecord record;
            for (size_t i = 0; i < row.size(); ++i)
                record[rows.Columns[i].Name] = row[i];
            records.push_back(record);
        }
        return records;
    }
    return {};
}

struct TItem {
    int Type = 0;
    int GroupID = 0;
    QString Name;
    int Color = 0;
    bool PartOfQuickReference = false;
    // A GroupID of zero or less marks the item as a group; a positive one is the ID of the group
    // it belongs to.
    bool IsGroup() const { return GroupID <= 0; }
};

struct TLink {
    int Parent;
    int Child;
    int ChildType;
};

struct TInterval {
    int Workout;
    int Zone;
    QTime Duration;
    int TopPercent;
};

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The braces fill TItem in its declaration order, so the two must change together. A
        // repeated ID would replace the earlier item here, which is why the identifier test goes
        // back to the raw rows.
        for (const TRecord& r : Records("TRAININGITEMS.DB"))
            items_[r.at("ID").toInt()] = {r.at("TYPE").toInt(), r.at("GROUPID").toInt(), r.at("NAME").toString(),
                                          r.at("COLOR").toInt(), r.at("PARTOFQR").toBool()};
        for (const TRecord& r : Records("PROGRAMSUBITEMS.DB"))
            links_.push_back({r.at("IDPARENT").toInt(), r.at("IDSUBITEM").toInt(), r.at("ITEMTYPE").toInt()});
        for (const TRecord& r : Records("WORKOUTINTERVALS.DB"))
            intervals_.push_back({r.at("IDWORKOUT").toInt(), r.at("IDZONE").toInt(), r.at("DURATION").toTime(),
                                  r.at("TOPPERCENTUAL").toInt()});
    }

    std::vector<int> ItemsOfType(int type) const
    {
        std::vector<int> ids;
        for (const auto& [id, item] : items_)
            if (item.Type == type && !item.IsGroup())
                ids.push_back(id);
        return ids;
    }

    std::vector<TLink> ChildrenOf(int parent) const
    {
        std::vector<TLink> children;
        for (const TLink& link : links_)
            if (link.Parent == parent)
                children.push_back(link);
        return children;
    }

    // Whether walking down from an item ever comes back to an item already on the path.
    bool ReachesACycle(int id, std::vector<int>& path) const
    {
        // The path holds only the items between the start and this one. With links 1 to 2, 1 to 3,
        // 2 to 4 and 3 to 4, item 4 is met twice but is not on the path the second time, so no
        // cycle is reported.
        if (std::find(path.begin(), path.end(), id) != path.end())
            return true;
        path.push_back(id);
        for (const TLink& link : ChildrenOf(id))
            if (ReachesACycle(link.Child, path))
                return true;
        // Taking the item off the path again is what lets siblings share a child. After a true
        // result the path is not unwound, so a caller needs a new vector for the next start.
        path.pop_back();
        return false;
    }

    std::map<int, TItem> items_;
    std::vector<TLink> links_;
    std::vector<TInterval> intervals_;
};

TEST_F(Library, EveryTreeHasGroupsAndEveryItemBelongsToAGroupOfItsOwnTree)
{
    for (int type = Macrocycle; type <= Workout; ++type) {
        int groups = 0;
        for (const auto& [id, item] : items_)
            if (item.Type == type && item.IsGroup())
                ++groups;
        EXPECT_GT(groups, 0) << "type " << type;
    }
    for (const auto& [id, item] : items_) {
        SCOPED_TRACE(item.Name.toStdString());
        EXPECT_GE(item.Type, Macrocycle);
        EXPECT_LE(item.Type, Workout);
        EXPECT_FALSE(item.Name.isEmpty());
        if (item.IsGroup())
            continue;
        ASSERT_TRUE(items_.count(item.GroupID));
        EXPECT_TRUE(items_.at(item.GroupID).IsGroup());
        EXPECT_EQ(items_.at(item.GroupID).Type, item.Type);
    }
}

TEST_F(Library, HoldsAtLeastTwelveWorkoutsEachWithItsOwnColourAndName)
{
    const std::vector<int> workouts = ItemsOfType(Workout);
    EXPECT_GE(workouts.size(), 12u);
    std::set<int> colours;
    std::set<QString> names;
    for (int id : workouts) {
        colours.insert(items_.at(id).Color);
        names.insert(items_.at(id).Name);
        // Only the low three bytes may be used: 0x0000FF passes, while 0x010000FF leaves
        // 0x01000000 and fails.
        EXPECT_EQ(items_.at(id).Color & 0xFF000000, 0) << items_.at(id).Name.toStdString();
    }
    EXPECT_EQ(colours.size(), workouts.size());
    EXPECT_EQ(names.size(), workouts.size());
}

TEST_F(Library, EveryWorkoutRunsIntervalsInZonesZeroToTwoAndOnlyWorkoutsHaveThem)
{
    std::map<int, QTime> total;
    for (const TInterval& interval : intervals_) {
        ASSERT_TRUE(items_.count(interval.Workout)) << interval.Workout;
        const TItem& workout = items_.at(interval.Workout);
        SCOPED_TRACE(workout.Name.toStdString());
        EXPECT_EQ(workout.Type, Workout);
        EXPECT_FALSE(workout.IsGroup());
        EXPECT_GE(interval.Zone, 0);
        EXPECT_LE(interval.Zone, 2);
        EXPECT_GE(interval.TopPercent, 0);
        EXPECT_LE(interval.TopPercent, 100);
        ASSERT_TRUE(interval.Duration.isValid());
        EXPECT_GE(interval.Duration, QTime(0, 1));
        // operator[] creates a null QTime for a new workout, and addSecs on that would stay
        // invalid, so the first interval is stored as it is. Later ones are added as seconds since
        // midnight: 0:10 plus 0:05 adds 300 seconds and gives 0:15. QTime wraps after 24 hours, so
        // a sum has to stay below that.
        total[interval.Workout] = total[interval.Workout].isValid()
                                    ? total[interval.Workout].addSecs(QTime(0, 0).secsTo(interval.Duration))
                                    : interval.Duration;
    }
    for (int id : ItemsOfType(Workout)) {
        SCOPED_TRACE(items_.at(id).Name.toStdString());
        ASSERT_TRUE(total.count(id));
        EXPECT_GE(total.at(id), QTime(0, 20));
        EXPECT_LE(total.at(id), QTime(2, 0));
    }
}

TEST_F(Library, EveryLinkNamesAnItemOfItsTypeOneLevelOrMoreBelowItsParent)
{
    for (const TLink& link : links_) {
        SCOPED_TRACE(QString("%1 -> %2").arg(link.Parent).arg(link.Child).toStdString());
        ASSERT_TRUE(items_.count(link.Parent));
        ASSERT_TRUE(items_.count(link.Child));
        const TItem& parent = items_.at(link.Parent);
        const TItem& child = items_.at(link.Child);
        EXPECT_FALSE(parent.IsGroup());
        EXPECT_FALSE(child.IsGroup());
        EXPECT_EQ(child.Type, link.ChildType);
        // Skipping a level is allowed here, so a workout (4) directly under a macrocycle (1)
        // passes; the test on the children of cycles is stricter.
        EXPECT_GT(child.Type, parent.Type);
    }
    for (const auto& [id, item] : items_) {
        std::vector<int> path;
        EXPECT_FALSE(ReachesACycle(id, path)) << item.Name.toStdString();
    }
}

TEST_F(Library, CyclesAreWeeksOfWorkoutsFourWeekMesocyclesAndMacrocyclesOfThem)
{
    // Both bounds are inclusive, so 4 and 4 demands exactly four. ChildrenOf keeps repeated links,
    // so the same workout used twice in a week counts as two.
    const auto expectChildren = [this](int type, int childType, size_t least, size_t most) {
        const std::vector<int> cycles = ItemsOfType(type);
        EXPECT_FALSE(cycles.empty()) << "type " << type;
        for (int id : cycles) {
            SCOPED_TRACE(items_.at(id).Name.toStdString());
            const std::vector<TLink> children = ChildrenOf(id);
            EXPECT_GE(children.size(), least);
            EXPECT_LE(children.size(), most);
            for (const TLink& link : children)
                EXPECT_EQ(link.ChildType, childType);
        }
    };
    expectChildren(Microcycle, Workout, 3, 6);  // one week on the available days
    expectChildren(Mesocycle, Microcycle, 4, 4);
    expectChildren(Macrocycle, Mesocycle, 2, 6);
}

TEST_F(Library, EveryQuickReferenceLevelOfProgramOneNamesAMarkedMesocycle)
{
    std::map<int, int> itemOfLevel;
    for (const TRecord& r : Records("PROGRAMLEVELS.DB")) {
        if (r.at("PROGRAMID").toInt() != 1)
            continue;
        const int level = r.at("PRGLEVEL").toInt();
        EXPECT_FALSE(itemOfLevel.count(level)) << "level " << level << " twice";
        itemOfLevel[level] = r.at("ITEMID").toInt();
        EXPECT_EQ(r.at("ITEMTYPE").toInt(), Mesocycle);
    }
    for (int level = 0; level <= 6; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(itemOfLevel.count(level));
        ASSERT_TRUE(items_.count(itemOfLevel.at(level)));
        const TItem& item = items_.at(itemOfLevel.at(level));
        EXPECT_EQ(item.Type, Mesocycle);
        EXPECT_FALSE(item.IsGroup());
        EXPECT_TRUE(item.PartOfQuickReference);
    }
    // The mark and the level rows must agree both ways: an item named by no level of program 1
    // must be unmarked, groups included.
    for (const auto& [id, item] : items_) {
        const bool named =
            std::any_of(itemOfLevel.begin(), itemOfLevel.end(), [id](const auto& entry) { return entry.second == id; });
        EXPECT_EQ(item.PartOfQuickReference, named) << item.Name.toStdString();
    }
}

TEST_F(Library, IdentifiersAreUniqueAndAscendingInEveryKeyedTable)
{
    for (const char* table :
         {"TRAININGITEMS.DB", "WORKOUTINTERVALS.DB", "PROGRAMLEVELS.DB", "GOALS.DB", "FITNESSCORE.DB"}) {
        SCOPED_TRACE(table);
        // Starting from 0 makes the first ID at least 1, and the strict comparison rules out
        // repeats as well as disorder: 1, 2, 2 fails at the third row.
        int previous = 0;
        for (const TRecord& r : Records(table)) {
            EXPECT_GT(r.at("ID").toInt(), previous);
            previous = r.at("ID").toInt();
        }
    }
}

}  // namespace
