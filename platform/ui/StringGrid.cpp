/*
 * Shows texts in a table whose leading columns and rows serve as titles. The texts live in the
 * table widget's own model, and a second view on that model lies over the top of the cells, so the
 * title rows stay put while the rest scrolls. Whether a cell is a title is written into its item's
 * flags and colours, so a change of row count, fixed counts or editing mode has to restyle the
 * cells. Editors come from the delegate and report typed text, keys and lost focus to the grid,
 * which passes them to its handlers.
 */
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

QColor TitleColor() { return QColor(212, 208, 200); }
// Dark on the fixed light title colour, whatever the desktop's palette.
QColor TitleTextColor() { return QColor(28, 28, 28); }

// The editor of one cell: hands typed keys and texts to its grid.
class TCellEditor : public QLineEdit {
public:
    TCellEditor(TStringGrid& grid, QWidget* parent, int column, int row)
        : QLineEdit(parent), grid_(grid), column_(column), row_(row)
    {
        setFrame(false);
        // textEdited fires for typing but not for setText, so the delegate filling the editor does
        // not reach OnSetEditText.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!ended_)
                RunGuarded(&grid_, [&] { grid_.UserEdited(column_, row_, text); });
        });
    }

    // The grid is done with the editor. A box opened by one of its handlers runs the events
    // of the grid inside the editor's own event, so it is deleted only once that is over.
    void End()
    {
        // Ending inside one of the editor's own events only marks it here; event() then schedules
        // the deletion when its outermost call returns.
        hide();
        ended_ = true;
        if (depth_ == 0)
            deleteLater();
    }

protected:
    bool event(QEvent* event) override
    {
        // The base deletes this object while handling a deferred delete, so neither depth_ nor
        // ended_ may be touched afterwards.
        if (event->type() == QEvent::DeferredDelete)
            return QLineEdit::event(event);
        // Events nest when a handler opens a box: a key press makes the depth 1, a focus loss
        // during the box makes it 2 and then 1 again, and the editor may go only when the key
        // press itself returns to 0.
        ++depth_;
        const bool handled = QLineEdit::event(event);
        if (--depth_ == 0 && ended_)
            deleteLater();
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        RunGuarded(&grid_, [&] { PressKey(event); });
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        RunGuarded(&grid_, [&] { grid_.FocusLeft(event->reason()); });
    }

private:
    // Keys that type no character, such as arrows, go straight to the line edit. A typed one
    // passes FilterKey first, which may leave it, replace it or clear it to null.
    void PressKey(QKeyEvent* event)
    {
        const QString text = event->text();
        if (!ControlEventRules::TypesCharacter(*event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // front() needs a text that is not empty, so this relies on TypesCharacter being true only
        // for keys that carry one.
        QChar typed = text.front();
        grid_.FilterKey(typed);
        // A key handler that ended the editor took the key with it.
        if (typed.isNull() || ended_) {
            event->accept();
            return;
        }
        if (typed == text.front()) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // A handler that turns "." into "," gets a new key event carrying ",", because the line
        // edit inserts the event's text and knows nothing of the changed character.
        QKeyEvent replaced(event->type(), ControlEventRules::KeyForCharacter(typed), event->modifiers(),
                           QString(typed));
        QLineEdit::keyPressEvent(&replaced);
    }

    TStringGrid& grid_;
    int column_;
    int row_;
    // How many event() calls of this editor are running at the moment.
    int depth_ = 0;
    bool ended_ = false;
};

class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TStringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return new TCellEditor(grid_, parent, index.column(), index.row());
    }

    // The cast holds because createEditor makes nothing but TCellEditor. The base version would
    // schedule the deletion regardless of events still running in the editor.
    void destroyEditor(QWidget* editor, const QModelIndex&) const override { static_cast<TCellEditor*>(editor)->End(); }

protected:
    // A box or a menu taking the focus leaves the cell being edited, as it leaves the grid
    // (FocusLeft): the user goes on typing into it once the box is answered.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Returning false lets the event reach the editor but skips the base filter, which would
        // commit the text and close the editor.
        if (event->type() == QEvent::FocusOut
            && !ControlEventRules::IsFocusMoveInWindow(static_cast<QFocusEvent*>(event)->reason()))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TStringGrid& grid_;
};

}  // namespace

// The arguments come as columns, rows while QTableWidget takes rows first, hence the swap.
TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : TControlEvents<QTableWidget>(rowCount, colCount, parent), titleRows_(new QTableView(this))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not take ownership; the delegate is deleted with the grid because its
    // constructor makes the grid its parent.
    setItemDelegate(new TCellDelegate(*this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetDefaultRowHeight(24);
    titleRows_->setObjectName(QStringLiteral("TitleRows"));
    titleRows_->setModel(model());
    titleRows_->horizontalHeader()->hide();
    titleRows_->verticalHeader()->hide();
    titleRows_->verticalHeader()->setMinimumSectionSize(1);
    titleRows_->setFrameShape(QFrame::NoFrame);
    // A click on a title row must not take the focus from the grid or an open editor.
    titleRows_->setFocusPolicy(Qt::NoFocus);
    titleRows_->setSelectionMode(QAbstractItemView::NoSelection);
    titleRows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    titleRows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titleRows_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The overlay's hidden scroll bar still holds its scroll position. Only the horizontal one is
    // linked; linking the vertical one would scroll the titles away.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, titleRows_->horizontalScrollBar(), &QScrollBar::setValue);
    for (const QHeaderView* header : {horizontalHeader(), verticalHeader()})
        connect(header, &QHeaderView::sectionResized, this, [this] { PlaceTitleRows(); });
    StyleCells();
}

void TStringGrid::updateGeometries()
{
    // The base goes first because it settles the viewport's place, which PlaceTitleRows then
    // copies.
    TControlEvents<QTableWidget>::updateGeometries();
    PlaceTitleRows();
}

// Sizes and places the overlay from the real cells: two title rows of 24 pixels give a height of
// 48. The fixed count may exceed the row count, so the smaller one bounds the loop.
void TStringGrid::PlaceTitleRows()
{
    int height = 0;
    for (int row = 0; row < std::min(fixedRows_, rowCount()); ++row) {
        titleRows_->setRowHeight(row, rowHeight(row));
        height += rowHeight(row);
    }
    titleRows_->setVisible(height > 0);
    if (height == 0)
        return;
    // The two views share a model but not their headers, so row heights and column widths have to
    // be copied across.
    for (int column = 0; column < columnCount(); ++column)
        titleRows_->setColumnWidth(column, columnWidth(column));
    const QRect cells = viewport()->geometry();
    // The overlay is a child of the grid, not of the viewport, so it takes the viewport's
    // rectangle in grid coordinates and never grows beyond its height.
    titleRows_->setGeometry(cells.x(), cells.y(), cells.width(), std::min(height, cells.height()));
    titleRows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void TStringGrid::SetRowCount(int rows)
{
    setRowCount(rows);
    // Added rows have no items yet; styling creates them with the right flags and colours.
    StyleCells();
}

void TStringGrid::SetFixed(int fixedCols, int fixedRows)
{
    fixedCols_ = fixedCols;
    fixedRows_ = fixedRows;
    StyleCells();
    PlaceTitleRows();
}

// Creates a missing item, which the table then owns. Both indexes must lie inside the table.
QTableWidgetItem& TStringGrid::Item(int ACol, int ARow)
{
    QTableWidgetItem* cell = item(ARow, ACol);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(ARow, ACol, cell);
    }
    return *cell;
}

void TStringGrid::StyleCells()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem& cell = Item(column, row);
            if (IsTitle(column, row)) {
                // Without the selectable and editable flags a title cell can be neither selected
                // nor edited.
                cell.setFlags(Qt::ItemIsEnabled);
                cell.setBackground(TitleColor());
                cell.setForeground(TitleTextColor());
            } else {
                cell.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                              | (editing_ ? Qt::ItemIsEditable : Qt::NoItemFlags));
                // An empty brush removes the item's own colour, so a cell that was a title before
                // returns to the palette's colours.
                cell.setBackground(QBrush());
                cell.setForeground(QBrush());
            }
        }
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    // A cell without an item reads as an empty text, and reading does not create one.
    const QTableWidgetItem* cell = item(ARow, ACol);
    return cell != nullptr ? cell->text() : QString();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& text) { Item(ACol, ARow).setText(text); }

void TStringGrid::SetColWidths(int ACol, int width)
{
    if (designedWidths_.size() <= ACol)
        designedWidths_.resize(ACol + 1, 0);
    // Kept apart from the live width, so fitting again starts from the design and not from the
    // last fit.
    designedWidths_[ACol] = width;
    setColumnWidth(ACol, width);
}

void TStringGrid::FitColumnsToTitles()
{
    // The cell's text margins, as the item delegate draws them.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const QFontMetricsF metrics(font());
    for (int column = 0; column < columnCount(); ++column) {
        double needed = designedWidths_.value(column, columnWidth(column));
        // Titles include the cells of the fixed columns in every row. With a design of 60, a text
        // 71.3 wide and margins of 8, the need is 79.3 and the column becomes 80.
        for (int row = 0; row < rowCount(); ++row)
            if (IsTitle(column, row))
                needed = std::max(needed, metrics.horizontalAdvance(Cells(column, row)) + margins);
        setColumnWidth(column, static_cast<int>(std::ceil(needed)));
    }
}

QSize TStringGrid::CellsSize() const
{
    int width = 2 * frameWidth();
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    int height = 2 * frameWidth();
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        height += horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // The minimum is lowered first so that it does not stand in the way of rows lower than the
    // style would allow.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void TStringGrid::SetEditing(bool editing)
{
    editing_ = editing;
    // The triggers say how editing starts and the item flags say where, so both have to change
    // together.
    setEditTriggers(editing ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                  | QAbstractItemView::EditKeyPressed
                            : QAbstractItemView::NoEditTriggers);
    StyleCells();
}

TGridRect TStringGrid::Selection() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return {};
    const QTableWidgetSelectionRange& range = ranges.front();
    return {range.leftColumn(), range.topRow(), range.rightColumn(), range.bottomRow()};
}

void TStringGrid::SetSelection(const TGridRect& rect)
{
    clearSelection();
    if (rect.Left < 0 || rect.Top < 0) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // Making a cell current replaces the selection with that cell, so the range is selected after
    // it. Code that selects this way does not ask OnSelectCell.
    setCurrentCell(rect.Top, rect.Left);
    setRangeSelected(QTableWidgetSelectionRange(rect.Top, rect.Left, rect.Bottom, rect.Right), true);
}

bool TStringGrid::MaySelect(int ACol, int ARow)
{
    // Titles and negative positions are refused before the handler is asked; without a handler any
    // other cell is allowed.
    if (ACol < 0 || ARow < 0 || IsTitle(ACol, ARow))
        return false;
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// Asked by the toolkit's key handling: a handler that raises refuses the move.
QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    bool may = false;
    RunGuarded(this, [&] { may = next.isValid() && MaySelect(next.column(), next.row()); });
    // Returning the current index leaves the cursor where it is. With one fixed column, Home leads
    // to column 0, a title, and so does not move.
    return may ? next : currentIndex();
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    RunGuarded(this, [&] {
        const QModelIndex pressed = indexAt(event->position().toPoint());
        // The handler is asked only about a real cell other than the current one. A refused press
        // never reaches the table, so the current cell and the selection stay as they are.
        if (pressed.isValid() && pressed != currentIndex() && !MaySelect(pressed.column(), pressed.row())) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        QTableWidget::mousePressEvent(event);
    });
}

void TStringGrid::UserEdited(int ACol, int ARow, const QString& Value)
{
    // Value is the editor's whole text after the change. The delegate writes to the model only on
    // commit, so Cells still returns the old text here.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

void TStringGrid::FilterKey(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    RunGuarded(this, [&] { FocusLeft(event->reason()); });
}

// The grid and its cell editor are one control: focus moving between them is no exit.
void TStringGrid::FocusLeft(Qt::FocusReason reason)
{
    // The focus widget is null when the whole application has lost the focus; the reason then
    // decides. An open editor is a descendant of the grid, so moving into it returns here.
    const QWidget* now = QApplication::focusWidget();
    if (now == this || (now != nullptr && isAncestorOf(now)))
        return;
    if (OnExit && ControlEventRules::IsFocusMoveInWindow(reason))
        OnExit(this);
}
