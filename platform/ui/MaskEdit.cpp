/*
 * Translates the class library's edit masks into Qt input masks and converts between the text a
 * masked line edit shows and the text the program reads. TEditMask parses the mask once into
 * parallel lists, one entry per shown position, and its conversions walk these lists by index.
 * TFlatMaskEdit keeps such a mask beside the control: reading passes the displayed text through
 * TextOf, writing passes the value through ShownOf.
 */
#include "platform/ui/MaskEdit.h"

#include <QStringList>

#include <algorithm>

namespace {

// Splits "mask;save;blank" at the separators that are not escaped.
QStringList SplitFields(const QString& text)
{
    // Starts with one empty field, so back() is valid from the first character. Escaped pairs keep
    // their backslash for the mask parser, and in the third field a semicolon is plain text.
    QStringList fields(QString{});
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            fields.back() += text.mid(i, 2);
            ++i;
        } else if (text[i] == QLatin1Char(';') && fields.size() < 3) {
            fields << QString();
        } else {
            fields.back() += text[i];
        }
    }
    return fields;
}

bool IsQtMaskSpecial(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#><!\\;").contains(c); }

}  // namespace

TEditMask::TEditMask(const QString& mask)
{
    const QStringList fields = SplitFields(mask);
    const QString body = fields.value(0);
    saveLiterals_ = fields.size() < 2 || fields[1].trimmed() != QLatin1String("0");
    if (fields.size() < 3)
        blank_ = QLatin1Char('_');
    else
        blank_ = fields[2].isEmpty() ? QLatin1Char(' ') : fields[2].front();

    // Each step adds at most one position, so the lists keep pace with the shown characters.
    // "!99/99/0000;1;_" becomes "00/00/9999;_" with ten positions: in Qt's notation 9 is the
    // required digit and 0 the optional one.
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case '!': blanksFirst_ = true; break;
        case '>': qtMask_ += QLatin1Char('>'); break;
        case '<':
            if (i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
                qtMask_ += QLatin1Char('!');
                ++i;
            } else {
                qtMask_ += QLatin1Char('<');
            }
            break;
        case '\\':
            if (i + 1 < body.size()) {
                ++i;
                AddPosition(body[i], true, false, body[i], IsQtMaskSpecial(body[i]));
            }
            break;
        case '_': AddPosition(QLatin1Char(' '), true, false, QLatin1Char(' '), false); break;
        case '0': AddPosition(c, false, true, QLatin1Char('9'), false); break;
        case '9': AddPosition(c, false, false, QLatin1Char('0'), false); break;
        case '#': AddPosition(c, false, false, QLatin1Char('#'), false); break;
        case 'L': AddPosition(c, false, true, QLatin1Char('A'), false); break;
        case 'l': AddPosition(c, false, false, QLatin1Char('a'), false); break;
        case 'A': AddPosition(c, false, true, QLatin1Char('N'), false); break;
        case 'a': AddPosition(c, false, false, QLatin1Char('n'), false); break;
        case 'C': AddPosition(c, false, true, QLatin1Char('X'), false); break;
        case 'c': AddPosition(c, false, false, QLatin1Char('x'), false); break;
        default: AddPosition(c, true, false, c, IsQtMaskSpecial(c)); break;
        }
    }
    if (!positions_.isEmpty())
        qtMask_ += QLatin1Char(';') + QString(blank_);
}

void TEditMask::AddPosition(QChar maskChar, bool literal, bool required, QChar qtChar, bool escapeQt)
{
    positions_ += maskChar;
    literal_ << literal;
    required_ << required;
    if (escapeQt)
        qtMask_ += QLatin1Char('\\');
    qtMask_ += qtChar;
}

// Indexes must match mask positions, so a shown text that is too short is read as if filled up
// with blanks. With "00/00;0;_" the shown "12/_4" gives "12 4".
QString TEditMask::TextOf(const QString& shown) const
{
    QString text;
    for (int i = 0; i < Length(); ++i) {
        const QChar c = i < shown.size() ? shown[i] : blank_;
        if (literal_[i]) {
            if (saveLiterals_)
                text += c;
        } else {
            text += c == blank_ ? QLatin1Char(' ') : c;
        }
    }
    return text;
}

QString TEditMask::ShownOf(const QString& text) const
{
    const qsizetype editable = std::count(literal_.begin(), literal_.end(), false);
    QString value = text;
    // The value holds no literals, so they are woven in: with "00/00;0;_" the value "123" becomes
    // "12/3_". With a leading ! the spaces go in front first, so "12" under "!9999;0;_" ends as
    // "__12". A value longer than the editable positions skips this and is taken as holding the
    // literals already.
    if (!saveLiterals_ && value.size() <= editable) {
        if (blanksFirst_ && value.size() < editable)
            value = QString(editable - value.size(), QLatin1Char(' ')) + value;
        QString shown;
        int next = 0;
        for (int i = 0; i < Length(); ++i)
            shown += literal_[i] ? positions_[i] : (next < value.size() ? value[next++] : blank_);
        value = shown;
    } else if (blanksFirst_ && editable == Length() && value.size() < Length()) {
        // Only for a mask without literals, since padding in front would shift a value's literals
        // off their positions.
        value = QString(Length() - value.size(), QLatin1Char(' ')) + value;
    }
    if (value.size() != Length())
        return value;
    for (int i = 0; i < Length(); ++i)
        if (!literal_[i] && value[i] == QLatin1Char(' '))
            value[i] = blank_;
    return value;
}

bool TEditMask::IsComplete(const QString& shown) const
{
    for (int i = 0; i < Length(); ++i)
        if (required_[i] && (i >= shown.size() || shown[i] == blank_))
            return false;
    return true;
}

namespace {
const char* const MaskEditSheet = "border: none; padding: 1px 3px; selection-background-color: #8fb7cf;";
}  // namespace

TFlatMaskEdit::TFlatMaskEdit(QWidget* parent) : TControlEvents(parent)
{
    new TSelectOnEntry(*this, *this);
    setStyleSheet(QString::fromLatin1(MaskEditSheet));
    connect(this, &QLineEdit::textChanged, this, [this] { RaiseGuarded(OnChange); });
}

void TFlatMaskEdit::SetEditMask(const QString& mask)
{
    // mask_ is replaced before setInputMask, which may change the text and so raise OnChange; a
    // handler reading Text() then goes through the new mask.
    maskText_ = mask;
    mask_ = TEditMask(mask);
    setInputMask(mask_.QtInputMask());
}

// displayText() keeps the blanks that text() strips, and TextOf needs every position in its place.
QString TFlatMaskEdit::Text() const { return IsMasked() ? mask_.TextOf(displayText()) : text(); }

void TFlatMaskEdit::SetText(const QString& value) { setText(IsMasked() ? mask_.ShownOf(value) : value); }

bool TFlatMaskEdit::IsComplete() const { return !IsMasked() || mask_.IsComplete(displayText()); }

void TFlatMaskEdit::SetColor(TColor color)
{
    QPalette shade = palette();
    SetFixedBackground(shade, QPalette::Base, ColorToQColor(color));
    setPalette(shade);
    // Setting a style sheet replaces the previous one, so the base rules are repeated along with
    // the colour.
    setStyleSheet(QString::fromLatin1(MaskEditSheet) + FixedBackgroundSheet(ColorToQColor(color)));
}
