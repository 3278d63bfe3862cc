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

// The upper-case form of a short ASCII name, or an empty view for any other name.
inline QLatin1StringView Upper(const char* name, Buffer& upper)
{
    std::size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        const auto c = static_cast<unsigned char>(name[n]);
        if (n == MaxLength || c >= 0x80)
            return {};
        upper[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    }
    return {upper.data(), static_cast<qsizetype>(n)};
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
        char16_t c = units[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != static_cast<unsigned char>(chars[i]))
            return false;
    }
    return true;
}

}  // namespace AsciiNames
