#pragma once

#include <QString>

#include <functional>

class TApplication;

// The periodization program's start-up: one copy per lock file beside the executable, then
// the splash, the data module and the main window, and the message loop. Returns 0 in every
// case, also after a refused start.
int WinMain(TApplication& application);

// The library's texts in the language the program runs in (the configured language), for
// the database's first install; the dictionary is read only when a text is asked for.
std::function<QString(const QString&)> LibraryInProgramLanguage();
