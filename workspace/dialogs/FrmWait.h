#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class TTranslator;

// The wait window shown while a dropped library item is scheduled.
class TpFrmWait : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmWait(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* pLabelText;

private:
    TTranslator* IvTranslator1 = nullptr;
};

extern TpFrmWait* pFrmWait;

// Runs the operation under the wait window, shown and painted before it starts; the window
// is closed and deleted also when the operation raises.
void RunWithWaitWindow(const std::function<void()>& operation);
