#pragma once

#include "platform/ui/Colors.h"

#include <QChar>
#include <QObject>

#include <functional>

// Events of the controls are plain std::function members named as the class library names
// them (OnClick, OnChange, OnExit, ...). Assigning a handler attaches it, assigning nullptr
// detaches it; a control raises an event only while a handler is attached. Handlers run
// inside the control's own event handling, so an exception a handler raises reaches the
// application's notify with the control as the receiver.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Key is the typed character; a handler replaces it, or sets QChar() to drop the key so it
// never reaches the control.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

// Key is a Qt::Key value; a handler sets 0 to drop the key.
using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
