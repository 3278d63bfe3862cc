#pragma once

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The first-start window: asks once which language the program starts in. Its texts are
// fixed and bilingual, so it has no translator.
class TpFrmPrimeiraExecucao : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmPrimeiraExecucao(QWidget* owner = nullptr);
    ~TpFrmPrimeiraExecucao() override;

    QWidget* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* pRadioButtonPortugues = nullptr;
    QRadioButton* pRadioButtonIngles = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* pBotaoOk = nullptr;

    // Lets the window close only once the user has confirmed the chosen language.
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void Memo1MouseDown(QObject* Sender);

    // Every way of closing (the button, the close button, Escape) ends here.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
};

// The first-start window while it exists.
extern TpFrmPrimeiraExecucao* pFrmPrimeiraExecucao;
