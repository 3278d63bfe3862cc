/*
 * Draws a year as twelve month rows against weekday columns and turns mouse positions back into
 * dates. Layout works out the grid afresh from the widget's size, and painting, hit tests and the
 * year arrows all go through it, so a resize leaves nothing to bring up to date. Day data is
 * stored by month and day without a year, so colours and hints stay when the year changes, until
 * they are cleared or overwritten. Painting fills the cells first and then draws the list that
 * Texts builds, with fonts fitted to the cells. Mouse and drag events end in the planner's
 * handlers.
 */
#include "platform/ui/YearPlanner.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Rows = 13;                  // the heading row and twelve months
constexpr double MonthColumnShare = 2.6;  // the month names' column, in day-cell widths
constexpr double YearArrowShare = 0.22;   // each arrow of the year heading, of the month column's width
const QString BackArrow = QStringLiteral("\u25C2");
const QString ForwardArrow = QStringLiteral("\u25B8");

QColor Shade(TColor color) { return ColorToQColor(color); }

// Each text carries its own width because the arrows and the year number of one heading have boxes
// of different widths.
struct FitText {
    QString text;
    double width;
};

// The font at the largest pixel size, up to cap, at which every text fits its width and
// the height.
QFont FittedFont(QFont font, const QList<FitText>& texts, double height, int cap)
{
    // Counts down from cap, so the first size that fits is the largest. Size 1 is returned even if
    // the texts do not fit, since a pixel size must be above zero.
    for (int size = cap; size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        bool fits = metrics.height() <= height;
        for (qsizetype i = 0; fits && i < texts.size(); ++i)
            fits = metrics.horizontalAdvance(texts[i].text) <= texts[i].width;
        if (fits)
            return font;
    }
    font.setPixelSize(1);
    return font;
}

QList<FitText> AllAt(const QStringList& texts, double width)
{
    QList<FitText> fitted;
    for (const QString& text : texts)
        fitted.append({text, width});
    return fitted;
}

QStringList MonthNames(QLocale::FormatType form)
{
    const TDateNames names = DateNames();
    const auto& months = form == QLocale::LongFormat ? names.LongMonths : names.ShortMonths;
    return {months.begin(), months.end()};
}

// These boxes serve both the fitting and the drawing; a margin changed in only one of the two
// would let texts be cut off.
QRectF DayTextBox(const QRectF& cell) { return cell.adjusted(2, 1, -1, -1); }
QRectF HeadingTextBox(const QRectF& cell) { return cell.adjusted(1, 1, -1, -1); }
QRectF MonthTextBox(const QRectF& cell) { return cell.adjusted(6, 0, -2, 0); }
}  // namespace

TYearPlanner::TYearPlanner(QWidget* parent) : QWidget(parent), year_(QDate::currentDate().year())
{
    // Without tracking, move events come only while a button is held, and the hints depend on
    // plain moves.
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(420, 200);
    // Every move restarts the timer, so a hint comes once the mouse has rested for two seconds.
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(2000);
    connect(&hintTimer_, &QTimer::timeout, this, &TYearPlanner::ShowHintAtCursor);
}

void TYearPlanner::SetYear(int year)
{
    // Setting the same year neither repaints nor calls OnYearChanged. The new year is stored
    // before the call, so the handler already reads it.
    if (year == year_)
        return;
    year_ = year;
    update();
    if (OnYearChanged)
        OnYearChanged(this);
}

void TYearPlanner::SetStartDayOfWeek(int day)
{
    // In C++ the remainder of a negative number is negative, so 7 is added before the second
    // remainder: -1 becomes 6 (Sunday) and 8 becomes 1 (Tuesday).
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
    // Goes through the const overload so that the range check stands in one place. The cast is
    // valid because this object is not const.
    return const_cast<TYearPlannerCell&>(std::as_const(*this).CellData(Month, Day));
}

const TYearPlannerCell& TYearPlanner::CellData(int Month, int Day) const
{
    // Day 31 is accepted for any month, so 2/31 names a stored cell although no such day is ever
    // drawn.
    if (Month < 1 || Month > 12 || Day < 1 || Day > 31)
        throw EConvertError(QStringLiteral("Invalid planner cell %1/%2").arg(Month).arg(Day));
    return cells_[static_cast<std::size_t>(Month - 1)][static_cast<std::size_t>(Day - 1)];
}

void TYearPlanner::SetColorAtDate(TDateTime Date, TColor Color1, TColor Color2, TColor Color3, bool Repaint)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // The year of the date is dropped: a date of another year colours the same month and day of
    // the year on show.
    DecodeDate(Date, year, month, day);
    TYearPlannerCell& cell = CellData(month, day);
    cell.CellColor1 = Color1;
    cell.CellColor2 = Color2;
    cell.CellColor3 = Color3;
    cell.CustomColor = true;
    // PaintDay prefers bands to the three colours, so bands left over would hide the colours set
    // here.
    cell.Bands.clear();
    // One paint shows every cell changed before it: a year of days costs one paint, not
    // one per day.
    if (Repaint)
        update();
}

void TYearPlanner::ClearCells()
{
    // A fresh cell resets the hint and the bands along with the colours.
    for (auto& month : cells_)
        month.fill(TYearPlannerCell{});
    update();
}

TYearPlanner::Grid TYearPlanner::Layout() const
{
    // The width is shared out in day-cell widths, the month column counting as 2.6 of them: with
    // cells 20 wide it takes 52. The heading row is as high as a month row.
    const double cellWidth = width() / (Columns + MonthColumnShare);
    return Grid{cellWidth * MonthColumnShare, height() / double(Rows), cellWidth, height() / double(Rows)};
}

int TYearPlanner::DayInColumn(int month, int column) const
{
    const int firstWeekday = DayOfWeek(EncodeDate(year_, month, 1));  // 1 Sunday .. 7 Saturday
    // The offset is the number of empty columns before the 1st. If that is a Wednesday (4) and
    // weeks start on Monday (0), it is (4 + 5 - 0) % 7 = 2, so column 2 holds day 1. The start day
    // is at most 6, so the sum cannot go below zero.
    const int offset = (firstWeekday + 5 - startDayOfWeek_) % 7;
    const int day = column - offset + 1;
    // 0 stands for a column before the 1st or after the month's last day; callers test for it.
    return day >= 1 && day <= DaysInMonth(year_, month) ? day : 0;
}

bool TYearPlanner::IsWeekendColumn(int column) const
{
    // With weeks starting on Sunday (6), column 0 gives 6 and column 6 gives 12 % 7 = 5, so both
    // count as weekend.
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
    // Testing the bounds first also means that a widget without width or height returns here,
    // before the divisions by the cell size.
    if (X < grid.left || X >= width() || Y < grid.top || Y >= height())
        return false;
    const int column = static_cast<int>(std::floor((X - grid.left) / grid.cellWidth));
    // Row 0 is the heading, so the row number is the month number.
    const int month = static_cast<int>(std::floor(Y / grid.cellHeight));
    if (column < 0 || column >= Columns || month < 1 || month > 12)
        return false;
    // Over a column without a day the result is false and Date keeps its old value.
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
    // The texts come after all the fills, which would otherwise cover them.
    PaintTexts(painter);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::NoBrush);
    // One less than the size, since a line drawn at width() or height() would fall outside the
    // widget.
    painter.drawRect(QRectF(0, 0, width() - 1, height() - 1));
}

void TYearPlanner::PaintHeadings(QPainter& painter, const Grid& grid) const
{
    painter.fillRect(QRectF(0, 0, grid.left, grid.top), Shade(yearColor_));
    for (int column = 0; column < Columns; ++column) {
        const QRectF cell = CellRect(grid, 0, column);
        painter.fillRect(cell, Shade(IsWeekendColumn(column) ? weekendHeadingColor_ : headingColor_));
        painter.setPen(QColor(150, 146, 136));
        painter.drawRect(cell);
    }
}

void TYearPlanner::PaintMonth(QPainter& painter, const Grid& grid, int month) const
{
    const QRectF nameCell(0, month * grid.cellHeight, grid.left, grid.cellHeight);
    painter.fillRect(nameCell, Shade(monthColor_));
    painter.setPen(QColor(150, 146, 136));
    painter.drawRect(nameCell);
    for (int column = 0; column < Columns; ++column) {
        // Columns without a day are skipped and keep the background that paintEvent filled in.
        const int day = DayInColumn(month, column);
        if (day != 0)
            PaintDay(painter, CellRect(grid, month, column), month, day, IsWeekendColumn(column));
    }
}

void TYearPlanner::PaintDay(QPainter& painter, const QRectF& cell, int month, int day, bool weekend) const
{
    const TYearPlannerCell& data = CellData(month, day);
    // Bands win over the three colours, and these win over the plain day colours; the weekend
    // colour shows only on cells without colours of their own.
    if (data.CustomColor && !data.Bands.isEmpty()) {
        PaintBands(painter, cell, data.Bands);
    } else if (data.CustomColor) {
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
    const QDate today = QDate::currentDate();
    if (showToday_ && today.year() == year_ && today.month() == month && today.day() == day) {
        painter.setPen(QPen(QColor(200, 30, 30), 2));
        // One pixel inwards, so that the two-pixel pen stays inside the cell.
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

// Bands keep at least MinimumBand pixels; when the cell cannot hold them all, the last
// band's room goes to a corner mark that says more bands follow.
qsizetype TYearPlanner::ShownBands(qsizetype bands, double cellHeight)
{
    constexpr double MinimumBand = 3;
    // A cell 20 high has room for 6 bands: 6 are all shown, while of 8 only 5 are, and the corner
    // mark tells of the rest. At least one band is shown however low the cell.
    const auto room = static_cast<qsizetype>(std::max(1.0, std::floor(cellHeight / MinimumBand)));
    return bands <= room ? bands : std::max<qsizetype>(1, room - 1);
}

void TYearPlanner::PaintBands(QPainter& painter, const QRectF& cell, const QList<TColor>& bands)
{
    const qsizetype shown = ShownBands(bands.size(), cell.height());
    // The shown bands stretch over the whole cell: 5 of them in 20 pixels get 4 each. The list
    // must not be empty, which PaintDay checks, or this would divide by zero.
    const double band = cell.height() / static_cast<double>(shown);
    for (qsizetype i = 0; i < shown; ++i)
        painter.fillRect(QRectF(cell.left(), cell.top() + i * band, cell.width(), band), Shade(bands[i]));
    if (shown == bands.size())
        return;
    // The mark is a triangle in the bottom right corner, its sides 45% of the cell's shorter side:
    // 9 pixels in a cell of 30 by 20.
    const double side = std::min(cell.width(), cell.height()) * 0.45;
    const QPointF corner = cell.bottomRight();
    const QPointF mark[] = {corner, corner - QPointF(side, 0), corner - QPointF(0, side)};
    // PaintDay outlines the cell next and sets only the pen; with the black brush still in place,
    // that outline would fill the whole cell.
    painter.save();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(mark, 3);
    painter.restore();
}

// Decides between a white and a dark day number. Cells without their own colours get the dark one.
bool TYearPlanner::DarkBehindNumber(int month, int day, double numberHeight, double cellHeight) const
{
    const TYearPlannerCell& data = CellData(month, day);
    if (!data.CustomColor)
        return false;
    // Counts the same bands that PaintBands draws, so hidden bands have no say.
    const QList<TColor> bands = data.Bands.isEmpty() ? QList<TColor>{data.CellColor1, data.CellColor2, data.CellColor3}
                                                     : data.Bands.first(ShownBands(data.Bands.size(), cellHeight));
    // The number stands at the top of its cell: the bands it reaches count.
    const auto reached = std::clamp<qsizetype>(
        static_cast<qsizetype>(std::ceil(numberHeight / cellHeight * static_cast<double>(bands.size()))), 1,
        bands.size());
    // A number 10 high in a cell of 20 with three bands reaches ceil(1.5) = 2 of them, and both
    // must be dark for a white number; one light band keeps it dark.
    return std::all_of(bands.begin(), bands.begin() + reached, [](TColor color) { return IsDarkColor(color); });
}

void TYearPlanner::PaintTexts(QPainter& painter) const
{
    for (const TYearPlannerText& text : Texts()) {
        painter.setFont(text.Font);
        painter.setPen(text.Color);
        painter.drawText(text.Box, text.Flags, text.Text);
    }
}

std::array<QRectF, 3> TYearPlanner::YearBoxes(const Grid& grid)
{
    // With a month column 100 wide each arrow takes 22: the boxes run from 1 to 22, 22 to 78 and
    // 78 to 99. YearStepAt uses the same boxes, so what is drawn is what can be clicked.
    const double arrow = grid.left * YearArrowShare;
    return {QRectF(1, 0, arrow - 1, grid.top), QRectF(arrow, 0, grid.left - 2 * arrow, grid.top),
            QRectF(grid.left - arrow, 0, arrow - 1, grid.top)};
}

QString TYearPlanner::WeekdayName(int column, bool shortForm) const
{
    // The name lists start with Sunday while startDayOfWeek_ counts from Monday, hence the 1
    // added: column 0 of a week from Monday gives 1, Monday.
    const auto weekday = static_cast<std::size_t>((column + startDayOfWeek_ + 1) % 7);  // 0 Sunday .. 6 Saturday
    const TDateNames names = DateNames();
    return shortForm ? names.ShortDays.at(weekday) : names.LongDays.at(weekday).left(1).toUpper();
}

// The day numbers take the largest size up to the widget's font at which two digits fit a
// cell; the weekday headings show their short names when these fit at the day numbers'
// size, else their one-letter names; the month names show in full when they fit at the
// widget's font, else short.
TYearPlanner::TextFit TYearPlanner::FitTexts(const Grid& grid) const
{
    // QFontInfo gives a pixel size even when the font was set in points, where QFont::pixelSize
    // would return -1.
    const int cap = QFontInfo(font()).pixelSize();
    QFont bold = font();
    bold.setBold(true);
    const QRectF cell(0, 0, grid.cellWidth, grid.cellHeight);
    TextFit fit;
    const std::array<QRectF, 3> yearBoxes = YearBoxes(grid);
    fit.year = FittedFont(bold,
                          {{BackArrow, yearBoxes[0].width()},
                           {QString::number(year_), yearBoxes[1].width()},
                           {ForwardArrow, yearBoxes[2].width()}},
                          grid.top, cap);
    QStringList days;
    // Fits the numbers of two digits; those of one digit take the same size.
    for (int day = 10; day <= 31; ++day)
        days << QString::number(day);
    const QRectF dayBox = DayTextBox(cell);
    fit.day = FittedFont(font(), AllAt(days, dayBox.width()), dayBox.height(), cap);

    const QRectF headingBox = HeadingTextBox(cell);
    QStringList shortNames;
    QStringList narrowNames;
    // Weekdays repeat after seven columns, so seven names cover the whole heading.
    for (int column = 0; column < 7; ++column) {
        shortNames << WeekdayName(column, true);
        narrowNames << WeekdayName(column, false);
    }
    fit.heading = FittedFont(font(), AllAt(shortNames, headingBox.width()), headingBox.height(), cap);
    // If the short names would need size 8 while the day numbers stand at 10, the headings change
    // to single letters and are fitted again.
    fit.shortWeekdays = fit.heading.pixelSize() >= fit.day.pixelSize();
    if (!fit.shortWeekdays)
        fit.heading = FittedFont(font(), AllAt(narrowNames, headingBox.width()), headingBox.height(), cap);

    const QRectF monthBox = MonthTextBox(QRectF(0, 0, grid.left, grid.cellHeight));
    fit.month = FittedFont(bold, AllAt(MonthNames(QLocale::LongFormat), monthBox.width()), monthBox.height(), cap);
    // FittedFont returns cap only when the long names fit at the full size; any smaller result
    // changes to the short names, which may then shrink in their turn.
    fit.monthForm = fit.month.pixelSize() == cap ? QLocale::LongFormat : QLocale::ShortFormat;
    if (fit.monthForm == QLocale::ShortFormat)
        fit.month = FittedFont(bold, AllAt(MonthNames(QLocale::ShortFormat), monthBox.width()), monthBox.height(), cap);
    return fit;
}

// Puts together each text with its box, font, colour and alignment, so that PaintTexts has nothing
// left to decide.
QList<TYearPlannerText> TYearPlanner::Texts() const
{
    const Grid grid = Layout();
    const TextFit fit = FitTexts(grid);
    QList<TYearPlannerText> texts;
    const std::array<QRectF, 3> yearBoxes = YearBoxes(grid);
    const QString yearTexts[] = {BackArrow, QString::number(year_), ForwardArrow};
    for (std::size_t i = 0; i < yearBoxes.size(); ++i)
        texts.append({yearBoxes[i], yearTexts[i], fit.year, Shade(yearFontColor_), Qt::AlignCenter});
    for (int column = 0; column < Columns; ++column)
        texts.append({HeadingTextBox(CellRect(grid, 0, column)), WeekdayName(column, fit.shortWeekdays), fit.heading,
                      QColor(40, 40, 40), Qt::AlignCenter});
    const QStringList months = MonthNames(fit.monthForm);
    for (int month = 1; month <= 12; ++month) {
        const QRectF nameCell(0, month * grid.cellHeight, grid.left, grid.cellHeight);
        texts.append({MonthTextBox(nameCell), months[month - 1], fit.month, Shade(monthFontColor_),
                      Qt::AlignVCenter | Qt::AlignLeft});
        // A column without a day gives 0, which the condition below treats as false, so it adds no
        // text.
        for (int column = 0; column < Columns; ++column)
            if (const int day = DayInColumn(month, column))
                texts.append({DayTextBox(CellRect(grid, month, column)), QString::number(day), fit.day,
                              DarkBehindNumber(month, day, fit.day.pixelSize(), grid.cellHeight) ? QColor(Qt::white)
                                                                                                 : QColor(30, 30, 30),
                              Qt::AlignTop | Qt::AlignLeft});
    }
    return texts;
}

void TYearPlanner::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A press cancels a hint still waiting, so none pops up over what the click opens.
    hintTimer_.stop();
}

int TYearPlanner::YearStepAt(QPointF point) const
{
    const Grid grid = Layout();
    if (point.y() < 0 || point.y() >= grid.top || point.x() < 0 || point.x() >= grid.left)
        return 0;
    const std::array<QRectF, 3> boxes = YearBoxes(grid);
    // The edges of the middle box divide the heading: in a month column 100 wide, x below 22 steps
    // back, 78 and above steps forward, and the year between them does nothing.
    return point.x() < boxes[1].left() ? -1 : point.x() >= boxes[1].right() ? 1 : 0;
}

void TYearPlanner::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    RunGuarded(this, [&] {
        if (event->button() == Qt::LeftButton) {
            // A left click on an arrow changes the year and ends here, so OnClick does not hear of
            // it.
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
    // Qt sends press, release, double click and release, so on a day cell OnClick runs once before
    // OnDblClick and once after it.
    if (event->button() == Qt::LeftButton && OnDblClick)
        RunGuarded(this, [this] { OnDblClick(this); });
}

void TYearPlanner::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // A hint on show belongs to the place the mouse has just left, so it goes at once and the wait
    // starts again.
    QToolTip::hideText();
    if (showCellHints_)
        hintTimer_.start();
}

void TYearPlanner::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Otherwise the timer could still run out with the cursor already outside the planner.
    hintTimer_.stop();
}

void TYearPlanner::ShowHintAtCursor()
{
    // The cursor is read when the timer runs out. Headings and columns without a day show nothing,
    // as DateAtPoint refuses them.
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

// An enter event is also a move event, so the first contact puts the same question to OnDragOver.
void TYearPlanner::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TYearPlanner::dragMoveEvent(QDragMoveEvent* event)
{
    // Starts as a refusal: without a handler, or with one that leaves accept alone, nothing can be
    // dropped.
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
    // The source is null when the drag comes from another program, so handlers have to expect that
    // here and in OnDragOver.
    if (OnDragDrop)
        RunGuarded(this, [&] { OnDragDrop(this, event->source(), point.x(), point.y()); });
}
