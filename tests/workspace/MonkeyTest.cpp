// A monkey on every page and dialog: seeded random keys, texts, clicks and focus moves, with
// the boxes they open shown for real and answered with Enter or Escape. Whatever it does,
// the program goes on. Each step is printed before it runs, so a crash names its seed and
// step; the same seed replays the same steps.
#include "tests/workspace/WorkspaceFixture.h"

#include "tests/support/RealBoxes.h"
#include "tests/workspace/WindowTour.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int StepsPerStop = 400;
constexpr std::uint32_t Seeds[] = {1, 2};

// clang-format off
const Qt::Key Keys[] = {
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space,
    Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F2,
};
// clang-format on
const QString Characters = QStringLiteral("0123456789012345678901234567890123456789.,-/ aZx");

class Monkey {
public:
    Monkey(QString stop, std::uint32_t seed) : stop_(std::move(stop)), seed_(seed), random_(SeedOf(stop_, seed)) {}

    // Steps over the window for as long as it is shown.
    void PlayOn(QWidget& window, int steps)
    {
        const QPointer<QWidget> guard(&window);
        for (step_ = 0; step_ < steps && guard && window.isVisible(); ++step_) {
            QApplication::setActiveWindow(&window);
            Step(window);
            QApplication::processEvents();
        }
    }

    // Enter or Escape, as the seed has it.
    Qt::Key Answer() { return Pick(2) == 0 ? Qt::Key_Return : Qt::Key_Escape; }

private:
    // Every stop its own steps, the same in every run.
    static std::mt19937 SeedOf(const QString& stop, std::uint32_t seed)
    {
        std::vector<std::uint32_t> words{seed};
        for (const QChar character : stop)
            words.push_back(character.unicode());
        std::seed_seq sequence(words.begin(), words.end());
        return std::mt19937(sequence);
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void Say(const QString& what, const QWidget* widget) const
    {
        const QString name = widget == nullptr ? QStringLiteral("-")
                                               : QString::fromLatin1(widget->metaObject()->className())
                                                     + QLatin1Char(' ') + widget->objectName();
        std::fprintf(stderr, "monkey %s seed %u step %d: %s on %s\n", qPrintable(stop_), seed_, step_, qPrintable(what),
                     qPrintable(name));
    }

    static QList<QWidget*> Targets(QWidget& window)
    {
        QList<QWidget*> targets;
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && widget->window() == &window
                && (widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractScrollArea*>(widget->parent())))
                targets << widget;
        return targets;
    }

    QWidget* Focused(QWidget& window) const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : &window;
    }

    void Step(QWidget& window)
    {
        // A list a click dropped down closes before the next step, whether or not the boxes'
        // timer came first, so that every run takes the same steps.
        if (QWidget* const popup = QApplication::activePopupWidget())
            popup->close();
        const QList<QWidget*> targets = Targets(window);
        if (targets.isEmpty())
            return;
        QWidget* const target = targets[Pick(static_cast<int>(targets.size()))];
        switch (Pick(10)) {
        case 0:
        case 1: {
            const QPoint at(Pick(std::max(1, target->width())), Pick(std::max(1, target->height())));
            Say(QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y()), target);
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            break;
        }
        case 2:
            Say(QStringLiteral("focus"), target);
            target->setFocus(Qt::TabFocusReason);
            break;
        case 3: {
            const Qt::Key key = Keys[Pick(static_cast<int>(std::size(Keys)))];
            Say(QStringLiteral("key %1").arg(QKeySequence(key).toString()), Focused(window));
            QTest::keyClick(Focused(window), key);
            break;
        }
        case 4:
            Say(QStringLiteral("ctrl+a"), Focused(window));
            QTest::keyClick(Focused(window), Qt::Key_A, Qt::ControlModifier);
            break;
        default: Type(window); break;
        }
    }

    // Key by key, each to the widget that has the focus then, as a user types.
    void Type(QWidget& window)
    {
        const int length = 1 + Pick(9);
        QString text;
        for (int i = 0; i < length; ++i)
            text += Characters[Pick(static_cast<int>(Characters.size()))];
        Say(QStringLiteral("type \"%1\"").arg(text), Focused(window));
        for (const QChar character : text)
            QTest::keyClick(Focused(window), character.toLatin1());
    }

    QString stop_;
    std::uint32_t seed_;
    std::mt19937 random_;
    int step_ = 0;
};

class MonkeyTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        WindowTour::StoreSamplePrescription();
        ShowWindow();
    }

    // The boxes a step opens are answered as the seed has it; the main window is brought
    // back when a step closed it.
    void Play(const QString& stop, std::uint32_t seed, const std::function<QWidget&()>& show)
    {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 seed %2").arg(stop).arg(seed)));
        Monkey monkey(stop, seed);
        const RealBoxes boxes([&](QWidget&) { return monkey.Answer(); });
        QWidget& shown = show();
        monkey.PlayOn(shown, StepsPerStop);
    }
};

TEST_F(MonkeyTest, EveryPageOfTheMainWindowGoesOn)
{
    for (const std::uint32_t seed : Seeds)
        for (const WindowTour::TPageStop& stop : WindowTour::PageStops())
            Play(stop.name, seed, [&]() -> QWidget& {
                window->show();
                stop.show(*window);
                return *window;
            });
}

TEST_F(MonkeyTest, EveryDialogGoesOn)
{
    for (const std::uint32_t seed : Seeds)
        for (const WindowTour::TDialogStop& stop : WindowTour::DialogStops()) {
            std::unique_ptr<QDialog> dialog;
            Play(stop.name, seed, [&]() -> QWidget& {
                dialog = stop.make(*window);
                dialog->show();
                return *dialog;
            });
        }
}

}  // namespace
