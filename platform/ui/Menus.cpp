/*
 * Builds the menu bar, drop-downs and popup menus from items that each wrap one QAction. An item
 * becomes a drop-down at its first Add; from then on the opening of that drop-down runs its
 * OnClick, while a plain item's OnClick runs when its action is triggered. Shortcuts take a
 * separate path: a QShortcut on the window calls ChooseByKey, which runs the parent item's hook
 * before triggering the action. So a sub-item must have its menu item as QObject parent.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/Application.h"

#include <QShortcut>

namespace {
const char* const MenuSheet = "QMenu { background: #fbf9f5; color: #1c1c1c; border: 1px solid #8a867c; padding: 2px; }"
                              "QMenu::item { padding: 4px 24px 4px 29px; }"
                              "QMenu::item:selected { background: #8fb7cf; color: #ffffff; }"
                              "QMenu::item:disabled { color: #a09c92; }"
                              "QMenu::separator { height: 1px; background: #c4c0b6; margin: 3px 6px 3px 29px; }";

// The parent owns the new item; the list only keeps the order for access by index.
TMenuItem* MakeItem(const QString& name, const QString& caption, QObject* parent, QList<TMenuItem*>& items)
{
    auto* item = new TMenuItem(name, caption, parent);
    items << item;
    return item;
}
}  // namespace

TMenuItem::TMenuItem(const QString& name, const QString& caption, QObject* parent)
    : QObject(parent), action_(new QAction(caption, this))
{
    setObjectName(name);
    action_->setObjectName(name);
    action_->setSeparator(caption == QLatin1String("-"));
    connect(action_, &QAction::triggered, this, &TMenuItem::Click);
}

TMenuItem::~TMenuItem()
{
    // menu_ is destroyed right after this body, before the child action, so the action must let go
    // of it first.
    if (action_)
        action_->setMenu(nullptr);
}

void TMenuItem::SetCaption(const QString& caption)
{
    action_->setText(caption);
    if (menu_)
        menu_->setTitle(caption);
}

void TMenuItem::SetShortCut(const QKeySequence& key, bool takenWhileDisabled)
{
    action_->setShortcut(key);
    // The action only shows the key; the window's shortcut below takes it.
    action_->setShortcutContext(Qt::WidgetShortcut);
    // The window is looked up now, so the item must already sit below a widget of its final
    // window.
    auto* shortcut = new QShortcut(key, OwnerWindow());
    connect(shortcut, &QShortcut::activated, this, &TMenuItem::ChooseByKey);
    // Hiding or disabling the item switches the shortcut off too. With takenWhileDisabled a
    // disabled but visible item still takes the key, so that ChooseByKey can let the hook enable
    // it.
    const auto follow = [this, shortcut, takenWhileDisabled] {
        shortcut->setEnabled(action_->isVisible() && (takenWhileDisabled || action_->isEnabled()));
    };
    connect(action_, &QAction::changed, shortcut, follow);
    follow();
}

void TMenuItem::ChooseByKey()
{
    RunGuarded(this, [this] {
        auto* menu = qobject_cast<TMenuItem*>(parent());
        if (menu != nullptr && menu->OnClick)
            menu->OnClick(menu);
    });
    // Read after the hook has run, so what it has just enabled, disabled or hidden decides.
    if (action_ && action_->isEnabled() && action_->isVisible())
        action_->trigger();
}

QWidget* TMenuItem::OwnerWindow() const
{
    for (QObject* owner = parent(); owner != nullptr; owner = owner->parent())
        if (auto* widget = qobject_cast<QWidget*>(owner))
            return widget->window();
    return nullptr;
}

TMenuItem* TMenuItem::Add(const QString& name, const QString& caption)
{
    MakeSubMenu();
    TMenuItem* item = MakeItem(name, caption, this, items_);
    menu_->addAction(item->Action());
    return item;
}

void TMenuItem::MakeSubMenu()
{
    if (menu_)
        return;
    // The drop-down has no parent widget: the unique_ptr owns it, and the action only refers to
    // it.
    menu_ = std::make_unique<QMenu>(Caption());
    menu_->setObjectName(objectName() + QStringLiteral("Menu"));
    menu_->setStyleSheet(MenuSheet);
    action_->setMenu(menu_.get());
    // aboutToShow comes before the drop-down appears, so the hook's changes to the sub-items show
    // in this very opening.
    connect(menu_.get(), &QMenu::aboutToShow, this, &TMenuItem::Click);
}

// Reached from the toolkit's menus only, so what the handler raises is handled here.
void TMenuItem::Click()
{
    RunGuarded(this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent)
{
    setStyleSheet("QMenuBar { background: #efe9e0; color: #1c1c1c; border-bottom: 1px solid #c4c0b6; }"
                  "QMenuBar::item { padding: 3px 10px; background: transparent; }"
                  "QMenuBar::item:selected { background: #8fb7cf; color: #ffffff; }"
                  "QMenuBar::item:disabled { color: #a09c92; }");
}

TMenuItem* TMainMenu::Add(const QString& name, const QString& caption)
{
    TMenuItem* item = MakeItem(name, caption, this, items_);
    addAction(item->Action());
    return item;
}

void TMainMenu::Refresh()
{
    adjustSize();
    update();
}

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent)
{
    setStyleSheet(MenuSheet);
    connect(this, &QMenu::aboutToShow, this, [this] {
        RunGuarded(this, [this] {
            if (OnPopup)
                OnPopup(this);
        });
    });
}

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption)
{
    TMenuItem* item = MakeItem(name, caption, this, items_);
    addAction(item->Action());
    return item;
}

// popup() does not wait for a choice, so the menu object must outlive this call.
void TPopupMenu::Popup(int X, int Y) { popup(QPoint(X, Y)); }

void TPopupMenu::Refresh() { update(); }
