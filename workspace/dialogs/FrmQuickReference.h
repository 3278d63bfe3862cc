#pragma once

#include <QDialog>

class QLabel;
class TFlatButton;
class TFlatGroupBox;
class TFlatPanel;
class TFlatRadioButton;
class TTranslator;

// Lets the user pick the program of a subject whose VO2 at VT is above 80% of the peak:
// leg strength, endurance or high cardio (the one selected at start). OK gives mrOk,
// Cancel and the close box mrCancel; the caller reads which radio button is selected.
class TpFrmQuickReference : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmQuickReference(QWidget* owner = nullptr);
    ~TpFrmQuickReference() override;

    TFlatGroupBox* FlatGroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    TFlatRadioButton* pFlatRadioButtonLegs;
    QLabel* Label3;
    TFlatRadioButton* pFlatRadioButtonEndurance;
    TFlatRadioButton* pFlatRadioButtonHighCardio;
    TFlatPanel* FlatPanel1;
    TFlatButton* FlatButtonOk;
    TFlatButton* FlatButtonCancel;

    // The close box and Escape give mrCancel, as the Cancel button does.
    void reject() override;

private:
    TTranslator* IvTranslator1 = nullptr;
};

// The dialog while it exists.
extern TpFrmQuickReference* pFrmQuickReference;
