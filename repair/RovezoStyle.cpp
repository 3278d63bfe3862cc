/*
 * Supplies the fonts, the window placement and the two drawn pictures that the windows use. Both
 * pictures are painted at run time from the size the caller passes, so no image files are loaded.
 * The functions keep no state and can be called in any order, but the QApplication must exist
 * first, because QPixmap and the screen lookup depend on it.
 */
#include "repair/RovezoStyle.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace RovezoStyle {

QFont FormFont()
{
    QFont font;
    // The metric twin of Arial stands in where the original face is missing.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont PixelFont(const QStringList& families, int pixels, bool bold)
{
    // The size is set in pixels, not points, so the text keeps its height at any font resolution
    // and fits layouts given in pixels.
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // frameGeometry and move both count the title bar and borders, so the rectangle can be centred
    // as a copy and its corner handed straight to move. The available geometry leaves out the task
    // bar.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QPixmap BannerPicture(QSize size)
{
    constexpr int BandWidth = 104;  // the program's name starts just right of it
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, BandWidth, 0);
    band.setColorAt(0.0, QColor(0x1F, 0x4E, 0x8C));
    band.setColorAt(1.0, QColor(0x5B, 0x8F, 0xC9));
    painter.fillRect(QRect(0, 0, BandWidth, size.height()), band);
    // A heartbeat across the band: the tables belong to a training system.
    const int middle = size.height() / 2;
    QPainterPath pulse;
    pulse.moveTo(6, middle);
    // Draws only whole beats of 44 pixels. With a band of 104 they start at 6 and 50; a third
    // would start at 94 and end at 138, outside the band.
    for (int x = 6; x + 44 <= BandWidth; x += 44) {
        pulse.lineTo(x + 14, middle);
        pulse.lineTo(x + 18, middle - 12);
        pulse.lineTo(x + 23, middle + 10);
        pulse.lineTo(x + 27, middle);
        pulse.lineTo(x + 44, middle);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 230), 2));
    painter.drawPath(pulse);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 1));
    painter.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
}

QPixmap MakerMark(QSize size)
{
    QPixmap mark(size);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x4E, 0x8C));
    painter.drawEllipse(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.3, size.width() * 0.4, size.height() * 0.4));
    return mark;
}

}  // namespace RovezoStyle
