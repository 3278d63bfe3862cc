#pragma once

#include "platform/ui/ControlBase.h"

#include <QTableWidget>

#include <functional>

// A cell range of a grid; every corner -1 when no cell is selected.
struct TGridRect {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
};

// A grid of texts addressed by column and row. The first FixedCols columns and FixedRows
// rows are titles: drawn as buttons, never selected or edited; the title rows stay in place
// while the other rows scroll. OnSelectCell may refuse a
// cell before it becomes current; OnSetEditText follows every change the user types into
// a cell (not changes made by code). Keys typed into a cell's editor pass OnKeyPress first.
class TStringGrid : public TControlEvents<QTableWidget> {
    Q_OBJECT

public:
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
    using TSetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)>;

    TStringGrid(QWidget* parent, int colCount, int rowCount);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetRowCount(int rows);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixed(int fixedCols, int fixedRows);

    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& text);
    // The column's width as designed; FitColumnsToTitles never goes below it.
    void SetColWidths(int ACol, int width);
    // Every column as wide as its design, or as its widest title cell's text needs.
    void FitColumnsToTitles();
    // The room the cells take with the frame and the scroll bars always shown.
    QSize CellsSize() const;
    // The grid's fixed size becomes CellsSize.
    void SizeToCells() { setFixedSize(CellsSize()); }
    void SetDefaultRowHeight(int height);
    // goEditing: the cells that are not titles can be edited.
    void SetEditing(bool editing);

    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    TGridRect Selection() const;
    // A rectangle of -1 leaves no cell selected.
    void SetSelection(const TGridRect& rect);

    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;

    // For the cell editor: the user typed Value into the cell.
    void UserEdited(int ACol, int ARow, const QString& Value);
    // For the cell editor: the key it is about to take, after OnKeyPress.
    void FilterKey(QChar& key);
    // For the cell editor and the grid: the focus left the grid and its editor.
    void FocusLeft(Qt::FocusReason reason);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsTitle(int ACol, int ARow) const { return ACol < fixedCols_ || ARow < fixedRows_; }
    bool MaySelect(int ACol, int ARow);
    QTableWidgetItem& Item(int ACol, int ARow);
    void StyleCells();
    void PlaceTitleRows();

    int fixedCols_ = 1;
    int fixedRows_ = 1;
    bool editing_ = false;
    QList<int> designedWidths_;
    // The title rows again, over the top of the cells.
    QTableView* titleRows_;
};
