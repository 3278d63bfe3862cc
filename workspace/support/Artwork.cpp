/*
 * Draws the program's pictures at run time with QPainter, at the size the caller asks for or at a
 * fixed icon size. Each picture starts as a filled pixmap from Blank, is drawn on by a local
 * painter and is returned by value, so nothing is kept between calls. The splash background and
 * the About emblem share PaintEmblem, which scales to its area, while texts and corner radii keep
 * fixed sizes. QPixmap needs a QGuiApplication, so call these functions after the application
 * object exists.
 */
#include "workspace/support/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace Artwork {

namespace {

// Navy and Sky are shared by the gradients and the item icon, and Navy also by the emblem's trace
// and the strip's text, so changing one recolours several pictures.
const QColor Navy(51, 102, 153);
const QColor Sky(143, 183, 207);
const QColor Sand(239, 233, 224);

// The emblem: a heart-rate trace over rising training bars.
void PaintEmblem(QPainter& painter, const QRectF& area)
{
    // Fractions of the area's height, measured up from its bottom. Heights and colours are paired
    // by index, and the loop's count must match both arrays.
    const std::array<double, 6> heights{0.35, 0.55, 0.75, 0.55, 0.85, 0.4};
    const std::array<QColor, 6> colours{QColor(255, 128, 0), QColor(255, 255, 128), QColor(0, 128, 255),
                                        QColor(0, 255, 64),  QColor(255, 0, 0),     QColor(255, 255, 0)};
    // The width is split into eight slots: the bars take slots 1 to 6 and fill 0.8 of each. In an
    // area 160 wide at left 0 a slot is 20, so the bars start at 20, 40 and on to 120, each 16
    // wide.
    const double barWidth = area.width() / 8.0;
    for (int i = 0; i < 6; ++i) {
        const double h = area.height() * heights[i];
        const QRectF bar(area.left() + barWidth * (i + 1), area.bottom() - h, barWidth * 0.8, h);
        painter.fillRect(bar, colours[i]);
        painter.setPen(QColor(0, 0, 0, 60));
        painter.drawRect(bar);
    }
    QPainterPath trace;
    trace.moveTo(area.left(), area.center().y());
    // Fractions of the area again, but with y measured down from the top: 0.15 is the high peak
    // and 0.85 the low one.
    const std::array<QPointF, 7> points{QPointF(0.30, 0.5), QPointF(0.38, 0.15), QPointF(0.46, 0.85),
                                        QPointF(0.54, 0.3), QPointF(0.62, 0.5),  QPointF(0.85, 0.5),
                                        QPointF(1.0, 0.5)};
    for (const QPointF& point : points)
        trace.lineTo(area.left() + area.width() * point.x(), area.top() + area.height() * point.y());
    // The line thickens with the emblem but is at least 2 wide: 2 up to a height of 60, 5 at a
    // height of 150.
    painter.setPen(QPen(Navy, std::max(2.0, area.height() / 30.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, and SplashBackground calls in with its gradient
    // still set.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
}

// A new QPixmap has undefined contents, so it is filled before a painter opens on it.
QPixmap Blank(QSize size, const QColor& fill)
{
    QPixmap picture(size);
    picture.fill(fill);
    return picture;
}

}  // namespace

QPixmap SplashBackground(QSize size)
{
    QPixmap picture = Blank(size, Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Navy);
    gradient.setColorAt(1, Sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 12, 12);
    // For a size of 500 by 300 the emblem covers x 310 to 475 and y 18 to 183. PaintEmblem leaves
    // its own pen behind, so the text pen is set after it.
    PaintEmblem(painter, QRectF(size.width() * 0.62, 18, size.width() * 0.33, size.height() * 0.55));
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 30, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRectF(28, 30, size.width() * 0.6, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VYMEX"));
    QFont subtitle(QStringLiteral("Arial"), 16);
    painter.setFont(subtitle);
    painter.drawText(QRectF(30, 84, size.width() * 0.6, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Training Rorurododozor"));
    return picture;
}

QPixmap SplashStrip(QSize size)
{
    QPixmap picture = Blank(size, Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"), 9);
    painter.setFont(font);
    painter.setPen(Navy);
    painter.drawText(picture.rect().adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Talvoran"));
    painter.drawText(picture.rect().adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Exercise prescription from VT assessments"));
    return picture;
}

QPixmap AboutEmblem(QSize size)
{
    QPixmap picture = Blank(size, Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintEmblem(painter, QRectF(QPointF(0, 0), size));
    return picture;
}

QPixmap AboutMark(QSize size)
{
    QPixmap picture = Blank(size, Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, Navy);
    gradient.setColorAt(1, Sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 6, 6);
    // Text is drawn with the pen, so the NoPen used for the borderless rectangle must be replaced
    // first.
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("VYMEX Rorurododozor"));
    return picture;
}

QIcon OkIcon()
{
    QPixmap picture = Blank(QSize(24, 24), Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The round pen reaches 1.75 past these points, so the mark spans 2.25 to 21.75 across and
    // stays inside the 24 pixels.
    painter.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
    return QIcon(picture);
}

QIcon CancelIcon()
{
    QPixmap picture = Blank(QSize(24, 24), Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(192, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 6), QPointF(18, 18));
    painter.drawLine(QPointF(18, 6), QPointF(6, 18));
    return QIcon(picture);
}

QList<QIcon> ImageList()
{
    QPixmap folder = Blank(QSize(16, 16), Qt::transparent);
    {
        QPainter painter(&folder);
        painter.setPen(QColor(128, 96, 0));
        painter.setBrush(QColor(236, 196, 80));
        painter.drawRect(1, 3, 6, 2);
        painter.setBrush(QColor(250, 216, 110));
        // Drawn after the tab, so that the body's top edge covers the tab's bottom edge at y 5.
        painter.drawRect(1, 5, 14, 9);
    }
    QPixmap item = Blank(QSize(16, 16), Qt::transparent);
    {
        QPainter painter(&item);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Sky);
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.setBrush(Navy);
        painter.drawEllipse(QRectF(5, 5, 6, 6));
    }
    return {QIcon(folder), QIcon(item)};
}

}  // namespace Artwork
