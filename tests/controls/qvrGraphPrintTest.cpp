/*
 * Prints charts into a temporary PDF and checks the result as a 300-dot picture or as text. A
 * printed drawing arises in two ways: Imprime replays what was recorded into a box given in
 * inches, while PrintGrids opens a printed plot into which later calls are mirrored. Both need a
 * job opened by BeginDoc, and the file is read after EndDoc. The expected positions follow from
 * scaling the 226-pixel chart without text to the box.
 */
#include "controls/qvrGraph.h"
#include "platform/ui/Printer.h"
#include "tests/support/ExternalTools.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// TColor keeps blue in the high byte and red in the low one.
constexpr TColor Blue = 0xFF0000;

// Rendering the PDF may blend colours at the edges, so a small difference per channel is accepted.
bool Near(QColor a, QColor b) { return ColorsNear(a, b, 24); }

class qvrGraphPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pdf = dir.filePath("chart.pdf");
        Printer()->SetOutputPdf(pdf);
    }
    void TearDown() override { Printer()->SetOutputPdf({}); }

    // One page of the printed file at the printer's 300 dots per inch.
    QImage Page(int number)
    {
        const QString prefix = dir.filePath(QString("page%1").arg(number));
        RunTool("pdftoppm", {"-r", "300", "-f", QString::number(number), "-l", QString::number(number), "-png",
                             "-singlefile", pdf, prefix});
        // A page that does not exist gives a null image, which the caller has to check for.
        return QImage(prefix + ".png");
    }

    // A chart without text, whose 192-pixel plot sits at 17 in a 226-pixel control.
    static void WithoutFonts(TqvrGraph& graph)
    {
        graph.SetTitle("");
        for (TAxis* axis : {graph.XAxis(), graph.YAxis(), graph.YAxis2()}) {
            axis->SetUseCustomAnnotation(true);
            axis->SetAxisLabel("");
        }
    }

    // Removed with its contents when the fixture is destroyed, so no test sees another's pages.
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(qvrGraphPrintTest, PrintsTheChartIntoItsBoxOnTheRecordedPlace)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    graph.SetPrinterPenWidth(5);
    graph.Clear();
    graph.SetPlotColor(Blue);
    // The axis runs from 0 to 30, so the line overshoots it on both sides and shows whether it is
    // clipped.
    graph.MoveScaledTo(-10, 15);
    graph.LineScaledTo(40, 15);

    Printer()->BeginDoc();
    graph.Imprime(1, 1, 2, 2);
    Printer()->EndDoc();
    // Imprime must leave the screen switched on and mirroring off, or later drawing calls would go
    // to the wrong place.
    EXPECT_TRUE(graph.ScreenEnabled);
    EXPECT_FALSE(graph.PrinterMirroring());

    // Box 600 dots from (300, 300); plot 510 dots (192 x 600 / 226) centred from 345 to 855;
    // 17 dots per world unit, so y 15 lies 255 dots above the bottom: row 600.
    const QImage page = Page(1);
    // The width of A4 at 300 dots, which makes a pixel of the picture one printer dot.
    ASSERT_EQ(page.width(), 2480);
    const QColor blue(0, 0, 255);
    EXPECT_TRUE(Near(page.pixelColor(600, 600), blue));
    EXPECT_TRUE(Near(page.pixelColor(850, 601), blue));
    EXPECT_FALSE(Near(page.pixelColor(330, 600), blue)) << "clipped to the printed plot";
    // Column 870 lies between the plot's end at 855 and the box's end at 900.
    EXPECT_FALSE(Near(page.pixelColor(870, 600), blue));
    EXPECT_TRUE(Near(page.pixelColor(400, 400), Qt::white)) << "plot area";
    EXPECT_TRUE(Near(page.pixelColor(345, 500), Qt::black)) << "major grid at the printed left";
    EXPECT_TRUE(Near(page.pixelColor(320, 500), ColorToQColor(graph.Color()))) << "frame";
    EXPECT_TRUE(Near(page.pixelColor(290, 500), Qt::white)) << "outside the box";
}

TEST_F(qvrGraphPrintTest, TitleAndNumbersArePrintedAsText)
{
    TqvrGraph graph;
    graph.SetTitle("Heartrate");
    Printer()->BeginDoc();
    graph.Imprime(1, 1, 3, 3);
    Printer()->EndDoc();

    const QString words = RunTool("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression title(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Heartrate</word>)re");
    const auto match = title.match(words);
    ASSERT_TRUE(match.hasMatch()) << words.toStdString();
    const double centre = (match.captured(1).toDouble() + match.captured(3).toDouble()) / 2;
    // The box starts one inch in and is three wide: 72 + 108 = 180 points.
    EXPECT_NEAR(centre, 72 + 3 * 72 / 2.0, 2.0) << "centred in the box";
    EXPECT_GT(match.captured(2).toDouble(), 72.0);
    EXPECT_NEAR(match.captured(4).toDouble() - match.captured(2).toDouble(), 10 * 1.15, 2.5)
        << "10 points at the printer's resolution";
    for (const char* number : {"0.0", "10.0", "20.0", "30.0"}) {
        // The brackets of the neighbouring tags are part of the search, or "0.0" would be found
        // inside "10.0".
        EXPECT_TRUE(words.contains(QString(">%1<").arg(number))) << number;
    }
}

// PrintGrids fixes the printed plot, and with the destination Both each call draws on screen and
// on paper. A repaint replays the recording on screen alone, so page two stays empty.
TEST_F(qvrGraphPrintTest, MirroredCallsPrintOnceAndRepaintsDoNotResendThem)
{
    TqvrGraph graph;
    WithoutFonts(graph);
    Printer()->BeginDoc();
    graph.PrintGrids(1, 1, 2);
    graph.SetPlotDestination(Both);
    graph.SetPrinterPenWidth(5);
    graph.SetPlotColor(Blue);
    graph.MoveScaledTo(0, 15);
    graph.LineScaledTo(30, 15);
    // Screen pixels of world (0, 10) and (30, 10): printed where the printed plot has them.
    graph.MoveTo(17, 145);
    graph.LineTo(209, 145);
    Printer()->NewPage();
    graph.Repaint();
    Printer()->EndDoc();

    const QImage first = Page(1);
    EXPECT_TRUE(Near(first.pixelColor(600, 600), QColor(0, 0, 255))) << "the same place as Imprime";
    EXPECT_TRUE(Near(first.pixelColor(600, 685), QColor(0, 0, 255))) << "10 units, 170 dots above the bottom";
    EXPECT_FALSE(Near(first.pixelColor(100, 145), QColor(0, 0, 255))) << "not at the screen pixels";
    const QImage second = Page(2);
    // Needed before the scan: a null image has no rows and would pass as blank.
    ASSERT_FALSE(second.isNull());
    bool blank = true;
    for (int y = 0; y < second.height() && blank; y += 2) {
        for (int x = 0; x < second.width() && blank; x += 2)
            blank = second.pixelColor(x, y) == Qt::white;
    }
    EXPECT_TRUE(blank);
}

// A piece of 47 and a gap of 35 repeat every 82 dots. The third piece would run to 211 but stops
// at the line's end, 200.
TEST_F(qvrGraphPrintTest, WidePrinterPensAreDashedInPieces)
{
    TqvrGraph graph;
    Printer()->BeginDoc();
    TCanvas* canvas = Printer()->Canvas();
    canvas->Pen()->SetColor(0x000000);
    canvas->Pen()->SetWidth(3);
    canvas->Pen()->SetStyle(psDash);
    graph.SimularDashDot(canvas, {0, 100}, {200, 100});
    Printer()->EndDoc();

    // Pieces 0 to 47, 82 to 129 and 164 to 200.
    const QImage page = Page(1);
    for (int x : {5, 40, 90, 120, 170, 195})
        EXPECT_TRUE(Near(page.pixelColor(x, 100), Qt::black)) << x;
    for (int x : {60, 75, 140, 155, 210})
        EXPECT_TRUE(Near(page.pixelColor(x, 100), Qt::white)) << x;
}

// No BeginDoc here: both calls must return without switching the screen off or leaving mirroring
// on.
TEST_F(qvrGraphPrintTest, PrintingWithoutAJobDoesNothing)
{
    TqvrGraph graph;
    graph.Imprime(1, 1, 2, 2);
    graph.PrintGrids(1, 1, 0);
    EXPECT_TRUE(graph.ScreenEnabled);
    EXPECT_FALSE(graph.PrinterMirroring());
}

}  // namespace
