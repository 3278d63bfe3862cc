#pragma once

#include <QObject>
#include <QString>

// The printer set-up dialog: chooses the printer that the next print jobs use. Runs through
// the modal host, so a test scripts it by the name "TPrinterSetupDialog".
class TPrinterSetupDialog : public QObject {
    Q_OBJECT

public:
    explicit TPrinterSetupDialog(QObject* parent = nullptr) : QObject(parent) {}

    // True when the user confirmed a printer, which is then Printer()'s current one.
    bool Execute();

    // The dialog's caption and the label of its printer list, in the user's language.
    void SetTexts(const QString& title, const QString& printerLabel);

private:
    QString title_ = QStringLiteral("Print Setup");
    QString printerLabel_ = QStringLiteral("Printer");
};
