#pragma once

#include <QDialog>

class QLabel;
class TFlatButton;
class TFlatEdit;
class TFlatGroupBox;
class TFlatPanel;
class TTranslator;

// The operator's code and name, entered for a new operator or changed for a stored one.
// Whoever shows it fills and reads the two edits.
class TpFormOperator : public QDialog {
    Q_OBJECT

public:
    explicit TpFormOperator(QWidget* owner = nullptr);

    TFlatGroupBox* FlatGroupBox1;
    QLabel* Label1;
    TFlatEdit* pFlatEditOperatorID;
    QLabel* Label2;
    TFlatEdit* pFlatEditOperatorName;
    TFlatPanel* FlatPanel1;
    TFlatButton* pFlatButtonOk;
    TFlatButton* FlatButton2;

private:
    TTranslator* IvTranslator1 = nullptr;
};

extern TpFormOperator* pFormOperator;
