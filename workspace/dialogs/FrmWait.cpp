/*
 * Puts a small frameless notice on screen while a long operation runs on the same thread.
 * RunWithWaitWindow builds the window, publishes it in pFrmWait, paints it and then calls the
 * operation with a TQuestionWatch alive. That watch filters the application's events and keeps the
 * notice hidden as long as a modal window is open. Leaving the function undoes this in reverse
 * order: the watch goes, the window is closed and pFrmWait cleared, and the window is deleted.
 */
#include "workspace/dialogs/FrmWait.h"

#include "model/DataModule.h"
#include "platform/translator/Translator.h"
#include "workspace/support/FormLayout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QScopeGuard>

#include <array>
#include <memory>

TpFrmWait* pFrmWait = nullptr;

namespace {

struct TBar {
    int height;
    QColor colour;
};

// Shape1 to Shape6: a small bar chart standing on y = 49 of the panel.
void AddBars(QWidget& panel)
{
    const std::array<TBar, 6> bars{{{9, QColor(255, 128, 0)},
                                    {15, QColor(255, 255, 128)},
                                    {19, QColor(0, 128, 255)},
                                    {15, QColor(0, 255, 64)},
                                    {19, QColor(255, 0, 0)},
                                    {9, QColor(255, 255, 0)}}};
    // Six bars of 14 pixels fill x = 78 to 162 without a gap. A bar's top is 49 minus its height,
    // so the first, 9 high, starts at y = 40.
    int left = 78;
    for (size_t i = 0; i < bars.size(); ++i) {
        auto* shape = new QFrame(&panel);
        shape->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        shape->setGeometry(left, 49 - bars[i].height, 14, bars[i].height);
        shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(bars[i].colour.name()));
        left += 14;
    }
}

// Hides the wait window while a box or dialog asks the user something, and shows it again
// when the last one has gone: it would otherwise stand over or beside the question.
class TQuestionWatch : public QObject {
public:
    // Installed on the application object, so it sees the events of windows it knows nothing
    // about; the destructor must take it out again before wait_ goes.
    explicit TQuestionWatch(QWidget& wait) : wait_(wait) { qApp->installEventFilter(this); }
    ~TQuestionWatch() override { qApp->removeEventFilter(this); }
    TQuestionWatch(const TQuestionWatch&) = delete;
    TQuestionWatch& operator=(const TQuestionWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget == &wait_ || !widget->isWindow() || !widget->isModal())
            return false;
        // contains() keeps a window shown twice from being counted twice, since one Hide removes
        // one entry.
        if (event->type() == QEvent::Show && !questions_.contains(widget)) {
            questions_ << widget;
            wait_.hide();
        } else if (event->type() == QEvent::Hide && questions_.removeOne(widget) && questions_.isEmpty()) {
            // With A open and B opened over it, hiding B leaves A in the list and the notice stays
            // hidden; hiding A empties the list and brings it back.
            wait_.show();
        }
        // False lets the event go on to its receiver; the watch merely looks on.
        return false;
    }

private:
    QWidget& wait_;
    QList<QWidget*> questions_;
};

}  // namespace

TpFrmWait::TpFrmWait(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("pFrmWait"));
    setWindowTitle(QStringLiteral("pFrmWait"));
    setFixedSize(235, 76);
    move(413, 352);
    setStyleSheet(QStringLiteral("TpFrmWait { background: rgb(192, 192, 192); }"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(3, 3, 230, 71);
    // A fixed white panel keeps its texts dark whatever the desktop's palette.
    panel->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: white; } QLabel { color: black; }"));
    Label1 = new QLabel(QStringLiteral("Please Wait"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 2, 230, 24);
    Label1->setAlignment(Qt::AlignCenter);
    AddBars(*panel);
    pLabelText = new QLabel(QStringLiteral("Rorurododozor under construction"), panel);
    pLabelText->setObjectName(QStringLiteral("pLabelText"));
    pLabelText->setGeometry(0, 51, 230, 18);
    pLabelText->setAlignment(Qt::AlignCenter);
    QFont bold = pLabelText->font();
    bold.setBold(true);
    pLabelText->setFont(bold);
    FormLayout::UseDialogFont(*this);
    // Read after UseDialogFont, so the larger bold font is the last one set on Label1.
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

void RunWithWaitWindow(const std::function<void()>& operation)
{
    const auto window = std::make_unique<TpFrmWait>();
    pFrmWait = window.get();
    const auto release = qScopeGuard([&window] {
        window->close();
        pFrmWait = nullptr;
    });
    window->show();
    // Paints at once: a mere update would wait for the event loop, which the operation holds up.
    window->repaint();
    const TQuestionWatch questions(*window);
    operation();
}
