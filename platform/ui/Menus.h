#pragma once

#include "platform/ui/ControlEvents.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>

#include <memory>

class TMenuItem;

// The items of a main menu or a popup menu. Items with sub-items open a drop-down; the
// caption "-" makes a separator. OnClick of an item with sub-items runs just before its
// drop-down opens (the hook of a top-level menu); OnClick of any other item runs when the
// user chooses it.
class TMenuItem : public QObject {
    Q_OBJECT

public:
    TMenuItem(const QString& name, const QString& caption, QObject* parent);
    ~TMenuItem() override;

    QString Caption() const { return action_->text(); }
    void SetCaption(const QString& caption);
    bool Enabled() const { return action_->isEnabled(); }
    void SetEnabled(bool enabled) { action_->setEnabled(enabled); }
    bool Visible() const { return action_->isVisible(); }
    void SetVisible(bool visible) { action_->setVisible(visible); }
    // Shown in the drop-down beside the caption. While the item's window is active and the
    // item enabled, the key runs the hook of the menu the item sits in (as opening that menu
    // would), then the item. With takenWhileDisabled the key is taken while the item is
    // disabled too, for an item that its menu's hook may enable.
    QKeySequence ShortCut() const { return action_->shortcut(); }
    void SetShortCut(const QKeySequence& key, bool takenWhileDisabled = false);

    TMenuItem* Add(const QString& name, const QString& caption);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.value(index); }

    QAction* Action() const { return action_; }
    // The drop-down of an item with sub-items, else nullptr.
    QMenu* SubMenu() const { return menu_.get(); }

    TNotifyEvent OnClick;

private:
    void MakeSubMenu();
    void Click();
    void ChooseByKey();
    QWidget* OwnerWindow() const;

    QPointer<QAction> action_;
    std::unique_ptr<QMenu> menu_;
    QList<TMenuItem*> items_;
};

class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* parent = nullptr);

    TMenuItem* Add(const QString& name, const QString& caption);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.value(index); }
    // Draws the menu again, after its captions changed with the language.
    void Refresh();

private:
    QList<TMenuItem*> items_;
};

class TPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget* parent = nullptr);

    TMenuItem* Add(const QString& name, const QString& caption);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.value(index); }
    // Opens at a point of the screen and returns at once; a chosen item runs its OnClick.
    void Popup(int X, int Y);
    void Refresh();

    // Runs just before the menu opens.
    TNotifyEvent OnPopup;

private:
    QList<TMenuItem*> items_;
};
