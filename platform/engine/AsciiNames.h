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

// The upper-case form of a short ASCII name, or an empty view for any other name.
inline QLatin1StringView Upper(const char* name, Buffer& upper)
{
    std::size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        const auto c = static_cast<unsigned char>(name[n]);
        if (n == MaxLength || c >= 0x80)
            return {};
        upper[n] = UpperCase(c);
    }
    return {upper.data(), static_cast<qsizetype>(n)};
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

// The text equals the upper-case ASCII name regardless of the case of its ASCII letters.
inline bool EqualsIgnoringCase(const QString& text, QLatin1StringView upper)
{
    if (text.size() != upper.size())
        return false;
    const QChar* units = text.constData();
    const char* chars = upper.data();
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const char16_t c = units[i].unicode();
        if (c >= 0x80 || UpperCase(c) != chars[i])
            return false;
    }
    return true;
}

}  // namespace AsciiNames
