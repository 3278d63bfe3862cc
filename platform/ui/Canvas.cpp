/*
 * Implements a canvas with pen, brush, font and pen position on top of QPainter. Each drawing
 * method opens a Session, which borrows the painter already open or begins one on the device,
 * applies the clip and undoes its settings at the end of the scope; without a painter nothing is
 * drawn. The canvas's own pen, brush and font are turned into Qt's at each call. Thin lines on
 * images are worked out pixel by pixel here, while other shapes go to Qt. LineTo and left-aligned
 * TextOut move the pen position, where the next LineTo starts.
 */
#include "platform/ui/Canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Rounds half away from zero, as the platform's multiply-divide does.
int MulDiv(int number, int numerator, int denominator)
{
    // The product is formed in double, so it cannot overflow int. 8 * 96 / 72 = 10.67 gives 11,
    // and -11 * 72 / 96 = -8.25 gives -8. The denominator must not be 0.
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

bool IsImage(const QPaintDevice* device) { return device != nullptr && device->devType() == QInternal::Image; }

// Source is the colour being drawn, destination the pixel already there. Modes not listed paint
// plainly; among them are pmBlack and pmWhite, for which UsePenAndBrush has already replaced the
// pen colour.
QPainter::CompositionMode RasterOperation(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::PenStyle QtPenStyle(TPenStyle style, int width)
{
    // Like the original device pens, only thin pens are dashed; wide ones draw solid.
    if (style == psClear)
        return Qt::NoPen;
    if (width > 1)
        return Qt::SolidLine;
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::BDiagPattern;
    case bsBDiagonal: return Qt::FDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// The pixel-exact rectangle Qt outlines and fills for left..right-1, top..bottom-1.
QRect OutlineRect(int left, int top, int right, int bottom)
{
    // Qt's one-pixel outline covers one pixel more than the rectangle's width and height. For left
    // 0 and right 10 the width passed is 9, and the outline covers the pixels 0 to 9.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

QRect QtRect(const TRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

// The pixels of a thin line from one point towards another, the end point left out, in
// the dash pattern of the original device's thin pens.
std::vector<QPoint> ThinLinePixels(QPoint from, QPoint to, TPenStyle style)
{
    // Each pattern alternates drawn and skipped pixel counts, starting with drawn. The number of
    // entries must stay even: the walk below tells a gap by an odd index, and wrapping round has
    // to land on a drawn run.
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    std::span<const int> pattern;
    if (style == psDash)
        pattern = dash;
    if (style == psDot)
        pattern = dot;
    if (style == psDashDot)
        pattern = dashDot;
    if (style == psDashDotDot)
        pattern = dashDotDot;

    std::vector<QPoint> pixels;
    // Bresenham's line with dy kept negative, so one error value serves every direction. From
    // (0,0) to (4,2), dx is 4, dy is -2 and the error starts at 2; the pixels are (0,0), (1,1),
    // (2,1) and (3,2), and the walk stops on reaching (4,2). Equal points give no pixels.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    std::size_t element = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    while (p != to) {
        if (pattern.empty() || element % 2 == 0)
            pixels.push_back(p);
        // Counts down in gaps as well as in drawn runs, one per step of the walk, so a slanted
        // dash has as many pixels as a level one.
        if (!pattern.empty() && --left == 0) {
            element = (element + 1) % pattern.size();
            left = pattern[element];
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (doubled <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    return pixels;
}

// The part of a line that can reach an image of the given size: the image and a border of
// its own size around it, so that lines ending near it keep their exact pixels while a line
// to a point far away costs no more than one across the image. Empty when nothing is left.
std::optional<std::pair<QPoint, QPoint>> WalkablePart(QPoint from, QPoint to, QSize size)
{
    const double left = -size.width();
    const double right = 2.0 * size.width();
    const double top = -size.height();
    const double bottom = 2.0 * size.height();
    // Widened before subtracting, because the difference of two far apart int coordinates can
    // overflow int.
    const double dx = static_cast<double>(to.x()) - from.x();
    const double dy = static_cast<double>(to.y()) - from.y();
    double enter = 0.0;
    double leave = 1.0;
    // Liang-Barsky: each border cuts the line's parameter range.
    const std::pair<double, double> borders[] = {
        {-dx, from.x() - left}, {dx, right - from.x()}, {-dy, from.y() - top}, {dy, bottom - from.y()}};
    // For a 100 by 100 image and a line from (0,50) to (1000,50), the left border gives t = -0.1
    // and leaves enter at 0, while the right border gives 200 / 1000 and sets leave to 0.2. The
    // line is cut to end at (200,50).
    for (const auto& [towards, room] : borders) {
        // The line runs parallel to this border: negative room means it lies wholly outside,
        // otherwise the border cuts nothing. The test also keeps the division below from dividing
        // by 0.
        if (towards == 0.0) {
            if (room < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = room / towards;
        if (towards < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return std::nullopt;
    }
    const auto at = [&](double t) {
        return QPoint(static_cast<int>(std::lround(from.x() + t * dx)),
                      static_cast<int>(std::lround(from.y() + t * dy)));
    };
    // An end that was not cut is returned as given, without a trip through rounding.
    return std::pair{enter > 0.0 ? at(enter) : from, leave < 1.0 ? at(leave) : to};
}

double RayAngle(QPointF centre, int x, int y)
{
    // Screen y grows downwards, so it is subtracted the other way round. Angles then run
    // counterclockwise from three o'clock, as drawArc counts them, within -180 to 180 degrees.
    return std::atan2(centre.y() - y, x - centre.x()) * 180.0 / std::numbers::pi;
}

}  // namespace

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// --- brush and font ---

void TBrush::SetColor(TColor color)
{
    color_ = color;
    // Giving a clear brush a colour makes it solid, so a clear style has to be set after the
    // colour.
    if (style_ == bsClear)
        style_ = bsSolid;
}

TFont::TFont() : name_(QStringLiteral("Arial")), pixelsPerInch_(ScreenPixelsPerInch())
{
    // A negative height is a character height in pixels, a positive one a cell height. 8 points at
    // 96 pixels per inch give -11.
    height_ = -MulDiv(8, pixelsPerInch_, 72);
}

void TFont::SetName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

// The inverse of SetSize: -11 at 96 pixels per inch gives 8 again. A font set by cell height has a
// positive height and so reports a negative size.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetHeight(int pixels)
{
    if (pixels == height_)
        return;
    height_ = pixels;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::SetPixelsPerInch(int pixelsPerInch)
{
    if (pixelsPerInch <= 0 || pixelsPerInch == pixelsPerInch_)
        return;
    // The point size is what stays the same, so it is taken before the density changes: 8 points
    // are -11 at 96 pixels per inch and -21 at 192. OnChange is not called for this.
    const int points = Size();
    pixelsPerInch_ = pixelsPerInch;
    height_ = -MulDiv(points, pixelsPerInch_, 72);
}

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    name_ = source.name_;
    style_ = source.style_;
    color_ = source.color_;
    // The target keeps its own density. With equal densities the exact height is copied; otherwise
    // it goes through the point size, so the text keeps its physical size. The OnChange handler is
    // not copied.
    height_ = source.pixelsPerInch_ == pixelsPerInch_ ? source.height_ : -MulDiv(source.Size(), pixelsPerInch_, 72);
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(name_);
    font.setBold((style_ & fsBold) != 0);
    font.setItalic((style_ & fsItalic) != 0);
    font.setUnderline((style_ & fsUnderline) != 0);
    font.setStrikeOut((style_ & fsStrikeOut) != 0);
    font.setStyleStrategy(QFont::PreferMatch);
    if (height_ < 0) {
        font.setPixelSize(-height_);
    } else if (height_ > 0) {
        // A cell height: scale the character size so ascent plus descent gives it.
        constexpr int reference = 1000;
        font.setPixelSize(reference);
        const int cell = QFontMetrics(font).height();
        // If the 1000-pixel font has a cell of 1150, a wanted cell of 23 gives a pixel size of 20.
        // Measuring at a large size keeps rounding small, and the lower limit of 1 is there
        // because Qt rejects a pixel size of 0.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(1.0 * height_ * reference / cell))));
    }
    return font;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

// --- canvas ---

// One drawing operation: a painter on the device with the canvas's clip and raster mode.
class TCanvas::Session {
public:
    explicit Session(const TCanvas& canvas) : canvas_(canvas)
    {
        // Qt allows one active painter on a device, so a painter that is already open is borrowed.
        // Its state is saved here and restored by the destructor, which leaves the owner's
        // settings as they were.
        if (canvas.openPainter_ != nullptr && canvas.openPainter_->isActive()) {
            painter_ = canvas.openPainter_;
            painter_->save();
        } else if (canvas.device_ != nullptr && own_.begin(canvas.device_)) {
            painter_ = &own_;
        }
        if (painter_ == nullptr)
            return;
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setClipping(canvas.clip_.has_value());
        if (canvas.clip_)
            painter_->setClipRect(QtRect(*canvas.clip_));
    }
    ~Session()
    {
        if (painter_ == &own_)
            own_.end();
        else if (painter_ != nullptr)
            painter_->restore();
    }
    // Not copyable, because painter_ may point at this object's own_ and a copy would point into
    // the wrong session.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Has to be tested before the arrow operator is used, which returns null when no painter could
    // be had.
    explicit operator bool() const { return painter_ != nullptr; }
    QPainter* operator->() const { return painter_; }

    // Pen and brush of the canvas, drawn in its pen mode. False when the mode draws nothing.
    bool UsePenAndBrush(bool fill)
    {
        const TPen& pen = canvas_.pen_;
        if (pen.Mode() == pmNop)
            return false;
        QColor colour = ColorToQColor(pen.Color());
        if (pen.Mode() == pmBlack)
            colour = Qt::black;
        if (pen.Mode() == pmWhite)
            colour = Qt::white;
        QPen qpen(colour);
        qpen.setWidth(pen.Width());
        qpen.setStyle(QtPenStyle(pen.Style(), pen.Width()));
        qpen.setCapStyle(pen.Width() > 1 ? Qt::RoundCap : Qt::FlatCap);
        qpen.setJoinStyle(pen.Width() > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        painter_->setPen(qpen);
        UseBrush(fill);
        // Raster modes are applied on images only. Elsewhere just the effects settled above
        // remain: pmNop draws nothing, pmBlack and pmWhite force the colour. On an image the mode
        // applies to the fill as well as the outline.
        if (IsImage(canvas_.device_))
            painter_->setCompositionMode(RasterOperation(pen.Mode()));
        return true;
    }

    void UseBrush(bool fill)
    {
        const TBrush& brush = canvas_.brush_;
        if (!fill || brush.Style() == bsClear) {
            painter_->setBrush(Qt::NoBrush);
            return;
        }
        painter_->setBrush(QBrush(ColorToQColor(brush.Color()), QtBrushStyle(brush.Style())));
    }

private:
    const TCanvas& canvas_;
    QPainter own_;
    QPainter* painter_ = nullptr;
};

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QPaintDevice* device) { SetDevice(device); }

TCanvas::~TCanvas() = default;

void TCanvas::SetDevice(QPaintDevice* device, QPainter* openPainter)
{
    device_ = device;
    openPainter_ = openPainter;
    // The font keeps its point size and takes on the device's vertical density. Without a device
    // the last density stays.
    if (device_ != nullptr)
        font_.SetPixelsPerInch(device_->logicalDpiY());
}

bool TCanvas::DrawsThinPixels() const
{
    // Qt's thin lines leave out whichever end its rasteriser meets last; on an image the
    // pixels are set here, so the end point is always the one left out.
    return IsImage(device_) && pen_.Width() <= 1 && pen_.Style() != psClear;
}

void TCanvas::LineTo(int x, int y)
{
    // The pen position moves before anything can return, so it advances even when there is no
    // painter or the mode draws nothing.
    const QPoint from = penPos_;
    penPos_ = {x, y};
    Session session{*this};
    if (!session || !session.UsePenAndBrush(false))
        return;
    if (!DrawsThinPixels()) {
        session->drawLine(from, penPos_);
        return;
    }
    // Image() cannot be null here, since DrawsThinPixels is true for images only.
    const auto part = WalkablePart(from, penPos_, Image()->size());
    if (!part)
        return;
    const std::vector<QPoint> pixels = ThinLinePixels(part->first, part->second, pen_.Style());
    // The dashes are already in the choice of pixels, so the points themselves are set with a
    // solid pen.
    QPen solid = session->pen();
    solid.setStyle(Qt::SolidLine);
    session->setPen(solid);
    session->drawPoints(pixels.data(), static_cast<int>(pixels.size()));
}

void TCanvas::Polyline(std::span<const QPoint> points)
{
    if (points.empty())
        return;
    // LineTo moves the pen position, which a polyline must leave alone, so it is put back at the
    // end. Thin segments on an image leave out their end point and the next segment draws it, so a
    // joint is set once, which matters in pmXor. A single point draws nothing.
    const QPoint kept = penPos_;
    penPos_ = points.front();
    for (const QPoint& point : points.subspan(1))
        LineTo(point.x(), point.y());
    penPos_ = kept;
}

void TCanvas::Polygon(std::span<const QPoint> points)
{
    if (points.empty())
        return;
    if (Session session{*this}; session && session.UsePenAndBrush(true)) {
        session->drawPolygon(points.data(), static_cast<int>(points.size()));
    }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (Session session{*this}; session && session.UsePenAndBrush(true)) {
        session->drawRect(OutlineRect(left, top, right, bottom));
    }
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (Session session{*this}; session && session.UsePenAndBrush(true)) {
        session->drawEllipse(OutlineRect(left, top, right, bottom));
    }
}

void TCanvas::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    const QRect box = OutlineRect(left, top, right, bottom);
    // Only the directions from the centre to the start and end points count, so the points need
    // not lie on the curve.
    const QPointF centre((left + right) / 2.0, (top + bottom) / 2.0);
    const double start = RayAngle(centre, startX, startY);
    double span = RayAngle(centre, endX, endY) - start;
    // The arc runs counterclockwise from start to end. In a box from 0 to 100, starting at
    // (100,50) and ending at (50,0) gives 90 degrees; swapped, -90 becomes 270. Equal directions
    // give the full ellipse.
    if (span <= 0)
        span += 360.0;
    if (Session session{*this}; session && session.UsePenAndBrush(false)) {
        // Qt takes angles in sixteenths of a degree, so 90 degrees are passed as 1440.
        session->drawArc(box, qRound(start * 16), qRound(span * 16));
    }
}

void TCanvas::FillRect(const TRect& rect)
{
    if (Session session{*this}; session) {
        // Only the brush is set up: there is no outline, the pen's mode plays no part, and a clear
        // brush paints nothing.
        session.UseBrush(true);
        session->fillRect(QtRect(rect), session->brush());
    }
}

void TCanvas::FrameRect(const TRect& rect)
{
    // Without this check an empty rectangle would still get strips one pixel wide.
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    if (Session session{*this}; session) {
        // The frame takes the brush's colour, not the pen's, and ignores the brush's style, so a
        // clear brush frames too. The strips lie inside the rectangle.
        const QColor colour = ColorToQColor(brush_.Color());
        session->fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), colour);
        session->fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), colour);
        session->fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), colour);
        session->fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), colour);
    }
}

void TCanvas::FillRegion(const QRegion& region)
{
    if (Session session{*this}; session) {
        session.UseBrush(true);
        // The rectangles of a region do not overlap, so no pixel is filled twice.
        for (const QRect& part : region)
            session->fillRect(part, session->brush());
    }
}

void TCanvas::StretchDraw(const TRect& rect, const QImage& image)
{
    if (Session session{*this}; session)
        session->drawImage(QtRect(rect), image);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    const QFont font = DeviceFont();
    const QFontMetrics metrics(font, device_);
    const int width = metrics.horizontalAdvance(text);
    int left = x;
    if (textAlign_ == TTextAlign::Right)
        left = x - width;
    // The width is halved as an integer: a text 41 wide centred on x = 100 starts at 80.
    if (textAlign_ == TTextAlign::Center)
        left = x - width / 2;
    if (Session session{*this}; session) {
        if (brush_.Style() != bsClear) {
            session->fillRect(QRect(left, y, width, metrics.height()), ColorToQColor(brush_.Color()));
        }
        session->setFont(font);
        session->setPen(ColorToQColor(font_.Color()));
        // y is the top of the line, while drawText wants the baseline, hence the ascent.
        session->drawText(left, y + metrics.ascent(), text);
    }
    // Left-aligned text leaves the pen at its end, at the height of its top; the other alignments
    // leave the pen where it was.
    if (textAlign_ == TTextAlign::Left)
        penPos_ = {x + width, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    const QFont font = DeviceFont();
    const QFontMetrics metrics(font, device_);
    if (Session session{*this}; session) {
        // With a clip on the canvas the text is confined to the part both share; otherwise the
        // rectangle alone is the clip. It lasts for this session only.
        session->setClipRect(QtRect(rect), clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
        if (brush_.Style() != bsClear)
            session->fillRect(QtRect(rect), ColorToQColor(brush_.Color()));
        session->setFont(font);
        session->setPen(ColorToQColor(font_.Color()));
        int left = x;
        if (textAlign_ == TTextAlign::Right)
            left = x - metrics.horizontalAdvance(text);
        if (textAlign_ == TTextAlign::Center)
            left = x - metrics.horizontalAdvance(text) / 2;
        session->drawText(left, y + metrics.ascent(), text);
    }
}

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(DeviceFont(), device_).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const
{
    Q_UNUSED(text);  // one line's height does not depend on its letters
    return QFontMetrics(DeviceFont(), device_).height();
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QImage* image = Image();
    // -1 stands for no pixel: the device is not an image or the point lies outside it.
    if (image == nullptr || !image->valid(x, y))
        return -1;
    const QRgb rgb = image->pixel(x, y);
    // Red goes into the lowest byte, the reverse of Qt's order: red 0x10, green 0x20 and blue 0x30
    // give 0x302010.
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    QImage* image = Image();
    // Also does nothing while an open painter is set. The colour is written straight into the
    // image, past the clip and the pen mode.
    if (image == nullptr || !image->valid(x, y) || openPainter_ != nullptr)
        return;
    image->setPixelColor(x, y, ColorToQColor(color));
}

int TCanvas::PixelsPerInchX() const { return device_ != nullptr ? device_->logicalDpiX() : ScreenPixelsPerInch(); }

int TCanvas::PixelsPerInchY() const { return device_ != nullptr ? device_->logicalDpiY() : ScreenPixelsPerInch(); }

QFont TCanvas::DeviceFont() const { return font_.ToQFont(); }

// The device type is tested first because the cast itself checks nothing.
QImage* TCanvas::Image() const { return IsImage(device_) ? static_cast<QImage*>(device_) : nullptr; }
