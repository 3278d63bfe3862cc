#pragma once

#include "platform/core/DateTime.h"

#include <QDialog>

class QLabel;
class TFlatButton;
class TFlatMaskEdit;
class TTranslator;

// Takes the date of a new VT assessment. It has no cancel: it closes only once it holds
// a date.
class TpFormNewVTAssess : public QDialog {
    Q_OBJECT

public:
    explicit TpFormNewVTAssess(QWidget* owner = nullptr);
    ~TpFormNewVTAssess() override;

    QLabel* Label1;
    TFlatMaskEdit* pFlatMaskEditAssessDate;
    TFlatButton* pFlatButtonOk;

    // The date taken from the edit when it was last left; preset by the caller.
    TDateTime EnteredDate = 0;

    // A text that is no date raises the conversion error and leaves EnteredDate as it was.
    void pFlatMaskEditAssessDateExit(QObject* Sender);
    // Lets the window close only with a date.
    void FormClose(QObject* Sender, bool& CanClose);

    // Every way of closing (the button, the close box, Escape) ends here.
    void done(int result) override;
    // The close box and Escape ask to close with mrCancel.
    void reject() override;

private:
    TTranslator* IvTranslator1 = nullptr;
};

// The dialog while it exists.
extern TpFormNewVTAssess* pFormNewVTAssess;
