/*
 * Checks a chart widget by reading back its layout numbers, recorded bytes, text form and canvas
 * pixels. Drawing calls go into a byte recording in world units; Repaint replays it, and with
 * atualizarControles set the calls also draw at once. WithoutFonts comes first where exact plot
 * pixels matter, and with default settings leaves a plot from (17, 17) to (209, 209). Dash
 * patterns are measured with InkRuns on a separate image, and the last two tests compare event
 * handlers with Qt signals and look up the pen properties by name.
 */
#include "controls/qvrGraph.h"
#include "tests/support/LocaleScope.h"

#include <QLocale>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Green = 0x00FF00;
constexpr TColor White = 0xFFFFFF;

// A chart without any text: its layout depends on margins, ticks and divisions alone.
void WithoutFonts(TqvrGraph& graph)
{
    // Font metrics differ between machines, so any title or axis text would shift the origin and
    // upset the exact pixel numbers in these tests.
    graph.SetTitle("");
    for (TAxis* axis : {graph.XAxis(), graph.YAxis(), graph.YAxis2()}) {
        axis->SetUseCustomAnnotation(true);
        axis->SetAxisLabel("");
    }
}

// Takes int because a value above 127, such as 0xC0, may not fit a char and would be refused as
// narrowing inside braces.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Three divisions of 64 pixels make a plot of 192, so the far edges are at 17 + 192 = 209, and
// another 17 pixels beyond them give a side of 226.
TEST(qvrGraphTest, LayoutOfAChartWithoutFonts)
{
    TqvrGraph graph;
    EXPECT_EQ(graph.size(), QSize(300, 300)) << "until the first layout";
    WithoutFonts(graph);
    graph.CalculaDimensoes();
    EXPECT_EQ(graph.Xorigin(), 17);
    EXPECT_EQ(graph.Yend(), 17);
    EXPECT_EQ(graph.Xend(), 209);
    EXPECT_EQ(graph.Yorigin(), 209);
    EXPECT_EQ(graph.size(), QSize(226, 226));
    EXPECT_EQ(graph.PlotArea(), (TRect{17, 17, 209, 209}));

    graph.SetTBmargin(-30);
    graph.CalculaDimensoes();
    EXPECT_EQ(graph.TBmargin(), 30);
    EXPECT_EQ(graph.Yend(), 37) << "the bottom margin follows the larger top margin";
    EXPECT_EQ(graph.height(), 37 + 37 + 192);
    EXPECT_EQ(graph.Xorigin(), 17);
}

// Text sizes depend on the fonts present, so only the bare margin of 17 and the symmetry of the
// sides are compared. Three divisions carry four numbers.
TEST(qvrGraphTest, LayoutWithFontsMakesRoomForTitleAndNumbers)
{
    TqvrGraph graph;
    graph.Paint();
    EXPECT_GT(graph.Yend(), 17);
    EXPECT_GT(graph.Xorigin(), 17);
    EXPECT_EQ(graph.width(), graph.Xend() + graph.Xorigin());
    EXPECT_EQ(graph.height(), graph.Yend() + graph.Yorigin());
    EXPECT_EQ(graph.XAxis()->Numbers(), QStringList({"0.0", "10.0", "20.0", "30.0"}));
}

TEST(qvrGraphTest, SettersRefuseValuesThatBreakTheArithmetic)
{
    TqvrGraph graph;
    TAxis* axis = graph.XAxis();
    axis->SetNumberOfDivisions(-4);
    EXPECT_EQ(axis->NumberOfDivisions(), 4);
    axis->SetNumberOfDivisions(0);
    EXPECT_EQ(axis->NumberOfDivisions(), 1);
    // The scale is a divisor when values become pixels (64 / 10 = 6.4 per unit), so 0 is ignored
    // and the earlier 10 stays, while a negative scale is kept.
    axis->SetScalePerDivision(0);
    EXPECT_EQ(axis->ScalePerDivision(), 10.0);
    axis->SetScalePerDivision(-2);
    EXPECT_EQ(axis->ScalePerDivision(), -2.0);
    axis->SetAxisLabelOffset(-3);
    EXPECT_EQ(axis->AxisLabelOffset(), -3);
    axis->SetDivisionWidth(-50);
    EXPECT_EQ(axis->DivisionWidth(), 50);
}

TEST(qvrGraphTest, ZeroWidthsAndDivisionsDoNotDivideByZero)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.XAxis()->SetDivisionWidth(0);
    graph.SetMinorXGridDivisions(0);
    graph.SetMinorYGridDivisions(0);
    graph.Paint();
    // Starting at -1 shows that GetValues writes its results. The point is on the left edge and
    // must count as inside a plot of no width: outside, wy would be 0 instead of 1.5625.
    float wx = -1, wy = -1;
    int dx, dy;
    graph.GetValues(graph.Xorigin(), graph.Yorigin() - 10, wx, wy, dx, dy);
    EXPECT_EQ(wx, 0.0f);
    EXPECT_FLOAT_EQ(wy, 10.0f / 64 * 10);
}

TEST(qvrGraphTest, WorldAndPixelsConvertBothWays)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    // 64 pixels per 10 units: 6.4 pixels per unit from (17, 209).
    EXPECT_EQ(graph.RealX2Canvas(1.5f), 27);
    // World Y grows upward and pixel rows grow downward, so the rounded offset is subtracted: 2
    // units are 12.8 pixels, rounded to 13, and 209 - 13 = 196.
    EXPECT_EQ(graph.RealY2Canvas(2.0f), 196);
    // The offset is rounded before the origin is added: -12.7 + 0.5 = -12.2 truncates to -12,
    // giving 5. Rounding the sum, 4.8, would give 4.
    EXPECT_EQ(graph.RealX2Canvas(-12.7f / 6.4f), 17 - 12) << "add 0.5 and truncate toward zero";

    float wx, wy;
    int dx, dy;
    graph.GetValues(27, 196, wx, wy, dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 13);
    EXPECT_FLOAT_EQ(wx, 1.5625f);
    EXPECT_FLOAT_EQ(wy, 2.03125f);
    graph.GetValues(16, 100, wx, wy, dx, dy);
    EXPECT_EQ(wx, 0.0f) << "outside the plot area";
    EXPECT_EQ(wy, 0.0f);
    EXPECT_EQ(dx, -1);
    EXPECT_TRUE(graph.CursorInPlotArea(209, 17));
    EXPECT_FALSE(graph.CursorInPlotArea(210, 17));

    // With 100 units per 64 pixels, 50 lies 32 pixels up. The two switches act separately:
    // UseSecondYAxis steers world to pixel, while GetValues follows SecondYaxis, so the same 32
    // pixels read as 5 before that is set and as 50 after.
    graph.YAxis2()->SetScalePerDivision(100);
    graph.SetUseSecondYAxis(true);
    EXPECT_EQ(graph.RealY2Canvas(50), 209 - 32);
    graph.GetValues(27, 177, wx, wy, dx, dy);
    EXPECT_FLOAT_EQ(wy, 5.0f) << "without SecondYaxis pixel values stay on the first axis";
    graph.SetSecondYaxis(true);
    graph.GetValues(graph.Xorigin(), graph.Yorigin() - 32, wx, wy, dx, dy);
    EXPECT_FLOAT_EQ(wy, 50.0f);
}

TEST(qvrGraphTest, WorldValuesFarOutsideTheAxesKeepTheirDirection)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.atualizarControles = true;
    graph.Repaint();
    const int row = graph.RealY2Canvas(5);
    graph.MoveScaledTo(15, 5);
    // 1e12 units at 6.4 pixels each exceed the range of int, so an unchecked conversion could end
    // on either side. The line starts at 17 + 96 = 113, which is why ink belongs at 200 and not at
    // 50.
    graph.LineScaledTo(1e12f, 5);
    EXPECT_EQ(graph.Canvas()->Pixel(200, row), Red) << "to the right, past the plot";
    EXPECT_NE(graph.Canvas()->Pixel(50, row), Red);
    EXPECT_GT(graph.RealX2Canvas(1e12f), graph.Xend());
    EXPECT_GT(graph.RealY2Canvas(-1e12f), graph.Yorigin());
}

// Pixel calls are recorded as world values: the symbol at 17 + 32 is stored as 32 / 6.4 = 5, and
// the line to (5, 5), outside the plot, as 0, 0, matching what GetValues returns there. A repeated
// colour is stored twice, and pen width -3 is stored as 3.
TEST(qvrGraphTest, RecordsKnownCallsByteForByte)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    // clang-format off
    const struct {
        const char* call;
        std::function<void(TqvrGraph&)> draw;
        QByteArray bytes;
    } cases[] = {
        {"move", [](TqvrGraph& g) { g.MoveScaledTo(1.5f, 2.0f); },
         Bytes({0x01, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x40})},
        {"line", [](TqvrGraph& g) { g.LineScaledTo(-1.0f, 0.5f); },
         Bytes({0x02, 0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x00, 0x3F})},
        {"symbol style", [](TqvrGraph& g) { g.SetSymbolStyle(ssTriangleUp, 5, 1, 0x000000, 0xFFFFFF, bsSolid); },
         Bytes({0x0B, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x00, 0x05, 0, 0, 0})},
        {"colour twice", [](TqvrGraph& g) { g.SetPlotColor(Blue); g.SetPlotColor(Blue); },
         Bytes({0x07, 0, 0, 0xFF, 0, 0x07, 0, 0, 0xFF, 0})},
        {"pen width", [](TqvrGraph& g) { g.SetPenWidth(-3); }, Bytes({0x09, 3, 0, 0, 0})},
        {"pen style", [](TqvrGraph& g) { g.SetPenStyle(psDot); }, Bytes({0x08, 2})},
        {"pixel line outside", [](TqvrGraph& g) { g.LineTo(5, 5); }, Bytes({0x02, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"pixel symbol", [](TqvrGraph& g) { g.DrawSymbol(17 + 32, 209); },
         Bytes({0x0A, 0x00, 0x00, 0xA0, 0x40, 0, 0, 0, 0})},
        {"second axis", [](TqvrGraph& g) { g.SetUseSecondYAxis(true); }, Bytes({0x06})},
        {"screen off", [](TqvrGraph& g) { g.ScreenEnabled = false; g.LineScaledTo(1, 1); g.SetPlotColor(Red); },
         QByteArray()},
        {"empty polyline", [](TqvrGraph& g) { g.PolyLine({}); }, QByteArray()},
    };
    // clang-format on
    for (const auto& c : cases) {
        // One graph serves all the cases. The screen-off case leaves the flag false, and the bytes
        // of the previous case would otherwise be compared with the next.
        graph.ScreenEnabled = true;
        graph.Clear();
        c.draw(graph);
        EXPECT_EQ(graph.Recording().toHex(' '), c.bytes.toHex(' ')) << c.call;
    }
}

// Calls and lines do not match one to one: SetSymbolStyle gives six lines, and SetUseSecondYAxis
// gives none although it is recorded.
TEST(qvrGraphTest, TextFormListsOneLinePerStep)
{
    TqvrGraph graph;
    graph.MoveScaledTo(1.5f, 2.0f);
    graph.LineScaledTo(0.1f, 3.0f);
    graph.SetPlotColor(Blue);
    graph.SetPenStyle(psDash);
    graph.SetPenWidth(2);
    graph.SetUseSecondYAxis(true);
    graph.DrawSymbolScaled(-2.25f, 1e-3f);
    graph.SetSymbolStyle(ssStar, 7, 2, 0x0000FF, -1, bsClear);

    // A program text: the decimal separator is a point whatever the locale.
    QStringList lines{"kept"};
    {
        // German writes a decimal comma, so numbers formatted through the default locale would
        // read 1,5. The list already holds an entry because getComandos must append, not replace.
        const LocaleScope german(QLocale(QLocale::German));
        graph.getComandos(lines);
    }
    EXPECT_EQ(lines, QStringList({
                         "kept",
                         "pCanvas->MoveTo(1.5, 2);",
                         "pCanvas->LineTo(0.100000001490116, 3);",
                         "pCanvas->Pen->Color = 16711680;",
                         "pCanvas->Pen->Style = 1;",
                         "pCanvas->Pen->Width = 2;",
                         "DrawSymbolScaled(-2.25, 0.00100000004749745);",
                         "SymbolStyle       = 7;",
                         "SymbolPenWidth    = 2;",
                         "SymbolBorderColor = 255;",
                         "SymbolFillColor   = -1;",
                         "SymbolFillStyle   = 1;",
                         "SymbolHalfHeight  = 7;",
                     }));

    QStringList none;
    graph.Clear();
    graph.getComandos(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(qvrGraphTest, ReplayUsesTheStartColourThenTheRecordedOnes)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.SetPenWidth(3);
    graph.Clear();
    graph.MoveScaledTo(0, 5);
    graph.LineScaledTo(30, 5);
    graph.SetPlotColor(Blue);
    graph.MoveScaledTo(0, 20);
    graph.LineScaledTo(30, 20);
    // With the screen off the setter changes the pen but records nothing, so green is the current
    // colour without being in the recording, and the checks below can tell the two apart.
    graph.ScreenEnabled = false;
    graph.SetPlotColor(Green);
    graph.ScreenEnabled = true;
    const QByteArray recorded = graph.Recording();
    // Replaying changes the pen from step to step. It must not add those steps again, or the
    // recording would grow at each repaint, nor leave the pen blue.
    graph.Repaint();
    EXPECT_EQ(graph.Recording(), recorded) << "a replay records nothing";

    TCanvas* canvas = graph.Canvas();
    EXPECT_EQ(canvas->Pixel(100, graph.RealY2Canvas(5)), Red) << "the colour of the emptied recording";
    EXPECT_EQ(canvas->Pixel(100, graph.RealY2Canvas(20)), Blue);
    EXPECT_EQ(graph.PenColor(), Green) << "the replay gives the pen values back";
    EXPECT_EQ(graph.PenWidth(), 3);
}

TEST(qvrGraphTest, LinesAreClippedToThePlotAreaAndSymbolsAreNot)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.atualizarControles = true;
    graph.Repaint();
    TCanvas* canvas = graph.Canvas();
    graph.MoveTo(100, 100);
    graph.LineTo(300, 100);
    EXPECT_EQ(canvas->Pixel(209, 100), Red) << "right edge included";
    EXPECT_NE(canvas->Pixel(210, 100), Red);

    graph.SetSymbolStyle(ssSquare, 5, 1, Blue, Blue, bsSolid);
    // The centre is on the right edge and the half size is 5, so the square reaches 209 + 5 = 214,
    // past the limit that cuts lines.
    graph.DrawSymbol(209, 50);
    EXPECT_EQ(canvas->Pixel(214, 50), Blue);
}

TEST(qvrGraphTest, XorLineIsDrawnButNotRecorded)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.atualizarControles = true;
    graph.Repaint();
    graph.MoveScaledTo(0, 5);
    // Taken after the copy-mode move, so an equal recording later shows that the mode change, the
    // xor move and the xor line add nothing. The move leaves the mode pending; the line uses it
    // up.
    const QByteArray before = graph.Recording();
    graph.SetPenMode(pmXor);
    graph.MoveScaledTo(0, 15);
    graph.LineScaledTo(30, 15);
    EXPECT_EQ(graph.Recording(), before);
    EXPECT_EQ(graph.PenMode(), pmCopy) << "a one-shot mode";
    EXPECT_EQ(graph.Canvas()->Pixel(100, graph.RealY2Canvas(15)), 0xFFFF00) << "white xor red";

    // A line takes nine bytes: one for the kind of step and four for each of its two floats.
    graph.LineScaledTo(30, 25);
    EXPECT_EQ(graph.Recording().size(), before.size() + 9) << "the next line records again";
}

TEST(qvrGraphTest, XorModeOutlivesTheRepaintItsSetterAsks)
{
    // The repaint replays a recorded line; that line must neither take the pending mode nor
    // use it up before the caller's own line.
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.atualizarControles = true;
    graph.MoveScaledTo(0, 5);
    graph.LineScaledTo(30, 5);
    graph.Repaint();
    const QByteArray before = graph.Recording();
    // With atualizarControles set this call repaints, which replays the line at 5. Drawn in xor
    // mode that line would be 0xFFFF00, and if it used up the mode, the caller's line would be
    // drawn in copy mode and recorded.
    graph.SetPenMode(pmXor);
    EXPECT_EQ(graph.Canvas()->Pixel(100, graph.RealY2Canvas(5)), Red) << "the replay draws in copy mode";
    EXPECT_EQ(graph.PenMode(), pmXor);
    graph.MoveScaledTo(0, 15);
    graph.LineScaledTo(30, 15);
    EXPECT_EQ(graph.Recording(), before);
    EXPECT_EQ(graph.Canvas()->Pixel(100, graph.RealY2Canvas(15)), 0xFFFF00);
    EXPECT_EQ(graph.PenMode(), pmCopy);
}

TEST(qvrGraphTest, WithoutImmediateDrawingTheNextPaintShowsTheCalls)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.Repaint();
    const int row = graph.RealY2Canvas(5);
    graph.MoveScaledTo(0, 5);
    graph.LineScaledTo(30, 5);
    EXPECT_EQ(graph.Canvas()->Pixel(100, row), White);
    graph.Repaint();
    EXPECT_EQ(graph.Canvas()->Pixel(100, row), Red);
}

TEST(qvrGraphTest, LaterPointsReplayOnTheSecondAxis)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.SetSecondYaxis(true);
    graph.YAxis2()->SetScalePerDivision(100);
    graph.SetPenWidth(3);
    graph.Clear();
    graph.MoveScaledTo(0, 10);
    graph.LineScaledTo(30, 10);
    // The switch is recorded between the two lines, so a replay has to start on the first axis and
    // change here. On the second axis throughout, 10 would lie 6 pixels up instead of 64; on the
    // first, 200 would lie 1280 up, outside the plot.
    graph.SetUseSecondYAxis(true);
    graph.MoveScaledTo(0, 200);
    graph.LineScaledTo(30, 200);
    graph.Repaint();
    EXPECT_EQ(graph.Canvas()->Pixel(100, graph.Yorigin() - 64), Red) << "10 on the first axis";
    EXPECT_EQ(graph.Canvas()->Pixel(100, graph.Yorigin() - 128), Red) << "200 on the second";
    EXPECT_TRUE(graph.UseSecondYAxis()) << "the selection the recording ends with";
}

TEST(qvrGraphTest, SymbolShapesFollowTheHalfSize)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.atualizarControles = true;
    graph.Repaint();
    TCanvas* canvas = graph.Canvas();
    graph.SetSymbolStyle(ssTriangleUp, 5, 1, Blue, Blue, bsSolid);
    // Pixel rows grow downward, so the apex is at 100 - 7 = 93 and the base at 100 + 3 = 103;
    // neither is 5 away from the centre.
    graph.DrawSymbol(100, 100);
    EXPECT_EQ(canvas->Pixel(100, 93), Blue) << "apex at b = 7";
    EXPECT_NE(canvas->Pixel(100, 92), Blue);
    EXPECT_EQ(canvas->Pixel(96, 103), Blue) << "base at a = 3";
    EXPECT_NE(canvas->Pixel(100, 105), Blue);

    // Style 8 lies past ssStar, which the text form prints as 7. SymbolOut draws nothing for it
    // but still moves the pen to the point.
    graph.SetSymbolStyle(static_cast<TSymbolStyle>(8), 5, 1, Blue, Blue, bsSolid);
    graph.SymbolOut(150, 150, canvas);
    EXPECT_EQ(canvas->PenPos(), QPoint(150, 150));
    EXPECT_NE(canvas->Pixel(150, 150), Blue);
}

TEST(qvrGraphTest, DesignModeShowsTheSampleCurveInsteadOfTheDrawing)
{
    TqvrGraph graph(nullptr, true);
    WithoutFonts(graph);
    graph.SetUseSecondYAxis(true);
    EXPECT_TRUE(graph.Recording().isEmpty()) << "no axis record while designing";
    // On the first axis again, 15 is 96 pixels up, so a replayed line would show in row 209 - 96 =
    // 113.
    graph.SetUseSecondYAxis(false);
    graph.MoveScaledTo(0, 15);
    graph.LineScaledTo(30, 15);
    graph.Repaint();
    EXPECT_EQ(graph.Canvas()->Pixel(graph.Xorigin() + 1, graph.Yorigin() - 1), Red);
    EXPECT_NE(graph.Canvas()->Pixel(100, graph.RealY2Canvas(15)), Red) << "nothing replayed";
}

// Marks where a horizontal line has ink, as runs from..to inclusive.
std::vector<std::pair<int, int>> InkRuns(const TCanvas& canvas, int row, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = from; x <= to; ++x) {
        if (canvas.Pixel(x, row) == White)
            continue;
        // The empty test comes first because back() has no element to return before the first ink
        // is found.
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

TEST(qvrGraphTest, DashDotSimulationDrawsPieces)
{
    // At 75 pixels per inch a screen canvas uses the lengths a 300-dot printer uses.
    QImage image(260, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(75 / 0.0254));
    image.setDotsPerMeterY(qRound(75 / 0.0254));
    TCanvas canvas(&image);
    TqvrGraph graph;
    using Runs = std::vector<std::pair<int, int>>;

    // A dash is 47 pixels and its gap 35, so dashes start at 0, 82 and 164. The last one stops at
    // 199 because the end point itself gets no ink.
    canvas.Pen()->SetStyle(psDash);
    graph.SimularDashDot(&canvas, {0, 5}, {200, 5});
    EXPECT_EQ(InkRuns(canvas, 5, 0, 259), (Runs{{0, 46}, {82, 128}, {164, 199}}));
    EXPECT_EQ(canvas.Pen()->Style(), psDash) << "the style comes back";

    canvas.Pen()->SetStyle(psDot);
    // Dots are 6 pixels with the same gap of 35. The third covers 82 to 87, and the gap after it
    // would pass the end at 100, so it is inked too and both join into one run up to 99.
    graph.SimularDashDot(&canvas, {0, 10}, {100, 10});
    EXPECT_EQ(InkRuns(canvas, 10, 0, 259), (Runs{{0, 5}, {41, 46}, {82, 99}}))
        << "the element that passes the end draws up to it, a gap too";

    canvas.Pen()->SetStyle(psDashDot);
    // The gaps are 21 pixels here: the dash ends at 46, the dot covers 68 to 73, and the next dash
    // starts at 95.
    graph.SimularDashDot(&canvas, {0, 15}, {120, 15});
    EXPECT_EQ(InkRuns(canvas, 15, 0, 259), (Runs{{0, 46}, {68, 73}, {95, 119}}));

    canvas.Pen()->SetStyle(psDash);
    graph.SimularDashDot(&canvas, {30, 18}, {30, 18});
    EXPECT_EQ(canvas.Pixel(30, 18), White) << "no length, no line";
}

}  // namespace

TEST(qvrGraphTest, EveryEventIsAlsoASignalWithTheSameArguments)
{
    TqvrGraph grafico;
    std::vector<QString> events;
    std::vector<QString> signalled;
    // The returned handler fits both the event member and the signal, so both logs share one
    // format. It holds the log by reference, and notes only whether a sender is present, since an
    // address would change between runs.
    const auto mouse = [](std::vector<QString>& log, const char* name) {
        return [&log, name](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
            log.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6")
                              .arg(name)
                              .arg(sender != nullptr)
                              .arg(int(button))
                              .arg(int(shift))
                              .arg(x)
                              .arg(y));
        };
    };
    const auto moved = [](std::vector<QString>& log) {
        return [&log](QObject* sender, Qt::KeyboardModifiers shift, int x, int y) {
            log.push_back(QStringLiteral("move %1 %2 %3 %4").arg(sender != nullptr).arg(int(shift)).arg(x).arg(y));
        };
    };
    const auto notify = [](std::vector<QString>& log, const char* name) {
        return
            [&log, name](QObject* sender) { log.push_back(QStringLiteral("%1 %2").arg(name).arg(sender != nullptr)); };
    };
    grafico.OnMouseDown = mouse(events, "down");
    grafico.OnMouseUp = mouse(events, "up");
    grafico.OnMouseMove = moved(events);
    grafico.OnClick = notify(events, "click");
    grafico.OnDblClick = notify(events, "double");
    grafico.OnPaint = notify(events, "paint");
    QObject::connect(&grafico, &TqvrGraph::MouseDown, &grafico, mouse(signalled, "down"));
    QObject::connect(&grafico, &TqvrGraph::MouseUp, &grafico, mouse(signalled, "up"));
    QObject::connect(&grafico, &TqvrGraph::MouseMove, &grafico, moved(signalled));
    QObject::connect(&grafico, &TqvrGraph::Click, &grafico, notify(signalled, "click"));
    QObject::connect(&grafico, &TqvrGraph::DblClick, &grafico, notify(signalled, "double"));
    QObject::connect(&grafico, &TqvrGraph::Painted, &grafico, notify(signalled, "paint"));

    grafico.Paint();
    QTest::mousePress(&grafico, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 50));
    QTest::mouseMove(&grafico, QPoint(42, 51));
    QTest::mouseRelease(&grafico, Qt::LeftButton, Qt::ShiftModifier, QPoint(42, 51));
    QTest::mouseDClick(&grafico, Qt::LeftButton, Qt::NoModifier, QPoint(42, 51));

    EXPECT_EQ(events.front(), "paint 0") << "a paint names no sender";
    // The fields are sender present, left button 1, Shift 0x02000000 = 33554432, then the
    // position. A search is used because other events may be logged in between.
    EXPECT_NE(std::find(events.begin(), events.end(), "down 1 1 33554432 40 50"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "click 1"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "double 1"), events.end());
    EXPECT_EQ(signalled, events);
}

TEST(qvrGraphTest, PenModeAndStyleAreEnumerationsListedByName)
{
    TqvrGraph grafico;
    const QMetaObject& meta = TqvrGraph::staticMetaObject;
    for (const char* name : {"PenMode", "PenStyle"}) {
        // The names can only be listed if the property's type is a registered enumeration. Its
        // scope is CanvasTypes and not the widget class, so a lookup has to go through the
        // property.
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isEnumType()) << name;
        EXPECT_STREQ(property.enumerator().scope(), "CanvasTypes") << name;
    }
    const QMetaEnum modes = meta.property(meta.indexOfProperty("PenMode")).enumerator();
    EXPECT_STREQ(modes.valueToKey(grafico.PenMode()), "pmCopy");
    EXPECT_EQ(modes.keyToValue("CanvasTypes::pmNotXor"), pmNotXor);
    EXPECT_TRUE(grafico.setProperty("PenStyle", QVariant::fromValue(psDot)));
    EXPECT_EQ(grafico.PenStyle(), psDot);
    // A property of an enumeration type accepts a plain number, so nothing before the setter stops
    // 99; the mode keeps its earlier value.
    grafico.setProperty("PenMode", 99);
    EXPECT_EQ(grafico.PenMode(), pmCopy) << "a number outside the modes is refused";
}
