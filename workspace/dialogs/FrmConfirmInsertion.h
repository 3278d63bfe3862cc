#pragma once

#include <QDialog>

class QLabel;
class TFlatButton;
class TFlatCheckBox;
class TTranslator;

// Asks what to do with a workout dropped on a day that already holds one. The modal
// result is the answer: 20 overwrite, 30 overwrite and do not ask again, 40 add, 50 add
// and do not ask again, 60 cancel.
class TpFrmConfirmInsertion : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmConfirmInsertion(QWidget* owner = nullptr);

    // The caller writes the day's date here.
    QLabel* DateLabel;
    QLabel* Label1;
    QLabel* Label2;
    TFlatButton* pFlatButtonOverwrite;
    TFlatButton* pFlatButtonAdd;
    TFlatButton* pFlatButtonCancel;
    // Hidden by the caller when a single workout is dropped.
    TFlatCheckBox* pFlatCheckBoxDoNotAskAgain;

    void pFlatButtonOverwriteClick(QObject* Sender);
    void pFlatButtonAddClick(QObject* Sender);
    void pFlatButtonCancelClick(QObject* Sender);

    // Closing without a button (the cancel result) is a cancelled insertion.
    void FormClose(QObject* Sender, int& Result);

    // Every way of closing (the buttons, the close box, Escape) ends here.
    void done(int result) override;
    // The close box and Escape close with mrCancel.
    void reject() override;

private:
    void CreateDateLine();

    TTranslator* IvTranslator1 = nullptr;
};

// Kept for the form's name only: callers hold the dialog in a local variable.
extern TpFrmConfirmInsertion* pFrmConfirmInsertion;
