/*
 * Collects the literal texts passed as first argument to a named function in C++ source. A small
 * lexer turns the source into tokens, so that calls inside comments and strings are not seen, and
 * the scan then looks for the function's name followed by '(' and a plain literal. Calls whose
 * argument is built in another way are passed over silently. The folder version runs this over the
 * .cpp and .h files below a folder and merges the results.
 */
#include "platform/dictionary/LiteralScan.h"

#include <QDirIterator>
#include <QFile>

#include <vector>

namespace {
// For a String, text holds the value with its escapes resolved and no quotes; for Punctuation it
// is a single character.
struct Token {
    enum Kind { Identifier, String, Punctuation } kind;
    QString text;
};

// Turns C++ source into identifiers, string literals (their values) and punctuation,
// leaving out comments, character literals and numbers.
class Lexer {
public:
    explicit Lexer(const QString& source) : s_(source) {}

    std::vector<Token> Tokens()
    {
        std::vector<Token> tokens;
        // The order of the tests matters: comments must be caught before '/' is taken as
        // punctuation, and digits before letters, so that a suffix or the x of 0x10 does not
        // become an identifier. Each branch moves i_ forward, which ends the loop.
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_);
            if (c.isSpace())
                ++i_;
            else if (StartsWith(u"//"))
                SkipPast(u"\n");
            else if (StartsWith(u"/*"))
                SkipPast(u"*/");
            else if (c == u'"')
                tokens.push_back({Token::String, ReadString(false)});
            else if (c == u'\'')
                SkipCharLiteral();
            else if (c.isDigit())
                SkipNumber();
            else if (c.isLetter() || c == u'_')
                tokens.push_back(ReadIdentifierOrPrefixedString());
            else {
                tokens.push_back({Token::Punctuation, QString(c)});
                ++i_;
            }
        }
        return tokens;
    }

private:
    bool StartsWith(QStringView text) const { return QStringView(s_).mid(i_).startsWith(text); }

    void SkipPast(QStringView end)
    {
        const qsizetype found = s_.indexOf(end, i_ + 2);
        i_ = found < 0 ? s_.size() : found + end.size();
    }

    void SkipNumber()
    {
        // Takes in the digit separator too; otherwise the quote in 1'000 would start a character
        // literal and swallow code after it.
        while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == u'.' || s_.at(i_) == u'\''))
            ++i_;
    }

    void SkipCharLiteral()
    {
        ++i_;
        // An escape counts as two characters, so '\'' does not end at its middle quote. Stopping
        // at a line break keeps a stray apostrophe from swallowing the lines below.
        while (i_ < s_.size() && s_.at(i_) != u'\'' && s_.at(i_) != u'\n')
            i_ += s_.at(i_) == u'\\' ? 2 : 1;
        ++i_;
    }

    Token ReadIdentifierOrPrefixedString()
    {
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == u'_'))
            ++i_;
        const QString word = s_.mid(start, i_ - start);
        static const QStringList prefixes{"u", "u8", "U", "L"};
        static const QStringList rawPrefixes{"R", "uR", "u8R", "UR", "LR"};
        // A word is a prefix only when the quote follows it directly. In u'x' the u becomes an
        // identifier and the character literal is skipped next.
        if (i_ < s_.size() && s_.at(i_) == u'"') {
            if (prefixes.contains(word))
                return {Token::String, ReadString(false)};
            if (rawPrefixes.contains(word))
                return {Token::String, ReadString(true)};
        }
        return {Token::Identifier, word};
    }

    QString ReadString(bool raw)
    {
        ++i_;
        if (raw) {
            const qsizetype open = s_.indexOf(u'(', i_);
            // The closing mark repeats the delimiter between the quote and the parenthesis:
            // R"x(a)x" ends at )x", so quotes and parentheses inside the text do not end it.
            const QString close = u')' + s_.mid(i_, open - i_) + u'"';
            const qsizetype end = s_.indexOf(close, open);
            const QString value = s_.mid(open + 1, end - open - 1);
            i_ = end < 0 ? s_.size() : end + close.size();
            return value;
        }
        QString value;
        while (i_ < s_.size() && s_.at(i_) != u'"') {
            if (s_.at(i_) == u'\\' && i_ + 1 < s_.size())
                value += ReadEscape();
            else
                value += s_.at(i_++);
        }
        ++i_;
        return value;
    }

    QString ReadEscape()
    {
        // Called with i_ on a backslash that has a character after it; ReadString checks this.
        const QChar c = s_.at(i_ + 1);
        i_ += 2;
        switch (c.unicode()) {
        case u'n': return QStringLiteral("\n");
        case u't': return QStringLiteral("\t");
        case u'r': return QStringLiteral("\r");
        case u'0': return QString(QChar(u'\0'));
        case u'x': return QString(QChar(ReadHex(2)));
        case u'u': return QString(QChar(ReadHex(4)));
        // Covers the escaped quote and backslash, which stand for themselves.
        default: return QString(c);
        }
    }

    char16_t ReadHex(int count)
    {
        static const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
        const qsizetype start = i_;
        while (i_ < s_.size() && i_ - start < count && hexDigits.contains(s_.at(i_)))
            ++i_;
        return static_cast<char16_t>(s_.mid(start, i_ - start).toUInt(nullptr, 16));
    }

    // A reference, so the source must outlive the lexer; the tokens hold their own strings.
    const QString& s_;
    qsizetype i_ = 0;
};

bool IsWrapper(const Token& token)
{
    static const QStringList wrappers{"QStringLiteral", "QString", "QLatin1String", "QLatin1StringView", "tr"};
    return token.kind == Token::Identifier && wrappers.contains(token.text);
}

bool IsPunctuation(const std::vector<Token>& tokens, size_t i, QChar c)
{
    return i < tokens.size() && tokens[i].kind == Token::Punctuation && tokens[i].text == c;
}

// Reads adjacent literals, each bare or wrapped once, from position i; false when the
// argument is anything else.
bool ReadLiteralArgument(const std::vector<Token>& tokens, size_t& i, QString& value)
{
    // Tells an empty literal, which is a valid argument, from no literal at all.
    bool any = false;
    while (i < tokens.size()) {
        // Adjacent literals are joined as the language does: "Save " "changes" gives one text,
        // "Save changes".
        if (tokens[i].kind == Token::String) {
            value += tokens[i++].text;
            any = true;
        } else if (IsWrapper(tokens[i]) && IsPunctuation(tokens, i + 1, u'(') && i + 3 < tokens.size()
                   && tokens[i + 2].kind == Token::String && IsPunctuation(tokens, i + 3, u')')) {
            value += tokens[i + 2].text;
            i += 4;
            any = true;
        } else
            break;
    }
    // The argument must end here, so "Total: " + name is refused although it starts with a
    // literal. The value may then be partly filled, and the caller drops it.
    return any && (IsPunctuation(tokens, i, u')') || IsPunctuation(tokens, i, u','));
}
}  // namespace

QStringList TranslatedLiterals(const QString& cppSource, const QString& functionName)
{
    const std::vector<Token> tokens = Lexer(cppSource).Tokens();
    QStringList literals;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        // Only the name and the parenthesis are compared, so member calls match too. A declaration
        // matches as well, but drops out below because its parameter list does not start with a
        // literal.
        if (tokens[i].kind != Token::Identifier || tokens[i].text != functionName
            || !IsPunctuation(tokens, i + 1, u'('))
            continue;
        size_t position = i + 2;
        QString value;
        if (ReadLiteralArgument(tokens, position, value))
            literals << value;
    }
    return literals;
}

QStringList TranslatedLiteralsInFolder(const QString& folder, const QString& functionName)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order; sorting makes the order of the result the same on every run.
    files.sort();
    QStringList literals;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A single source keeps its repeats; here the first occurrence across the sorted files
        // counts.
        for (const QString& literal : TranslatedLiterals(QString::fromUtf8(file.readAll()), functionName))
            if (!literals.contains(literal))
                literals << literal;
    }
    return literals;
}
