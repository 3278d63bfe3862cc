#pragma once

#include "platform/core/Exceptions.h"
#include "platform/ui/ModalHost.h"

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QObject;

// The application object: title, message boxes, the standard exception display, letting
// pending messages through, and the application-wide exception handler. An exception
// that escapes an event handler is caught in one place, notify, and goes to OnException
// (or to the standard display when none is installed); the program goes on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    using TExceptionEvent = std::function<void(QObject* sender, const Exception& error)>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Text, caption and MB_ flags in; an ID constant out. Goes through the modal host.
    int MessageBox(const QString& text, const QString& caption, int flags);
    // A box with the message, titled with the application title, error icon, OK.
    void ShowException(const Exception& error);
    // Runs the pending events, then returns.
    void ProcessMessages();
    // Ends the message loop.
    void Terminate();
    // Qt's own texts (the buttons of message boxes, the colour, file, input and printer
    // dialogs) in the locale's language from then on. False when Qt has no translation
    // installed for it: they stay in English and standard error says so.
    bool UsePlatformTexts(const QLocale& language);

    // The application-wide handler: sender is the receiver of the event whose handler raised.
    TExceptionEvent OnException;
    // What notify does with an exception it caught; also for code that catches one itself
    // and wants the application's handling.
    void HandleException(QObject* sender, const Exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString title_;
    std::unique_ptr<QTranslator> platformTexts_;
};

// The one application object, set while it exists.
extern TApplication* Application;

// Runs code that the toolkit calls into (an event override, a slot of one of the toolkit's
// signals, a queued call). An exception it raises goes to the application's handler right
// here, with sender as the receiver: unwinding on through the toolkit's own frames, which
// are built without clean-up, would leak what they hold and leave their state half changed.
template <class TCode>
void RunGuarded(QObject* sender, TCode&& code)
{
    try {
        std::forward<TCode>(code)();
    } catch (const Exception& error) {
        if (!Application)
            throw;
        Application->HandleException(sender, error);
    } catch (const std::exception& error) {
        if (!Application)
            throw;
        Application->HandleException(sender, Exception(QString::fromUtf8(error.what())));
    }
}
