#pragma once

#include <QWidget>

class QLabel;

// The splash window shown during start-up: only its two pictures paint.
class TpFrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TpFrmSplash(QWidget* owner = nullptr);

    QLabel* Image1;
    QWidget* Panel1;
    QLabel* Image2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

extern TpFrmSplash* pFrmSplash;
