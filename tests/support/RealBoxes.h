#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModalHost;
class QWidget;

// While it lives, boxes, input boxes and modal forms are the screen's own: they take the
// focus as they do for the user, and a timer answers each by pressing a key in it (Enter
// unless the answer says otherwise). A DialogScript cannot show what a box taking the focus
// does to the control that opened it. A form that neither key closes is closed as by its
// title bar's close button after a few presses.
class RealBoxes {
public:
    using TAnswer = std::function<Qt::Key(QWidget& box)>;

    explicit RealBoxes(TAnswer answer = {});
    ~RealBoxes();
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    // The texts of the message boxes answered, in order.
    const QStringList& Texts() const { return texts_; }

private:
    void AnswerShown();

    TAnswer answer_;
    ModalHost* previous_ = nullptr;
    QTimer timer_;
    QPointer<QWidget> lastAnswered_;
    int pressesOnLast_ = 0;
    QStringList texts_;
};
