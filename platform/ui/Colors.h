#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>

// A colour as the stored settings and the controls keep it: 0x00BBGGRR (red in the low
// byte), or 0x80000000 plus the index of a system colour, or clNone.
using TColor = std::int32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return static_cast<TColor>((static_cast<std::uint32_t>(blue) << 16) | (static_cast<std::uint32_t>(green) << 8)
                               | static_cast<std::uint32_t>(red));
}
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index)); }

inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clMaroon = RGBColor(128, 0, 0);
inline constexpr TColor clGreen = RGBColor(0, 128, 0);
inline constexpr TColor clOlive = RGBColor(128, 128, 0);
inline constexpr TColor clNavy = RGBColor(0, 0, 128);
inline constexpr TColor clPurple = RGBColor(128, 0, 128);
inline constexpr TColor clTeal = RGBColor(0, 128, 128);
inline constexpr TColor clGray = RGBColor(128, 128, 128);
inline constexpr TColor clSilver = RGBColor(192, 192, 192);
inline constexpr TColor clRed = RGBColor(255, 0, 0);
inline constexpr TColor clLime = RGBColor(0, 255, 0);
inline constexpr TColor clYellow = RGBColor(255, 255, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clFuchsia = RGBColor(255, 0, 255);
inline constexpr TColor clAqua = RGBColor(0, 255, 255);
inline constexpr TColor clWhite = RGBColor(255, 255, 255);

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

bool IsSystemColor(TColor color);

// The colour a value stands for; system colours resolve to fixed values, so screens and
// printed pages look the same everywhere. clNone gives an invalid QColor.
QColor ColorToQColor(TColor color);
// Whether white text reads better than black on the colour.
bool IsDarkColor(TColor color);
bool IsDarkColor(const QColor& color);
// The 0x00BBGGRR value of a Qt colour (alpha ignored); clNone for an invalid one.
TColor QColorToColor(const QColor& color);

// Gives the palette a fixed background for role (Window, Base or Button) and, when that
// background is light, the fixed dark text that goes with it: a desktop's dark palette
// would otherwise write its light text on it.
void SetFixedBackground(QPalette& palette, QPalette::ColorRole role, const QColor& color);

// The same for a control drawn by a style sheet, whose palette's background it does not
// paint: the declarations to add to its sheet; none for an invalid colour.
QString FixedBackgroundSheet(const QColor& color);
