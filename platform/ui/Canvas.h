#pragma once

#include "platform/ui/Colors.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QPaintDevice;
class QPainter;

// Left, top, right, bottom; right and bottom lie just outside the rectangle.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// In a namespace of its own only so that a form designer lists the pen styles and modes by name.
namespace CanvasTypes {
Q_NAMESPACE
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)

// Raster modes in the numbering stored forms use (pmCopy is 4).
// clang-format off
enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// clang-format on
Q_ENUM_NS(TPenMode)
}  // namespace CanvasTypes
using CanvasTypes::TPenMode;
using CanvasTypes::TPenStyle;
using enum CanvasTypes::TPenMode;
using enum CanvasTypes::TPenStyle;

// clang-format off
enum TBrushStyle : std::uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
// clang-format on

// Font style bits, combined into TFontStyles.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

enum class TTextAlign : std::uint8_t { Left, Right, Center };

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { style_ = style; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode) { mode_ = mode; }

private:
    TColor color_ = 0;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    // A colour makes a clear brush solid.
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }

private:
    TColor color_ = 0x00FFFFFF;
    TBrushStyle style_ = bsSolid;
};

// A font sized either in points (at PixelsPerInch) or by height in pixels: a negative
// height is the character height, a positive one the cell height (with internal leading).
class TFont {
public:
    TFont();

    QString Name() const { return name_; }
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int PixelsPerInch() const { return pixelsPerInch_; }
    // Keeps the size in points, as a canvas does when it takes a font to its device.
    void SetPixelsPerInch(int pixelsPerInch);

    // Copies name, style, colour and size; the size in points when the resolutions differ.
    void Assign(const TFont& source);

    QFont ToQFont() const;

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    QString name_;
    int height_;
    TFontStyles style_ = 0;
    TColor color_ = 0;
    int pixelsPerInch_;
};

// A drawing surface over any paint device, with the conventions forms rely on: a current
// pen position, lines without their end point, rectangles and ellipses without their right
// and bottom edge, text placed by its top-left corner on an opaque background while the
// brush is solid. Either it opens a painter per operation on its device (an image backing
// store), or it draws through a painter that someone else keeps open (a print job).
class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QPaintDevice* device);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Points the canvas at another device (null: none, drawing does nothing). The font takes
    // the device's resolution. With a painter given, it must stay active while it is used.
    void SetDevice(QPaintDevice* device, QPainter* openPainter = nullptr);
    QPaintDevice* Device() const { return device_; }

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }

    QPoint PenPos() const { return penPos_; }
    void SetPenPos(QPoint position) { penPos_ = position; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    void Polyline(std::span<const QPoint> points);
    void Polygon(std::span<const QPoint> points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise from the ray through (startX, startY) to the ray through (endX, endY).
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void FillRegion(const QRegion& region);
    void StretchDraw(const TRect& rect, const QImage& image);

    void SetTextAlign(TTextAlign align) { textAlign_ = align; }
    TTextAlign TextAlign() const { return textAlign_; }
    void TextOut(int x, int y, const QString& text);
    // Text clipped to the rectangle, which is filled first while the brush is solid.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    void SetClipRect(const TRect& rect) { clip_ = rect; }
    void RemoveClip() { clip_.reset(); }

    // Pixel access on image devices; -1 elsewhere.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

private:
    class Session;
    friend class Session;

    bool DrawsThinPixels() const;
    QFont DeviceFont() const;
    QImage* Image() const;

    QPaintDevice* device_ = nullptr;
    QPainter* openPainter_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    QPoint penPos_;
    TTextAlign textAlign_ = TTextAlign::Left;
    std::optional<TRect> clip_;
};

// The resolution of the screen, in pixels per inch.
int ScreenPixelsPerInch();
