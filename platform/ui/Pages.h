#pragma once

#include "platform/ui/ControlEvents.h"

#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>

// Pages without tabs, chosen by index or by name.
class TNotebook : public QStackedWidget {
    Q_OBJECT

public:
    explicit TNotebook(QWidget* parent = nullptr);

    // Appends a page and returns it, for the controls it holds.
    QWidget* AddPage(const QString& name);
    QStringList Pages() const { return names_; }
    QWidget* Page(int index) const { return widget(index); }
    QWidget* PageByName(const QString& name) const;

    int PageIndex() const { return currentIndex(); }
    // An index outside the pages changes nothing.
    void SetPageIndex(int index);
    QString ActivePage() const { return names_.value(currentIndex()); }
    // A name that no page has changes nothing.
    void SetActivePage(const QString& name);

    TNotifyEvent OnPageChanged;

private:
    QStringList names_;
};

class TvgPageControl;

// A page of a page control; its caption is the text of its tab.
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TTabSheet(TvgPageControl* pageControl, const QString& caption);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int PageIndex() const;
    TvgPageControl* PageControl() const { return pageControl_; }

private:
    TvgPageControl* pageControl_;
};

// Tabbed pages. The user's change of tab first raises OnChanging, whose handler may refuse
// it, then OnChange; a change made by code raises neither. OnEnter and OnExit follow the
// focus moving into and out of the pages.
class TvgPageControl : public QTabWidget {
    Q_OBJECT

public:
    using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

    explicit TvgPageControl(QWidget* parent = nullptr);
    ~TvgPageControl() override;

    TTabSheet* AddSheet(const QString& caption);
    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);
    // Every tab at least this wide, and this high.
    void SetTabSize(int width, int height);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // For the tab bar: asks OnChanging whether the user may leave the current tab.
    bool UserMayChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    void CurrentChanged();
    bool byCode_ = false;
};

// A strip of tabs without pages. OnChange follows the user's choice of a tab; setting
// TabIndex by code raises nothing.
class TTabSet : public QTabBar {
    Q_OBJECT

public:
    explicit TTabSet(QWidget* parent = nullptr);

    QStringList Tabs() const;
    void SetTabs(const QStringList& tabs);
    void AddTab(const QString& text);
    void DeleteTab(int index);
    void ClearTabs();
    int TabCount() const { return count(); }
    // -1 when there is no tab.
    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index);

    TNotifyEvent OnChange;

private:
    bool byCode_ = false;
};
