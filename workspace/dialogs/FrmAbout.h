#pragma once

#include <QDialog>

class QLabel;
class TCustomVersao;
class TFlatButton;
class TFlatPanel;
class TTranslator;

// The About box: the program's pictures and the running program's version.
class TpFrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmAbout(QWidget* owner = nullptr);

    TFlatPanel* FlatPanel1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label2;
    TCustomVersao* CustomVersao1;
    TFlatPanel* FlatPanel2;
    TFlatButton* BtOk;

private:
    TTranslator* IvTranslator1 = nullptr;
};

extern TpFrmAbout* pFrmAbout;
