/*
 * Tests how an owner and its children stay in step with their tables when the owner is saved.
 * Adding or removing a workout marks the day as changed, while renaming one marks the workout and
 * the day's child state. Saving the day leads to its Insert or Update, which wraps its own row and
 * the work of the child collection in one write transaction. Each test edits a day, saves it and
 * compares the rows left in the workout table.
 */
#include "model/PersistentObject.h"
#include "model/PersistentObjectCollection.h"
#include "model/WriteTransaction.h"
#include "tests/model/ModelDatabase.h"

#include <stdexcept>

// A small owner with children, written the way every mapper with children is: a schedule
// day (SCHEDULEDAYS) owning named workouts (SCHEDULEDWORKOUTS).
namespace {
class TTestDay;

class TTestWorkout : public TPersistentObject {
public:
    TTestWorkout(TTestDay* owner, QString name) : Owner(owner), Name(std::move(name)) {}

    void SetName(const QString& name);

    void Insert() override;
    void DeleteByID(int id) override
    {
        auto query = NewStatement({"DELETE FROM SCHEDULEDWORKOUTS WHERE ID = :ID"});
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }
    void Update(int id) override
    {
        auto query = NewStatement({"UPDATE SCHEDULEDWORKOUTS SET NAME = :NAME WHERE ID = :ID"});
        query->ParamByName("NAME")->SetAsString(Name);
        query->ParamByName("ID")->SetAsInteger(id);
        query->ExecSQL();
    }

private:
    // Not owned: the day frees its workouts. Its identifier is read only when the workout is
    // inserted.
    TTestDay* Owner;
    QString Name;
};

class TTestDay : public TPersistentObject {
public:
    // Frees the workouts that AddWorkout made with new.
    ~TTestDay() override { Workouts.FreeAll(); }

    TTestWorkout* AddWorkout(const QString& name)
    {
        auto* workout = new TTestWorkout(this, name);
        Workouts.Add(workout);
        SetState(psChanged);
        return workout;
    }

    // The row stays until the next Save: the collection keeps the removed child, and Update
    // deletes it.
    void RemoveWorkout(int index)
    {
        Workouts.Remove(index);
        SetState(psChanged);
    }

    // The day gets its identifier and row before the children are saved, because each child writes
    // that identifier into IDDAY. Removed children are left alone here, as they have no rows yet.
    void Insert() override
    {
        TWriteTransaction transaction;
        ID = pDataModule->GetNextID("SCHEDULEDAYS");
        auto query = NewStatement({"INSERT INTO SCHEDULEDAYS(ID, IDPRESCRIPTION) values (:ID, 0)"});
        query->ParamByName("ID")->SetAsInteger(ID);
        query->ExecSQL();
        Workouts.SaveLive();
        transaction.Commit();
    }

    void Update(int id) override
    {
        TWriteTransaction transaction;
        // Still psStored when only a child has changed; the day's own row then needs no write.
        if (State != psStored) {
            auto query = NewStatement({"UPDATE SCHEDULEDAYS SET IDPRESCRIPTION = 0 WHERE ID = :ID"});
            query->ParamByName("ID")->SetAsInteger(id);
            query->ExecSQL();
        }
        Workouts.SaveLive();
        Workouts.DeleteRemoved();
        // Throws after all the statements but before Commit, so leaving the scope has to undo
        // them.
        if (FailBeforeCommit)
            throw std::runtime_error("forced failure");
        transaction.Commit();
    }

    TPersistentObjectCollection<TTestWorkout> Workouts;
    bool FailBeforeCommit = false;
};

// Marks the owner's child state as well, since Save is called on the day and would otherwise not
// learn of the change. Defined down here because it needs the complete TTestDay.
void TTestWorkout::SetName(const QString& name)
{
    Name = name;
    SetState(psChanged);
    Owner->SetChildState(psChanged);
}

void TTestWorkout::Insert()
{
    ID = pDataModule->GetNextID("SCHEDULEDWORKOUTS");
    auto query = NewStatement({"INSERT INTO SCHEDULEDWORKOUTS(ID, IDDAY, NAME) ", "values (:ID, :IDDAY, :NAME)"});
    query->ParamByName("ID")->SetAsInteger(ID);
    query->ParamByName("IDDAY")->SetAsInteger(Owner->GetID());
    query->ParamByName("NAME")->SetAsString(Name);
    query->ExecSQL();
}

class ChildrenProtocol : public ModelDatabase {
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        // With both tables empty, identifiers start at 1, which the rows expected by the tests
        // rely on.
        Exec({"DELETE FROM SCHEDULEDAYS"});
        Exec({"DELETE FROM SCHEDULEDWORKOUTS"});
    }

    // One text per row, as in "2|1|B": workout 2 of day 1, named B.
    static QStringList Workouts() { return Rows("SELECT ID, IDDAY, NAME FROM SCHEDULEDWORKOUTS ORDER BY ID"); }

    // A stored day 1 with workouts A (1), B (2), C (3).
    static std::unique_ptr<TTestDay> StoredDay()
    {
        auto day = std::make_unique<TTestDay>();
        for (const char* name : {"A", "B", "C"})
            day->AddWorkout(name);
        day->Save();
        return day;
    }
};
}  // namespace

TEST_F(ChildrenProtocol, InsertWritesTheOwnerFirstThenLiveChildrenInOrder)
{
    auto day = std::make_unique<TTestDay>();
    day->AddWorkout("A");
    day->AddWorkout("X");
    day->AddWorkout("B");
    day->RemoveWorkout(1);
    EXPECT_EQ(day->GetState(), psNew) << "marks on a new owner are ignored";
    day->Save();
    EXPECT_EQ(day->GetID(), 1);
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B"})) << "a removed child of a new owner is not touched";
    EXPECT_EQ(day->Workouts.Items(0)->GetState(), psStored);
    // A and B, and also X, which the collection still holds although it was removed.
    EXPECT_EQ(day->Workouts.TotalCount(), 3);
}

TEST_F(ChildrenProtocol, ChildChangeSavesTheChildWithoutTheOwnersRow)
{
    auto day = StoredDay();
    day->Workouts.Items(1)->SetName("B2");
    EXPECT_EQ(day->GetState(), psStored);
    EXPECT_EQ(day->GetChildState(), psChanged);
    day->Save();
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B2", "3|1|C"}));
    EXPECT_EQ(day->GetChildState(), psStored);
}

// Live children are saved before removed ones are deleted: the new child cannot take the
// identifier of the row still being removed.
TEST_F(ChildrenProtocol, UpdateSavesLiveChildrenThenDeletesRemovedOnes)
{
    auto day = StoredDay();
    day->RemoveWorkout(2);
    day->AddWorkout("D");
    day->Save();
    // C's row 3 still exists when D is inserted, so D gets 4; only then is row 3 deleted.
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B", "4|1|D"}));
    EXPECT_EQ(day->Workouts.Count(), 3);
    EXPECT_EQ(day->Workouts.TotalCount(), 3) << "the deleted child left the collection";
}

TEST_F(ChildrenProtocol, ReusedIdentifierOfADeletedChildIsNeverDeletedAgain)
{
    auto day = StoredDay();
    day->RemoveWorkout(2);
    day->Save();
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B"}));

    // This day takes identifier 2, and its workout the freed 3. Had the first day kept C in its
    // collection, its next save would delete the row of "Other".
    auto other = std::make_unique<TTestDay>();
    other->AddWorkout("Other");
    other->Save();
    ASSERT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B", "3|2|Other"})) << "identifier 3 handed out again";

    day->AddWorkout("E");
    day->Save();
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B", "3|2|Other", "4|1|E"}));
}

TEST_F(ChildrenProtocol, ChildRemovedBeforeItWasStoredDeletesNoRow)
{
    // A row with identifier 0 that belongs to no day here: a delete sent for a child without an
    // identifier of its own would hit it.
    Exec({"INSERT INTO SCHEDULEDWORKOUTS(ID, IDDAY, NAME) values (0, 9, 'foreign')"});
    auto day = StoredDay();
    day->AddWorkout("New");
    day->RemoveWorkout(3);
    day->Save();
    EXPECT_EQ(Workouts(), (QStringList{"0|9|foreign", "1|1|A", "2|1|B", "3|1|C"}));
    // Four were added; the save dropped the removed one from the collection without deleting a
    // row.
    EXPECT_EQ(day->Workouts.TotalCount(), 3);
}

TEST_F(ChildrenProtocol, FailedUpdateKeepsRemovedChildrenForTheNextSave)
{
    auto day = StoredDay();
    day->RemoveWorkout(0);
    day->FailBeforeCommit = true;
    EXPECT_THROW(day->Save(), std::runtime_error);
    EXPECT_EQ(Workouts(), (QStringList{"1|1|A", "2|1|B", "3|1|C"})) << "rolled back";
    // The removed A is still held, and the day below is still psChanged, so the next save can try
    // the same deletion again.
    EXPECT_EQ(day->Workouts.TotalCount(), 3);
    EXPECT_EQ(day->GetState(), psChanged);

    day->FailBeforeCommit = false;
    day->Save();
    EXPECT_EQ(Workouts(), (QStringList{"2|1|B", "3|1|C"}));
    // After the commit A has left the collection too, and B and C remain.
    EXPECT_EQ(day->Workouts.TotalCount(), 2);
}
