/*
 * Runs the colour and picture dialogs through ShowModal and stores the choice only after mrOk, so
 * cancelling keeps the earlier colour or file name. Native dialogs are turned off, which keeps
 * both made of Qt widgets that a scripted answer can reach.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/ModalHost.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

bool TColorDialog::Execute()
{
    QColorDialog dialog(ColorToQColor(color_));
    dialog.setObjectName(QStringLiteral("TColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ShowModal(dialog) != mrOk)
        return false;
    color_ = QColorToColor(dialog.currentColor());
    return true;
}

QString TOpenPictureDialog::QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // "Images|*.bmp;*.jpg" becomes "Images (*.bmp *.jpg)", while "Bitmaps (*.bmp)|*.bmp" keeps its
    // description, which already names the patterns. A last description without patterns is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const bool named = parts[i].contains(QLatin1Char('(')) && parts[i].contains(patterns);
        filters << (named ? parts[i] : QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

bool TOpenPictureDialog::Execute()
{
    QFileDialog dialog(nullptr, title_, initialDir_, QtFilter(filter_));
    dialog.setObjectName(QStringLiteral("TOpenPictureDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().front();
    return true;
}
