#include "platform/ui/Application.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { Application = this; }

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString& title) { title_ = title; }

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    return CurrentModalHost().ShowBox({text, caption, flags});
}

void TApplication::ShowException(const Exception& error) { MessageBox(error.Message(), title_, MB_OK | MB_ICONSTOP); }

void TApplication::ProcessMessages() { processEvents(); }

void TApplication::Terminate() { quit(); }

void TApplication::HandleException(QObject* sender, const Exception& error)
{
    if (!OnException) {
        ShowException(error);
        return;
    }
    try {
        OnException(sender, error);
    } catch (const Exception& failure) {
        ShowException(failure);
    }
}

// The last line of defence: controls catch what their own handlers raise before it reaches
// the toolkit's frames.
bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
