#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The program's pictures, painted rather than stored.
namespace Artwork {

// The splash window's background (Image1) and the picture of its white strip (Image2).
QPixmap SplashBackground(QSize size);
QPixmap SplashStrip(QSize size);
// The About box's emblem (Image1) and its small mark (Image2).
QPixmap AboutEmblem(QSize size);
QPixmap AboutMark(QSize size);
// The check mark of picture-only OK buttons.
QIcon OkIcon();
// The cross of Cancel buttons.
QIcon CancelIcon();
// ImageList1: 0 a closed folder (groups of the trees), 1 a training item.
QList<QIcon> ImageList();

}  // namespace Artwork
