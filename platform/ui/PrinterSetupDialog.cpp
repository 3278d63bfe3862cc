/*
 * Shows a modal dialog built around a list of the printers and writes the chosen index back to the
 * shared Printer() object once the user confirms; a cancelled run leaves that object as it was.
 */
#include "platform/ui/PrinterSetupDialog.h"

#include "platform/ui/ModalHost.h"
#include "platform/ui/Printer.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

bool TPrinterSetupDialog::Execute()
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TPrinterSetupDialog"));
    dialog.setWindowTitle(title_);
    auto* printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("Printers"));
    printers->addItems(Printer()->Printers());
    // A negative PrinterIndex becomes 0, so the first printer shows. An empty list keeps the box
    // at -1, which makes Execute return false even after OK.
    printers->setCurrentIndex(std::max(Printer()->PrinterIndex(), 0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(printerLabel_, printers);
    layout->addRow(buttons);
    if (ShowModal(dialog) != mrOk || printers->currentIndex() < 0)
        return false;
    Printer()->SetPrinterIndex(printers->currentIndex());
    return true;
}

void TPrinterSetupDialog::SetTexts(const QString& title, const QString& printerLabel)
{
    title_ = title;
    printerLabel_ = printerLabel;
}
