#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/ControlEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ControlEventRules {

// The exit and enter events belong to focus moving between controls of one window; a
// window losing activation or a menu opening is no exit.
bool IsFocusMoveInWindow(Qt::FocusReason reason);

// The Qt key code that types the character, for key events rebuilt with a replaced one.
int KeyForCharacter(QChar character);

// Whether the key press types a character that a key filter sees: a printable character,
// backspace, enter or escape. Editing commands (Ctrl+A, Ctrl+C, Ctrl+V, Delete, ...) type
// nothing and go to the control untouched.
bool TypesCharacter(const QKeyEvent& event);

}  // namespace ControlEventRules

// Entering a line edit selects its text, so that typing replaces it: by the keyboard at
// once, by a click when the click itself selected nothing. A window coming back to the
// front or a menu closing leaves the cursor where it was.
class TSelectOnEntry : public QObject {
    Q_OBJECT

public:
    // focusTarget: the widget that takes the focus for the edit (the edit itself, or the
    // combo box that holds it).
    TSelectOnEntry(QLineEdit& edit, QWidget& focusTarget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& edit_;
    QWidget& focusTarget_;
    bool clickEntered_ = false;
};

// The events and properties every focusable control shares: OnEnter, OnExit, OnKeyDown,
// OnKeyPress, the hint and the tag.
template <class QtBase>
class TControlEvents : public QtBase {
public:
    using QtBase::QtBase;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

protected:
    // The handlers run where the toolkit called in, so what they raise is handled here.
    void focusInEvent(QFocusEvent* event) override
    {
        RunGuarded(this, [&] {
            QtBase::focusInEvent(event);
            if (OnEnter && ControlEventRules::IsFocusMoveInWindow(event->reason()))
                OnEnter(this);
        });
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        RunGuarded(this, [&] {
            QtBase::focusOutEvent(event);
            if (OnExit && ControlEventRules::IsFocusMoveInWindow(event->reason()))
                OnExit(this);
        });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        RunGuarded(this, [&] { PressKey(event); });
    }

    // A slot of one of the toolkit's own signals that raises an event.
    void RaiseGuarded(const TNotifyEvent& handler)
    {
        RunGuarded(this, [&] {
            if (handler)
                handler(this);
        });
    }

private:
    void PressKey(QKeyEvent* event)
    {
        // A handler may delete the control; the key then goes nowhere.
        const QPointer<QObject> alive(this);
        int key = event->key();
        if (OnKeyDown) {
            OnKeyDown(this, key, event->modifiers());
            if (!alive)
                return;
            if (key == 0) {
                event->accept();
                return;
            }
        }
        const QString text = event->text();
        if (OnKeyPress && ControlEventRules::TypesCharacter(*event)) {
            QChar typed = text.front();
            OnKeyPress(this, typed);
            if (!alive)
                return;
            if (typed.isNull()) {
                event->accept();
                return;
            }
            if (typed != text.front()) {
                QKeyEvent replaced(event->type(), ControlEventRules::KeyForCharacter(typed), event->modifiers(),
                                   QString(typed), event->isAutoRepeat());
                QtBase::keyPressEvent(&replaced);
                event->setAccepted(replaced.isAccepted());
                return;
            }
        }
        QtBase::keyPressEvent(event);
    }

    int tag_ = 0;
};
