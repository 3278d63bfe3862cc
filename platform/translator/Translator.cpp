/*
 * Keeps a list of the translatable texts of registered objects and rewrites them whenever the
 * dictionary's language changes. Registration walks a form, picks the texts by class and hands
 * each to Add as an object, a key and a pair of read and write functions; Add stores the entry and
 * translates it at once. Translate compares the text it last wrote with what the object shows now,
 * to tell its own output from a text set elsewhere.
 */
#include "platform/translator/Translator.h"

#include "platform/dictionary/Dictionary.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {
// Qt's own inner widgets (viewports, scroll bars, calendar grids) carry no texts of ours.
bool IsQtInternal(const QObject* object) { return object->objectName().startsWith(QStringLiteral("qt_")); }

template <typename T>
std::function<QString(QObject&)> Reader(QString (T::*get)() const)
{
    // The object is passed in at call time and the cast to T is unchecked, so the getter must
    // belong to a class the registered object really has.
    return [get](QObject& object) { return (static_cast<T&>(object).*get)(); };
}

template <typename T>
std::function<void(QObject&, const QString&)> Writer(void (T::*set)(const QString&))
{
    return [set](QObject& object, const QString& text) { (static_cast<T&>(object).*set)(text); };
}
}  // namespace

TTranslator::TTranslator(TDictionary& dictionary, QObject* parent) : QObject(parent), dictionary_(dictionary)
{
    connect(&dictionary_, &TDictionary::LanguageChanged, this, &TTranslator::Retranslate);
}

// Calling this again for the same form picks up what was added to it since, because Add ignores
// the texts it already has.
void TTranslator::AddForm(QWidget* form)
{
    AddWidget(form);
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (!IsQtInternal(widget))
            AddWidget(widget);
    for (QAction* action : form->findChildren<QAction*>()) {
        // A menu's own action shows the menu's title, which AddObjectTexts registers through the
        // menu. Registering the action as well would read the already translated title as a source
        // and translate a translation.
        const auto* menu = qobject_cast<QMenu*>(action->parent());
        if (menu == nullptr || menu->menuAction() != action)
            AddObjectTexts(action);
    }
}

void TTranslator::AddProperty(QObject* object, const char* property)
{
    // The two functions keep this copy of the name, so the caller's buffer may go away after the
    // call.
    const QByteArray name(property);
    Add(
        object, QString::fromLatin1(name), [name](QObject& o) { return o.property(name.constData()).toString(); },
        [name](QObject& o, const QString& text) { o.setProperty(name.constData(), text); }, false);
}

void TTranslator::AddWidget(QWidget* widget)
{
    if (widget->isWindow())
        Add(widget, QStringLiteral("windowTitle"), Reader(&QWidget::windowTitle), Writer(&QWidget::setWindowTitle),
            false);
    Add(widget, QStringLiteral("toolTip"), Reader(&QWidget::toolTip), Writer(&QWidget::setToolTip), false);
    Add(widget, QStringLiteral("statusTip"), Reader(&QWidget::statusTip), Writer(&QWidget::setStatusTip), false);
    AddObjectTexts(widget);
}

void TTranslator::AddObjectTexts(QObject* object)
{
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        Add(button, QStringLiteral("text"), Reader(&QAbstractButton::text), Writer(&QAbstractButton::setText), false);
    else if (auto* label = qobject_cast<QLabel*>(object))
        Add(label, QStringLiteral("text"), Reader(&QLabel::text), Writer(&QLabel::setText), false);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        Add(group, QStringLiteral("title"), Reader(&QGroupBox::title), Writer(&QGroupBox::setTitle), false);
    else if (auto* edit = qobject_cast<QLineEdit*>(object))
        Add(edit, QStringLiteral("placeholderText"), Reader(&QLineEdit::placeholderText),
            Writer(&QLineEdit::setPlaceholderText), false);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
        Add(memo, QStringLiteral("lines"), Reader(&QPlainTextEdit::toPlainText), Writer(&QPlainTextEdit::setPlainText),
            true);
    else if (auto* rich = qobject_cast<QTextEdit*>(object))
        Add(rich, QStringLiteral("lines"), Reader(&QTextEdit::toPlainText), Writer(&QTextEdit::setPlainText), true);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        Add(menu, QStringLiteral("title"), Reader(&QMenu::title), Writer(&QMenu::setTitle), false);
    else if (auto* action = qobject_cast<QAction*>(object)) {
        Add(action, QStringLiteral("text"), Reader(&QAction::text), Writer(&QAction::setText), false);
        // Actions are not widgets and do not pass through AddWidget, so their status tip is
        // registered here.
        Add(action, QStringLiteral("statusTip"), Reader(&QAction::statusTip), Writer(&QAction::setStatusTip), false);
    } else if (auto* combo = qobject_cast<QComboBox*>(object))
        AddComboItems(combo);
    else if (auto* tabs = qobject_cast<QTabBar*>(object))
        AddTabTexts(tabs);
    else if (qobject_cast<QTableView*>(object) != nullptr || qobject_cast<QTreeView*>(object) != nullptr)
        AddHeaderLabels(static_cast<QAbstractItemView*>(object));
}

void TTranslator::AddComboItems(QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i)
        Add(
            combo, QStringLiteral("item%1").arg(i), [i](QObject& o) { return static_cast<QComboBox&>(o).itemText(i); },
            [i](QObject& o, const QString& text) {
                auto& box = static_cast<QComboBox&>(o);
                // The list may have become shorter since registration: reading a missing item
                // gives an empty text, and writing one is skipped.
                if (i < box.count())
                    box.setItemText(i, text);
            },
            false);
}

void TTranslator::AddTabTexts(QTabBar* tabs)
{
    for (int i = 0; i < tabs->count(); ++i)
        Add(
            tabs, QStringLiteral("tab%1").arg(i), [i](QObject& o) { return static_cast<QTabBar&>(o).tabText(i); },
            [i](QObject& o, const QString& text) {
                auto& bar = static_cast<QTabBar&>(o);
                if (i < bar.count())
                    bar.setTabText(i, text);
            },
            false);
}

void TTranslator::AddHeaderLabels(QAbstractItemView* view)
{
    // The columns are counted in the model, so a view needs its model before it is registered.
    if (view->model() == nullptr)
        return;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        Add(
            view, QStringLiteral("header%1").arg(column),
            [column](QObject& o) {
                const QAbstractItemModel* model = static_cast<QAbstractItemView&>(o).model();
                return model == nullptr ? QString() : model->headerData(column, Qt::Horizontal).toString();
            },
            [column](QObject& o, const QString& text) {
                QAbstractItemModel* model = static_cast<QAbstractItemView&>(o).model();
                if (model != nullptr && column < model->columnCount())
                    model->setHeaderData(column, Qt::Horizontal, text);
            },
            false);
}

void TTranslator::Add(QObject* object, const QString& key, std::function<QString(QObject&)> read,
                      std::function<void(QObject&, const QString&)> write, bool byLine)
{
    // Object and key together identify a text; a second entry for it would take the first one's
    // translation as its source. The entry of a deleted object holds null and matches no new
    // object.
    for (const Text& text : texts_)
        if (text.object == object && text.key == key)
            return;
    Text text{object, key, std::move(read), std::move(write), byLine, {}, {}};
    text.source = text.read(*object);
    texts_.append(std::move(text));
    Translate(texts_.last());
}

QString TTranslator::TranslateText(const Text& text) const
{
    if (text.source.isEmpty())
        return text.source;
    // An entry for the whole memo wins over its lines. Without one, a memo of the lines One and
    // Two is looked up as "One" and as "Two", then joined again with the same line breaks.
    if (!text.byLine || dictionary_.HasEntry(text.source))
        return dictionary_.Translate(text.source);
    QStringList lines = text.source.split(u'\n');
    for (QString& line : lines)
        line = dictionary_.Translate(line);
    return lines.join(u'\n');
}

void TTranslator::Translate(Text& text)
{
    QObject& object = *text.object;
    const QString current = text.read(object);
    // A source "Open" written as "Offnen" stays the source while the object still shows "Offnen";
    // once code sets "Close", the two differ and "Close" becomes the source. On the first call
    // written is empty, so a text found there counts as new.
    if (current != text.written)
        text.source = current;
    const QString translated = TranslateText(text);
    // An unchanged text is not set again, which spares the object its change signals and, in a
    // memo, the loss of its undo history.
    if (translated != current)
        text.write(object, translated);
    // Read back rather than copied from the translation, because an object may refuse or alter
    // what it is given, and the difference would then pass for a text set by code.
    text.written = text.read(object);
}

void TTranslator::Retranslate()
{
    // Entries of deleted objects have to go first, since Translate dereferences the object.
    texts_.removeIf([](const Text& text) { return text.object.isNull(); });
    for (Text& text : texts_)
        Translate(text);
}

QStringList TTranslator::SourceTexts() const
{
    QStringList sources;
    for (const Text& text : texts_) {
        if (text.object.isNull() || text.source.isEmpty())
            continue;
        // Splits by the same rule as TranslateText, so that the list shows the pieces that are
        // looked up.
        const QStringList pieces =
            text.byLine && !dictionary_.HasEntry(text.source) ? text.source.split(u'\n') : QStringList{text.source};
        for (const QString& piece : pieces)
            if (!piece.isEmpty() && !sources.contains(piece))
                sources << piece;
    }
    return sources;
}
