/*
 * Parses a tab-separated translation table into a hash from each source text to its row of texts,
 * and answers lookups in both directions. The languages line must come first; every later row is
 * stored under its first column. Lookups pick a column by the current language index, which is
 * kept apart from the entries and so survives a reload. On top of this, the date names are
 * translated again at each LanguageChanged signal, and a deferred translator loads a dictionary of
 * its own at its first call.
 */
#include "platform/dictionary/Dictionary.h"

#include "platform/core/Files.h"

#include <QFile>
#include <QSet>

#include <cstdio>
#include <memory>

namespace {
const QString LanguagesTag = QStringLiteral("languages");

// One pass from left to right uses up an escaped backslash before the letter after it is looked
// at: two backslashes and an n give a backslash and an n, not a line break. Chained replacements
// would get that wrong.
QString Unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        // i now stands on the character after the backslash, so an unknown pair is copied back
        // from i - 1: \q stays \q.
        const QChar next = text.at(++i);
        if (next == u'n')
            result += u'\n';
        else if (next == u't')
            result += u'\t';
        else if (next == u'\\')
            result += u'\\';
        else if (next == u'#')
            result += u'#';
        else
            result += QStringView(text).mid(i - 1, 2);
    }
    return result;
}

void Report(const QString& origin, const QString& problem)
{
    std::fprintf(stderr, "dictionary: %s: %s; texts stay in their source language\n", qPrintable(origin),
                 qPrintable(problem));
}
}  // namespace

TDictionary::TDictionary(QObject* parent) : QObject(parent) {}

bool TDictionary::LoadFromFile(const QString& fileNameOrPath)
{
    const QString path = fileNameOrPath.contains(u'/') ? fileNameOrPath : ApplicationDataFile(fileNameOrPath);
    fileName_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed reload must not go on serving the texts of the file loaded before.
        languages_.clear();
        entries_.clear();
        Report(path, file.errorString());
        return false;
    }
    return LoadFromText(QString::fromUtf8(file.readAll()), path);
}

// False means the languages line is absent or not first. A row with too many texts or a repeated
// source is only reported, and loading goes on.
bool TDictionary::LoadFromText(const QString& text, const QString& origin)
{
    languages_.clear();
    entries_.clear();
    const QString where = origin.isEmpty() ? QStringLiteral("dictionary text") : origin;
    int lineNumber = 0;
    for (QString line : text.split(u'\n')) {
        ++lineNumber;
        // Without this, a file with Windows line ends would carry the carriage return into the
        // last text of every row.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Split first, unescape after: a \t written inside a text becomes a tab only once it can
        // no longer pass for a column separator.
        QStringList columns = line.split(u'\t');
        for (QString& column : columns)
            column = Unescape(column);
        if (languages_.isEmpty()) {
            if (columns.size() < 2 || columns.first() != LanguagesTag) {
                Report(where, QStringLiteral("line %1 is not the \"languages\" line").arg(lineNumber));
                return false;
            }
            // Dropping the tag makes the indexes agree: the second language named is
            // languages_[1], and its text is column 1 of a row.
            languages_ = columns.mid(1);
            continue;
        }
        if (columns.size() > languages_.size())
            Report(where, QStringLiteral("line %1 has more texts than languages").arg(lineNumber));
        const QString source = columns.first();
        if (entries_.contains(source))
            Report(
                where,
                QStringLiteral("line %1 repeats the entry \"%2\"; the first one counts").arg(lineNumber).arg(source));
        else
            entries_.insert(source, columns);
    }
    if (languages_.isEmpty()) {
        Report(where, QStringLiteral("no \"languages\" line"));
        return false;
    }
    return true;
}

// The index is not checked here; one that a row has no column for makes Translate return the
// source.
void TDictionary::SetLanguage(int language)
{
    if (language == language_)
        return;
    language_ = language;
    emit LanguageChanged(language);
}

QString TDictionary::Translate(const QString& source) const
{
    const auto entry = entries_.constFind(source);
    // Rows may be shorter than the language list, so the index is checked against this row.
    if (entry == entries_.constEnd() || language_ <= 0 || language_ >= entry->size())
        return source;
    const QString& text = entry->at(language_);
    return text.isEmpty() ? source : text;
}

QString TDictionary::SourceOf(const QString& text) const
{
    // Walks the whole hash, so it costs far more than Translate. When two sources share a
    // translation, hash order decides which one is returned.
    for (auto entry = entries_.constBegin(); entry != entries_.constEnd(); ++entry)
        if (Translate(entry.key()) == text && entry.key() != text)
            return entry.key();
    return text;
}

QStringList TDictionary::MissingEntries(const QStringList& sources) const
{
    QStringList missing;
    QSet<QString> seen;
    for (const QString& source : sources)
        if (!source.isEmpty() && !entries_.contains(source) && !seen.contains(source)) {
            seen.insert(source);
            missing << source;
        }
    return missing;
}

namespace {

QString Capitalised(const QString& name) { return name.isEmpty() ? name : name.at(0).toUpper() + name.mid(1); }

template <std::size_t N>
void Translated(const TDictionary& dictionary, const std::array<QString, N>& sources, std::array<QString, N>& longNames,
                std::array<QString, N>& shortNames)
{
    for (std::size_t i = 0; i < N; ++i) {
        longNames.at(i) = Capitalised(dictionary.Translate(sources.at(i)));
        shortNames.at(i) = longNames.at(i).left(3);
    }
}

void SetTranslatedDateNames(const TDictionary& dictionary, const TDateNameSources& sources)
{
    TDateNames names;
    Translated(dictionary, sources.Months, names.LongMonths, names.ShortMonths);
    Translated(dictionary, sources.Days, names.LongDays, names.ShortDays);
    SetDateNames(names);
}

}  // namespace

void FollowLanguageInDateNames(TDictionary& dictionary, const TDateNameSources& sources)
{
    SetTranslatedDateNames(dictionary, sources);
    // The dictionary is also the context object, so the connection ends with it and the captured
    // reference cannot outlive it. The sources are captured by copy, so the caller's may be
    // temporary.
    QObject::connect(&dictionary, &TDictionary::LanguageChanged, &dictionary,
                     [&dictionary, sources] { SetTranslatedDateNames(dictionary, sources); });
}

std::function<QString(const QString&)> DeferredTranslation(const QString& fileName, std::function<int()> language,
                                                           TTranslationWay way)
{
    // Copies of the returned function share this one holder, so the file is loaded once for all of
    // them.
    auto dictionary = std::make_shared<std::unique_ptr<TDictionary>>();
    return [=](const QString& text) {
        // language() is asked just once, so later language changes are not followed. A failed load
        // still leaves a dictionary object here: the file is not tried again and texts come back
        // unchanged.
        if (!*dictionary) {
            *dictionary = std::make_unique<TDictionary>();
            (*dictionary)->LoadFromFile(fileName);
            (*dictionary)->SetLanguage(language());
        }
        return way == TTranslationWay::twFromSource ? (*dictionary)->Translate(text) : (*dictionary)->SourceOf(text);
    };
}
