/*
 * Checks the state rules of TPersistentObject and the live and removed halves of
 * TPersistentObjectCollection without a database. The recording mapper turns each operation into a
 * log line, so a test compares the log to see which write Save or Delete chose, with what
 * identifier and in what order. The collection tests compare item names in list order instead. The
 * log must outlive the objects, because even their destructors write to it.
 */
#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "platform/core/Exceptions.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
// A mapper that writes nothing and records which operation ran, and when it is freed.
class TRecordingObject : public TPersistentObject {
public:
    TRecordingObject(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}
    ~TRecordingObject() override { log_ << name_ + " freed"; }

    void Insert() override { log_ << name_ + " Insert"; }
    void DeleteByID(int id) override { log_ << QStringLiteral("%1 DeleteByID %2").arg(name_).arg(id); }
    void Update(int id) override { log_ << QStringLiteral("%1 Update %2").arg(name_).arg(id); }
    void LoadByID(int id) override { log_ << QStringLiteral("%1 LoadByID %2").arg(name_).arg(id); }

    QString Name() const { return name_; }
    bool IsDeleted() const { return Deleted != 0; }

private:
    QStringList& log_;
    QString name_;
};

// Walks TotalCount rather than Count, so removed items show after the live ones.
QString Names(const TPersistentObjectCollection<TRecordingObject>& collection)
{
    QStringList names;
    for (int i = 0; i < collection.TotalCount(); ++i)
        names << collection.Items(i)->Name();
    return names.join(',');
}

class Collection : public ::testing::Test {
protected:
    // Clearing a collection does not free its items, so the fixture does. The log is still alive
    // here, because members are destroyed only after this body has run.
    ~Collection() override { list.FreeAll(); }

    TRecordingObject* Make(const QString& name)
    {
        auto* item = new TRecordingObject(log, name);
        list.Add(item);
        return item;
    }

    QStringList log;
    TPersistentObjectCollection<TRecordingObject> list;
};
}  // namespace

TEST(PersistentObject, NewObjectIgnoresChangeMarksUntilInserted)
{
    QStringList log;
    TRecordingObject object(log, "o");
    // On a new object psChanged is dropped: were it taken, Save could choose Update for a row that
    // was never inserted.
    object.SetState(psChanged);
    object.SetChildState(psChanged);
    EXPECT_EQ(object.GetState(), psNew);
    EXPECT_EQ(object.GetChildState(), psNew);

    object.Save();
    EXPECT_EQ(log, QStringList{"o Insert"});
    EXPECT_EQ(object.GetState(), psStored);
    EXPECT_EQ(object.GetChildState(), psStored);

    object.SetState(psChanged);
    EXPECT_EQ(object.GetState(), psChanged);
}

TEST(PersistentObject, SaveRunsOnlyWhatChanged)
{
    QStringList log;
    TRecordingObject object(log, "o");
    // Load passes 7 to LoadByID and keeps it, which is why both later updates name 7.
    object.Load(7);
    object.Save();
    EXPECT_EQ(log, QStringList{"o LoadByID 7"}) << "a loaded, unchanged object writes nothing";

    // A change below the object is enough to run its own Update, even though its own state is
    // still psStored.
    object.SetChildState(psChanged);
    object.Save();
    object.SetState(psChanged);
    object.Save();
    EXPECT_EQ(log, (QStringList{"o LoadByID 7", "o Update 7", "o Update 7"}));
    EXPECT_EQ(object.GetState(), psStored);
    EXPECT_EQ(object.GetChildState(), psStored);
}

TEST(PersistentObject, StateTwoIsAlwaysTakenAndDeleteUsesOwnIdentifier)
{
    QStringList log;
    TRecordingObject object(log, "o");
    // Unlike psChanged, psStored is accepted by a new object.
    object.SetState(psStored);
    EXPECT_EQ(object.GetState(), psStored);
    object.SetID(4);
    object.Delete();
    EXPECT_EQ(log, QStringList{"o DeleteByID 4"});
    EXPECT_EQ(object.GetState(), psStored) << "Delete leaves the states as they are";
}

TEST_F(Collection, RemovedItemsWaitAtTheTail)
{
    TRecordingObject* a = Make("A");
    Make("B");
    Make("C");
    // A moves behind B and C. Count drops to 2, while TotalCount still includes A.
    list.Remove(0);
    EXPECT_EQ(Names(list), "B,C,A");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.TotalCount(), 3);
    EXPECT_EQ(list.Items(2), a);
    EXPECT_TRUE(a->IsDeleted());
    // An index just past the total gives null, whereas a negative one raises an error.
    EXPECT_EQ(list.Items(3), nullptr);

    // A new item goes after the last live one, ahead of the removed A, so that live items stay
    // together at the front.
    Make("D");
    EXPECT_EQ(Names(list), "B,C,D,A");
    list.Insert(0, new TRecordingObject(log, "E"));
    EXPECT_EQ(Names(list), "E,B,C,D,A");
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(Collection, SortOrdersLiveItemsOnly)
{
    for (const char* name : {"D", "Z", "B", "C", "A"})
        Make(name);
    // Z goes to the tail. It would sort last anyway, but D, added first, has to move.
    list.Remove(1);
    list.Sort([](TRecordingObject* x, TRecordingObject* y) { return x->Name().compare(y->Name()); });
    EXPECT_EQ(Names(list), "A,B,C,D,Z");
}

TEST_F(Collection, SortExchangesLikeTheOriginalLoop)
{
    // Equal keys: the exchange sort leaves "B1" behind "B2" here, a stable sort would not.
    for (const char* name : {"B1", "B2", "A"})
        Make(name);
    // Only the first letter counts. Exchanging A with B1 gives A, B2, B1, and the two equal keys
    // are then left alone.
    list.Sort([](TRecordingObject* x, TRecordingObject* y) { return x->Name().left(1).compare(y->Name().left(1)); });
    EXPECT_EQ(Names(list), "A,B2,B1");
}

TEST_F(Collection, IndexesOutsideTheListRaiseTheListError)
{
    Make("A");
    Make("B");
    list.Remove(1);
    // Lives on the stack, so it must not stay in the list, where FreeAll would delete it. Each
    // call below that is given it has to raise before storing it.
    TRecordingObject spare(log, "S");
    EXPECT_EQ(ErrorOf<EListError>([&] { list.Items(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf<EListError>([&] { list.Put(2, &spare); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf<EListError>([&] { list.Remove(-1); }), "List index out of bounds (-1)");
    // Removing a removed item again, or inserting into the tail, would mix live and removed.
    EXPECT_EQ(ErrorOf<EListError>([&] { list.Remove(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf<EListError>([&] { list.Insert(2, &spare); }), "List index out of bounds (2)");
    EXPECT_EQ(Names(list), "A,B");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(Collection, ClearForgetsWithoutFreeing)
{
    // Kept so that the test can free the object itself once Clear has dropped the pointer.
    TRecordingObject* a = Make("A");
    list.Remove(0);
    list.Clear();
    EXPECT_EQ(list.TotalCount(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(log.contains("A freed"));
    delete a;
}

TEST_F(Collection, RemovedItemsAreDeletedOnceWhenStoredAndThenFreed)
{
    TRecordingObject* stored = Make("S");
    stored->Load(5);
    Make("N");
    Make("L")->Load(6);
    // The first call takes S and brings N to index 0, so the second takes N. The tail is then S,
    // N, the order in which both are freed.
    list.Remove(0);
    list.Remove(0);
    log.clear();

    // Adds nothing to the log, because L is loaded and unchanged.
    list.SaveLive();
    list.DeleteRemoved();
    EXPECT_EQ(log, (QStringList{"S DeleteByID 5", "S freed", "N freed"}))
        << "a live stored item is skipped, a never stored one is not deleted by identifier";
    EXPECT_EQ(Names(list), "L");
    EXPECT_EQ(list.Count(), 1);
}
