/*
 * Keeps and paints an x/y chart as a Qt widget, with one set of geometry for the screen and
 * another for the printed page. Setters change the stored look, the layout step yields the plot
 * rectangle and scales, and the conversions between pixels and world units depend on those.
 * Drawing calls consult two small predicates, Drawn and Recorded, to decide whether to touch the
 * canvas now and whether to add to the byte recording. Both predicates read the replay flag, so
 * replaying a recording draws without recording again. Both Y axes share one scale, so the
 * selected axis is part of the drawing state.
 */
#pragma once

#include "controls/PropriedadesPublicadas.h"
#include "controls/qvrGraphAxis.h"
#include "platform/ui/Canvas.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>

// In a namespace of its own only so that a form designer lists the destinations by name.
namespace qvrGraphTypes {
// Gives the namespace a meta-object of its own. Q_ENUM_NS needs it, since a plain namespace has no
// Q_OBJECT to carry enum names.
Q_NAMESPACE
enum TPlotDestination : std::uint8_t { ScreenOnly, PrinterOnly, Both };
// Has to follow the enum it registers. It lets the meta-object system turn a value into its name
// and back, for example 1 and PrinterOnly.
Q_ENUM_NS(TPlotDestination)
}  // namespace qvrGraphTypes
using qvrGraphTypes::TPlotDestination;
using enum qvrGraphTypes::TPlotDestination;

// Symbol shapes; other values draw nothing.
enum TSymbolStyle : std::uint8_t {
    // Values run from 0 here to 7 for ssStar, in declaration order. The fixed underlying type
    // makes every value from 0 to 255 legal to hold, so a cast from a byte can give a shape
    // outside this list.
    ssCircle,
    ssSquare,
    ssTriangleUp,
    ssTriangleDown,
    ssDiamond,
    ssPlus,
    ssCross,
    ssStar
};

// The properties of an axis, published on the chart under the axis's name (XAxis_AxisLabel).
#define QVR_EIXO_PUBLICADO(Eixo, eixo)                                                                       \
    KXP_PUBLICADA(double, Eixo##_OriginValue, eixo.OriginValue(), eixo.SetOriginValue(value))                \
    KXP_PUBLICADA(double, Eixo##_ScalePerDivision, eixo.ScalePerDivision(), eixo.SetScalePerDivision(value)) \
    KXP_PUBLICADA(int, Eixo##_NumberOfDivisions, eixo.NumberOfDivisions(), eixo.SetNumberOfDivisions(value)) \
    KXP_PUBLICADA(int, Eixo##_DivisionWidth, eixo.DivisionWidth(), eixo.SetDivisionWidth(value))             \
    KXP_PUBLICADA(int, Eixo##_NumberOfDecimals, eixo.NumberOfDecimals(), eixo.SetNumberOfDecimals(value))    \
    KXP_PUBLICADA(int, Eixo##_NumberOfFixed, eixo.NumberOfFixed(), eixo.SetNumberOfFixed(value))             \
    KXP_PUBLICADA(int, Eixo##_TicLength, eixo.TicLength(), eixo.SetTicLength(value))                         \
    KXP_PUBLICADA(int, Eixo##_NumberOffset, eixo.NumberOffset(), eixo.SetNumberOffset(value))                \
    KXP_FONTE_PUBLICADA(Eixo##_Font, *eixo.Font())                                                           \
    KXP_PUBLICADA(QString, Eixo##_AxisLabel, eixo.AxisLabel(), eixo.SetAxisLabel(value))                     \
    KXP_FONTE_PUBLICADA(Eixo##_LabelFont, *eixo.LabelFont())                                                 \
    KXP_PUBLICADA(int, Eixo##_AxisLabelOffset, eixo.AxisLabelOffset(), eixo.SetAxisLabelOffset(value))       \
    KXP_PUBLICADA(bool, Eixo##_UseCustomAnnotation, eixo.UseCustomAnnotation(), eixo.SetUseCustomAnnotation(value))

// An x/y chart: plot area with minor and major grid, numbered axes, a title and a raised
// frame, sized to its content. Drawing calls in pixels or in world units draw at once or at
// the next paint and are recorded in world units, so every paint and every print replays
// them at the current geometry; they can also be mirrored on the printer.
class TqvrGraph : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool atualizarControles MEMBER atualizarControles)
    Q_PROPERTY(bool Border READ Border WRITE SetBorder)
    KXP_COR_PUBLICADA(Color, color_, SetAreaBackGroundColor)
    KXP_COR_PUBLICADA(HighlightColor, highlightColor_, SetHighlightColor)
    KXP_COR_PUBLICADA(ShadowColor, shadowColor_, SetShadowColor)
    KXP_COR_PUBLICADA(PlotAreaColor, plotAreaColor_, SetPlotBackGroundColor)
    Q_PROPERTY(bool MajorGrid READ MajorGrid WRITE SetMajorGrid)
    Q_PROPERTY(bool MinorGrid READ MinorGrid WRITE SetMinorGrid)
    KXP_COR_PUBLICADA(MajorGridColor, majorGridColor_, SetMajorGridColor)
    KXP_COR_PUBLICADA(MinorGridColor, minorGridColor_, SetMinorGridColor)
    // The other name of MinorXGridDivisions, so a form keeps only that one.
    Q_PROPERTY(int MinorGridDivisions READ MinorGridDivisions WRITE SetMinorXGridDivisions STORED false)
    Q_PROPERTY(int MinorXGridDivisions READ MinorXGridDivisions WRITE SetMinorXGridDivisions)
    Q_PROPERTY(int MinorYGridDivisions READ MinorYGridDivisions WRITE SetMinorYGridDivisions)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE SetPenWidth)
    KXP_COR_PUBLICADA(PenColor, penColor_, SetPlotColor)
    KXP_PUBLICADA(CanvasTypes::TPenMode, PenMode, penMode_,
                  if (value >= pmBlack && value <= pmNotXor) SetPenMode(value))
    KXP_PUBLICADA(CanvasTypes::TPenStyle, PenStyle, penStyle_,
                  if (value >= psSolid && value <= psInsideFrame) SetPenStyle(value))
    Q_PROPERTY(qvrGraphTypes::TPlotDestination PlotDestination READ PlotDestination WRITE SetPlotDestination)
    Q_PROPERTY(bool ScreenEnabled MEMBER ScreenEnabled)
    Q_PROPERTY(int PrinterMajorGridWidth MEMBER PrinterMajorGridWidth)
    Q_PROPERTY(int PrinterMinorGridWidth MEMBER PrinterMinorGridWidth)
    Q_PROPERTY(int PrinterPenWidth READ PrinterPenWidth WRITE SetPrinterPenWidth)
    Q_PROPERTY(bool SecondYaxis READ SecondYaxis WRITE SetSecondYaxis)
    Q_PROPERTY(bool UseSecondYAxis READ UseSecondYAxis WRITE SetUseSecondYAxis)
    Q_PROPERTY(int TBmargin READ TBmargin WRITE SetTBmargin)
    Q_PROPERTY(int LRmargin READ LRmargin WRITE SetLRmargin)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    KXP_FONTE_PUBLICADA(TitleFont, titleFont_)
    Q_PROPERTY(int TitleOffset READ TitleOffset WRITE SetTitleOffset)
    QVR_EIXO_PUBLICADO(XAxis, xAxis_)
    QVR_EIXO_PUBLICADO(YAxis, yAxis_)
    QVR_EIXO_PUBLICADO(YAxis2, yAxis2_)
    Q_PROPERTY(int Xorigin READ Xorigin)
    Q_PROPERTY(int Yorigin READ Yorigin)
    Q_PROPERTY(int Xend READ Xend)
    Q_PROPERTY(int Yend READ Yend)
    Q_PROPERTY(int SymbolSize READ SymbolSize WRITE SetSymbolSize)

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TMouseEvent =
        std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(QObject* sender, Qt::KeyboardModifiers shift, int x, int y)>;

    // A chart made while its form is being designed shows a sample curve instead of its drawing.
    explicit TqvrGraph(QWidget* parent = nullptr, bool designing = false);
    ~TqvrGraph() override;

    // Plain fields.
    bool atualizarControles = false;
    // Like the other plain fields, it is published with MEMBER, so a write through the property
    // system goes straight into the field and runs no setter. Nothing is repainted or recorded by
    // the assignment itself.
    bool ScreenEnabled = true;
    int PrinterMajorGridWidth = 3;
    int PrinterMinorGridWidth = 1;

    bool Border() const { return border_; }
    void SetBorder(bool value);
    TColor Color() const { return color_; }
    // Writes the property published as Color; the getter and setter names differ here, as they do
    // for PlotAreaColor and PenColor.
    void SetAreaBackGroundColor(TColor value);
    TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(TColor value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor value);
    TColor PlotAreaColor() const { return plotAreaColor_; }
    void SetPlotBackGroundColor(TColor value);
    bool MajorGrid() const { return majorGrid_; }
    void SetMajorGrid(bool value);
    bool MinorGrid() const { return minorGrid_; }
    void SetMinorGrid(bool value);
    TColor MajorGridColor() const { return majorGridColor_; }
    void SetMajorGridColor(TColor value);
    TColor MinorGridColor() const { return minorGridColor_; }
    void SetMinorGridColor(TColor value);
    // Reads the X count, never the Y one: with 5 divisions in X and 4 in Y it returns 5.
    int MinorGridDivisions() const { return minorXGridDivisions_; }
    int MinorXGridDivisions() const { return minorXGridDivisions_; }
    void SetMinorXGridDivisions(int value);
    int MinorYGridDivisions() const { return minorYGridDivisions_; }
    void SetMinorYGridDivisions(int value);
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int value);
    TColor PenColor() const { return penColor_; }
    void SetPlotColor(TColor value);
    TPenMode PenMode() const { return penMode_; }
    // The published property passes on only values from pmBlack to pmNotXor; a direct call does
    // not go through that check. The mode also decides recording, because Recorded is true only
    // under pmCopy.
    void SetPenMode(TPenMode value);
    TPenStyle PenStyle() const { return penStyle_; }
    // As with the pen mode, the range check from psSolid to psInsideFrame sits in the published
    // property, not in front of direct callers.
    void SetPenStyle(TPenStyle value);
    TPlotDestination PlotDestination() const { return plotDestination_; }
    void SetPlotDestination(TPlotDestination value);
    int PrinterPenWidth() const { return printerPenWidth_; }
    void SetPrinterPenWidth(int value);
    bool SecondYaxis() const { return secondYaxis_; }
    void SetSecondYaxis(bool value);
    // Not to be confused with SecondYaxis, which is a separate flag. This one picks the axis that
    // SelectedYAxis returns, and either flag can be stored without the other.
    bool UseSecondYAxis() const { return useSecondYAxis_; }
    void SetUseSecondYAxis(bool value);
    int TBmargin() const { return tbMargin_; }
    void SetTBmargin(int value);
    int LRmargin() const { return lrMargin_; }
    void SetLRmargin(int value);
    QString Title() const { return title_; }
    void SetTitle(const QString& value);
    // Points at the chart's own member: it stays valid only while the chart lives, and the caller
    // must not delete it. The axis pointers below follow the same rule.
    TFont* TitleFont() { return &titleFont_; }
    void SetTitleFont(const TFont& font);
    int TitleOffset() const { return titleOffset_; }
    void SetTitleOffset(int value);
    int SymbolSize() const { return symbolSize_; }
    void SetSymbolSize(int value);

    TAxis* XAxis() { return &xAxis_; }
    TAxis* YAxis() { return &yAxis_; }
    TAxis* YAxis2() { return &yAxis2_; }

    // This getter and the three after it return stored fields and never run a pending layout.
    // After a change that only marks the layout as pending they still give the earlier geometry,
    // and the fields start at 0.
    int Xorigin() const { return xOrigin_; }
    int Yorigin() const { return yOrigin_; }
    int Xend() const { return xEnd_; }
    int Yend() const { return yEnd_; }

    // Drawing straight on this canvas goes around the chart's own drawing calls, so it leaves no
    // record and a later replay cannot bring it back.
    TCanvas* Canvas() { return &canvas_; }
    bool PrinterMirroring() const { return printerMirroring_; }

    // Each event is also the signal below, for a form designer's connections.
    TNotifyEvent OnPaint;
    // Handlers may be left empty. Calling an empty std::function throws, which is why Fire tests
    // the event before calling it and sends the signal either way.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Layout and conversions.
    void CalculaDimensoes();
    int RealX2Canvas(float x);
    int RealY2Canvas(float y);
    // Takes pixels and returns its four results through the references. Being const, it cannot run
    // LayoutIfPending, so it works from the geometry last computed; the same holds for
    // CursorInPlotArea and PlotArea.
    void GetValues(int X, int Y, float& wx, float& wy, int& dx, int& dy) const;
    bool CursorInPlotArea(int X, int Y) const;
    TRect PlotArea() const;

    // Painting.
    void Paint();
    // Paints at once onto the surface, then shows it.
    void Repaint();
    bool InvalidateRegiao(const QRegion& region);
    // Canvas and box are arguments, so the grid is not tied to the widget's own canvas or to the
    // screen's plot rectangle.
    void DesenhaGrid(TCanvas* canvas, int left, int top, int width, int height);
    void Invalida(QObject* sender);
    void Atualiza();

    // Drawing calls.
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void MoveScaledTo(float x, float y);
    void LineScaledTo(float x, float y);
    void DrawSymbol(int X, int Y);
    void DrawSymbolScaled(float x, float y);
    // The span does not own its points; the caller's array must stay alive until the call returns.
    void PolyLine(std::span<const QPoint> points);
    // QPoint holds integers, so world positions passed here are whole numbers. A point at x = 2.5
    // needs MoveScaledTo and LineScaledTo, which take floats.
    void PolyLineScaled(std::span<const QPoint> points);
    void PolySymbol(std::span<const QPoint> points, bool connect);
    void PolySymbolScaled(std::span<const QPoint> points, bool connect);
    void SetSymbolStyle(TSymbolStyle shape, int halfSize, int penWidth, TColor penColor, TColor brushColor,
                        TBrushStyle brushStyle);
    void SymbolOut(int X, int Y, TCanvas* canvas);
    void SimularDashDot(TCanvas* canvas, QPoint from, QPoint to);

    // Printing into the open print job; boxes in inches.
    void Imprime(float left, float top, float width, float height);
    void PrintGrids(float left, float top, float width);
    // Only stores the flag. It neither opens a print job nor computes a printed geometry, so both
    // are the business of other calls.
    void SetPrintFlag(bool value) { printerMirroring_ = value; }

    // The recording.
    const QByteArray& Recording() const { return recording_; }
    void DesenhaGrafico(TCanvas* canvas);
    void getComandos(QStringList& lines) const;
    void RecalculaPontos();
    void Clear();
    // Forwards to Clear and does nothing else, so it is not another name for Repaint.
    void Refresh() { Clear(); }

signals:
    // Paint is already a method, so the signal that goes with OnPaint has this name; the other
    // signals are their event's name without On.
    void Painted(QObject* sender);
    void Click(QObject* sender);
    void DblClick(QObject* sender);
    void MouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Qt delivers the second press of a double click here instead of to mousePressEvent, and a
    // release still follows it.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Lets an axis reach the chart's private members, such as AxisChanged, without making them
    // public.
    friend class TAxis;
    // A nested class has access to the chart's private state, so a replay can work on members such
    // as replaying_ and the pen fields.
    class Replay;

    // Groups the six symbol settings so that RecordSymbolStyle can take them as one value. The
    // defaults are a circle with a black outline of width 1 and a solid white fill.
    struct SymbolStyle {
        TSymbolStyle shape = ssCircle;
        int halfSize = 5;
        int penWidth = 1;
        TColor penColor = 0x000000;
        TColor brushColor = 0xFFFFFF;
        TBrushStyle brushStyle = bsSolid;
    };

    // Calls the event when assigned, then sends its signal.
    template <class TEvent, class TSignal, class... TArgs>
    void Fire(const TEvent& event, TSignal signal, TArgs... args);
    void AxisChanged();
    void LayoutIfPending();
    void EnsureSurface();
    void Flush();
    // True during a replay even when atualizarControles is off; otherwise replayed calls would put
    // nothing on the canvas. With both flags off, a call made now is left for a later paint.
    bool Drawn() const { return atualizarControles || replaying_; }
    // A replay must not record, or the recording would grow while it is being read. Modes other
    // than pmCopy are left out too: a line drawn under pmNotXor reaches the canvas at most once
    // and is absent from the next replay.
    bool Recorded() const { return penMode_ == pmCopy && !replaying_; }
    bool OnPrinter(const TCanvas* canvas) const;
    TCanvas* PrinterCanvas() const;
    // Returns the axis itself, not a copy, so changes made through the result stick. It is not
    // const, so const methods cannot call it.
    TAxis& SelectedYAxis() { return useSecondYAxis_ ? yAxis2_ : yAxis_; }
    void SelectYAxis(bool second);
    void ComputeScreenYScale();
    void ComputePrintedYScale();
    bool ComputePrintedGeometry(int boxLeft, int boxTop, int boxWidth, int boxHeight);
    void PrintFrame();
    // Axis and canvas are both parameters, so one routine can serve all three axes and either
    // output; the three measuring methods below are built the same way.
    void AnnotateAxis(TAxis& axis, TCanvas* canvas, int a, int b, int c, int d);
    int NumberHeight(TAxis& axis, TCanvas* canvas);
    int NumberWidth(TAxis& axis, TCanvas* canvas);
    int TitleHeight(TAxis& axis, TCanvas* canvas);
    int PrintedColumn(float x) const;
    int PrintedRow(float y);
    void ScreenLine(int X, int Y);
    void PrinterLine(QPoint to);
    void SetScreenPen();
    void DrawSampleCurve();

    // The records of the recording; qvrGraphRecording.cpp holds their byte format.
    void RecordMove(float x, float y);
    // Positions are floats with about seven significant digits: 16777217 would come back as
    // 16777216. Large world values with small differences between them lose detail here.
    void RecordLine(float x, float y);
    void RecordSymbol(float x, float y);
    // Recorded positions are in world units and mean nothing without their Y axis, so a switch has
    // to stand in the recording at the point where it happened. Its order among the lines and
    // symbols matters.
    void RecordYAxis(bool second);
    void RecordPenColor(TColor color);
    void RecordPenStyle(TPenStyle style);
    void RecordPenWidth(int width);
    void RecordSymbolStyle(const SymbolStyle& style);

    // Declared before canvas_ on purpose of lifetime: members are destroyed in reverse order, so
    // the image outlives the canvas. Keep this order.
    QImage surface_;
    TCanvas canvas_;
    TAxis xAxis_;
    TAxis yAxis_;
    TAxis yAxis2_;
    TFont titleFont_;

    bool border_ = true;
    TColor color_;
    TColor highlightColor_;
    TColor shadowColor_;
    TColor plotAreaColor_;
    bool majorGrid_ = true;
    bool minorGrid_ = true;
    TColor majorGridColor_;
    TColor minorGridColor_;
    int minorXGridDivisions_ = 5;
    int minorYGridDivisions_ = 5;
    int penWidth_ = 1;
    TColor penColor_;
    TPenMode penMode_ = pmCopy;
    TPenStyle penStyle_ = psSolid;
    TPlotDestination plotDestination_ = ScreenOnly;
    int printerPenWidth_ = 1;
    bool secondYaxis_ = false;
    bool useSecondYAxis_ = false;
    int tbMargin_ = 10;
    int lrMargin_ = 10;
    QString title_;
    int titleOffset_ = 5;
    // Independent of symbol_.halfSize, which starts at 5 while this starts at 0.
    int symbolSize_ = 0;

    QByteArray recording_;
    TColor startColor_;
    SymbolStyle symbol_;

    int xOrigin_ = 0;
    int yOrigin_ = 0;
    int xEnd_ = 0;
    int yEnd_ = 0;
    int plotWidth_ = 0;
    int plotHeight_ = 0;
    float screenScaleX_ = 0;
    // One value serves both Y axes, so it fits only the axis it was computed for. If 200 pixels
    // span 10 units on one axis and 1000 on the other, they need 20 and 0.2 pixels per unit, so a
    // switch calls for a new scale.
    float screenScaleY_ = 0;

    // Fixed at construction; a chart cannot enter or leave design mode later.
    const bool designing_;
    // Starts true because no geometry exists yet: the plot fields above are still 0.
    bool layoutPending_ = true;
    // Must go back to false when a replay ends. Left true, Recorded would refuse every later call
    // and Drawn would draw each one at once.
    bool replaying_ = false;
    bool printerMirroring_ = false;
    bool painting_ = false;
    bool needsPaint_ = true;

    // Kept per direction because a printer's two resolutions can differ: at 600 by 300 dots per
    // inch, a one-inch square is 600 dots wide and 300 high.
    int printerResX_ = 0;
    int printerResY_ = 0;
    int boxLeft_ = 0;
    int boxTop_ = 0;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    int printedLeft_ = 0;
    int printedTop_ = 0;
    int printedRight_ = 0;
    int printedBottom_ = 0;
    int printedWidth_ = 0;
    int printedHeight_ = 0;
    float printedScaleX_ = 1.0f;
    float printedScaleY_ = 1.0f;
    float printedFactorX_ = 0;
    float printedFactorY_ = 0;
};

// A forward declaration is enough, since Register only takes a reference; this spares users of the
// chart the palette's header.
class TPaleta;

namespace qvrGraph {
// Puts TqvrGraph on the palette page "TALVORAN".
void Register(TPaleta& paleta);
}  // namespace qvrGraph
