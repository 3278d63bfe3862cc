#pragma once

#include <QDialog>

#include <functional>

class TAnimate;
class TTranslator;

// The progress window shown while a prescription or a subject is opened, saved or deleted.
class TpFormProgress : public QDialog {
    Q_OBJECT

public:
    explicit TpFormProgress(QWidget* owner = nullptr);

    TAnimate* Animate;

private:
    TTranslator* IvTranslator1 = nullptr;
};

extern TpFormProgress* pFormProgress;

// A long operation under the progress window: the window shows the translated caption and
// its animation, the screen shows the hourglass; the window is closed and deleted and the
// cursor put back also when the operation raises, and the exception then travels on.
void RunWithProgressWindow(const QString& caption, const std::function<void()>& operation);
