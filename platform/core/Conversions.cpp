/*
 * Converts text to numbers and back, checking the whole text against a pattern before reading any
 * value. Integers pass through a 64-bit value and a range check, floats through the current
 * locale's decimal separator, and text that fails raises EConvertError.
 */
#include "platform/core/Conversions.h"

#include "platform/core/Exceptions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
QString Quoted(const QString& text) { return u'\'' + text + u'\''; }

bool ParseInteger(const QString& text, int& value)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(?:(\\d+)|(?:\\$|0[xX])([0-9A-Fa-f]+))\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    // Group 2 holds decimal digits and group 3 hexadecimal ones, so "-$1F" has an empty group 2
    // and gives -31.
    const bool hex = match.captured(2).isEmpty();
    const qlonglong magnitude = hex ? match.captured(3).toLongLong(&ok, 16) : match.captured(2).toLongLong(&ok, 10);
    if (!ok)
        return false;
    const qlonglong signedValue = match.captured(1) == u'-' ? -magnitude : magnitude;
    // "$FFFFFFFF" fits in 64 bits as 4294967295 but is refused here; it does not wrap to -1.
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

QChar DecimalSeparator() { return QLocale().decimalPoint().at(0); }
}  // namespace

int StrToInt(const QString& text)
{
    int value = 0;
    if (!ParseInteger(text, value))
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid integer value"));
    return value;
}

double StrToFloat(const QString& text)
{
    const QString separator = QRegularExpression::escape(DecimalSeparator());
    // Built on each call because the locale may change. Digits may be missing on one side of the
    // separator, not on both.
    const QRegularExpression pattern(
        QStringLiteral("^\\s*[+-]?(?:\\d+(?:%1\\d*)?|%1\\d+)(?:[eE][+-]?\\d+)?\\s*$").arg(separator));
    bool ok = pattern.match(text).hasMatch();
    double value = 0.0;
    if (ok) {
        QString plain = text.trimmed();
        plain.replace(DecimalSeparator(), u'.');
        value = plain.toDouble(&ok);
        ok = ok && std::isfinite(value);
    }
    if (!ok)
        throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid floating point value"));
    return value;
}

QString IntToStr(int value) { return QString::number(value); }

QString FloatToStr(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', DecimalSeparator());
    return text;
}
