/*
 * Draws the controls of a report template on a canvas: captions, field texts, shapes, pictures and
 * the panels that hold them. PaintTo starts a pass on a panel, and Paint then goes down through
 * the visible children, handing each the panel's corner as origin and the panel's visible part as
 * clip. Controls bound to data read their field while painting, so a new pass after the data set
 * has moved shows the new record. The canvas is shared: each control sets the font, brush or clip
 * it needs, and PaintTo removes the clip at the end.
 */
#include "workspace/ReportControls.h"

#include "platform/engine/DataSet.h"
#include "platform/engine/DataSource.h"

#include <QStringList>

#include <algorithm>

namespace {

// A point is 1/72 inch, so a size of 8 comes to 8 * 96 / 72, about 10.7 pixels.
constexpr int TemplatePixelsPerInch = 96;

// Rectangles that do not meet give an inverted result, not a zero one: columns 0 to 10 and 20 to
// 30 give Left 20 and Right 10. Test the result with IsEmpty before using it.
TRect Intersection(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& rect)
{
    return rect.Width() <= 0 || rect.Height() <= 0;
}

// Null covers a missing source or data set, a closed one and one without records, so a template
// can be painted with no data behind it.
TField* CurrentField(const TDataSource* source, const QString& fieldName)
{
    if (source == nullptr || source->DataSet == nullptr) return nullptr;
    const TDataSet* dataSet = source->DataSet;
    if (!dataSet->Active() || dataSet->IsEmpty()) return nullptr;
    return dataSet->FindField(fieldName);
}

// The canvas takes a template font by its pixel height: points at 96 per inch become
// device pixels one to one with the scaled boxes.
void UseFont(TCanvas& canvas, const TFont& font)
{
    TFont* target = canvas.Font();
    target->SetName(font.Name());
    target->SetStyle(font.Style());
    target->SetColor(font.Color());
    target->SetHeight(font.Height());
}

// Fills each line with as many words as fit. With room for five equal characters, "aa bb cc" gives
// "aa bb" and "cc". A word wider than the box is not cut: it gets a line of its own, since a break
// needs a line that already holds something.
QStringList WrappedLines(const TCanvas& canvas, const QString& text, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && canvas.TextWidth(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // Also runs for an empty paragraph, so a blank line in the text keeps its height.
        lines << line;
    }
    return lines;
}

}  // namespace

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// The origin is the parent's top left corner in canvas coordinates; the control's own position is
// an offset from it.
TRect TControl::BoxAt(QPoint origin) const
{
    const int left = origin.x() + left_;
    const int top = origin.y() + top_;
    return {left, top, left + width_, top + height_};
}

TFont TemplateFont(const QString& name, int points, TFontStyles style)
{
    TFont font;
    font.SetPixelsPerInch(TemplatePixelsPerInch);
    font.SetName(name);
    font.SetSize(points);
    font.SetStyle(style);
    font.SetColor(clBlack);
    return font;
}

TTextControl::TTextControl(QString name) : TControl(std::move(name)), font_(TemplateFont("Arial", 8)) {}

void TTextControl::PaintText(TCanvas& canvas, const TRect& box, const TRect& clip, const QString& text,
                             bool centredVertically) const
{
    if (text.isEmpty()) return;
    UseFont(canvas, font_);
    // Without a brush the text does not paint over the background behind it.
    canvas.Brush()->SetStyle(bsClear);
    const QStringList lines = wordWrap_ ? WrappedLines(canvas, text, box.Width()) : QStringList{text};
    const int lineHeight = canvas.TextHeight(text);
    int y = box.Top;
    // Two lines of 12 in a box 40 high start (40 - 24) / 2 = 8 below the top. Text taller than the
    // box gives a negative offset and runs over at both ends, where the clip cuts it.
    if (centredVertically) y += (box.Height() - lineHeight * static_cast<int>(lines.size())) / 2;
    int x = box.Left;
    // x is the point that the canvas alignment refers to: the left edge, the middle or the right
    // edge of the box.
    if (alignment_ == TTextAlign::Center) x = box.Left + box.Width() / 2;
    if (alignment_ == TTextAlign::Right) x = box.Right;
    canvas.SetTextAlign(alignment_);
    canvas.SetClipRect(clip);
    for (const QString& line : lines) {
        canvas.TextOut(x, y, line);
        y += lineHeight;
    }
    // The alignment stays on the canvas, so it is put back for whatever is drawn next.
    canvas.SetTextAlign(TTextAlign::Left);
}

void TLabel::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    // Clipped to the label's columns only: a descender below a tight box stays readable.
    const TRect box = BoxAt(origin);
    const TRect columns = Intersection(clip, {box.Left, clip.Top, box.Right, clip.Bottom});
    if (!IsEmpty(columns)) PaintText(canvas, box, columns, caption_, false);
}

QString TDBText::Text() const
{
    const TField* field = CurrentField(DataSource, DataField);
    return field != nullptr ? field->AsString() : QString();
}

void TDBText::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    // Cut at the sides only, as for TLabel; above and below, the parent's clip is the limit.
    const TRect columns = Intersection(clip, {box.Left, clip.Top, box.Right, clip.Bottom});
    if (!IsEmpty(columns)) PaintText(canvas, box, columns, Text(), false);
}

void TShape::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    if (IsEmpty(Intersection(box, clip))) return;
    *canvas.Pen() = pen_;
    *canvas.Brush() = brush_;
    // The whole box is drawn and the clip cuts it, so no outline appears along a cut edge.
    canvas.SetClipRect(clip);
    canvas.Rectangle(box);
}

void TImage::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const QImage picture = Picture();
    const TRect box = BoxAt(origin);
    if (picture.isNull() || IsEmpty(Intersection(box, clip))) return;
    canvas.SetClipRect(clip);
    canvas.StretchDraw(box, picture);
}

QImage TDBImage::Picture() const
{
    const TField* field = CurrentField(DataSource, DataField);
    if (field == nullptr) return {};
    // Decoded again at each call. Data that Qt cannot read as a picture gives a null image, the
    // same result as a missing field.
    return QImage::fromData(field->AsBlob());
}

TPanel::TPanel(QString name) : TTextControl(std::move(name))
{
    SetAlignment(TTextAlign::Center);
}

// Searches the panel itself, then its children in order, going into each nested panel before the
// next sibling; the first match wins. The panel keeps ownership of the control returned.
TControl* TPanel::FindChild(const QString& name)
{
    if (Name() == name) return this;
    for (const auto& control : controls_) {
        if (control->Name() == name) return control.get();
        if (auto* panel = dynamic_cast<TPanel*>(control.get())) {
            if (TControl* found = panel->FindChild(name)) return found;
        }
    }
    return nullptr;
}

void TPanel::PaintTo(TCanvas& canvas, int x, int y) const
{
    // Takes the panel's own position out, so that its corner lands on x, y: with Left 30 and x 100
    // the origin is 70, and BoxAt adds the 30 again.
    const QPoint origin(x - Left(), y - Top());
    Paint(canvas, origin, BoxAt(origin));
    canvas.RemoveClip();
}

void TPanel::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    const TRect inside = Intersection(box, clip);
    if (IsEmpty(inside)) return;
    canvas.SetClipRect(inside);
    if (color_ != clNone) {
        canvas.Brush()->SetColor(color_);
        canvas.FillRect(box);
    }
    // The caption comes before the children, which may cover it.
    PaintText(canvas, box, inside, caption_, true);
    const QPoint corner(box.Left, box.Top);
    for (const auto& control : controls_) {
        if (control->Visible()) control->Paint(canvas, corner, inside);
    }
    if (borderStyle_ == TBorderStyle::bsSingle) {
        // The children have changed the clip, so it is set again. The border comes last and stays
        // on top of them.
        canvas.SetClipRect(inside);
        canvas.Brush()->SetColor(clBlack);
        canvas.FrameRect(box);
    }
}
