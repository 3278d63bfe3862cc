#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TDictionary;
class QAbstractItemView;
class QComboBox;
class QTabBar;
class QWidget;

// Puts the translatable texts of a form into the dictionary's current language and does
// so again whenever the language changes. It keeps every text's source, so that switching
// back and forth always translates from the source and never a translation of a
// translation. A text that code has replaced since the last translation becomes the new
// source.
class TTranslator : public QObject {
    Q_OBJECT

public:
    explicit TTranslator(TDictionary& dictionary, QObject* parent = nullptr);

    // Registers the form and every widget and action below it: window titles, captions and
    // texts, group box titles, tooltips, status tips, placeholder texts, menu titles,
    // action texts, combo box items, tab texts, table and tree header labels and memo
    // lines. Translates them at once.
    void AddForm(QWidget* form);

    // Registers one string property of any object and translates it at once.
    void AddProperty(QObject* object, const char* property);

    // Translates every registered text from its source into the current language.
    void Retranslate();

    // Every source text registered, each once; for checking the dictionary's coverage.
    QStringList SourceTexts() const;

private:
    struct Text {
        QPointer<QObject> object;
        QString key;
        std::function<QString(QObject&)> read;
        std::function<void(QObject&, const QString&)> write;
        bool byLine;  // a memo: lines without an entry of their own are translated one by one
        QString source;
        QString written;
    };

    void Add(QObject* object, const QString& key, std::function<QString(QObject&)> read,
             std::function<void(QObject&, const QString&)> write, bool byLine);
    void AddWidget(QWidget* widget);
    void AddObjectTexts(QObject* object);
    void AddComboItems(QComboBox* combo);
    void AddTabTexts(QTabBar* tabs);
    void AddHeaderLabels(QAbstractItemView* view);
    QString TranslateText(const Text& text) const;
    void Translate(Text& text);

    TDictionary& dictionary_;
    QList<Text> texts_;
};
