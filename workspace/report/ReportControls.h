#pragma once

#include "platform/ui/Canvas.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TDataSource;

// The controls of a report template: boxes in template units that paint themselves onto
// any canvas at a position, for paper. They are never shown on screen. Class names are
// those of the class library, since the scaling rules go by exact class name.
class TControl {
public:
    explicit TControl(QString name) : name_(std::move(name)) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    virtual QString ClassName() const = 0;
    const QString& Name() const { return name_; }

    int Left() const { return left_; }
    void SetLeft(int left) { left_ = left; }
    int Top() const { return top_; }
    void SetTop(int top) { top_ = top; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The font of controls that show text; none for the others.
    virtual TFont* Font() { return nullptr; }

    // Paints the control with its box moved by origin, nothing outside clip.
    virtual void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const = 0;

protected:
    TRect BoxAt(QPoint origin) const;

private:
    QString name_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    int tag_ = 0;
};

enum class TBorderStyle : std::uint8_t { bsNone, bsSingle };
enum class TTextLayout : std::uint8_t { tlTop, tlCenter };

// A template font: its size is a template length, the height of its letters in the units
// of the panel it sits on, so scaling the size with the panel keeps it a length like every
// other length of the template.
TFont TemplateFont(const QString& name, int units, TFontStyles style = 0);

// Text of a given font, alignment and wrapping inside a box. A text never leaves its box:
// one that is too long is drawn smaller, down to two thirds of its size, and what still
// does not fit is cut with an ellipsis.
class TTextControl : public TControl {
public:
    explicit TTextControl(QString name);

    TFont* Font() override { return &font_; }
    TTextAlign Alignment() const { return alignment_; }
    void SetAlignment(TTextAlign alignment) { alignment_ = alignment; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap) { wordWrap_ = wordWrap; }

protected:
    // Draws the text from the box's top, or vertically centred in the box when asked; a
    // wrapping text breaks its lines at blanks and shows as many lines as the box holds.
    // inset: pixels on each side that the text leaves free (a border).
    void PaintText(TCanvas& canvas, const TRect& box, const TRect& clip, const QString& text, bool centredVertically,
                   int inset = 0) const;

private:
    TFont font_;
    TTextAlign alignment_ = TTextAlign::Left;
    bool wordWrap_ = false;
};

// A transparent label.
class TLabel : public TTextControl {
public:
    using TTextControl::TTextControl;
    QString ClassName() const override { return QStringLiteral("TLabel"); }

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout) { layout_ = layout; }

    void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const override;

private:
    QString caption_;
    TTextLayout layout_ = TTextLayout::tlTop;
};

// A transparent label showing a field of the current record of a data source.
class TDBText : public TTextControl {
public:
    using TTextControl::TTextControl;
    QString ClassName() const override { return QStringLiteral("TDBText"); }

    TDataSource* DataSource = nullptr;
    QString DataField;

    // Empty without an open dataset with a current record holding the field.
    QString Text() const;

    void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const override;
};

// A rectangle drawn with its pen and filled with its brush; the pen keeps its width in
// device pixels at any scale.
class TShape : public TControl {
public:
    using TControl::TControl;
    QString ClassName() const override { return QStringLiteral("TShape"); }

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }

    void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const override;

private:
    TPen pen_;
    TBrush brush_;
};

// A guide box: it paints nothing, its bounds are read.
class TPaintBox : public TControl {
public:
    using TControl::TControl;
    QString ClassName() const override { return QStringLiteral("TPaintBox"); }
    void Paint(TCanvas&, QPoint, const TRect&) const override {}
};

// The largest rectangle of the picture's proportions centred in the box.
TRect FittedInBox(const TRect& box, QSize picture);

// A picture in the box, in its own proportions.
class TImage : public TControl {
public:
    using TControl::TControl;
    QString ClassName() const override { return QStringLiteral("TImage"); }

    virtual QImage Picture() const { return picture_; }
    void SetPicture(const QImage& picture) { picture_ = picture; }

    void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const override;

private:
    QImage picture_;
};

// A picture read from a blob field of the current record of a data source (any image
// format Qt reads; an empty or unreadable blob is no picture).
class TDBImage : public TImage {
public:
    using TImage::TImage;
    QString ClassName() const override { return QStringLiteral("TDBImage"); }

    TDataSource* DataSource = nullptr;
    QString DataField;

    QImage Picture() const override;
};

// A box with a background colour, an optional one-pixel black border and a caption,
// holding child controls placed relative to its corner and clipped to it.
class TPanel : public TTextControl {
public:
    explicit TPanel(QString name);
    QString ClassName() const override { return QStringLiteral("TPanel"); }

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

    template <class T>
    T* Add(QString name)
    {
        auto control = std::make_unique<T>(std::move(name));
        T* added = control.get();
        controls_.push_back(std::move(control));
        return added;
    }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)).get(); }
    // This panel or a control below it of that name; null when there is none.
    TControl* FindChild(const QString& name);

    // Paints the panel (whether visible or not) with its corner at (x, y) and the visible
    // controls below it, nothing outside the panel's box.
    void PaintTo(TCanvas& canvas, int x, int y) const;
    void Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const override;

private:
    QString caption_;
    TColor color_ = clWhite;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    std::vector<std::unique_ptr<TControl>> controls_;
};
