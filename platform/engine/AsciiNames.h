#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>

// Names written in the code (parameters, fields) are short ASCII literals: comparing them in
// place spares converting each one to a QString for every row or statement.
namespace AsciiNames {

constexpr std::size_t MaxLength = 64;
using Buffer = std::array<char, MaxLength>;

inline char UpperCase(char16_t c) { return static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c); }

// The upper-case text equals the ASCII name regardless of the case of the name's letters;
// false for a name that is not ASCII.
inline bool EqualsUpper(const QString& upperText, const char* name)
{
    const QChar* units = upperText.constData();
    const qsizetype size = upperText.size();
    qsizetype i = 0;
    for (; name[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (i == size || c >= 0x80 || units[i].unicode() != static_cast<unsigned char>(UpperCase(c)))
            return false;
    }
    return i == size;
}

// The text equals the ASCII name regardless of the case of either's letters; false for a
// name that is not ASCII.
inline bool EqualsIgnoringCase(const QString& text, const char* name)
{
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; name[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const char16_t unit = i < size ? units[i].unicode() : u'\0';
        if (i == size || c >= 0x80 || unit >= 0x80 || UpperCase(unit) != UpperCase(c))
            return false;
    }
    return i == size;
}

// The upper-case form of a short ASCII text, or an empty view for any other text.
inline QLatin1StringView Upper(QStringView name, Buffer& upper)
{
    if (name.size() > static_cast<qsizetype>(MaxLength))
        return {};
    for (qsizetype n = 0; n < name.size(); ++n) {
        const char16_t c = name[n].unicode();
        if (c >= 0x80 || c == 0)
            return {};
        upper[static_cast<std::size_t>(n)] = UpperCase(c);
    }
    return {upper.data(), name.size()};
}

// The text equals the name as written.
inline bool Equals(const QString& text, QLatin1StringView name)
{
    if (text.size() != name.size())
        return false;
    const QChar* units = text.constData();
    const char* chars = name.data();
    for (qsizetype i = 0; i < name.size(); ++i)
        if (units[i].unicode() != static_cast<unsigned char>(chars[i]))
            return false;
    return true;
}

}  // namespace AsciiNames
