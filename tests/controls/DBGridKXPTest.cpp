#include "controls/DBGridKXP.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Table.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Five people in a table of three fields, shown by a query through the grid.
class DataGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database.SetDirectory(folder.path());
        database.SetDatabaseName("DatabaseGrid");
        TTable table;
        // Created by full path, inside the directory that "DatabaseGrid" points to, so the queries
        // below find it by the name PEOPLE.
        table.SetTableName(folder.filePath("PEOPLE.DB"));
        table.FieldDefs = {
            {"ID", TFieldType::ftInteger, 0}, {"NAME", TFieldType::ftString, 20}, {"BORN", TFieldType::ftDate, 0}};
        table.IndexDefs = {{"PEOPLEIndex0", {"ID"}, ixPrimary | ixUnique}};
        table.CreateTable();
        const QStringList names = {"Ana", "Bruno", "Carla", "Davi", "Elisa"};
        for (int i = 0; i < names.size(); ++i) {
            TQuery insert;
            insert.SetDatabaseName("DatabaseGrid");
            insert.SQL()->Add("INSERT INTO PEOPLE (ID, NAME, BORN) VALUES (:ID, :NAME, :BORN)");
            insert.ParamByName("ID")->SetAsInteger(i + 1);
            insert.ParamByName("NAME")->SetAsString(names[i]);
            // Year, month and day all advance with i: for i = 1, Bruno gets 1991-02-11, the text
            // expected in the cell access test.
            insert.ParamByName("BORN")->SetAsDate(EncodeDate(1990 + i, 1 + i, 10 + i));
            insert.ExecSQL();
        }
        query.SetDatabaseName("DatabaseGrid");
        query.SQL()->Add("SELECT ID, NAME, BORN FROM PEOPLE");
        query.SQL()->Add("WHERE ID <= :LAST ORDER BY ID");
        // IDs run from 1 to 5, so 5 shows all the rows; a test sets 0 to get an empty result.
        query.ParamByName("LAST")->SetAsInteger(5);
        query.Open();
        grid.AjustarDataSet(&query);
        grid.resize(400, 300);
        grid.show();
        // Cell rectangles, visible row counts and grabbed images depend on a laid-out window, so
        // the tests wait until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // The centre of a data cell, in the grid's client pixels.
    QPoint CellCentre(int row, int column) const
    {
        return grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(row, column)).center());
    }

    // Like a real drag, a move onto another widget enters it first: later moves and the
    // drop go to the widget that took the enter.
    void DragOver(QPoint gridPoint, QEvent::Type type = QEvent::DragMove)
    {
        // Points over the title row go to the header's viewport and the rest to the grid's own,
        // each in the receiver's local coordinates.
        QWidget* target = grid.horizontalHeader()->geometry().contains(gridPoint) ? grid.horizontalHeader()->viewport()
                                                                                  : grid.viewport();
        const QPoint local = target->mapFrom(&grid, gridPoint);
        // An enter is made up only when the receiver changes and the event is not itself an enter.
        // After a move over the cells, a move over the title row therefore sends the header an
        // enter and then the move.
        if (target != entered && type != QEvent::DragEnter) {
            QDragEnterEvent enter(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
        }
        entered = target;
        if (type == QEvent::Drop) {
            QDropEvent drop(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            return;
        }
        QDragMoveEvent move(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier, type);
        QApplication::sendEvent(target, &move);
    }

    // Members are destroyed in reverse order, so the grid, query and database are gone before the
    // temporary folder is removed.
    QTemporaryDir folder;
    TDatabase database;
    TQuery query;
    TDBGridKXP grid;
    // The drag events only point to this data, so it is kept for the whole test.
    QMimeData mime;
    QWidget* entered = nullptr;
};

// The style blends the highlight a little.
bool IsMagenta(QRgb pixel) { return qRed(pixel) > 220 && qGreen(pixel) < 60 && qBlue(pixel) > 220; }

TEST_F(DataGrid, CellAccessReadsShownRowsAndLeavesTheCurrentRecord)
{
    // Starting on record 4 shows whether reading other rows moves the data set. PegarCelula takes
    // the column first, so (2, 1) is BORN in the second row.
    query.SetRecNo(4);
    EXPECT_EQ(grid.PegarCelula(2, 1), "1991-02-11");
    EXPECT_EQ(grid.PegarCelula(1, 4), "Elisa");
    EXPECT_EQ(query.RecNo(), 4);
    EXPECT_EQ(grid.PegaValorCelula(1), "Davi");
    // Valid columns are 0 to 2 and rows 0 to 4; each pair lies just outside one of these limits.
    for (const auto& [column, row] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 5}})
        EXPECT_EQ(grid.PegarCelula(column, row), "") << column << "," << row;
    EXPECT_EQ(grid.PegaValorCelula(-1), "");
    EXPECT_EQ(grid.PegaValorCelula(3), "");

    EXPECT_EQ(grid.PegarLinhasVisiveis(), 5);
    const int rowHeight = grid.PegarLarguraPadraoDaLinha();
    EXPECT_EQ(rowHeight, grid.verticalHeader()->defaultSectionSize());
    EXPECT_EQ(grid.rowHeight(0), rowHeight);
    // The grid's height minus the viewport's is what the title row and frame take up. Adding two
    // and a half rows leaves a half row at the bottom, which must not be counted: with rows of 20
    // pixels the viewport is 50 high and the answer is 2.
    grid.resize(400, grid.height() - grid.viewport()->height() + 2 * rowHeight + rowHeight / 2);
    EXPECT_EQ(grid.PegarLinhasVisiveis(), 2);
    // Scrolling by two puts the third record on top. Row 2 is then the half-visible one, which
    // reads as empty.
    grid.verticalScrollBar()->setValue(2);
    EXPECT_EQ(grid.PegarCelula(1, 0), "Carla") << "row 0 is the first row shown";
    EXPECT_EQ(grid.PegarCelula(1, 2), "") << "beyond the rows shown";

    // The new parameter value takes effect when the query is opened again.
    query.Close();
    query.ParamByName("LAST")->SetAsInteger(0);
    query.Open();
    EXPECT_EQ(grid.PegarCelula(0, 0), "");
    EXPECT_EQ(grid.PegaValorCelula(0), "");
    EXPECT_EQ(grid.PegarLinhasVisiveis(), 0);
}

TEST_F(DataGrid, FollowsTheDataSetAndReportsScrollsAndClicks)
{
    const QSignalSpy scrollSignals(&grid, &TDBGridKXP::DepoisScroll);
    const QSignalSpy clickSignals(&grid, &TDBGridKXP::CliqueDoMouse);
    int scrolls = 0;
    grid.OnDepoisScroll = [&](TDBGridKXP* sender) {
        EXPECT_EQ(sender, &grid);
        EXPECT_EQ(grid.currentIndex().row(), query.RecNo() - 1) << "the grid moved first";
        ++scrolls;
    };
    query.Next();
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);

    struct Click {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        QPoint point;
        int recNo;
    };
    std::vector<Click> clicks;
    grid.OnCliqueDoMouse = [&](TDBGridKXP* sender, Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) {
        EXPECT_EQ(sender, &grid);
        clicks.push_back({button, keys, QPoint(x, y), query.RecNo()});
    };
    const QPoint cell = CellCentre(3, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.viewport()->mapFrom(&grid, cell));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].button, Qt::LeftButton);
    EXPECT_EQ(clicks[0].keys, Qt::ShiftModifier);
    EXPECT_EQ(clicks[0].point, cell);
    EXPECT_EQ(clicks[0].recNo, 4) << "the grid's own handling ran first";
    EXPECT_EQ(query.RecNo(), 4);
    EXPECT_EQ(scrolls, 2);

    // Each event is a signal too, with the same arguments.
    EXPECT_EQ(scrollSignals.size(), 2);
    ASSERT_EQ(clickSignals.size(), 1);
    const QList<QVariant> click = clickSignals.front();
    EXPECT_EQ(click.at(0).value<TDBGridKXP*>(), &grid);
    EXPECT_EQ(click.at(1).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(click.at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(QPoint(click.at(3).toInt(), click.at(4).toInt()), cell);
}

TEST_F(DataGrid, KeepsTheCurrentRowWhileTheRecordIsEditedAndOutlivesItsDataSet)
{
    TTable table;
    table.SetDatabaseName("DatabaseGrid");
    table.SetTableName("PEOPLE");
    table.Open();
    grid.AjustarDataSet(&table);
    // Positioned before the scroll handler is set, so this move is not counted.
    table.SetRecNo(3);
    int scrolls = 0;
    grid.OnDepoisScroll = [&scrolls](TDBGridKXP*) { ++scrolls; };
    table.Edit();
    table.FieldByName("NAME")->SetAsString("Camila");
    EXPECT_EQ(grid.currentIndex().row(), 2);
    table.Cancel();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(scrolls, 0) << "the record did not move";

    // Held by pointer so that the data set can be destroyed while the grid is still attached to
    // it.
    auto open = std::make_unique<TQuery>();
    open->SetDatabaseName("DatabaseGrid");
    open->SQL()->Add("SELECT ID, NAME FROM PEOPLE");
    open->Open();
    grid.AjustarDataSet(open.get());
    ASSERT_EQ(grid.verticalHeader()->count(), 5);
    open.reset();
    EXPECT_EQ(grid.verticalHeader()->count(), 0) << "no rows are left on view";
    EXPECT_EQ(grid.PegarCelula(0, 0), "");
}

TEST_F(DataGrid, ActiveRowIsMarkedOnlyWhenAskedOrSelected)
{
    QPalette palette = grid.palette();
    // Both groups are set because the test window may or may not have the focus when it is
    // painted.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, QColor(255, 0, 255));
    grid.setPalette(palette);
    query.SetRecNo(3);
    // Looks for the highlight colour in the painted image, so the answer of HighlightCell is
    // checked against what is really drawn.
    auto highlighted = [this] {
        const QImage image = grid.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsMagenta(image.pixel(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(grid.bMarcaLinhaAtiva());
    EXPECT_TRUE(grid.HighlightCell(0, 2));
    EXPECT_TRUE(highlighted());

    grid.AjustarFbMarcaLinhaAtiva(false);
    EXPECT_FALSE(grid.HighlightCell(0, 2));
    EXPECT_FALSE(highlighted());

    // Marking the active row is still off here, so the highlight has to come from the selection.
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.selectRow(4);
    EXPECT_TRUE(grid.HighlightCell(1, 4)) << "a row of a multi-selection stays marked";
    EXPECT_TRUE(highlighted());
}

TEST_F(DataGrid, DropRowMarkerFollowsTheDragAtTheRowsBottomEdge)
{
    DragOver(CellCentre(1, 0), QEvent::DragEnter);
    EXPECT_FALSE(grid.MarcadorVisivel()) << "no marker unless asked";
    EXPECT_EQ(grid.LinhaDoMarcador(), -1);

    grid.AjustarFbSinalizarArrasto(true);
    bool asked = false;
    grid.OnDragOver = [&](TDBGridKXP*, QDragMoveEvent*, bool& accept) {
        asked = true;
        accept = true;
    };
    DragOver(CellCentre(1, 0));
    EXPECT_TRUE(asked) << "the grid's own drag-over handling still runs";
    // The title row counts as grid row 0, so data row 1 is reported as 2.
    EXPECT_EQ(grid.LinhaDoMarcador(), 2) << "grid rows count the title row";
    ASSERT_TRUE(grid.MarcadorVisivel());
    // The lower grid line of the second data row.
    const int bottom = grid.viewport()->geometry().top() + grid.rowViewportPosition(1) + grid.rowHeight(1) - 1;
    const QLine line = grid.LinhaDoMarcadorNaTela();
    EXPECT_EQ(line.y1(), bottom);
    EXPECT_EQ(line.x1(), grid.viewport()->geometry().left());
    // dx() is the difference between the end points, so a line covering n pixels has a dx of n -
    // 1.
    EXPECT_EQ(line.dx() + 1, grid.horizontalHeader()->length());

    // Three pixels below the centre is still the same row, so column and offset changes leave the
    // line alone.
    DragOver(CellCentre(1, 2) + QPoint(0, 3));
    EXPECT_EQ(grid.LinhaDoMarcadorNaTela(), line) << "moving within one row draws nothing new";
    DragOver(CellCentre(2, 2));
    EXPECT_EQ(grid.LinhaDoMarcador(), 3);
    // The marker sits on the lower edge, so moving one row down shifts it by the height of the row
    // entered.
    EXPECT_EQ(grid.LinhaDoMarcadorNaTela().y1(), line.y1() + grid.rowHeight(2));

    DragOver(grid.horizontalHeader()->geometry().center());
    EXPECT_EQ(grid.LinhaDoMarcador(), 0);
    EXPECT_EQ(grid.LinhaDoMarcadorNaTela().y1(), grid.horizontalHeader()->geometry().bottom());

    // Level with a data row but 5 pixels past the last column, where there is no cell.
    DragOver(QPoint(grid.viewport()->geometry().left() + grid.horizontalHeader()->length() + 5, CellCentre(1, 0).y()));
    EXPECT_EQ(grid.LinhaDoMarcador(), -1) << "off the cells";
    EXPECT_FALSE(grid.MarcadorVisivel());

    // The marker is brought back first, so that its disappearance below is due to the drop.
    DragOver(CellCentre(4, 1));
    EXPECT_TRUE(grid.MarcadorVisivel());
    DragOver(CellCentre(4, 1), QEvent::Drop);
    EXPECT_FALSE(grid.MarcadorVisivel());
    EXPECT_EQ(grid.LinhaDoMarcador(), -1);
}

}  // namespace
