#include "platform/ui/YearPlanner.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {
constexpr int Rows = 13;  // the heading row and twelve months
constexpr double MonthColumnShare = 2.6;  // the month names' column, in day-cell widths

QColor Shade(TColor color) { return ColorToQColor(color); }

// Full month names when every one fits the month column, else the short ones for all.
QLocale::FormatType MonthNameFormat(const QFontMetrics& metrics, double width)
{
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        if (metrics.horizontalAdvance(locale.standaloneMonthName(month, QLocale::LongFormat)) > width)
            return QLocale::ShortFormat;
    return QLocale::LongFormat;
}
}  // namespace

TYearPlanner::TYearPlanner(QWidget* parent) : QWidget(parent), year_(QDate::currentDate().year())
{
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(420, 200);
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(2000);
    connect(&hintTimer_, &QTimer::timeout, this, &TYearPlanner::ShowHintAtCursor);
}

void TYearPlanner::SetYear(int year)
{
    if (year == year_)
        return;
    year_ = year;
    update();
    if (OnYearChanged)
        OnYearChanged(this);
}

void TYearPlanner::SetStartDayOfWeek(int day)
{
    startDayOfWeek_ = ((day % 7) + 7) % 7;
    update();
}

void TYearPlanner::SetShowToday(bool show)
{
    showToday_ = show;
    update();
}

void TYearPlanner::SetAndRepaint(TColor& field, TColor color)
{
    field = color;
    update();
}

TYearPlannerCell& TYearPlanner::CellData(int Month, int Day)
{
    return const_cast<TYearPlannerCell&>(std::as_const(*this).CellData(Month, Day));
}

const TYearPlannerCell& TYearPlanner::CellData(int Month, int Day) const
{
    if (Month < 1 || Month > 12 || Day < 1 || Day > 31)
        throw EConvertError(QStringLiteral("Invalid planner cell %1/%2").arg(Month).arg(Day));
    return cells_[static_cast<std::size_t>(Month - 1)][static_cast<std::size_t>(Day - 1)];
}

void TYearPlanner::SetColorAtDate(TDateTime Date, TColor Color1, TColor Color2,
                                  TColor Color3, bool Repaint)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(Date, year, month, day);
    TYearPlannerCell& cell = CellData(month, day);
    cell.CellColor1 = Color1;
    cell.CellColor2 = Color2;
    cell.CellColor3 = Color3;
    cell.CustomColor = true;
    if (Repaint)
        repaint();
}

void TYearPlanner::ClearCells()
{
    for (auto& month : cells_)
        month.fill(TYearPlannerCell{});
    update();
}

TYearPlanner::Grid TYearPlanner::Layout() const
{
    const double cellWidth = width() / (Columns + MonthColumnShare);
    return Grid{cellWidth * MonthColumnShare, height() / double(Rows), cellWidth, height() / double(Rows)};
}

int TYearPlanner::DayInColumn(int month, int column) const
{
    const int firstWeekday = DayOfWeek(EncodeDate(year_, month, 1));  // 1 Sunday .. 7 Saturday
    const int offset = (firstWeekday + 5 - startDayOfWeek_) % 7;
    const int day = column - offset + 1;
    return day >= 1 && day <= DaysInMonth(year_, month) ? day : 0;
}

bool TYearPlanner::IsWeekendColumn(int column) const
{
    const int weekday = (column + startDayOfWeek_) % 7;  // 0 Monday .. 6 Sunday
    return weekday >= 5;
}

QRectF TYearPlanner::CellRect(const Grid& grid, int row, int column) const
{
    return QRectF(grid.left + column * grid.cellWidth, row * grid.cellHeight, grid.cellWidth, grid.cellHeight);
}

bool TYearPlanner::DateAtPoint(int X, int Y, TDateTime& Date) const
{
    const Grid grid = Layout();
    if (X < grid.left || X >= width() || Y < grid.top || Y >= height())
        return false;
    const int column = static_cast<int>(std::floor((X - grid.left) / grid.cellWidth));
    const int month = static_cast<int>(std::floor(Y / grid.cellHeight));
    if (column < 0 || column >= Columns || month < 1 || month > 12)
        return false;
    const int day = DayInColumn(month, column);
    if (day == 0)
        return false;
    Date = EncodeDate(year_, month, day);
    return true;
}

void TYearPlanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Shade(color_));
    const Grid grid = Layout();
    PaintHeadings(painter, grid);
    for (int month = 1; month <= 12; ++month)
        PaintMonth(painter, grid, month);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, width() - 1, height() - 1));
}

void TYearPlanner::PaintHeadings(QPainter& painter, const Grid& grid) const
{
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QRectF yearCell(0, 0, grid.left, grid.top);
    painter.fillRect(yearCell, Shade(yearColor_));
    painter.setPen(Shade(yearFontColor_));
    painter.drawText(yearCell, Qt::AlignCenter, QString::number(year_));
    // The arrows by which the user turns to another year.
    const QRectF arrows = yearCell.adjusted(3, 0, -3, 0);
    painter.drawText(arrows, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u25C2"));
    painter.drawText(arrows, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("\u25B8"));

    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    painter.setFont(small);
    const QLocale locale;
    for (int column = 0; column < Columns; ++column) {
        const QRectF cell = CellRect(grid, 0, column);
        painter.fillRect(cell, Shade(IsWeekendColumn(column) ? weekendHeadingColor_ : headingColor_));
        painter.setPen(QColor(150, 146, 136));
        painter.drawRect(cell);
        const int weekday = (column + startDayOfWeek_) % 7 + 1;  // Qt: 1 Monday .. 7 Sunday
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(cell, Qt::AlignCenter, locale.dayName(weekday, QLocale::ShortFormat).left(2));
    }
}

void TYearPlanner::PaintMonth(QPainter& painter, const Grid& grid, int month) const
{
    const QRectF nameCell(0, month * grid.cellHeight, grid.left, grid.cellHeight);
    painter.fillRect(nameCell, Shade(monthColor_));
    painter.setPen(QColor(150, 146, 136));
    painter.drawRect(nameCell);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Shade(monthFontColor_));
    painter.drawText(nameCell.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QLocale().standaloneMonthName(month, MonthNameFormat(painter.fontMetrics(), grid.left - 8)));
    painter.setFont(font());
    for (int column = 0; column < Columns; ++column) {
        const int day = DayInColumn(month, column);
        if (day != 0)
            PaintDay(painter, CellRect(grid, month, column), month, day, IsWeekendColumn(column));
    }
}

void TYearPlanner::PaintDay(QPainter& painter, const QRectF& cell, int month, int day, bool weekend) const
{
    const TYearPlannerCell& data = CellData(month, day);
    if (data.CustomColor) {
        const double band = cell.height() / 3.0;
        painter.fillRect(QRectF(cell.left(), cell.top(), cell.width(), band), Shade(data.CellColor1));
        painter.fillRect(QRectF(cell.left(), cell.top() + band, cell.width(), band), Shade(data.CellColor2));
        painter.fillRect(QRectF(cell.left(), cell.top() + 2 * band, cell.width(), cell.height() - 2 * band),
                         Shade(data.CellColor3));
    } else {
        painter.fillRect(cell, Shade(weekend ? weekendColor_ : dayColor_));
    }
    painter.setPen(QColor(150, 146, 136));
    painter.drawRect(cell);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(cell.adjusted(2, 1, -1, -1), Qt::AlignTop | Qt::AlignLeft, QString::number(day));
    const QDate today = QDate::currentDate();
    if (showToday_ && today.year() == year_ && today.month() == month && today.day() == day) {
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

void TYearPlanner::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    hintTimer_.stop();
}

int TYearPlanner::YearStepAt(QPointF point) const
{
    const Grid grid = Layout();
    if (point.y() < 0 || point.y() >= grid.top || point.x() < 0 || point.x() >= grid.left)
        return 0;
    const double arrowWidth = grid.left / 3;
    return point.x() < arrowWidth ? -1 : point.x() >= grid.left - arrowWidth ? 1 : 0;
}

void TYearPlanner::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    RunGuarded(this, [&] {
        if (event->button() == Qt::LeftButton) {
            if (const int step = YearStepAt(event->position())) {
                SetYear(year_ + step);
                return;
            }
        }
        if (event->button() == Qt::LeftButton && OnClick)
            OnClick(this);
        else if (event->button() == Qt::RightButton && OnMouseRightClick)
            OnMouseRightClick(this);
    });
}

void TYearPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        RunGuarded(this, [this] { OnDblClick(this); });
}

void TYearPlanner::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    QToolTip::hideText();
    if (showCellHints_)
        hintTimer_.start();
}

void TYearPlanner::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hintTimer_.stop();
}

void TYearPlanner::ShowHintAtCursor()
{
    const QPoint point = mapFromGlobal(QCursor::pos());
    TDateTime date = 0;
    if (!DateAtPoint(point.x(), point.y(), date))
        return;
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const QString& hint = CellData(month, day).CellHint;
    if (!hint.isEmpty())
        QToolTip::showText(QCursor::pos(), hint, this);
}

void TYearPlanner::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TYearPlanner::dragMoveEvent(QDragMoveEvent* event)
{
    bool accept = false;
    const QPoint point = event->position().toPoint();
    if (OnDragOver)
        RunGuarded(this, [&] { OnDragOver(this, event->source(), point.x(), point.y(), accept); });
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TYearPlanner::dropEvent(QDropEvent* event)
{
    const QPoint point = event->position().toPoint();
    event->acceptProposedAction();
    if (OnDragDrop)
        RunGuarded(this, [&] { OnDragDrop(this, event->source(), point.x(), point.y()); });
}
