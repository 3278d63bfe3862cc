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
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    auto* printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("Printers"));
    printers->addItems(Printer()->Printers());
    printers->setCurrentIndex(std::max(Printer()->PrinterIndex(), 0));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("Printer"), printers);
    layout->addRow(buttons);
    if (ShowModal(dialog) != mrOk || printers->currentIndex() < 0)
        return false;
    Printer()->SetPrinterIndex(printers->currentIndex());
    return true;
}
