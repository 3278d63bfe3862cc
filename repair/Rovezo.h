#pragma once

#include "database/InstalledRows.h"

// The program: on the first start for this user it asks the default language once, then it
// runs the repair window until its exit command. Needs the application object; returns 0.
int WinMain();

// The first-start step alone: asks and records the language when this is a first start.
void AskDefaultLanguageOnFirstStart();

// The library's texts in the program's own language, Portuguese, for the database's first
// install: its dictionary read backwards from the English texts.
TLibraryTranslation LibraryInProgramLanguage();
