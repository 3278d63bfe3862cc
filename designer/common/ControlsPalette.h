#pragma once

#include "controls/Paleta.h"

// The palette of the controls package, filled by every unit's Register as a form designer
// does when it loads the package.
const TPaleta& ControlsPalette();
