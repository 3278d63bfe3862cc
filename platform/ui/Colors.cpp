/*
 * Converts between stored colour values and Qt colours, and picks readable text for fixed
 * backgrounds. The palette and style sheet functions share one lightness test and one dark text
 * colour, so controls coloured either way match.
 */
#include "platform/ui/Colors.h"

#include <array>

namespace {
constexpr std::uint32_t SystemFlag = 0x80000000u;

// 0x00RRGGBB values of the system colours, by index.
constexpr std::array<std::uint32_t, 25> SystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1,
};
}  // namespace

bool IsSystemColor(TColor color) { return (static_cast<std::uint32_t>(color) & SystemFlag) != 0; }

QColor ColorToQColor(TColor color)
{
    // Must come first: clNone lacks the system flag, so the byte split below would turn it into
    // white.
    if (color == clNone)
        return {};
    if (IsSystemColor(color)) {
        // Only the low byte is the index: clHighlight gives 13 and so 0x0078D7. An index past the
        // table gives black.
        const std::uint32_t index = static_cast<std::uint32_t>(color) & 0xFFu;
        return index < SystemColors.size() ? QColor::fromRgb(SystemColors[index]) : QColor(Qt::black);
    }
    const auto value = static_cast<std::uint32_t>(color);
    // Red sits in the low byte, so 0x000080FF becomes red 255, green 128, blue 0.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    const QColor rgb = color.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

bool IsDarkColor(const QColor& color)
{
    if (!color.isValid())
        return false;
    // The weights add up to 1000, hence the scaled limit: pure red scores 76245 and is dark, pure
    // green scores 149685 and is not.
    const QColor rgb = color.toRgb();
    // Perceived brightness: green counts most, blue least.
    return rgb.red() * 299 + rgb.green() * 587 + rgb.blue() * 114 < 128 * 1000;
}

bool IsDarkColor(TColor color) { return IsDarkColor(ColorToQColor(color)); }

namespace {
const QColor DarkText(0x1c, 0x1c, 0x1c);
// The validity test is needed because IsDarkColor answers false for an invalid colour too.
bool IsLight(const QColor& color) { return color.isValid() && !IsDarkColor(color); }
}  // namespace

void SetFixedBackground(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    // The background is set in either case; a dark one leaves the palette's text colours as they
    // were.
    palette.setColor(role, color);
    if (!IsLight(color))
        return;
    const QColor& darkText = DarkText;
    switch (role) {
    case QPalette::Window: palette.setColor(QPalette::WindowText, darkText); break;
    case QPalette::Base:
        palette.setColor(QPalette::Text, darkText);
        palette.setColor(QPalette::PlaceholderText, darkText.lighter(250));
        break;
    case QPalette::Button: palette.setColor(QPalette::ButtonText, darkText); break;
    default: break;
    }
}

QString FixedBackgroundSheet(const QColor& color)
{
    if (!color.isValid())
        return {};
    QString sheet = QStringLiteral("background: %1;").arg(color.name());
    if (IsLight(color))
        sheet += QStringLiteral(" color: %1;").arg(DarkText.name());
    return sheet;
}
