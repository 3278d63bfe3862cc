#pragma once

#include "platform/core/DateTime.h"

#include <optional>

class TFlatMaskEdit;

// The date typed into a date edit. A text that is no date raises the conversion error, and
// first puts kept back on screen (or empties the edit when there is none): the edit never
// shows a date that the data refused.
TDateTime TypedDate(TFlatMaskEdit& edit, std::optional<TDateTime> kept);
