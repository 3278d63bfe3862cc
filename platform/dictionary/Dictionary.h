#pragma once

#include "platform/core/DateTime.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// A program's translation dictionary. Column 0 of every entry is the text in the program's
// own source language (English for the periodization program, Portuguese for the repair
// utility); column n is its text in language n. Translate returns the current language's
// text, or the source itself when there is no entry or no text for that language.
//
// File format (UTF-8, one entry per line, '#' starts a comment line):
//   languages<TAB>English<TAB>Português        the first line: the language names in index order
//   Save changes?<TAB>Salvar alterações?       source, then one text per further language
// Inside a text, \n, \t, \\ and \# stand for a line break, a tab, a backslash and a '#' (a
// source text that begins with '#' is written \# so the line is no comment); an empty
// text means "no translation".
class TDictionary : public QObject {
    Q_OBJECT

public:
    explicit TDictionary(QObject* parent = nullptr);

    // A bare file name is a data file of the program (ApplicationDataFile); a path is used
    // as it stands.
    // A missing or unreadable file leaves the dictionary empty (every text stays in its
    // source language), says so on standard error and returns false; it never throws.
    bool LoadFromFile(const QString& fileNameOrPath);
    bool LoadFromText(const QString& text, const QString& origin = QString());
    QString FileName() const { return fileName_; }

    int LanguageCount() const { return languages_.size(); }
    QStringList LanguageNames() const { return languages_; }

    // Index of the current language; 0 is the source language.
    int Language() const { return language_; }
    void SetLanguage(int language);

    QString Translate(const QString& source) const;
    // The way back: the source whose current language's text is text; text itself when no
    // entry has it.
    QString SourceOf(const QString& text) const;
    bool HasEntry(const QString& source) const { return entries_.contains(source); }

    // Those of the given texts that have no entry, in their order, each once.
    QStringList MissingEntries(const QStringList& sources) const;

signals:
    void LanguageChanged(int language);

private:
    QString fileName_;
    QStringList languages_;
    QHash<QString, QStringList> entries_;
    int language_ = 0;
};

// The source texts of the month names (January first) and weekday names (Sunday first) as
// a program's dictionary holds them, in lower case.
struct TDateNameSources {
    std::array<QString, 12> Months;
    std::array<QString, 7> Days;
};

// Dates written in words follow the dictionary's language from now on, whatever the system
// locale: the names are translated now and at every change of language, capitalised, and
// shortened to their first three letters where a short name is asked for.
void FollowLanguageInDateNames(TDictionary& dictionary, const TDateNameSources& sources);

enum class TTranslationWay { twFromSource, twToSource };

// A translation through the dictionary file that reads the file only when first asked, in
// the language that language() gives then: from the source into it, or back from its texts
// to the source.
std::function<QString(const QString&)> DeferredTranslation(const QString& fileName, std::function<int()> language,
                                                           TTranslationWay way);
