#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStringList>

class QWidget;

// The look the repair utility's windows share.
namespace RovezoStyle {

// "MS Sans Serif" 8 pt, or the closest font the system has.
QFont FormFont();
// A font of the first family the system has, the given number of pixels high.
QFont PixelFont(const QStringList& families, int pixels, bool bold = false);
void CentreOnScreen(QWidget& window);

// The banner behind the program's name and the small mark beside the maker's name.
QPixmap BannerPicture(QSize size);
QPixmap MakerMark(QSize size);

}  // namespace RovezoStyle
