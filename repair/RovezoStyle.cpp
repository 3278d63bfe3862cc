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
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QPixmap BannerPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, size.width(), 0);
    fade.setColorAt(0.0, QColor(0x1F, 0x4E, 0x8C));
    fade.setColorAt(0.16, QColor(0x5B, 0x8F, 0xC9));
    fade.setColorAt(0.45, Qt::white);
    painter.fillRect(picture.rect(), fade);
    // A pulse line across the banner: the program repairs the tables of a training system.
    QPainterPath pulse;
    const int middle = size.height() / 2;
    pulse.moveTo(0, middle);
    const int step = 12;
    for (int x = 0; x < 100; x += step * 4) {
        pulse.lineTo(x + step, middle);
        pulse.lineTo(x + step + 4, middle - 13);
        pulse.lineTo(x + step + 9, middle + 11);
        pulse.lineTo(x + step + 13, middle);
        pulse.lineTo(x + step * 4, middle);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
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
