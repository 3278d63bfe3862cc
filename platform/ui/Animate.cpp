/*
 * Draws the file-copy animation with the painter instead of playing a stored clip. While active, a
 * timer advances the frame number every 60 ms, so the 32 frames loop in about 1.9 seconds, and
 * each step asks for a repaint. paintEvent derives the whole picture from the frame number and the
 * widget's size.
 */
#include "platform/ui/Animate.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

void PaintFolder(QPainter& painter, const QRectF& body)
{
    // The tab reaches 2% of the body's height into the body, which is drawn afterwards and covers
    // the seam.
    const QRectF tab(body.left(), body.top() - body.height() * 0.18, body.width() * 0.4, body.height() * 0.2);
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(236, 196, 80));
    painter.drawRect(tab);
    painter.setBrush(QColor(250, 216, 110));
    painter.drawRect(body);
}

void PaintSheet(QPainter& painter, const QPointF& centre, double size, double turn)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(turn);
    const QRectF sheet(-size * 0.35, -size * 0.5, size * 0.7, size);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QColor(0, 0, 160));
    for (int line = 1; line <= 3; ++line) {
        const double y = sheet.top() + sheet.height() * line / 4.5;
        painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    }
    painter.restore();
}

}  // namespace

TAnimate::TAnimate(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(60);
    connect(&timer_, &QTimer::timeout, this, &TAnimate::NextFrame);
}

void TAnimate::SetCommonAVI(TCommonAVI avi)
{
    commonAvi_ = avi;
    frame_ = 0;
    update();
}

void TAnimate::SetActive(bool active)
{
    if (active && FrameCount() > 0) {
        timer_.start();
        return;
    }
    timer_.stop();
    // A stop frame beyond the end is cut to the last one, so 40 shows frame 31; with no animation
    // the result is 0.
    frame_ = std::min(stopFrame_, std::max(FrameCount() - 1, 0));
    update();
}

void TAnimate::NextFrame()
{
    frame_ = (frame_ + 1) % FrameCount();
    update();
}

void TAnimate::paintEvent(QPaintEvent*)
{
    if (commonAvi_ != aviCopyFiles)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    const double folderWidth = h * 0.75;
    const QRectF from(width() * 0.12, h * 0.35, folderWidth, h * 0.5);
    const QRectF to(width() * 0.88 - folderWidth, h * 0.35, folderWidth, h * 0.5);
    PaintFolder(painter, from);
    PaintFolder(painter, to);
    // The sheet follows an arc from folder to folder, turning as it flies.
    const double t = static_cast<double>(frame_) / (FileCopyFrames - 1);
    const double x = from.center().x() + (to.center().x() - from.center().x()) * t;
    // Frame 0 gives t = 0 and frame 31 gives t = 1. At both ends the sine is 0 and the sheet's
    // centre is level with the folders' tops; midway it is 0.3 of the height above them.
    const double y = from.top() - std::sin(t * M_PI) * h * 0.3;
    PaintSheet(painter, QPointF(x, y), h * 0.4, t * 360.0);
}
