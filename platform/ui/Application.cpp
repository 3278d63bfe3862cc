/*
 * Carries an exception raised in an event handler to one place and keeps the program running:
 * notify wraps Qt's delivery in RunGuarded, which calls HandleException, which calls OnException
 * or shows a box. Message boxes go through the current modal host, and Qt's own texts follow a
 * chosen locale.
 */
#include "platform/ui/Application.h"

#include <QLibraryInfo>

#include <cstdio>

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

bool TApplication::UsePlatformTexts(const QLocale& language)
{
    // Qt keeps only a pointer to an installed translator, so the old one is removed before it is
    // destroyed.
    if (platformTexts_) {
        removeTranslator(platformTexts_.get());
        platformTexts_.reset();
    }
    // Qt's texts are English in its source, so these locales need no translator.
    if (language.language() == QLocale::English || language.language() == QLocale::C)
        return true;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        std::fprintf(stderr, "No translation of Qt's texts for %s in %s: they stay in English.\n",
                     qPrintable(language.name()), qPrintable(folder));
        return false;
    }
    installTranslator(translator.get());
    platformTexts_ = std::move(translator);
    return true;
}

void TApplication::HandleException(QObject* sender, const Exception& error)
{
    if (!OnException) {
        ShowException(error);
        return;
    }
    // An Exception from the handler itself is shown directly; handing it to OnException again
    // could go round without end.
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
    // Stays false when the delivery raised, so the event then counts as not handled.
    bool handled = false;
    RunGuarded(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
