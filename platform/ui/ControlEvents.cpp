/*
 * Translates control colour values to Qt colours and back, taking system colours from the
 * application's palette instead of fixed values. The no-colour value becomes full transparency,
 * and a fully transparent colour becomes that value again. System indexes come back as plain RGB.
 */
#include "platform/ui/ControlEvents.h"

#include <QGuiApplication>
#include <QPalette>

namespace ControlColors {

namespace {
constexpr std::uint32_t SystemColorFlag = 0x80000000u;
constexpr std::uint32_t NoColor = 0x1FFFFFFFu;

QColor SystemColor(std::uint32_t index)
{
    // Fetched on each call, so a palette change reaches the next conversion, while QColors already
    // handed out keep their old value.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: return palette.color(QPalette::Base);             // clWindow
    case 8: return palette.color(QPalette::Text);             // clWindowText
    case 13: return palette.color(QPalette::Highlight);       // clHighlight
    case 14: return palette.color(QPalette::HighlightedText); // clHighlightText
    case 15: return palette.color(QPalette::Button);          // clBtnFace
    case 17: return palette.color(QPalette::Disabled, QPalette::Text); // clGrayText
    case 18: return palette.color(QPalette::ButtonText);      // clBtnText
    case 23: return palette.color(QPalette::ToolTipText);     // clInfoText
    case 24: return palette.color(QPalette::ToolTipBase);     // clInfoBk
    default: return palette.color(QPalette::Window);
    }
}
}  // namespace

QColor ToQColor(Value color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits == NoColor)
        return QColor(Qt::transparent);
    if (bits & SystemColorFlag)
        return SystemColor(bits & 0xFFu);
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

Value FromQColor(const QColor& color)
{
    // Only alpha 0 counts as no colour; a partly transparent colour keeps its RGB and loses its
    // alpha.
    if (color.alpha() == 0)
        return static_cast<Value>(NoColor);
    const QColor rgb = color.toRgb();
    return static_cast<Value>(static_cast<std::uint32_t>(rgb.red()) |
                              (static_cast<std::uint32_t>(rgb.green()) << 8) |
                              (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace ControlColors
