/*
 * Tests a tree view that builds its nodes from the rows of a query. SetUp fills a table, prepares
 * a query with an item type as its parameter and connects it to the tree; opening or closing the
 * query then fills or empties the tree without a further call. Key and parent fields decide the
 * nesting, while handlers supply the number stored in each node and its picture. Shape turns the
 * tree into text, so a whole structure can be compared at once.
 */
#include "platform/ui/DBTreeView.h"

#include "tests/platform/EngineFixture.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

namespace {

// The library items: groups (GROUPID 0) with their items, of two item types.
class DBTreeViewTest : public EngineFixture::DataDirectory {
protected:
    void SetUp() override
    {
        DataDirectory::SetUp();
        EngineFixture::CreateTable(dir,
                                   EngineFixture::IdTable("TRAININGITEMS.DB", {{"GROUPID", TFieldType::ftInteger, 0},
                                                                               {"NAME", TFieldType::ftString, 40},
                                                                               {"TYPE", TFieldType::ftInteger, 0}}));
        // Row 7 has its parent in row 6, both of type 3. Row 8 names a group 99 that does not
        // exist, to show what becomes of an orphan.
        const struct {
            int id, group;
            const char* name;
            int type;
        } rows[] = {{1, 0, "Aerobic", 4}, {2, 1, "Run 30", 4}, {3, 1, "Bike 45", 4}, {4, 0, "Strength", 4},
                    {5, 4, "Legs", 4},    {6, 0, "Base", 3},   {7, 6, "Week 1", 3},  {8, 99, "Lost", 4}};
        // One insert statement serves all rows; every parameter is set anew before each ExecSQL.
        auto insert =
            Query({"INSERT INTO TRAININGITEMS (ID, GROUPID, NAME, TYPE) ", "VALUES (:ID, :GROUPID, :NAME, :TYPE)"});
        for (const auto& row : rows) {
            insert->ParamByName("ID")->SetAsInteger(row.id);
            insert->ParamByName("GROUPID")->SetAsInteger(row.group);
            insert->ParamByName("NAME")->SetAsString(QString::fromLatin1(row.name));
            insert->ParamByName("TYPE")->SetAsInteger(row.type);
            insert->ExecSQL();
        }
        query = Query({"SELECT ID, GROUPID, NAME ", "FROM TRAININGITEMS ", "WHERE TYPE =:ItemType"});
        tree.KeyField = "ID";
        tree.ParentField = "GROUPID";
        tree.TextField = "NAME";
        // Groups get -1 and items their own ID: Aerobic with GROUPID 0 gets -1, Run 30 in group 1
        // gets 2. Callers can thus tell an item from a group by the sign.
        tree.OnCreateNode = [](QObject*, TTreeNode* node, TDataSet* rows) {
            node->Data = rows->FieldByName("GROUPID")->AsInteger() <= 0 ? -1 : rows->FieldByName("ID")->AsInteger();
        };
        // Connected last, when the field names and the handler are in place. The query is still
        // closed, so the tree starts out empty.
        tree.SetDataSet(query.get());
    }

    void OpenType(int type)
    {
        // The type is a parameter of the query, so the old result is closed first and Open runs
        // the statement with the new value.
        query->Close();
        query->ParamByName("ItemType")->SetAsInteger(type);
        query->Open();
    }

    // "text=data" of each node, children in brackets.
    static QString Shape(const TTreeNode* node)
    {
        QString text = QString("%1=%2").arg(node->Text()).arg(node->Data);
        if (node->HasChildren()) {
            QStringList children;
            // Calls itself for each child, so the brackets nest as deep as the tree does.
            for (int i = 0; i < node->Count(); ++i)
                children << Shape(node->Item(i));
            text += "[" + children.join(", ") + "]";
        }
        return text;
    }

    // Lists the top-level nodes only; their descendants are inside the texts the static overload
    // returns.
    QStringList Shape() const
    {
        QStringList nodes;
        for (int i = 0; i < tree.Count(); ++i)
            nodes << Shape(tree.Items(i));
        return nodes;
    }

    // Declared before the tree, so it is destroyed after it and the tree never outlives the data
    // set it is connected to.
    std::unique_ptr<TQuery> query;
    TvgDBTreeView tree;
};

TEST_F(DBTreeViewTest, NodesFollowTheRowsWithTheDataTheHandlerSets)
{
    EXPECT_TRUE(Shape().isEmpty());
    OpenType(4);
    // The orphan appears at the top level instead of being dropped. Its data is 8 and not -1,
    // because the handler looks at GROUPID, which is 99, and not at the node's position.
    EXPECT_EQ(Shape(), QStringList({"Aerobic=-1[Run 30=2, Bike 45=3]", "Strength=-1[Legs=5]", "Lost=8"}));
    EXPECT_EQ(tree.Items(0)->Item(1)->Level(), 1);

    OpenType(3);  // the query changed: the tree follows
    EXPECT_EQ(Shape(), QStringList({"Base=-1[Week 1=7]"}));
    query->Close();
    EXPECT_TRUE(Shape().isEmpty());
}

TEST_F(DBTreeViewTest, ImageIndexesComeFromTheHandler)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    // The index counts from 0, so 1 selects the red picture and 0 is an empty icon.
    tree.Images = {QIcon(), QIcon(picture)};
    tree.OnGetImageIndex = [](QObject*, TTreeNode* node) {
        // Only nodes below the top level get the picture. Both indexes are set, so a selected node
        // keeps it too.
        if (node->Level() > 0)
            node->ImageIndex = node->SelectedIndex = 1;
    };
    OpenType(4);
    EXPECT_TRUE(tree.Items(0)->icon(0).isNull());
    EXPECT_FALSE(tree.Items(0)->Item(0)->icon(0).isNull());
}

TEST_F(DBTreeViewTest, PressingAndMovingOnANodeStartsItsDrag)
{
    OpenType(4);
    // A child in a collapsed group has no visible rectangle, so the groups are opened before its
    // centre is taken as the place to press.
    tree.expandAll();
    tree.resize(200, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    int started = 0;
    tree.OnStartDrag = [&](QObject* sender) {
        EXPECT_EQ(sender, &tree);
        started = tree.Selected()->Data;
    };
    const QPoint onNode = tree.visualItemRect(tree.Items(0)->Item(1)).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, onNode);
    QTest::mouseMove(tree.viewport(), onNode + QPoint(15, 2));  // the first move arms the drag
    QTest::mouseMove(tree.viewport(), onNode + QPoint(30, 5));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, onNode + QPoint(30, 5));
    // The pressed node is the second child of Aerobic, Bike 45, whose data is its ID 3. The press
    // must have selected it before OnStartDrag ran.
    EXPECT_EQ(started, 3);
    // Qt reports this name only if the class has its own meta-object; otherwise the name of the
    // base class would appear.
    EXPECT_STREQ(tree.metaObject()->className(), "TvgDBTreeView") << "drop targets tell the tree by its class name";
}

}  // namespace
