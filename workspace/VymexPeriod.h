#pragma once

class TApplication;

// The periodization program's start-up: one copy per lock file beside the executable, then
// the splash, the data module and the main window, and the message loop. Returns 0 in every
// case, also after a refused start.
int WinMain(TApplication& application);
