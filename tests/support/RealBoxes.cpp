#include "tests/support/RealBoxes.h"

#include "platform/ui/ModalHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

RealBoxes::RealBoxes(TAnswer answer) : answer_(std::move(answer)), previous_(InstallModalHost(nullptr))
{
    // Long enough for the box to be shown and focused before the key comes.
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerShown(); });
    timer_.start();
}

RealBoxes::~RealBoxes() { InstallModalHost(previous_); }

void RealBoxes::AnswerShown()
{
    // A menu opened with exec waits for its own answer.
    if (QWidget* const popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        return;
    }
    QWidget* const box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible())
        return;
    if (box != lastAnswered_) {
        lastAnswered_ = box;
        pressesOnLast_ = 0;
        if (const auto* message = qobject_cast<QMessageBox*>(box))
            texts_ << message->text();
    }
    if (++pressesOnLast_ > 10) {
        box->close();
        return;
    }
    QWidget* const focus = QApplication::focusWidget();
    QWidget* const target = focus != nullptr && box->isAncestorOf(focus) ? focus : box;
    const Qt::Key key = answer_ ? answer_(*box) : Qt::Key_Return;
    // Pressed from the event loop rather than from this timer, which does not fire again
    // while its handler runs: a box the key opens is answered too.
    QMetaObject::invokeMethod(
        target,
        [target, key, answered = QPointer<QWidget>(box),
         owner = QPointer<QWidget>(box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr)] {
            QTest::keyClick(target, key);
            // As the window manager does: the window the box belongs to is active again.
            if ((!answered || !answered->isVisible()) && owner && owner->isVisible())
                QApplication::setActiveWindow(owner);
        },
        Qt::QueuedConnection);
}
