#pragma once

#include "controls/Paleta.h"

#include <QMetaObject>
#include <QString>

// The palette of the controls package, filled by every unit's Register as a form designer
// does when it loads the package.
const TPaleta& ControlsPalette();

// The first class the control derives from that is not on the palette: the Qt widget it
// extends, as a form's custom widget entry names it.
const QMetaObject& QtBaseClass(const QMetaObject& control);

// Whether a class on the palette declares the property itself, rather than its Qt base: a
// form marks such a property as one code sets through setProperty (stdset="0").
bool IsOwnProperty(const QMetaObject& control, const QString& property);
