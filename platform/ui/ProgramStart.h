#pragma once

#include "platform/ui/Application.h"

#include <QString>

#include <memory>

// The application object of a program with windows, its windows carrying the program's icon
// (named programName) and tied to its menu entry (desktopEntry.desktop). When no display can be reached it says so
// in one line on standard error, naming the program, and ends the process with exit code 1
// (the toolkit alone would abort with a page of advice that does not apply).
std::unique_ptr<TApplication> OpenApplication(int& argc, char** argv, const QString& programName,
                                              const QString& desktopEntry);
