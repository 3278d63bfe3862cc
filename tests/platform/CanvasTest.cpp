/*
 * Checks the drawing rules of TCanvas pixel by pixel on small white images. Each test draws with
 * the canvas's pen, brush and font and reads the result back through Pixel, mostly on both sides
 * of an edge, so a shift by one pixel shows. Right and bottom edges and the end points of lines
 * are left out throughout. Pen position, pen mode, brush style and text alignment persist between
 * calls, so the order of the steps within a test matters.
 */
#include "platform/ui/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Colours are stored as 0x00BBGGRR with red in the low byte: 0x000000FF is red, and 0x0000FFFF is
// red plus green, which gives yellow.
constexpr TColor White = 0x00FFFFFF;
constexpr TColor Black = 0x00000000;
constexpr TColor Red = 0x000000FF;
constexpr TColor Yellow = 0x0000FFFF;

QImage WhiteImage(int width, int height, int dotsPerInch = 96)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // An image stores its resolution per metre and an inch is 0.0254 m, so 96 dots per inch become
    // 3780 and 300 become 11811.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Right and bottom are exclusive, like the canvas's own rectangles. Any colour other than pure
// white counts as ink, including a pale edge pixel.
bool AnyInk(const TCanvas& canvas, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (canvas.Pixel(x, y) != White)
                return true;
        }
    }
    return false;
}

TEST(CanvasTest, LinesLeaveOutTheirEndPointAndMoveThePen)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.MoveTo(2, 3);
    canvas.LineTo(10, 3);
    // Starts where the first line stopped. That line left out (10, 3), so the pixel is black only
    // because this one draws its own start.
    canvas.LineTo(10, 12);
    EXPECT_EQ(canvas.PenPos(), QPoint(10, 12));
    EXPECT_EQ(canvas.Pixel(2, 3), Black);
    EXPECT_EQ(canvas.Pixel(9, 3), Black);
    EXPECT_EQ(canvas.Pixel(10, 3), Black) << "start of the second line";
    EXPECT_EQ(canvas.Pixel(10, 11), Black);
    EXPECT_EQ(canvas.Pixel(10, 12), White) << "end point left out";
    EXPECT_EQ(canvas.Pixel(11, 3), White);
}

TEST(CanvasTest, EveryDirectionKeepsItsStartAndLeavesOutItsEnd)
{
    const QPoint centre(10, 10);
    // The ends cover both axes in both directions, two exact diagonals and two uneven slopes, one
    // mostly horizontal (-8, -5) and one mostly vertical (6, 8).
    for (const QPoint end : {QPoint(18, 10), QPoint(2, 10), QPoint(10, 2), QPoint(10, 18), QPoint(17, 3), QPoint(3, 17),
                             QPoint(2, 5), QPoint(16, 18)}) {
        QImage image = WhiteImage(20, 20);
        TCanvas canvas(&image);
        canvas.MoveTo(centre.x(), centre.y());
        canvas.LineTo(end.x(), end.y());
        EXPECT_EQ(canvas.Pixel(centre.x(), centre.y()), Black) << end.x() << "," << end.y();
        EXPECT_EQ(canvas.Pixel(end.x(), end.y()), White) << end.x() << "," << end.y();
    }
}

TEST(CanvasTest, LinesToFarPointsDrawTheirVisiblePartAtOnce)
{
    // Points a chart maps from wild values: the walk must not go all the way there.
    constexpr int far = 1 << 30;
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.MoveTo(2, 3);
    canvas.LineTo(far, 3);
    EXPECT_EQ(canvas.Pixel(2, 3), Black);
    EXPECT_EQ(canvas.Pixel(19, 3), Black);
    // Start and end both have equal coordinates, so the line is an exact diagonal and must meet
    // (0, 0) and (9, 9) even after its far part is cut away.
    canvas.MoveTo(-far, -far);
    canvas.LineTo(10, 10);
    EXPECT_EQ(canvas.Pixel(0, 0), Black);
    EXPECT_EQ(canvas.Pixel(9, 9), Black);
    EXPECT_EQ(canvas.Pixel(10, 10), White) << "the end point is still left out";
    // The distance between these ends is 2^31, one more than a 32-bit int can hold, so the line
    // also tests that differences are taken in a wider type.
    canvas.MoveTo(-far, 15);
    canvas.LineTo(far, 15);
    EXPECT_EQ(canvas.Pixel(0, 15), Black);
    EXPECT_EQ(canvas.Pixel(19, 15), Black);
    // Row 30 lies below the 20-pixel image. Only rows 16 to 19 are searched, because row 15
    // already carries the line before, and the pen must still move to the far end.
    canvas.MoveTo(-far, 30);
    canvas.LineTo(far, 30);
    EXPECT_FALSE(AnyInk(canvas, 0, 16, 20, 20)) << "a line that misses the image";
    EXPECT_EQ(canvas.PenPos(), QPoint(far, 30));
}

TEST(CanvasTest, PolylineDrawsEachJointOnce)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.Pen()->SetColor(Red);
    // Xor makes double drawing visible: white 0x00FFFFFF xor red 0x000000FF gives 0x00FFFF00, and
    // a second pass over the joint would turn it white again.
    canvas.Pen()->SetMode(pmXor);
    const QPoint points[] = {{2, 2}, {12, 2}, {12, 12}};
    canvas.Polyline(points);
    EXPECT_EQ(canvas.Pixel(12, 2), 0x00FFFF00) << "the joint, drawn once";
    EXPECT_EQ(canvas.Pixel(12, 12), White);
    EXPECT_EQ(canvas.PenPos(), QPoint(0, 0)) << "the pen stays";
}

TEST(CanvasTest, ThinDashedPensDash)
{
    QImage image = WhiteImage(40, 5);
    TCanvas canvas(&image);
    canvas.Pen()->SetStyle(psDash);
    canvas.MoveTo(0, 2);
    canvas.LineTo(40, 2);
    // Columns 17, 20 and 25 fall in a dash, the gap after it and the next dash, so a solid line
    // fails at 20 and a line that stops early fails at 25.
    EXPECT_EQ(canvas.Pixel(17, 2), Black);
    EXPECT_EQ(canvas.Pixel(20, 2), White);
    EXPECT_EQ(canvas.Pixel(25, 2), Black);
}

TEST(CanvasTest, RectangleAndEllipseLeaveOutRightAndBottomEdge)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.Pen()->SetColor(Red);
    canvas.Brush()->SetColor(Yellow);
    // The rectangle covers columns 2 to 7 and rows 2 to 5. The pen draws the border inside these
    // limits and the brush fills the rest.
    canvas.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(canvas.Pixel(2, 2), Red);
    EXPECT_EQ(canvas.Pixel(7, 5), Red);
    EXPECT_EQ(canvas.Pixel(4, 4), Yellow);
    EXPECT_EQ(canvas.Pixel(8, 4), White);
    EXPECT_EQ(canvas.Pixel(4, 6), White);

    canvas.Brush()->SetStyle(bsClear);
    canvas.Ellipse(10, 10, 18, 18);
    // The first strip is column 17 alone, the last one the ellipse may touch. The next two begin
    // at column 18 and row 18, where nothing may be drawn.
    EXPECT_TRUE(AnyInk(canvas, 17, 10, 18, 18));
    EXPECT_FALSE(AnyInk(canvas, 18, 10, 19, 19));
    EXPECT_FALSE(AnyInk(canvas, 10, 18, 19, 19));
    EXPECT_EQ(canvas.Pixel(14, 14), White) << "a clear brush leaves the inside";

    // The brush is still clear from the ellipse, so FillRect below paints only because setting a
    // colour makes it solid again.
    canvas.Brush()->SetColor(Black);
    EXPECT_EQ(canvas.Brush()->Style(), bsSolid) << "a colour makes the brush solid";
    // The sides are left, top, right and bottom, so columns 0 to 2 and rows 15 and 16 are filled.
    canvas.FillRect({0, 15, 3, 17});
    EXPECT_EQ(canvas.Pixel(2, 16), Black);
    EXPECT_EQ(canvas.Pixel(3, 16), White);
    EXPECT_EQ(canvas.Pixel(2, 17), White);
}

TEST(CanvasTest, ArcRunsCounterClockwiseFromStartToEnd)
{
    QImage image = WhiteImage(22, 22);
    TCanvas canvas(&image);
    // The first four numbers are the bounding box, then come the start point at the left and the
    // end point at the right. Going counter-clockwise from the left leads down through the bottom;
    // swapped points would give the upper half.
    canvas.Arc(0, 0, 21, 21, 0, 10, 21, 10);
    EXPECT_TRUE(AnyInk(canvas, 8, 17, 13, 21)) << "through the bottom";
    EXPECT_FALSE(AnyInk(canvas, 8, 0, 13, 4)) << "not over the top";
}

TEST(CanvasTest, XorLineTwiceRestoresTheSurface)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.Pen()->SetColor(Red);
    canvas.Pen()->SetMode(pmXor);
    canvas.MoveTo(1, 5);
    canvas.LineTo(15, 5);
    EXPECT_EQ(canvas.Pixel(5, 5), 0x00FFFF00) << "white xor red";
    // LineTo moved the pen to (15, 5), so it must be set back for the second pass to cover the
    // same pixels.
    canvas.MoveTo(1, 5);
    canvas.LineTo(15, 5);
    EXPECT_EQ(canvas.Pixel(5, 5), White);
}

TEST(CanvasTest, ClipKeepsDrawingInsideTheRectangle)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    // Columns 5 to 9 stay open to drawing; the line itself runs over the full width, from 0 to 20.
    canvas.SetClipRect({5, 0, 10, 20});
    canvas.MoveTo(0, 4);
    canvas.LineTo(20, 4);
    canvas.RemoveClip();
    EXPECT_EQ(canvas.Pixel(4, 4), White);
    EXPECT_EQ(canvas.Pixel(5, 4), Black);
    EXPECT_EQ(canvas.Pixel(9, 4), Black);
    EXPECT_EQ(canvas.Pixel(10, 4), White);
}

TEST(CanvasTest, TextIsPlacedByItsTopLeftCornerOnTheBrush)
{
    QImage image = WhiteImage(120, 60);
    TCanvas canvas(&image);
    canvas.Font()->SetSize(12);
    canvas.Brush()->SetColor(Yellow);
    // With a solid brush the whole text cell is painted, so its corners are yellow even where no
    // glyph reaches. The cell starts at (10, 20) and its size equals TextWidth by TextHeight.
    canvas.TextOut(10, 20, "Wg");
    const int width = canvas.TextWidth("Wg");
    const int height = canvas.TextHeight("Wg");
    EXPECT_EQ(canvas.Pixel(10, 20), Yellow);
    EXPECT_EQ(canvas.Pixel(10 + width - 1, 20 + height - 1), Yellow);
    EXPECT_EQ(canvas.Pixel(10 + width, 20), White);
    EXPECT_EQ(canvas.Pixel(9, 20), White);
    EXPECT_EQ(canvas.Pixel(10, 19), White);
    EXPECT_EQ(canvas.PenPos(), QPoint(10 + width, 20));

    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(10, 40, "W");
    // The upper right corner of the cell would take the brush colour if the clear brush still
    // painted a background.
    EXPECT_EQ(canvas.Pixel(10 + canvas.TextWidth("W") - 1, 40), White) << "transparent";

    // With right alignment x is the exclusive right edge of the cell, so text put at 110 ends in
    // column 109.
    canvas.SetTextAlign(TTextAlign::Right);
    canvas.Brush()->SetColor(Red);
    canvas.TextOut(110, 0, "W");
    EXPECT_EQ(canvas.Pixel(109, 0), Red);
    EXPECT_EQ(canvas.Pixel(110, 0), White);
}

TEST(CanvasTest, PointSizesFollowTheDeviceResolution)
{
    QImage screen = WhiteImage(10, 10, 96);
    QImage paper = WhiteImage(10, 10, 300);
    TCanvas onScreen(&screen);
    TCanvas onPaper(&paper);
    for (TCanvas* canvas : {&onScreen, &onPaper})
        canvas->Font()->SetSize(12);
    // A point is 1/72 inch: 12 * 96 / 72 = 16 and 12 * 300 / 72 = 50. The height is negative when
    // it comes from a point size, in contrast to the positive cell height set below.
    EXPECT_EQ(onScreen.Font()->Height(), -16);
    EXPECT_EQ(onPaper.Font()->Height(), -50);
    EXPECT_EQ(onPaper.Font()->Size(), 12);
    // The widths need not scale by exactly 300 / 96 = 3.125, as glyph widths are fitted to each
    // resolution, hence the tolerance.
    EXPECT_NEAR(onPaper.TextWidth("Measured text") / double(onScreen.TextWidth("Measured text")), 300.0 / 96.0, 0.15);

    TFont title;
    title.SetSize(10);
    // Assign has to carry the size in points: a copied pixel height would mean another point size
    // at 300 dots per inch.
    onPaper.Font()->Assign(title);
    EXPECT_EQ(onPaper.Font()->Size(), 10) << "the size in points survives another resolution";
    onPaper.Font()->SetHeight(40);
    EXPECT_NEAR(onPaper.TextHeight("X"), 40, 1) << "a positive height is the cell height";
}

TEST(CanvasTest, FontChangesAreReported)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetName("Times New Roman");
    font.SetStyle(fsBold);
    // Setting the size the font already has is no change, so only the name and the style are
    // counted.
    font.SetSize(font.Size());
    EXPECT_EQ(changes, 2);
}

TEST(CanvasTest, ACanvasWithoutDeviceDrawsNothingButMeasures)
{
    TCanvas canvas;
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 5);
    EXPECT_EQ(canvas.PenPos(), QPoint(5, 5));
    EXPECT_GT(canvas.TextWidth("abc"), 0);
    // There is no surface to read, so the answer is -1, which is none of the 0x00BBGGRR colours.
    EXPECT_EQ(canvas.Pixel(1, 1), -1);
}

}  // namespace
