#pragma once

#include "platform/core/DateTime.h"
#include "platform/ui/ControlEvents.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

// What a day cell carries: a hint and, when CustomColor is set, three colours painted as
// three horizontal bands (top, middle, bottom), or, when Bands holds colours, one band
// each, as many as the cell has room for, with a mark in its corner for those left out.
// Cells exist once per month and day, not per year.
struct TYearPlannerCell {
    QString CellHint;
    TColor CellColor1 = 0;
    TColor CellColor2 = 0;
    TColor CellColor3 = 0;
    bool CustomColor = false;
    QList<TColor> Bands;
};

// A text the planner paints, in the box it must fit, with its font.
struct TYearPlannerText {
    QRectF Box;
    QString Text;
    QFont Font;
    QColor Color;
    int Flags = 0;
};

// A year at a glance: one row per month, 37 weekday-aligned columns of days, weekday
// headings on top and the month names on the left. The names are the program's (DateNames);
// every text shrinks with its cells so that it fits them, and never grows beyond the
// widget's font.
class TYearPlanner : public QWidget {
    Q_OBJECT

public:
    using TDragOverEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y, bool& Accept)>;
    using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;

    static constexpr int Columns = 37;

    explicit TYearPlanner(QWidget* parent = nullptr);

    int Year() const { return year_; }
    // A different year raises OnYearChanged after the change; the same year raises nothing.
    void SetYear(int year);

    // The date of the day cell under a client point; false off the day cells (headings,
    // month names, the empty cells before the first and after the last day of a month).
    bool DateAtPoint(int X, int Y, TDateTime& Date) const;

    // Month 1 to 12, day 1 to 31. An impossible month or day raises EConvertError.
    TYearPlannerCell& CellData(int Month, int Day);
    const TYearPlannerCell& CellData(int Month, int Day) const;
    // Sets the three colours of the date's month and day and its CustomColor flag, and
    // empties its bands; with
    // Repaint the planner paints them at its next paint.
    void SetColorAtDate(TDateTime Date, TColor Color1, TColor Color2, TColor Color3, bool Repaint);
    // Every cell back to no hint and no colours of its own.
    void ClearCells();
    // Paints at the next paint, with every change made before it.
    void Repaint() { update(); }

    // The first column's weekday: 0 Monday to 6 Sunday.
    int StartDayOfWeek() const { return startDayOfWeek_; }
    void SetStartDayOfWeek(int day);

    TColor Color() const { return color_; }
    void SetColor(TColor color) { SetAndRepaint(color_, color); }
    TColor DayColor() const { return dayColor_; }
    void SetDayColor(TColor color) { SetAndRepaint(dayColor_, color); }
    void SetHeadingColor(TColor color) { SetAndRepaint(headingColor_, color); }
    void SetMonthColor(TColor color) { SetAndRepaint(monthColor_, color); }
    void SetMonthFontColor(TColor color) { SetAndRepaint(monthFontColor_, color); }
    void SetWeekendColor(TColor color) { SetAndRepaint(weekendColor_, color); }
    void SetWeekendHeadingColor(TColor color) { SetAndRepaint(weekendHeadingColor_, color); }
    void SetYearColor(TColor color) { SetAndRepaint(yearColor_, color); }
    void SetYearFontColor(TColor color) { SetAndRepaint(yearFontColor_, color); }
    bool ShowToday() const { return showToday_; }
    void SetShowToday(bool show);
    // Cell hints show after the mouse rests on a day this long.
    void SetHintDelay(int milliseconds) { hintTimer_.setInterval(milliseconds); }
    bool ShowCellHints() const { return showCellHints_; }
    void SetShowCellHints(bool show) { showCellHints_ = show; }

    // Every text as the next paint draws it: the year and its arrows, the weekday
    // headings, the month names and the day numbers.
    QList<TYearPlannerText> Texts() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseRightClick;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TNotifyEvent OnYearChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Grid {
        double left;
        double top;
        double cellWidth;
        double cellHeight;
    };

    // The fonts and name forms that make the texts fit the cells of a layout.
    struct TextFit {
        QFont year;
        QFont heading;
        QFont month;
        QFont day;
        bool shortWeekdays;
        QLocale::FormatType monthForm;
    };

    Grid Layout() const;
    TextFit FitTexts(const Grid& grid) const;
    QString WeekdayName(int column, bool shortForm) const;
    // The boxes of the year heading: the back arrow, the year, the forward arrow.
    static std::array<QRectF, 3> YearBoxes(const Grid& grid);
    // -1 on the back arrow of the year heading, +1 on the forward arrow, 0 elsewhere.
    int YearStepAt(QPointF point) const;
    // The day of the month in a column of a month's row, 0 for an empty cell.
    int DayInColumn(int month, int column) const;
    bool IsWeekendColumn(int column) const;
    QRectF CellRect(const Grid& grid, int row, int column) const;
    void PaintHeadings(QPainter& painter, const Grid& grid) const;
    void PaintMonth(QPainter& painter, const Grid& grid, int month) const;
    void PaintDay(QPainter& painter, const QRectF& cell, int month, int day, bool weekend) const;
    // How many of a day's bands a cell of that height shows; the rest give way to a mark.
    static qsizetype ShownBands(qsizetype bands, double cellHeight);
    static void PaintBands(QPainter& painter, const QRectF& cell, const QList<TColor>& bands);
    // Whether the day's number goes in white: every colour shown behind it is dark; the
    // number takes numberHeight of the cell's height from its top.
    bool DarkBehindNumber(int month, int day, double numberHeight, double cellHeight) const;
    void PaintTexts(QPainter& painter) const;
    void ShowHintAtCursor();
    void SetAndRepaint(TColor& field, TColor color);

    int year_;
    int startDayOfWeek_ = 0;
    std::array<std::array<TYearPlannerCell, 31>, 12> cells_{};
    TColor color_ = clSilver;
    TColor dayColor_ = clWhite;
    TColor headingColor_ = RGBColor(215, 215, 200);
    TColor monthColor_ = RGBColor(51, 102, 153);
    TColor monthFontColor_ = clWhite;
    TColor weekendColor_ = RGBColor(162, 154, 130);
    TColor weekendHeadingColor_ = RGBColor(162, 154, 130);
    TColor yearColor_ = RGBColor(143, 183, 207);
    TColor yearFontColor_ = clWhite;
    bool showToday_ = true;
    bool showCellHints_ = true;
    QTimer hintTimer_;
};
