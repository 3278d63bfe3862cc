/*
 * Draws an x/y plot on a backing image that the widget shows, and can send the same plot to the
 * open print job. CalculaDimensoes derives the plot rectangle, the scales and the widget's size
 * from the axes, the texts and the margins; the conversions, the grid and the drawing calls build
 * on its results. The drawing calls go to the screen, the printer or both, as two flags decide,
 * and are recorded in world values so that Paint and Imprime can replay them. Paint redraws the
 * whole image, and paintEvent copies it to the widget, calling Paint first when needsPaint_ is
 * set. The replaying and painting flags keep a replay from recording itself and a paint from
 * starting another.
 */
#include "controls/qvrGraph.h"

#include "controls/Paleta.h"
#include "platform/ui/Printer.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Adds 0.5 and truncates toward zero, so -1.8 becomes -1: the chart's own rounding. A value
// far beyond any surface is held at a bound that the origin can still be added to.
int Round(double value)
{
    constexpr double limit = 1 << 30;
    // std::clamp would let a NaN through, and converting one to int is undefined, so it is caught
    // first.
    if (std::isnan(value))
        return 0;
    // The clamp comes before the cast because a double outside the range of int has no defined
    // conversion.
    return static_cast<int>(std::clamp(value + 0.5, -limit, limit));
}

// Truncates toward zero, so a negative difference, as for a title wider than the widget, is
// handled too: -3 gives -1.
int Halve(int value) { return value / 2; }

// Sets a flag for a scope and gives the old value back.
class FlagScope {
public:
    // kept_ reads the flag in the initialiser list, before the body overwrites it. The destructor
    // then restores it on an early return and when an exception leaves the scope.
    FlagScope(bool& flag, bool value) : flag_(flag), kept_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = kept_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool kept_;
};

}  // namespace

// --- construction ---

TqvrGraph::TqvrGraph(QWidget* parent, bool designing)
    : QWidget(parent), xAxis_(this, TAxisKind::X), yAxis_(this, TAxisKind::Y), yAxis2_(this, TAxisKind::SecondY),
      color_(clBtnFace), highlightColor_(clBtnHighlight), shadowColor_(clBtnShadow), plotAreaColor_(clWhite),
      majorGridColor_(clBlack), minorGridColor_(clSilver), penColor_(clRed),
      title_(QStringLiteral("Título do Gráfico")), startColor_(clRed), designing_(designing)
{
    titleFont_.SetName("Arial");
    titleFont_.SetSize(10);
    titleFont_.SetStyle(fsBold);
    // Connected after the three settings above, so that they don't start a layout in the middle of
    // construction.
    titleFont_.OnChange = [this] { Invalida(this); };
    // paintEvent covers the widget with the backing image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(300, 300);
    // A hidden widget gets its resize event only when it is about to be shown, so the image is
    // made here rather than left to resizeEvent.
    EnsureSurface();
}

TqvrGraph::~TqvrGraph() = default;

// --- properties ---

#define VYMEX_GRAPH_CHANGE_SETTER(Setter, Type, field) \
    void TqvrGraph::Setter(Type value)                 \
    {                                                  \
        if (value == field)                            \
            return;                                    \
        field = value;                                 \
        Invalida(this);                                \
    }

// A setter made by this macro returns on an equal value, which spares a layout. A changed value
// goes through Invalida: the layout is done at once, the repaint at once only in the designer.
VYMEX_GRAPH_CHANGE_SETTER(SetBorder, bool, border_)
VYMEX_GRAPH_CHANGE_SETTER(SetAreaBackGroundColor, TColor, color_)
VYMEX_GRAPH_CHANGE_SETTER(SetHighlightColor, TColor, highlightColor_)
VYMEX_GRAPH_CHANGE_SETTER(SetShadowColor, TColor, shadowColor_)
VYMEX_GRAPH_CHANGE_SETTER(SetPlotBackGroundColor, TColor, plotAreaColor_)
VYMEX_GRAPH_CHANGE_SETTER(SetMajorGrid, bool, majorGrid_)
VYMEX_GRAPH_CHANGE_SETTER(SetMinorGrid, bool, minorGrid_)
VYMEX_GRAPH_CHANGE_SETTER(SetMajorGridColor, TColor, majorGridColor_)
VYMEX_GRAPH_CHANGE_SETTER(SetMinorGridColor, TColor, minorGridColor_)
VYMEX_GRAPH_CHANGE_SETTER(SetSecondYaxis, bool, secondYaxis_)
VYMEX_GRAPH_CHANGE_SETTER(SetTitle, const QString&, title_)

#undef VYMEX_GRAPH_CHANGE_SETTER

void TqvrGraph::SetMinorXGridDivisions(int value)
{
    if (qvrGraph::StoreAbsolute(minorXGridDivisions_, value))
        Invalida(this);
}

void TqvrGraph::SetMinorYGridDivisions(int value)
{
    if (qvrGraph::StoreAbsolute(minorYGridDivisions_, value))
        Invalida(this);
}

void TqvrGraph::SetTitleOffset(int value)
{
    if (qvrGraph::StoreAbsolute(titleOffset_, value))
        Invalida(this);
}

void TqvrGraph::SetTitleFont(const TFont& font)
{
    // For another font, the repaint comes through titleFont_.OnChange. Passing the graph's own
    // title font leaves nothing to assign, so Invalida is called directly.
    if (&font != &titleFont_)
        titleFont_.Assign(font);
    else
        Invalida(this);
}

void TqvrGraph::SetPenWidth(int value)
{
    penWidth_ = std::abs(value);
    // The field is set in any case, but with the screen off or during a replay nothing is
    // recorded. Recording during a replay would append to the very list being replayed.
    if (!ScreenEnabled || replaying_)
        return;
    RecordPenWidth(penWidth_);
    if (designing_)
        Repaint();
}

void TqvrGraph::SetPlotColor(TColor value)
{
    // Done before the screen test below, so that the printer's pen also gets the colour when the
    // screen is switched off.
    if (printerMirroring_)
        PrinterCanvas()->Pen()->SetColor(value);
    penColor_ = value;
    if (!ScreenEnabled || replaying_)
        return;
    RecordPenColor(value);
    if (designing_)
        Repaint();
}

// The mode holds for one line: ScreenLine uses it and puts pmCopy back. It is not recorded, and
// the repaint here leaves it pending.
void TqvrGraph::SetPenMode(TPenMode value)
{
    penMode_ = value;
    Repaint();
}

void TqvrGraph::SetPenStyle(TPenStyle value)
{
    penStyle_ = value;
    if (!ScreenEnabled || replaying_)
        return;
    RecordPenStyle(value);
    if (designing_)
        Repaint();
}

// Splits the choice into two independent flags: ScreenOnly gives screen on and printer off,
// PrinterOnly the reverse, and any other value turns both on.
void TqvrGraph::SetPlotDestination(TPlotDestination value)
{
    plotDestination_ = value;
    ScreenEnabled = value != PrinterOnly;
    printerMirroring_ = value != ScreenOnly;
}

void TqvrGraph::SetPrinterPenWidth(int value)
{
    if (value == printerPenWidth_)
        return;
    printerPenWidth_ = value;
    PrinterCanvas()->Pen()->SetWidth(value);
}

// At run time the choice changes how y values map to rows, so both scales are recomputed, and the
// switch is recorded so that a replay changes axis at the same place. The designer just stores it.
void TqvrGraph::SetUseSecondYAxis(bool value)
{
    if (value == useSecondYAxis_)
        return;
    useSecondYAxis_ = value;
    if (designing_)
        return;
    ComputeScreenYScale();
    ComputePrintedYScale();
    if (!replaying_)
        RecordYAxis(value);
}

void TqvrGraph::SetTBmargin(int value)
{
    // Repaint is enough for a margin, because Paint runs CalculaDimensoes itself before it draws.
    if (qvrGraph::StoreAbsolute(tbMargin_, value))
        Repaint();
}

void TqvrGraph::SetLRmargin(int value)
{
    if (qvrGraph::StoreAbsolute(lrMargin_, value))
        Repaint();
}

// The side of the square in the designer's sample curve. SymbolOut takes its size from
// symbol_.halfSize instead.
void TqvrGraph::SetSymbolSize(int value)
{
    symbolSize_ = value;
    Repaint();
}

void TqvrGraph::AxisChanged() { Invalida(this); }

// --- layout and conversions ---

int TqvrGraph::NumberHeight(TAxis& axis, TCanvas* canvas)
{
    // Custom annotation reserves no room, not even the number offset, and AnnotateAxis draws
    // nothing for such an axis.
    if (axis.UseCustomAnnotation())
        return 0;
    // The axis font stays on the canvas afterwards, so a caller must assign its own font before
    // drawing or measuring other text.
    canvas->Font()->Assign(*axis.Font());
    int height = 0;
    for (const QString& number : axis.Numbers())
        height = std::max(height, canvas->TextHeight(number));
    // The offset is part of the result: a text height of 14 and an offset of 4 give 18.
    // AnnotateAxis subtracts it again to get the bare text height.
    return height + axis.NumberOffset();
}

int TqvrGraph::NumberWidth(TAxis& axis, TCanvas* canvas)
{
    if (axis.UseCustomAnnotation())
        return 0;
    canvas->Font()->Assign(*axis.Font());
    int width = 0;
    for (const QString& number : axis.Numbers())
        width = std::max(width, canvas->TextWidth(number));
    return width + axis.NumberOffset();
}

int TqvrGraph::TitleHeight(TAxis& axis, TCanvas* canvas)
{
    if (axis.AxisLabel().isEmpty())
        return 0;
    canvas->Font()->Assign(*axis.LabelFont());
    return canvas->TextHeight(axis.AxisLabel()) + axis.AxisLabelOffset();
}

// Works from the plot outwards: the divisions fix the plot's size, the texts and margins fix the
// room around it, and the widget is resized to fit. The canvas font is changed along the way.
void TqvrGraph::CalculaDimensoes()
{
    plotWidth_ = xAxis_.NumberOfDivisions() * xAxis_.DivisionWidth();
    plotHeight_ = yAxis_.NumberOfDivisions() * yAxis_.DivisionWidth();
    // Pixels per world unit: divisions 40 pixels wide that span 5 units each give 8.
    screenScaleX_ = static_cast<float>(xAxis_.DivisionWidth() / xAxis_.ScalePerDivision());
    ComputeScreenYScale();

    int titleRoom = 0;
    if (!title_.isEmpty()) {
        canvas_.Font()->Assign(titleFont_);
        titleRoom = canvas_.TextHeight(title_) + titleOffset_;
    }
    int top = tbMargin_ + titleRoom;
    const int bottom = NumberHeight(xAxis_, &canvas_) + tbMargin_ + TitleHeight(xAxis_, &canvas_) + xAxis_.TicLength();
    int left = NumberWidth(yAxis_, &canvas_) + lrMargin_ + yAxis_.TicLength();
    const int right = secondYaxis_ ? NumberWidth(yAxis2_, &canvas_) + lrMargin_ + yAxis2_.TicLength() : 0;
    // The same room is used above and below the plot, and likewise left and right, so the larger
    // need of each pair wins.
    top = std::max(top, bottom);
    left = std::max(left, right);

    xOrigin_ = left + 2;
    yEnd_ = top + 2;
    xEnd_ = xOrigin_ + plotWidth_;
    // Rows grow downward, so the origin row yOrigin_ is the larger number and yEnd_ is the top of
    // the plot.
    yOrigin_ = yEnd_ + plotHeight_;
    // Adding the origin to the far edge repeats the left margin at the right. With xOrigin_ 60 and
    // a plot of 400, xEnd_ is 460 and the width 520.
    resize(xEnd_ + xOrigin_, yEnd_ + yOrigin_);
    EnsureSurface();
    layoutPending_ = false;
}

// Called before pixel positions are used, so that a drawing call made after a pending change meets
// current origins and scales.
void TqvrGraph::LayoutIfPending()
{
    if (layoutPending_)
        CalculaDimensoes();
}

// The division width comes from the first y axis even when the second is selected, since both
// share one grid. With 40-pixel divisions, 10 units per division give 4 pixels per unit, 2 units
// give 20.
void TqvrGraph::ComputeScreenYScale()
{
    screenScaleY_ = static_cast<float>(yAxis_.DivisionWidth() / SelectedYAxis().ScalePerDivision());
}

// Printer dots per world unit of the selected axis: a printed height of 2000 over 10 divisions of
// 5 units gives 40. Needs printedHeight_ from ComputePrintedGeometry.
void TqvrGraph::ComputePrintedYScale()
{
    printedScaleY_ = static_cast<float>(static_cast<double>(printedHeight_) / yAxis_.NumberOfDivisions()
                                        / SelectedYAxis().ScalePerDivision());
}

void TqvrGraph::SelectYAxis(bool second)
{
    // Both scales follow, so that screen and printer agree on the selection after a print.
    useSecondYAxis_ = second;
    ComputeScreenYScale();
    ComputePrintedYScale();
}

int TqvrGraph::RealX2Canvas(float x)
{
    LayoutIfPending();
    // With an axis origin of 10, a scale of 8 and xOrigin_ 60, the value 12.5 lands on column 80.
    return Round((x - xAxis_.OriginValue()) * screenScaleX_) + xOrigin_;
}

int TqvrGraph::RealY2Canvas(float y)
{
    LayoutIfPending();
    // Subtracted because rows grow downward: with yOrigin_ 350 and a scale of 4, a value 5 above
    // the axis origin lands on row 330.
    return yOrigin_ - Round(screenScaleY_ * (y - SelectedYAxis().OriginValue()));
}

// Uses the scale and left edge kept by the last ComputePrintedGeometry, as PrintedRow does with
// the bottom edge. Neither computes a geometry itself.
int TqvrGraph::PrintedColumn(float x) const
{
    return Round((x - xAxis_.OriginValue()) * printedScaleX_) + printedLeft_;
}

int TqvrGraph::PrintedRow(float y)
{
    return printedBottom_ - Round(printedScaleY_ * (y - SelectedYAxis().OriginValue()));
}

// Reverse of RealX2Canvas and RealY2Canvas. The pixel distances dx and dy are set for any
// position; wx and wy stay 0 outside the plot area, whose edges count as inside.
void TqvrGraph::GetValues(int X, int Y, float& wx, float& wy, int& dx, int& dy) const
{
    dx = X - xOrigin_;
    dy = yOrigin_ - Y;
    wx = 0;
    wy = 0;
    if (X < xOrigin_ || X > xEnd_ || Y > yOrigin_ || Y < yEnd_)
        return;
    const TAxis& b = secondYaxis_ && useSecondYAxis_ ? yAxis2_ : yAxis_;
    // A division width of 0 leaves no plot area: every point is the origin.
    const float fx = xAxis_.DivisionWidth() != 0 ? static_cast<float>(dx) / xAxis_.DivisionWidth() : 0.0f;
    const float fy = yAxis_.DivisionWidth() != 0 ? static_cast<float>(dy) / yAxis_.DivisionWidth() : 0.0f;
    // Column 80 with xOrigin_ 60 is 20 pixels in, half of a 40-pixel division; at 5 units per
    // division and an axis origin of 10 that is 12.5.
    wx = static_cast<float>(fx * xAxis_.ScalePerDivision() + xAxis_.OriginValue());
    wy = static_cast<float>(fy * b.ScalePerDivision() + b.OriginValue());
}

bool TqvrGraph::CursorInPlotArea(int X, int Y) const
{
    return xOrigin_ <= X && X <= xEnd_ && yEnd_ <= Y && Y <= yOrigin_;
}

TRect TqvrGraph::PlotArea() const { return {xOrigin_, yEnd_, xEnd_, yOrigin_}; }

// --- painting ---

void TqvrGraph::EnsureSurface()
{
    // An unchanged size keeps the image and all that is drawn on it, which makes repeated calls
    // cheap.
    if (surface_.size() == size() && !surface_.isNull())
        return;
    // A QImage with a zero side is null and cannot be painted on, hence at least one pixel each
    // way.
    QImage next(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    next.fill(ColorToQColor(color_));
    // Gives the image the screen's resolution, on which the pixel size of point-sized fonts
    // depends: 96 pixels per inch become 3780 dots per metre.
    const int dotsPerMeter = qRound(ScreenPixelsPerInch() / 0.0254);
    next.setDotsPerMeterX(dotsPerMeter);
    next.setDotsPerMeterY(dotsPerMeter);
    // The old picture stays visible until the next paint. The temporary painter ends with this
    // statement, before the image is moved from.
    if (!surface_.isNull())
        QPainter(&next).drawImage(0, 0, surface_);
    surface_ = std::move(next);
    // The canvas has to be attached again because surface_ now holds a different image.
    canvas_.SetDevice(&surface_);
    needsPaint_ = true;
}

// During a paint no update is requested, since the finished image is shown by the code that
// started the paint.
void TqvrGraph::Flush()
{
    if (!painting_)
        update();
}

void TqvrGraph::Repaint()
{
    if (painting_) {
        // Reached when, for example, an OnPaint handler changes a property. Painting again here
        // would recurse, so the wish is left for the next paint event.
        needsPaint_ = true;
        return;
    }
    Paint();
    update();
}

bool TqvrGraph::InvalidateRegiao(const QRegion& region)
{
    // The region limits what Qt shows again; the backing image is still redrawn whole.
    needsPaint_ = true;
    update(region);
    return true;
}

void TqvrGraph::Invalida(QObject* sender)
{
    Q_UNUSED(sender);
    // Laid out right away, so that conversions made before the next paint already match the
    // change.
    CalculaDimensoes();
    // At run time the change shows at the next paint.
    needsPaint_ = true;
    if (designing_)
        Repaint();
}

void TqvrGraph::Atualiza()
{
    CalculaDimensoes();
    // Runs between the two so that it finds the new origins and scales and the repaint shows its
    // result.
    RecalculaPontos();
    Repaint();
}

void TqvrGraph::Paint()
{
    const FlagScope painting(painting_, true);
    // Cleared before drawing starts, so that a request made while drawing sets it again and is not
    // lost.
    needsPaint_ = false;
    CalculaDimensoes();
    const int w = width();
    const int h = height();

    // The drawing calls share this pen, so each attribute that matters for the background is set
    // anew.
    canvas_.Pen()->SetWidth(1);
    canvas_.Pen()->SetStyle(psSolid);
    canvas_.Pen()->SetMode(pmCopy);
    canvas_.Pen()->SetColor(color_);
    canvas_.Brush()->SetColor(color_);
    canvas_.Brush()->SetStyle(bsSolid);
    canvas_.Rectangle(0, 0, w, h);
    // A raised edge: left and top in the highlight colour, right and bottom in the shadow colour,
    // on the last pixel inside the image.
    if (border_) {
        canvas_.Pen()->SetColor(highlightColor_);
        canvas_.MoveTo(0, h - 1);
        canvas_.LineTo(0, 0);
        canvas_.LineTo(w - 1, 0);
        canvas_.Pen()->SetColor(shadowColor_);
        canvas_.LineTo(w - 1, h - 1);
        canvas_.LineTo(0, h - 1);
    }
    if (!title_.isEmpty()) {
        canvas_.Font()->Assign(titleFont_);
        // Sits in the room that CalculaDimensoes reserved: with yEnd_ 50, a text height of 16 and
        // an offset of 4 the title starts on row 30.
        canvas_.TextOut(Halve(w - canvas_.TextWidth(title_)), yEnd_ - canvas_.TextHeight(title_) - titleOffset_,
                        title_);
    }
    DesenhaGrid(&canvas_, xOrigin_, yEnd_, plotWidth_, plotHeight_);

    // The designer shows a sample in place of the recorded drawing and returns before OnPaint is
    // fired.
    if (designing_) {
        DrawSampleCurve();
        return;
    }
    if (!recording_.isEmpty()) {
        // A repaint shows the drawing on the screen only; an open print job got it already.
        const FlagScope screenOnly(printerMirroring_, false);
        DesenhaGrafico(&canvas_);
    }
    // Fired last, so that a handler draws over the chart. painting_ is still set, which defers any
    // Repaint it causes; printer mirroring has its own value back.
    Fire(OnPaint, &TqvrGraph::Painted, nullptr);
}

// A zigzag with two peaks, at one and two thirds of the width, in the chosen pen. The 1-pixel
// shifts keep its ends off the plot's frame.
void TqvrGraph::DrawSampleCurve()
{
    const int w = plotWidth_;
    const int h = plotHeight_;
    TPen* pen = canvas_.Pen();
    pen->SetColor(penColor_);
    pen->SetWidth(penWidth_);
    pen->SetStyle(penStyle_);
    canvas_.MoveTo(xOrigin_ + 1, yOrigin_ - 1);
    canvas_.LineTo(xOrigin_ + w / 3 + 1, yEnd_ + 1);
    canvas_.LineTo(xOrigin_ + Halve(w) + 1, yEnd_ + 2 * h / 3 + 1);
    canvas_.LineTo(xOrigin_ + 2 * w / 3 + 1, yEnd_ + 1);
    canvas_.LineTo(xEnd_ - 1, yOrigin_ - 1);
    pen->SetWidth(1);
    if (symbolSize_ > 0) {
        const int c = xOrigin_ + Halve(w);
        const int d = yEnd_ + Halve(h);
        // Halving drops an odd pixel: a symbol size of 7 gives a half of 3 and a square 6 pixels
        // wide.
        const int s = Halve(symbolSize_);
        const TBrush kept = *canvas_.Brush();
        canvas_.Brush()->SetColor(penColor_);
        canvas_.Brush()->SetStyle(bsSolid);
        canvas_.FillRect({c + 1 - s, d + 1 - s, c + s + 1, d + s + 1});
        *canvas_.Brush() = kept;
    }
}

// Serves both screen and printer: the caller passes the plot rectangle in the units of the canvas,
// and OnPrinter decides on line widths and tick scaling.
void TqvrGraph::DesenhaGrid(TCanvas* canvas, int left, int top, int width, int height)
{
    const int right = left + width;
    const int bottom = top + height;
    const bool onPrinter = OnPrinter(canvas);
    TPen* pen = canvas->Pen();

    canvas->Brush()->SetColor(plotAreaColor_);
    canvas->Brush()->SetStyle(bsSolid);
    pen->SetColor(plotAreaColor_);
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    canvas->Rectangle(left, top, right, bottom);
    canvas->Brush()->SetColor(color_);
    pen->SetMode(pmCopy);

    if (minorGrid_) {
        pen->SetWidth(onPrinter ? PrinterMinorGridWidth : 1);
        pen->SetColor(minorGridColor_);
        const int ny = minorYGridDivisions_ * yAxis_.NumberOfDivisions();
        const int nx = minorXGridDivisions_ * xAxis_.NumberOfDivisions();
        // No minor divisions: no minor lines, and no step to divide by zero.
        if (ny > 0) {
            // The position is kept as a fraction and rounded for each line. A height of 333 in 50
            // steps advances by 6.66, giving offsets 7, 13, 20; a whole step of 6 would fall 33
            // short at the end.
            const float step = static_cast<float>(height) / ny;
            float y = top;
            // Runs from 1 to ny - 1, since the plot's edges belong to the major grid.
            for (int k = 1; k < ny; ++k) {
                y += step;
                canvas->MoveTo(left + 1, Round(y));
                canvas->LineTo(right, Round(y));
            }
        }
        if (nx > 0) {
            const float step = static_cast<float>(width) / nx;
            float x = left;
            for (int k = 1; k < nx; ++k) {
                x += step;
                canvas->MoveTo(Round(x), bottom - 1);
                canvas->LineTo(Round(x), top);
            }
        }
    }
    // Ticks, numbers and axis labels belong to the major grid, so none of them is drawn without
    // it.
    if (!majorGrid_)
        return;

    pen->SetWidth(onPrinter ? PrinterMajorGridWidth : 1);
    pen->SetColor(majorGridColor_);
    int tx = xAxis_.TicLength();
    int ty = yAxis_.TicLength();
    int ty2 = secondYaxis_ ? yAxis2_.TicLength() : 0;
    // Tick lengths are given in screen pixels; the factors are printer dots per such pixel, so 6
    // pixels at a factor of 5 become 30 dots.
    if (onPrinter) {
        tx = static_cast<int>(tx * printedFactorX_);
        ty = static_cast<int>(ty * printedFactorY_);
        ty2 = static_cast<int>(ty2 * printedFactorY_);
    }
    const float stepY = static_cast<float>(height) / yAxis_.NumberOfDivisions();
    float y = top;
    // Counts one more than the divisions, to draw both edges. The ticks are the grid lines carried
    // on past the plot, to the right only when there is a second axis.
    for (int i = 0; i <= yAxis_.NumberOfDivisions(); ++i, y += stepY) {
        canvas->MoveTo(left - ty, Round(y));
        canvas->LineTo(right + ty2, Round(y));
    }
    const float stepX = static_cast<float>(width) / xAxis_.NumberOfDivisions();
    float x = left;
    for (int j = 0; j <= xAxis_.NumberOfDivisions(); ++j, x += stepX) {
        canvas->MoveTo(Round(x), bottom + tx);
        canvas->LineTo(Round(x), top);
    }

    AnnotateAxis(xAxis_, canvas, left, bottom + 1, right, bottom);
    AnnotateAxis(yAxis_, canvas, left, bottom, left, top);
    if (secondYaxis_) {
        // The second axis takes over the first one's divisions before it is annotated, so that its
        // numbers stand on the shared grid lines.
        yAxis2_.SetNumberOfDivisions(yAxis_.NumberOfDivisions());
        yAxis2_.SetDivisionWidth(yAxis_.DivisionWidth());
        AnnotateAxis(yAxis2_, canvas, right, bottom, right, top);
    }
}

// (a, b) is the start of the axis line and (c, d) its end, in the canvas's units: left to right
// for x, bottom to top for both y axes.
void TqvrGraph::AnnotateAxis(TAxis& axis, TCanvas* canvas, int a, int b, int c, int d)
{
    if (axis.UseCustomAnnotation())
        return;
    const int n = axis.NumberOfDivisions();
    const int t = axis.TicLength();
    const int o = axis.NumberOffset();
    // Must hold one entry more than there are divisions, because the loops below index it from 0
    // to n.
    const QStringList numbers = axis.Numbers();
    const QString label = axis.AxisLabel();
    const bool isX = axis.Kind() == TAxisKind::X;
    const int step = isX ? Round(static_cast<double>(c - a) / n) : Round(static_cast<double>(b - d) / n);
    // The tick and gap lengths are screen pixels, scaled like the divisions.
    const float s = axis.DivisionWidth() != 0 ? static_cast<float>(step) / axis.DivisionWidth() : 1.0f;
    const int numberHeight = NumberHeight(axis, canvas);
    canvas->Font()->Assign(*axis.Font());

    if (isX) {
        // Below the axis by tick and gap: lengths of 5 and 3 at a scale of 5 put the numbers 40
        // dots down.
        const int y = static_cast<int>(b + (t + o) * s);
        for (int i = 0; i <= n; ++i) {
            canvas->TextOut(a + i * step - Halve(canvas->TextWidth(numbers[i])), y, numbers[i]);
        }
        if (!label.isEmpty()) {
            canvas->Font()->Assign(*axis.LabelFont());
            // Centred between the axis ends: from 60 to 460, a label 100 wide starts at 210.
            canvas->TextOut(Halve(a + c - canvas->TextWidth(label)),
                            static_cast<int>(y + (numberHeight - o) + axis.AxisLabelOffset() * s), label);
        }
        return;
    }

    const bool second = axis.Kind() == TAxisKind::SecondY;
    const int h = numberHeight - o;
    // The first axis has its numbers to the left, right-aligned, and the second to the right,
    // left-aligned, so that either column ends evenly at its ticks.
    const int x = second ? static_cast<int>(a + (t + o) * s) : static_cast<int>(a - (t + o) * s);
    canvas->SetTextAlign(second ? TTextAlign::Left : TTextAlign::Right);
    int yN = b;
    for (int i = 0; i <= n; ++i) {
        // Half the text height up, to centre the number on its grid line. After the loop yN is the
        // row of the topmost number, above which the label goes.
        yN = b - Halve(h) - i * step;
        canvas->TextOut(x, yN, numbers[i]);
    }
    if (!label.isEmpty()) {
        // Opposite to the numbers' alignment, so the label runs inward over the plot's width and
        // not out past the widget's edge.
        canvas->SetTextAlign(second ? TTextAlign::Right : TTextAlign::Left);
        canvas->Font()->Assign(*axis.LabelFont());
        canvas->TextOut(x, static_cast<int>(yN - Halve(canvas->TextHeight(label)) - axis.AxisLabelOffset() * s), label);
    }
    // The other texts, the centred title among them, are placed by their left edge, so the default
    // is put back.
    canvas->SetTextAlign(TTextAlign::Left);
}

// --- drawing calls ---

bool TqvrGraph::OnPrinter(const TCanvas* canvas) const { return canvas == PrinterCanvas(); }

TCanvas* TqvrGraph::PrinterCanvas() const { return Printer()->Canvas(); }

void TqvrGraph::SetScreenPen()
{
    TPen* pen = canvas_.Pen();
    pen->SetWidth(penWidth_);
    pen->SetColor(penColor_);
    pen->SetStyle(penStyle_);
    // Recorded lines were drawn in copy mode; a pending one-shot mode waits for the caller's line.
    pen->SetMode(replaying_ ? pmCopy : penMode_);
}

// Draws one line from the canvas's pen position, cut to the plot area. A pending pen mode is used
// up even if Drawn() keeps the line off the image.
void TqvrGraph::ScreenLine(int X, int Y)
{
    // The extra 1 lets in column xEnd_ and row yOrigin_, which belong to the plot area.
    canvas_.SetClipRect({xOrigin_, yEnd_, xEnd_ + 1, yOrigin_ + 1});
    SetScreenPen();
    if (Drawn())
        canvas_.LineTo(X, Y);
    canvas_.RemoveClip();
    if (Drawn())
        Flush();
    if (!replaying_)
        penMode_ = pmCopy;
    canvas_.Pen()->SetMode(pmCopy);
}

void TqvrGraph::PrinterLine(QPoint to)
{
    TCanvas* printer = PrinterCanvas();
    printer->Pen()->SetWidth(printerPenWidth_);
    printer->Pen()->SetColor(penColor_);
    printer->Pen()->SetStyle(penStyle_);
    // A broken line of any width but 1 is composed of short solid strokes. It starts where the
    // last move or line left the printer's pen.
    if (printerPenWidth_ != 1 && penStyle_ != psSolid)
        SimularDashDot(printer, printer->PenPos(), to);
    else
        printer->LineTo(to.x(), to.y());
}

void TqvrGraph::MoveTo(int X, int Y)
{
    float wx, wy;
    int dx, dy;
    if (ScreenEnabled) {
        LayoutIfPending();
        if (Drawn())
            canvas_.MoveTo(X, Y);
        // World values are recorded rather than pixels, so that the drawing can be replayed under
        // another layout or on the printer.
        if (Recorded()) {
            GetValues(X, Y, wx, wy, dx, dy);
            RecordMove(wx, wy);
        }
    }
    if (printerMirroring_) {
        // Through world values, so the printed point sits where the printed plot has it.
        LayoutIfPending();
        GetValues(X, Y, wx, wy, dx, dy);
        PrinterCanvas()->MoveTo(PrintedColumn(wx), PrintedRow(wy));
    }
}

void TqvrGraph::LineTo(int X, int Y)
{
    float wx, wy;
    int dx, dy;
    if (ScreenEnabled) {
        LayoutIfPending();
        // Asked before ScreenLine, which resets penMode_, so that the answer belongs to the state
        // in which this line is drawn.
        const bool recorded = Recorded();
        ScreenLine(X, Y);
        if (recorded) {
            GetValues(X, Y, wx, wy, dx, dy);
            RecordLine(wx, wy);
        }
    }
    if (printerMirroring_) {
        LayoutIfPending();
        GetValues(X, Y, wx, wy, dx, dy);
        PrinterLine({PrintedColumn(wx), PrintedRow(wy)});
    }
}

// Takes world values, so they are recorded as given, without the trip through GetValues that
// MoveTo needs.
void TqvrGraph::MoveScaledTo(float x, float y)
{
    if (ScreenEnabled) {
        LayoutIfPending();
        if (Drawn())
            canvas_.MoveTo(RealX2Canvas(x), RealY2Canvas(y));
        if (Recorded())
            RecordMove(x, y);
    }
    if (printerMirroring_)
        PrinterCanvas()->MoveTo(PrintedColumn(x), PrintedRow(y));
}

void TqvrGraph::LineScaledTo(float x, float y)
{
    if (ScreenEnabled) {
        LayoutIfPending();
        const bool recorded = Recorded();
        ScreenLine(RealX2Canvas(x), RealY2Canvas(y));
        if (recorded)
            RecordLine(x, y);
    }
    if (printerMirroring_)
        PrinterLine({PrintedColumn(x), PrintedRow(y)});
}

void TqvrGraph::DrawSymbol(int X, int Y)
{
    float wx, wy;
    int dx, dy;
    if (ScreenEnabled) {
        LayoutIfPending();
        if (Recorded()) {
            GetValues(X, Y, wx, wy, dx, dy);
            RecordSymbol(wx, wy);
        }
        if (Drawn()) {
            // Unlike lines, symbols are not clipped: one on the plot's edge is drawn whole.
            SymbolOut(X, Y, &canvas_);
            Flush();
        }
    }
    if (printerMirroring_) {
        LayoutIfPending();
        GetValues(X, Y, wx, wy, dx, dy);
        SymbolOut(PrintedColumn(wx), PrintedRow(wy), PrinterCanvas());
    }
}

void TqvrGraph::DrawSymbolScaled(float x, float y)
{
    if (ScreenEnabled) {
        LayoutIfPending();
        if (Drawn()) {
            SymbolOut(RealX2Canvas(x), RealY2Canvas(y), &canvas_);
            Flush();
        }
        if (Recorded())
            RecordSymbol(x, y);
    }
    if (printerMirroring_) {
        PrinterCanvas()->Pen()->SetWidth(printerPenWidth_);
        SymbolOut(PrintedColumn(x), PrintedRow(y), PrinterCanvas());
    }
}

void TqvrGraph::PolyLine(std::span<const QPoint> points)
{
    // Besides sparing work, this protects subspan(1), which is undefined on an empty span. A
    // single point just moves the pen.
    if (points.empty())
        return;
    MoveTo(points.front().x(), points.front().y());
    for (const QPoint& point : points.subspan(1))
        LineTo(point.x(), point.y());
}

// The points are world values here, and being QPoint they are whole numbers.
void TqvrGraph::PolyLineScaled(std::span<const QPoint> points)
{
    if (points.empty())
        return;
    MoveScaledTo(static_cast<float>(points.front().x()), static_cast<float>(points.front().y()));
    for (const QPoint& point : points.subspan(1)) {
        LineScaledTo(static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
}

void TqvrGraph::PolySymbol(std::span<const QPoint> points, bool connect)
{
    // The line goes first so that the symbols lie on top of it.
    if (connect)
        PolyLine(points);
    for (const QPoint& point : points)
        DrawSymbol(point.x(), point.y());
}

void TqvrGraph::PolySymbolScaled(std::span<const QPoint> points, bool connect)
{
    if (connect)
        PolyLineScaled(points);
    for (const QPoint& point : points) {
        DrawSymbolScaled(static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
}

void TqvrGraph::SetSymbolStyle(TSymbolStyle shape, int halfSize, int penWidth, TColor penColor, TColor brushColor,
                               TBrushStyle brushStyle)
{
    symbol_ = {shape, halfSize, penWidth, penColor, brushColor, brushStyle};
    RecordSymbolStyle(symbol_);
}

void TqvrGraph::SymbolOut(int X, int Y, TCanvas* canvas)
{
    // Pen and brush are copied and put back at the end, so that a symbol's style does not leak
    // into the lines that follow.
    const TPen keptPen = *canvas->Pen();
    const TBrush keptBrush = *canvas->Brush();
    const bool onPrinter = OnPrinter(canvas);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(symbol_.penColor);
    canvas->Pen()->SetWidth(onPrinter ? printerPenWidth_ : symbol_.penWidth);
    canvas->Brush()->SetColor(symbol_.brushColor);
    canvas->Brush()->SetStyle(symbol_.brushStyle);
    // A half size of 4 gives a box 9 pixels wide on the screen, centre included; the printer uses
    // 24 dots.
    const int r = onPrinter ? Round(6.0 * symbol_.halfSize) : symbol_.halfSize;
    // Splits the triangle's height so that its centroid lies on the point: for r = 6 the base is 4
    // from the centre and the tip 8.
    const int a = (2 * r) / 3;
    const int b = 2 * r - a;

    const auto plus = [&] {
        canvas->MoveTo(X, Y - r);
        canvas->LineTo(X, Y + r + 1);
        canvas->MoveTo(X - r, Y);
        canvas->LineTo(X + r, Y);
    };
    const auto cross = [&] {
        canvas->MoveTo(X - r, Y - r);
        canvas->LineTo(X + r + 1, Y + r + 1);
        canvas->MoveTo(X - r, Y + r);
        canvas->LineTo(X + r + 1, Y - r - 1);
    };
    switch (symbol_.shape) {
    case ssCircle: canvas->Ellipse(X - r, Y - r, X + r + 1, Y + r + 1); break;
    case ssSquare: canvas->Rectangle(X - r, Y - r, X + r + 1, Y + r + 1); break;
    case ssTriangleUp: {
        const QPoint points[] = {{X, Y - b}, {X - r, Y + a}, {X + r, Y + a}};
        canvas->Polygon(points);
        break;
    }
    case ssTriangleDown: {
        const QPoint points[] = {{X, Y + b}, {X - r, Y - a}, {X + r, Y - a}};
        canvas->Polygon(points);
        break;
    }
    case ssDiamond: {
        const QPoint points[] = {{X, Y - r}, {X - r, Y}, {X, Y + r}, {X + r, Y}};
        canvas->Polygon(points);
        break;
    }
    case ssPlus: plus(); break;
    case ssCross: cross(); break;
    case ssStar:
        plus();
        cross();
        break;
    }
    *canvas->Pen() = keptPen;
    *canvas->Brush() = keptBrush;
    // Leaves the pen on the symbol's centre, so that a following line starts there.
    canvas->MoveTo(X, Y);
}

// Walks from one end to the other, repeating a pattern of strokes and gaps. The pen ends at the
// target with its style restored, so that the next line can continue from there.
void TqvrGraph::SimularDashDot(TCanvas* canvas, QPoint from, QPoint to)
{
    const TPenStyle style = canvas->Pen()->Style();
    const double scale = OnPrinter(canvas) ? 1.0 : 4.0;
    const double gapMm = style == psDashDot || style == psDashDotDot ? 1.8 : 3.0;
    const double dotsPerMm = canvas->Font()->PixelsPerInch() / 25.4;
    // At 600 dots per inch and scale 1, a 4 mm dash is 94 dots, a 0.5 mm dot 12 and a 3 mm gap 71.
    const auto pixels = [&](double mm) { return Round(dotsPerMm * mm * scale); };
    struct Element {
        int length;
        bool gap;
    };
    const Element dash{pixels(4.0), false};
    const Element dot{pixels(0.5), false};
    const Element gap{pixels(gapMm), true};
    std::vector<Element> pattern;
    switch (style) {
    case psDash: pattern = {dash, gap}; break;
    case psDot: pattern = {dot, gap}; break;
    case psDashDot: pattern = {dash, gap, dot, gap}; break;
    case psDashDotDot: pattern = {dash, gap, dot, gap, dot, gap}; break;
    default: break;
    }
    // A pattern of no length would never reach the end: draw the line whole.
    const bool walkable = std::any_of(pattern.begin(), pattern.end(), [](const Element& e) { return e.length > 0; });
    if (!walkable) {
        canvas->MoveTo(from.x(), from.y());
        canvas->LineTo(to.x(), to.y());
        return;
    }
    // Must precede the ratio below, which would divide zero by zero for equal ends.
    if (from == to)
        return;

    canvas->Pen()->SetStyle(psSolid);
    canvas->MoveTo(from.x(), from.y());
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // Element lengths are counted along the longer direction, and the shorter one follows by the
    // ratio, which is at most 1. From (0, 0) to (300, 150) a 94-dot dash ends at (94, 47).
    const bool majorX = std::abs(dx) > std::abs(dy);
    const long double ratio =
        majorX ? std::abs(static_cast<long double>(dy) / dx) : std::abs(static_cast<long double>(dx) / dy);
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    // Kept unrounded across elements; adding up rounded positions would bend the line away from
    // its slope.
    long double x = from.x();
    long double y = from.y();
    for (std::size_t k = 0;; k = (k + 1) % pattern.size()) {
        const Element& element = pattern[k];
        if (majorX) {
            x += sx * element.length;
            y += sy * element.length * ratio;
        } else {
            y += sy * element.length;
            x += sx * element.length * ratio;
        }
        // Multiplying by the sign makes one comparison serve both directions, and a direction
        // without movement compares 0 with 0 and never ends the walk. The last piece is drawn up
        // to the target, whichever element it falls in.
        if (to.x() * sx < x * sx || to.y() * sy < y * sy) {
            canvas->LineTo(to.x(), to.y());
            break;
        }
        const int px = Round(static_cast<double>(x));
        const int py = Round(static_cast<double>(y));
        if (element.gap)
            canvas->MoveTo(px, py);
        else
            canvas->LineTo(px, py);
    }
    canvas->Pen()->SetStyle(style);
}

// --- printing ---

bool TqvrGraph::ComputePrintedGeometry(int boxLeft, int boxTop, int boxWidth, int boxHeight)
{
    // These sizes are divisors here and in the callers' later steps. On false nothing has been
    // stored, and the callers stop printing.
    if (width() == 0 || height() == 0 || plotWidth_ == 0 || plotHeight_ == 0)
        return false;
    boxLeft_ = boxLeft;
    boxTop_ = boxTop;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    // The plot takes the same share of the box as of the widget: 400 of 520 pixels in a box of
    // 2600 gives 2000 dots, which leaves 300 on either side.
    printedWidth_ = Round(static_cast<double>(plotWidth_) * boxWidth / width());
    printedHeight_ = Round(static_cast<double>(plotHeight_) * boxHeight / height());
    printedLeft_ = Halve(boxWidth - printedWidth_) + boxLeft;
    printedTop_ = Halve(boxHeight - printedHeight_) + boxTop;
    printedRight_ = printedLeft_ + printedWidth_;
    printedBottom_ = printedTop_ + printedHeight_;
    printedScaleX_ =
        static_cast<float>(static_cast<double>(printedWidth_) / xAxis_.NumberOfDivisions() / xAxis_.ScalePerDivision());
    // Based on the first y axis; PrintGrids follows up with ComputePrintedYScale to respect the
    // selected one.
    printedScaleY_ = static_cast<float>(static_cast<double>(printedHeight_) / yAxis_.NumberOfDivisions()
                                        / yAxis_.ScalePerDivision());
    printedFactorX_ = static_cast<float>(static_cast<double>(printedWidth_) / plotWidth_);
    printedFactorY_ = static_cast<float>(static_cast<double>(printedHeight_) / plotHeight_);
    return true;
}

void TqvrGraph::PrintFrame()
{
    TCanvas* printer = PrinterCanvas();
    const int right = boxLeft_ + boxWidth_;
    const int bottom = boxTop_ + boxHeight_;
    printer->Brush()->SetColor(color_);
    printer->Brush()->SetStyle(bsSolid);
    printer->Pen()->SetColor(color_);
    printer->Pen()->SetStyle(psSolid);
    printer->Rectangle(boxLeft_, boxTop_, right, bottom);
    if (!border_)
        return;
    printer->Pen()->SetColor(highlightColor_);
    printer->MoveTo(boxLeft_, bottom);
    printer->LineTo(boxLeft_, boxTop_);
    printer->LineTo(right, boxTop_);
    printer->Pen()->SetColor(shadowColor_);
    printer->LineTo(right, bottom);
    printer->LineTo(boxLeft_, bottom);
}

// Position and size are in inches. Prints frame, title, grid and then the recorded drawing, and
// does nothing unless a print job is open.
void TqvrGraph::Imprime(float left, float top, float width, float height)
{
    // Sends the replay to the printer alone, whatever the plot destination. Both flags come back
    // on every way out, exceptions included.
    const FlagScope mirroring(printerMirroring_, true);
    const FlagScope screen(ScreenEnabled, false);
    try {
        if (!Printer()->Printing())
            return;
        // The printed geometry is a proportion of the screen layout, so that has to be current
        // first.
        LayoutIfPending();
        printerResX_ = Printer()->DeviceCaps(LOGPIXELSX);
        printerResY_ = Printer()->DeviceCaps(LOGPIXELSY);
        if (!ComputePrintedGeometry(Round(printerResX_ * left), Round(printerResY_ * top), Round(printerResX_ * width),
                                    Round(printerResY_ * height))) {
            return;
        }
        PrintFrame();
        TCanvas* printer = PrinterCanvas();
        if (!title_.isEmpty()) {
            printer->Font()->Assign(titleFont_);
            printer->TextOut(
                Halve(boxWidth_ - printer->TextWidth(title_)) + boxLeft_,
                static_cast<int>(printedTop_ - printer->TextHeight(title_) - titleOffset_ * printedFactorY_), title_);
        }
        DesenhaGrid(printer, printedLeft_, printedTop_, printedWidth_, printedHeight_);
        printer->Pen()->SetWidth(printerPenWidth_);
        DesenhaGrafico(printer);
    } catch (const std::exception&) {
        // A chart that cannot print leaves the page as far as it got; nothing is reported.
    }
}

// Prints frame, grid and annotation, without title or recorded drawing. The geometry it leaves
// behind is what later mirrored drawing calls use to find their place on the page.
void TqvrGraph::PrintGrids(float left, float top, float width)
{
    try {
        if (!Printer()->Printing())
            return;
        LayoutIfPending();
        if (this->width() == 0 || height() == 0)
            return;
        const int r = Printer()->DeviceCaps(LOGPIXELSX);
        printerResX_ = r;
        printerResY_ = r;
        int boxWidth = 0;
        int boxHeight = 0;
        // A given width sets the height by the widget's proportions: 2600 dots for 520 by 400
        // pixels give 2000. Width 0 keeps the screen's physical size: 520 pixels at 96 per inch
        // become 3250 dots at 600.
        if (width != 0) {
            boxWidth = Round(r * width);
            boxHeight = Round(static_cast<double>(height()) * boxWidth / this->width());
        } else {
            const double screen = ScreenPixelsPerInch();
            boxWidth = static_cast<int>(this->width() / screen * r);
            boxHeight = static_cast<int>(height() / screen * r);
        }
        if (!ComputePrintedGeometry(Round(r * left), Round(r * top), boxWidth, boxHeight))
            return;
        ComputePrintedYScale();
        PrintFrame();
        DesenhaGrid(PrinterCanvas(), printedLeft_, printedTop_, printedWidth_, printedHeight_);
    } catch (const std::exception&) {
        // As Imprime: a failed print ends silently.
    }
}

// --- events ---

void TqvrGraph::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // An expose without a change just copies the image; the chart is redrawn only when something
    // asked for it.
    if (needsPaint_)
        Paint();
    QPainter(this).drawImage(0, 0, surface_);
}

void TqvrGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    EnsureSurface();
}

template <class TEvent, class TSignal, class... TArgs>
void TqvrGraph::Fire(const TEvent& event, TSignal signal, TArgs... args)
{
    // Calling an empty std::function throws, hence the test. The handler runs before the signal's
    // receivers.
    if (event)
        event(args...);
    (this->*signal)(args...);
}

void TqvrGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Fire(OnMouseDown, &TqvrGraph::MouseDown, this, event->button(), event->modifiers(), at.x(), at.y());
}

void TqvrGraph::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Fire(OnMouseMove, &TqvrGraph::MouseMove, this, event->modifiers(), at.x(), at.y());
}

void TqvrGraph::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Fire(OnMouseUp, &TqvrGraph::MouseUp, this, event->button(), event->modifiers(), at.x(), at.y());
    // A click is a left button released inside the widget, and is reported after its MouseUp.
    if (event->button() == Qt::LeftButton && rect().contains(at))
        Fire(OnClick, &TqvrGraph::Click, this);
}

// The base handler would pass the second press on to mousePressEvent; without it, that press
// reports DblClick and no MouseDown. Its release still reports MouseUp and Click.
void TqvrGraph::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    Fire(OnDblClick, &TqvrGraph::DblClick, this);
}

void qvrGraph::Register(TPaleta& paleta)
{
    paleta.RegisterComponents<TqvrGraph>(PaginaTalvoran, QStringLiteral("controls/qvrGraph.h"),
                                         QStringLiteral("X/y plot with grid, axes and a recorded drawing"));
}
