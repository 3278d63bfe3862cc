/*
 * Adds event properties and change control to Qt's stacked widget, tab widget and tab bar. In the
 * page control a click or key first passes through UserMayChange, and Qt's own handling runs only
 * when that allows it; Qt's currentChanged signal then leads to OnChange. Setters that change the
 * current tab by code hold a ByCode guard meanwhile, so the same signal arrives but raises no
 * OnChange. The notebook has no such flag and reports its page changes whoever causes them.
 * Handlers are called inside RunGuarded.
 */
#include "platform/ui/Pages.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Sets a flag for the length of a change made by code.
class ByCode {
public:
    // Keeps the flag's earlier value instead of assuming false, so a guard made inside another
    // one's lifetime does not end the outer one early. Being a destructor's work, the restore also
    // happens when the change throws.
    explicit ByCode(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~ByCode() { flag_ = saved_; }
    ByCode(const ByCode&) = delete;
    ByCode& operator=(const ByCode&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// The tabs of a page control: a click or key that would change the tab first asks the
// page control's OnChanging.
class PageControlTabBar : public QTabBar {
public:
    explicit PageControlTabBar(TvgPageControl& owner) : QTabBar(&owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The return statements inside leave only the lambda. If OnChanging throws, the base call
        // is skipped as well, so the tab stays as it was.
        RunGuarded(&owner_, [&] {
            const int index = tabAt(event->position().toPoint());
            // A press beside the tabs gives index -1 and a press on the current tab changes
            // nothing, so neither asks the handler. On refusal the base class never sees the
            // press, and so cannot switch.
            if (index >= 0 && index != currentIndex() && !owner_.UserMayChange()) {
                event->accept();
                return;
            }
            QTabBar::mousePressEvent(event);
        });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        RunGuarded(&owner_, [&] {
            if (!owner_.UserMayChange()) {
                event->accept();
                return;
            }
            QTabBar::keyPressEvent(event);
        });
    }

    // QTabBar would switch tabs on the wheel without asking OnChanging. Ignoring the event
    // prevents that and lets it travel on to the parent widget.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    TvgPageControl& owner_;
};

// The container counts as inside itself, which isAncestorOf alone would deny. Null, meaning no
// focused widget, is outside.
bool IsInside(const QWidget* widget, const QWidget* container)
{
    return widget != nullptr && (widget == container || container->isAncestorOf(widget));
}

}  // namespace

TNotebook::TNotebook(QWidget* parent) : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this] {
        RunGuarded(this, [this] {
            if (OnPageChanged)
                OnPageChanged(this);
        });
    });
}

QWidget* TNotebook::AddPage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    // The name goes in before the widget: the first page added becomes current at once, and a
    // handler of OnPageChanged that reads ActivePage must find its name. Names and pages share
    // their indexes, so both lists have to grow together.
    names_ << name;
    addWidget(page);
    return page;
}

QWidget* TNotebook::PageByName(const QString& name) const
{
    // With duplicate names the first page wins.
    const qsizetype index = names_.indexOf(name);
    return index < 0 ? nullptr : widget(static_cast<int>(index));
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TNotebook::SetActivePage(const QString& name) { SetPageIndex(static_cast<int>(names_.indexOf(name))); }

TTabSheet::TTabSheet(TvgPageControl* pageControl, const QString& caption)
    : QWidget(pageControl), pageControl_(pageControl)
{
    // The sheet paints the background its texts are coloured for, not the style's pane.
    setAutoFillBackground(true);
    // The first tab of an empty control becomes current during this call and emits currentChanged.
    // AddSheet holds the ByCode guard around the constructor for that reason.
    pageControl_->addTab(this, caption);
}

QString TTabSheet::Caption() const { return pageControl_->tabText(PageIndex()); }

void TTabSheet::SetCaption(const QString& caption) { pageControl_->setTabText(PageIndex(), caption); }

// Looked up afresh at each call, so Caption and SetCaption still reach the right tab after others
// are inserted or removed.
int TTabSheet::PageIndex() const { return pageControl_->indexOf(const_cast<TTabSheet*>(this)); }

TvgPageControl::TvgPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Qt requires the tab bar to be replaced before any page is added.
    setTabBar(new PageControlTabBar(*this));
    setDocumentMode(false);
    connect(this, &QTabWidget::currentChanged, this, &TvgPageControl::CurrentChanged);
    connect(qApp, &QApplication::focusChanged, this, &TvgPageControl::FocusChanged);
}

// The tab widget removes its pages after this part of the object is gone, and each removal
// changes the current page: the handlers must not hear of it.
TvgPageControl::~TvgPageControl()
{
    disconnect(this, &QTabWidget::currentChanged, this, &TvgPageControl::CurrentChanged);
    disconnect(qApp, &QApplication::focusChanged, this, &TvgPageControl::FocusChanged);
}

TTabSheet* TvgPageControl::AddSheet(const QString& caption)
{
    ByCode guard(byCode_);
    return new TTabSheet(this, caption);
}

TTabSheet* TvgPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TvgPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

void TvgPageControl::SetActivePage(TTabSheet* sheet)
{
    ByCode guard(byCode_);
    setCurrentWidget(sheet);
}

void TvgPageControl::SetActivePageIndex(int index)
{
    ByCode guard(byCode_);
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

// A caption longer than the width widens its tab rather than being cut.
void TvgPageControl::SetTabSize(int width, int height)
{
    // Padding lies outside min-width: a width of 80 gives tabs of at least 92 pixels, 80 plus 6 on
    // each side. Each call replaces the whole style sheet of the tab bar.
    tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-width: %1px; height: %2px; padding: 0 6px; }").arg(width).arg(height));
}

bool TvgPageControl::UserMayChange()
{
    // Without a handler the change is allowed; a handler has to set the flag to false to refuse.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TvgPageControl::keyPressEvent(QKeyEvent* event)
{
    RunGuarded(this, [&] {
        // Only the Ctrl combinations that move between tabs ask; other keys go straight to the
        // base class.
        const bool switchesTab = (event->modifiers() & Qt::ControlModifier)
                              && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab
                                  || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
        if (switchesTab && !UserMayChange()) {
            event->accept();
            return;
        }
        QTabWidget::keyPressEvent(event);
    });
}

// The toolkit's signals: what the handlers raise is handled here.
void TvgPageControl::CurrentChanged()
{
    RunGuarded(this, [this] {
        if (!byCode_ && OnChange)
            OnChange(this);
    });
}

void TvgPageControl::FocusChanged(QWidget* old, QWidget* now)
{
    // Focus moving between two controls of the same page control raises nothing. OnExit needs the
    // new focus to be in the same window, so switching to another application or opening a dialog
    // does not raise it. Coming back from there does raise OnEnter, which can therefore occur
    // twice without an OnExit between.
    RunGuarded(this, [&] {
        const bool wasInside = IsInside(old, this);
        const bool isInside = IsInside(now, this);
        if (!wasInside && isInside && OnEnter)
            OnEnter(this);
        else if (wasInside && !isInside && now != nullptr && now->window() == window() && OnExit)
            OnExit(this);
    });
}

TTabSet::TTabSet(QWidget* parent) : QTabBar(parent)
{
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setDrawBase(true);
    connect(this, &QTabBar::currentChanged, this, [this] {
        RunGuarded(this, [this] {
            if (!byCode_ && OnChange)
                OnChange(this);
        });
    });
}

QStringList TTabSet::Tabs() const
{
    QStringList tabs;
    for (int i = 0; i < count(); ++i)
        tabs << tabText(i);
    return tabs;
}

void TTabSet::SetTabs(const QStringList& tabs)
{
    // The old index is not kept: the first tab added to the emptied bar becomes the current one.
    ClearTabs();
    for (const QString& tab : tabs)
        AddTab(tab);
}

void TTabSet::AddTab(const QString& text)
{
    ByCode guard(byCode_);
    addTab(text);
}

void TTabSet::DeleteTab(int index)
{
    // Removing the current tab makes Qt choose another, which would otherwise look like the user's
    // choice.
    ByCode guard(byCode_);
    removeTab(index);
}

void TTabSet::ClearTabs()
{
    ByCode guard(byCode_);
    while (count() > 0)
        removeTab(count() - 1);
}

void TTabSet::SetTabIndex(int index)
{
    ByCode guard(byCode_);
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}
