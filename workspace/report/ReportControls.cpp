#include "workspace/report/ReportControls.h"

#include "platform/engine/DataSet.h"
#include "platform/engine/DataSource.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Points at 72 per inch are pixels: a template font's size is its letters' height in the
// units of its panel, and in device pixels once the panel is scaled.
constexpr int TemplateFontPixelsPerInch = 72;
const QString Ellipsis = QStringLiteral("\u2026");

TRect Intersection(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& rect) { return rect.Width() <= 0 || rect.Height() <= 0; }

TField* CurrentField(const TDataSource* source, const QString& fieldName)
{
    if (source == nullptr || source->DataSet == nullptr)
        return nullptr;
    const TDataSet* dataSet = source->DataSet;
    if (!dataSet->Active() || dataSet->IsEmpty())
        return nullptr;
    return dataSet->FindField(fieldName);
}

// The canvas takes a template font by its pixel height, one to one with the scaled boxes.
void UseFont(TCanvas& canvas, const TFont& font)
{
    TFont* target = canvas.Font();
    target->SetName(font.Name());
    target->SetStyle(font.Style());
    target->SetColor(font.Color());
    target->SetHeight(font.Height());
}

int LetterHeight(TCanvas& canvas) { return std::abs(canvas.Font()->Height()); }

// What a text keeps free beside it where it is not aligned to its box's edge, so that the
// texts of neighbouring boxes never touch.
int Margin(int letterHeight) { return std::max(1, letterHeight / 8); }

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
        lines << line;
    }
    return lines;
}

void ChopCharacter(QString& text) { text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1); }

// The line cut at its end and marked with an ellipsis, at most width wide; empty when not
// even the ellipsis fits.
QString Cut(const TCanvas& canvas, QString line, int width)
{
    while (!line.isEmpty() && canvas.TextWidth(line.trimmed() + Ellipsis) > width)
        ChopCharacter(line);
    line = line.trimmed() + Ellipsis;
    return canvas.TextWidth(line) <= width ? line : QString();
}

int Widest(const TCanvas& canvas, const QStringList& lines)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, canvas.TextWidth(line));
    return widest;
}

// The smallest letters a printed text may have: 6 points at the canvas's resolution.
int SmallestLetterHeight(const TCanvas& canvas)
{
    constexpr int SmallestPoints = 6;
    return (SmallestPoints * canvas.PixelsPerInchY() + 71) / 72;
}

void SetLetterHeight(TCanvas& canvas, int height) { canvas.Font()->SetHeight(-height); }

// The lines of a text in a box at the largest size from the canvas's down to smallest at
// which they fit; none when they do not fit even at smallest, the canvas then left there.
std::optional<QStringList> LinesThatFit(TCanvas& canvas, const QString& text, bool wrap, int width, int height,
                                        int smallest)
{
    for (;;) {
        const QStringList lines = wrap ? WrappedLines(canvas, text, width) : QStringList{text};
        const int rows = wrap ? std::max(1, height / canvas.TextHeight(text)) : 1;
        const int widest = Widest(canvas, lines);
        if (lines.size() <= rows && widest <= width)
            return lines;
        const int size = LetterHeight(canvas);
        if (size <= smallest)
            return std::nullopt;
        // A line too wide shrinks in proportion at once; lines too many, step by step.
        const int next = widest > width ? size * width / widest : size - 1;
        SetLetterHeight(canvas, std::clamp(next, smallest, size - 1));
    }
}

// What does not fit at the smallest size, cut with an ellipsis: the lines the box holds.
QStringList CutLines(const TCanvas& canvas, const QString& text, bool wrap, int width, int height)
{
    const QStringList lines = wrap ? WrappedLines(canvas, text, width) : QStringList{text};
    const int rows = wrap ? std::max(1, height / canvas.TextHeight(text)) : 1;
    QStringList shown = lines.mid(0, rows);
    for (QString& line : shown)
        if (canvas.TextWidth(line) > width)
            line = Cut(canvas, line, width);
    if (lines.size() > rows)
        shown.last() = Cut(canvas, shown.last() + QLatin1Char(' '), width);
    return shown;
}

// The lines of a text in a box: at the canvas's font size when they fit, else at the
// largest size down to two thirds of it at which they fit, never below 6 points; a line
// that does not fit so breaks at its blanks where the box has room for two lines, and what
// still does not fit is cut at the smallest size. The canvas keeps the size chosen.
QStringList FittedLines(TCanvas& canvas, const QString& text, bool wrap, int width, int height)
{
    const int floor = SmallestLetterHeight(canvas);
    const int size = std::max(LetterHeight(canvas), floor);
    const int smallest = std::max(size * 2 / 3, floor);
    SetLetterHeight(canvas, size);
    if (auto lines = LinesThatFit(canvas, text, wrap, width, height, smallest))
        return *lines;
    const bool roomForTwoLines = height >= 2 * canvas.TextHeight(text);
    if (wrap || !roomForTwoLines || !text.contains(QLatin1Char(' ')))
        return CutLines(canvas, text, wrap, width, height);
    SetLetterHeight(canvas, size);
    if (auto lines = LinesThatFit(canvas, text, true, width, height, smallest))
        return *lines;
    return CutLines(canvas, text, true, width, height);
}

}  // namespace

void TControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

TRect TControl::BoxAt(QPoint origin) const
{
    const int left = origin.x() + left_;
    const int top = origin.y() + top_;
    return {left, top, left + width_, top + height_};
}

TFont TemplateFont(const QString& name, int units, TFontStyles style)
{
    TFont font;
    font.SetPixelsPerInch(TemplateFontPixelsPerInch);
    font.SetName(name);
    font.SetSize(units);
    font.SetStyle(style);
    font.SetColor(clBlack);
    return font;
}

TTextControl::TTextControl(QString name) : TControl(std::move(name)), font_(TemplateFont("Arial", 8)) {}

void TTextControl::PaintText(TCanvas& canvas, const TRect& box, const TRect& clip, const QString& text,
                             bool centredVertically, int inset) const
{
    if (text.isEmpty())
        return;
    UseFont(canvas, font_);
    canvas.Brush()->SetStyle(bsClear);
    const int margin = Margin(LetterHeight(canvas));
    const int left = box.Left + inset + (alignment_ == TTextAlign::Left ? 0 : margin);
    const int right = box.Right - inset - (alignment_ == TTextAlign::Right ? 0 : margin);
    const int designLineHeight = canvas.TextHeight(text);
    const QStringList lines = FittedLines(canvas, text, wordWrap_, right - left, box.Height());
    const int lineHeight = canvas.TextHeight(text);
    // A line drawn smaller keeps its middle where the full-size line had it.
    int y = lines.size() == 1 ? box.Top + (designLineHeight - lineHeight) / 2 : box.Top;
    if (centredVertically)
        y = box.Top + (box.Height() - lineHeight * static_cast<int>(lines.size())) / 2;
    int x = left;
    if (alignment_ == TTextAlign::Center)
        x = (left + right) / 2;
    if (alignment_ == TTextAlign::Right)
        x = right;
    canvas.SetTextAlign(alignment_);
    canvas.SetClipRect(clip);
    for (const QString& line : lines) {
        canvas.TextOut(x, y, line);
        y += lineHeight;
    }
    canvas.SetTextAlign(TTextAlign::Left);
}

void TLabel::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    // Clipped to the label's columns only: a descender below a tight box stays readable.
    const TRect box = BoxAt(origin);
    const TRect columns = Intersection(clip, {box.Left, clip.Top, box.Right, clip.Bottom});
    if (!IsEmpty(columns))
        PaintText(canvas, box, columns, caption_, layout_ == TTextLayout::tlCenter);
}

QString TDBText::Text() const
{
    const TField* field = CurrentField(DataSource, DataField);
    return field != nullptr ? field->AsString() : QString();
}

void TDBText::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    const TRect columns = Intersection(clip, {box.Left, clip.Top, box.Right, clip.Bottom});
    if (!IsEmpty(columns))
        PaintText(canvas, box, columns, Text(), false);
}

void TShape::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    if (IsEmpty(Intersection(box, clip)))
        return;
    *canvas.Pen() = pen_;
    *canvas.Brush() = brush_;
    canvas.SetClipRect(clip);
    canvas.Rectangle(box);
}

TRect FittedInBox(const TRect& box, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return box;
    const double scale = std::min(static_cast<double>(box.Width()) / picture.width(),
                                  static_cast<double>(box.Height()) / picture.height());
    const int width = std::max(1, static_cast<int>(std::lround(picture.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(picture.height() * scale)));
    const int left = box.Left + (box.Width() - width) / 2;
    const int top = box.Top + (box.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

void TImage::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const QImage picture = Picture();
    const TRect box = BoxAt(origin);
    if (picture.isNull() || IsEmpty(Intersection(box, clip)))
        return;
    canvas.SetClipRect(clip);
    canvas.StretchDraw(FittedInBox(box, picture.size()), picture);
}

QImage TDBImage::Picture() const
{
    const TField* field = CurrentField(DataSource, DataField);
    if (field == nullptr)
        return {};
    return QImage::fromData(field->AsBlob());
}

TPanel::TPanel(QString name) : TTextControl(std::move(name)) { SetAlignment(TTextAlign::Center); }

TControl* TPanel::FindChild(const QString& name)
{
    if (Name() == name)
        return this;
    for (const auto& control : controls_) {
        if (control->Name() == name)
            return control.get();
        if (auto* panel = dynamic_cast<TPanel*>(control.get())) {
            if (TControl* found = panel->FindChild(name))
                return found;
        }
    }
    return nullptr;
}

void TPanel::PaintTo(TCanvas& canvas, int x, int y) const
{
    const QPoint origin(x - Left(), y - Top());
    Paint(canvas, origin, BoxAt(origin));
    canvas.RemoveClip();
}

void TPanel::Paint(TCanvas& canvas, QPoint origin, const TRect& clip) const
{
    const TRect box = BoxAt(origin);
    const TRect inside = Intersection(box, clip);
    if (IsEmpty(inside))
        return;
    canvas.SetClipRect(inside);
    if (color_ != clNone) {
        canvas.Brush()->SetColor(color_);
        canvas.FillRect(box);
    }
    const QPoint corner(box.Left, box.Top);
    for (const auto& control : controls_) {
        if (control->Visible())
            control->Paint(canvas, corner, inside);
    }
    // The caption stays readable over what the panel holds (the bands of a planner day).
    PaintText(canvas, box, inside, caption_, true, borderStyle_ == TBorderStyle::bsSingle ? 1 : 0);
    if (borderStyle_ == TBorderStyle::bsSingle) {
        canvas.SetClipRect(inside);
        canvas.Brush()->SetColor(clBlack);
        canvas.FrameRect(box);
    }
}
