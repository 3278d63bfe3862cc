/*
 * Takes goals and operators through insert, load, update and delete, comparing the objects' states
 * and the rows in their tables. The fixture empties both tables before each test, so identifiers
 * start at 1 and can be written out in the expected rows.
 */
#include "model/Goal.h"
#include "model/Operator.h"
#include "tests/model/ModelDatabase.h"

namespace {
class GoalsAndOperators : public ModelDatabase {
protected:
    void SetUp() override
    {
        // The base class goes first, because the statements below need the database it prepares.
        ModelDatabase::SetUp();
        Exec({"DELETE FROM GOALS"});
        Exec({"DELETE FROM RESPONSAVEIS"});
    }
};
}  // namespace

TEST_F(GoalsAndOperators, GoalIsInsertedLoadedUpdatedAndDeleted)
{
    TGoal goal;
    goal.SetText("Lose weight");
    goal.Save();
    EXPECT_EQ(goal.GetID(), 1);
    EXPECT_EQ(goal.GetState(), psStored);

    TGoal loaded;
    loaded.Load(1);
    EXPECT_EQ(loaded.GetText(), "Lose weight");
    EXPECT_EQ(loaded.GetState(), psStored);
    // Setting a value turns the stored object into a changed one, so Save rewrites row 1 instead
    // of inserting another.
    loaded.SetText("Run a marathon");
    EXPECT_EQ(loaded.GetState(), psChanged);
    loaded.Save();
    EXPECT_EQ(Rows("SELECT ID, GOAL FROM GOALS"), QStringList{"1|Run a marathon"});

    TGoal second;
    second.SetText("Recover");
    second.Save();
    // An identifier is enough for Delete; the goal is not loaded first.
    TGoal doomed;
    doomed.SetID(1);
    doomed.Delete();
    EXPECT_EQ(Rows("SELECT ID, GOAL FROM GOALS"), QStringList{"2|Recover"});
}

TEST_F(GoalsAndOperators, MissingRowsLoadAsEmptyStoredObjects)
{
    TGoal goal;
    // Gives Load an old value to clear, so an empty text afterwards cannot be just the initial
    // one.
    goal.SetText("stale");
    goal.Load(42);
    EXPECT_EQ(goal.GetText(), "");
    EXPECT_EQ(goal.GetID(), 42);
    EXPECT_EQ(goal.GetState(), psStored);
    EXPECT_EQ(goal.GetChildState(), psStored);

    TOperator person;
    person.SetName("stale");
    person.SetCode("X");
    person.Load(42);
    EXPECT_EQ(person.GetName(), "");
    EXPECT_EQ(person.GetCode(), "");
    EXPECT_EQ(person.GetID(), 42);
    EXPECT_EQ(person.GetState(), psStored);
}

TEST_F(GoalsAndOperators, OperatorsMayShareACodeAndUpdateRewritesBothColumns)
{
    // Both get the same code and are told apart by the identifiers 1 and 2, so the update below
    // may reach only row 2.
    for (const char* name : {"Carla", "Diego"}) {
        TOperator person;
        person.SetName(name);
        person.SetCode("CREF-1");
        person.Save();
    }
    EXPECT_EQ(Rows("SELECT ID, NOME, MATRICULA FROM RESPONSAVEIS"), (QStringList{"1|Carla|CREF-1", "2|Diego|CREF-1"}));

    TOperator person;
    person.Load(2);
    EXPECT_EQ(person.GetName(), "Diego");
    EXPECT_EQ(person.GetCode(), "CREF-1");
    person.SetName("Diego Souza");
    person.SetCode("CREF-2");
    person.Save();
    EXPECT_EQ(Rows("SELECT ID, NOME, MATRICULA FROM RESPONSAVEIS"),
              (QStringList{"1|Carla|CREF-1", "2|Diego Souza|CREF-2"}));
}
