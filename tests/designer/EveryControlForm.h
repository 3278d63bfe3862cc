#pragma once

#include <QMetaProperty>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// The form the designer tests save, build with uic and load: every control of the palette,
// each moved away from the top left corner and named after its class without the T.
std::unique_ptr<QWidget> FormWithEveryControl();

// The properties the control's own class declares.
std::vector<QMetaProperty> OwnProperties(const QObject& control);

// Moves every stored property of the control's own class away from a new control's value,
// the points and pictures of a somatochart included.
void ChangeEveryProperty(QWidget& control);

// The stored properties of the control's own class that hold a new control's value.
std::vector<QString> PropertiesAtDefault(const QWidget& control);

// FormWithEveryControl with every control changed, and the texts of the edits set.
std::unique_ptr<QWidget> FormWithEveryControlChanged();
