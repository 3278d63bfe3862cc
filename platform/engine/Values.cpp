/*
 * Converts loosely typed variants to the few shapes a table column holds, and carries them into
 * and out of SQLite statements. On the way in, ForField picks the conversion for the field type,
 * leaning on the To functions and the date and time formatters, and Bind then hands the result to
 * a statement. On the way back, Column turns a result cell into a variant of the same shapes.
 * Dates and times travel as fixed-width text, so the parsers here must accept exactly what
 * DateText and TimeText write. Text bound through a BoundTexts is not copied by SQLite, so that
 * object has to outlive the run of the statement.
 */
#include "platform/engine/Values.h"

#include "platform/core/Exceptions.h"

#include <QMetaType>

#include <algorithm>
#include <array>
#include <cmath>

namespace Values {

namespace {

bool IsText(const QVariant& value) { return value.typeId() == QMetaType::QString; }
bool IsBlob(const QVariant& value) { return value.typeId() == QMetaType::QByteArray; }
bool IsInteger(const QVariant& value) { return value.typeId() == QMetaType::LongLong; }
bool IsFloat(const QVariant& value) { return value.typeId() == QMetaType::Double; }

[[noreturn]] void Invalid(const QString& text, const char* what)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

}  // namespace

namespace {

// Writes value as width decimal digits, zero padded.
QChar* PutDigits(QChar* out, int value, int width)
{
    // Digits are filled from the right, so the padding falls out of the division: 7 with width 2
    // gives '0' then '7'. A value with more digits than width would lose its leading ones.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    return out + width;
}

QString TimeTextOf(TDateTime value)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    // The 12 characters are 2+1+2+1+2+1+3. The buffer starts uninitialised, so each position has
    // to be written below.
    QString text(12, Qt::Uninitialized);
    QChar* out = PutDigits(text.data(), hour, 2);
    *out++ = QLatin1Char(':');
    out = PutDigits(out, minute, 2);
    *out++ = QLatin1Char(':');
    out = PutDigits(out, second, 2);
    *out++ = QLatin1Char('.');
    PutDigits(out, millisecond, 3);
    return text;
}

}  // namespace

// Formatted by hand: these run for every bound date or time, and both the locale-aware
// formatting of QDate and QTime and printf cost more than the statement itself.
QString DateText(TDateTime value)
{
    const QDate date = DateTimeToQDate(value);
    // Four digits hold only the years 1 to 9999; other years take Qt's slower formatter. An
    // invalid QDate reports year 0 and so ends up here as well, giving an empty text.
    if (date.year() < 1 || date.year() > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    QString text(10, Qt::Uninitialized);
    QChar* out = PutDigits(text.data(), date.year(), 4);
    *out++ = QLatin1Char('-');
    out = PutDigits(out, date.month(), 2);
    *out++ = QLatin1Char('-');
    PutDigits(out, date.day(), 2);
    return text;
}

QString TimeText(TDateTime value)
{
    // Callers often write one value many times over: the last text serves again.
    thread_local TDateTime lastValue = -1;
    // Thread-local, so threads share no cache and need no lock. The null check below matters on
    // the first call: without it, a value of -1 would match the initial lastValue and return a
    // null text.
    thread_local QString lastText;
    if (value == lastValue && !lastText.isNull())
        return lastText;
    lastText = TimeTextOf(value);
    lastValue = value;
    return lastText;
}

QString DateTimeText(TDateTime value) { return DateText(value) + QLatin1Char(' ') + TimeText(value); }

namespace {

// The number the count digits at text spell, or -1 when one is no digit.
int DigitsAt(QStringView text, qsizetype at, int count)
{
    int number = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// 'YYYY-MM-DD'
bool ParseStoredDate(QStringView text, TDateTime& value)
{
    // The size test comes first because the indexing after it relies on ten characters being
    // there.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    const QDate date(DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2));
    if (!date.isValid())
        return false;
    value = QDateToDateTime(date);
    return true;
}

// 'HH:MM:SS.zzz', 'HH:MM:SS' or 'HH:MM'
bool ParseStoredTime(QStringView text, TDateTime& value)
{
    const qsizetype size = text.size();
    // The size is settled before any character is looked at, and the second colon is only looked
    // for in the longer forms, since 'HH:MM' ends before index 5.
    if ((size != 12 && size != 8 && size != 5) || text[2] != u':' || (size > 5 && text[5] != u':')
        || (size == 12 && text[8] != u'.'))
        return false;
    const int hour = DigitsAt(text, 0, 2);
    const int minute = DigitsAt(text, 3, 2);
    // Parts the shorter forms lack count as zero, so '10:30' reads as 10:30:00.000.
    const int second = size > 5 ? DigitsAt(text, 6, 2) : 0;
    const int millisecond = size == 12 ? DigitsAt(text, 9, 3) : 0;
    const QTime time(hour, minute, second, millisecond);
    // DigitsAt reports a non-digit as -1, so one bad character in any part rejects the whole text.
    if (hour < 0 || minute < 0 || second < 0 || millisecond < 0 || !time.isValid())
        return false;
    value = QTimeToDateTime(time);
    return true;
}

// The forms the tables store, read by hand: a load reads thousands of them, and the general
// parser costs more than the statement.
bool ParseStoredDateTime(QStringView text, TDateTime& value)
{
    if (ParseStoredDate(text, value) || ParseStoredTime(text, value))
        return true;
    TDateTime date = 0;
    TDateTime time = 0;
    // 16 is the shortest combined form: 10 for the date, 1 for the space and 5 for 'HH:MM'. The
    // test also guards text[10].
    if (text.size() < 16 || text[10] != u' ' || !ParseStoredDate(text.left(10), date)
        || !ParseStoredTime(text.mid(11), time))
        return false;
    // The time is a magnitude added away from zero: day -2 with time 0.25 becomes -2.25, not
    // -1.75. ParseDateTime joins its parts by the same rule, and the two must stay in step.
    value = date < 0 ? date - time : date + time;
    return true;
}

// A text already in the form DateText (10 characters) or TimeText (12) writes.
bool IsStored(const QVariant& value, qsizetype size)
{
    // The type test must precede the cast below, which reads the QString inside the variant
    // without copying it.
    if (!IsText(value))
        return false;
    const QString& text = *static_cast<const QString*>(value.constData());
    TDateTime parsed = 0;
    return text.size() == size && (size == 10 ? ParseStoredDate(text, parsed) : ParseStoredTime(text, parsed));
}

}  // namespace

bool ParseDateTime(const QString& text, TDateTime& value)
{
    // The exact stored forms are tried first. What follows is the lenient route: surrounding
    // blanks, and a 'T' between date and time, as in '2024-01-05T10:30'.
    if (ParseStoredDateTime(text, value))
        return true;
    const QString trimmed = text.trimmed();
    TDateTime date = 0;
    QString timePart;
    if (trimmed.size() >= 10 && trimmed[4] == QLatin1Char('-')) {
        const QDate parsed = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!parsed.isValid())
            return false;
        date = QDateToDateTime(parsed);
        timePart = trimmed.mid(10).trimmed();
        if (timePart.startsWith(QLatin1Char('T')))
            timePart.remove(0, 1);
    } else {
        timePart = trimmed;
    }
    TDateTime time = 0;
    // A date alone keeps time 0. Blank text reaches this point with both parts at zero, so it
    // succeeds with value 0.
    if (!timePart.isEmpty()) {
        QTime parsed = QTime::fromString(timePart, QStringLiteral("HH:mm:ss.zzz"));
        if (!parsed.isValid())
            parsed = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
        if (!parsed.isValid())
            parsed = QTime::fromString(timePart, QStringLiteral("HH:mm"));
        if (!parsed.isValid())
            return false;
        time = QTimeToDateTime(parsed);
    }
    value = date < 0 ? date - time : date + time;
    return true;
}

// Null gives 0, but blank text raises, as does text like '2.5' or a number outside the int range.
// A stored float is rounded instead of refused, with halves going away from zero: 2.5 gives 3 and
// -2.5 gives -3.
int ToInteger(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (IsInteger(value))
        return static_cast<int>(value.toLongLong());
    if (IsFloat(value))
        return static_cast<int>(std::lround(value.toDouble()));
    const QString text = ToString(value).trimmed();
    bool ok = false;
    const int result = text.toInt(&ok);
    if (!ok)
        Invalid(text, "integer value");
    return result;
}

// Null gives 0.0, while blank or non-numeric text raises EConvertError.
double ToFloat(const QVariant& value)
{
    if (value.isNull())
        return 0.0;
    if (IsInteger(value) || IsFloat(value))
        return value.toDouble();
    const QString text = ToString(value).trimmed();
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok)
        Invalid(text, "floating point value");
    return result;
}

QString ToString(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (IsText(value))
        return value.toString();
    if (IsBlob(value))
        return QString::fromUtf8(value.toByteArray());
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives '0.3' and not
    // '0.30000000000000004'.
    if (IsFloat(value))
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

TDateTime ToDateTime(const QVariant& value)
{
    if (value.isNull())
        return 0;
    // A number is taken as a TDateTime as it stands, with no range check.
    if (IsInteger(value) || IsFloat(value))
        return value.toDouble();
    const QString text = ToString(value);
    TDateTime result = 0;
    if (!ParseDateTime(text, result))
        Invalid(text, "date and time");
    return result;
}

bool ToBoolean(const QVariant& value)
{
    if (value.isNull())
        return false;
    // Numbers and texts follow different rules: the number 2 is true, but the text '2' raises. Of
    // the texts only 'true', 'false', '1', '0' and blank are accepted, blank being false.
    if (IsInteger(value) || IsFloat(value))
        return value.toDouble() != 0;
    const QString text = ToString(value).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0") || text.isEmpty())
        return false;
    Invalid(text, "boolean value");
}

QByteArray ToBlob(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (IsBlob(value))
        return value.toByteArray();
    return ToString(value).toUtf8();
}

QVariant ForField(const QVariant& value, TFieldType type, int size)
{
    // Null stays null for every field type, so the zero that ToInteger and its siblings give for
    // null never reaches a table through here.
    if (value.isNull())
        return {};
    switch (type) {
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QVariant(static_cast<qint64>(ToInteger(value)));
    case TFieldType::ftString: {
        const QString text = ToString(value);
        // A size of 0 or less means no limit. Longer text is cut silently, counted in UTF-16
        // units: 'abcdef' with size 3 becomes 'abc'.
        return QVariant(size > 0 ? text.left(size) : text);
    }
    case TFieldType::ftMemo: return QVariant(ToString(value));
    // Text already in stored form passes through unchanged, sparing a parse and a reformat.
    // Anything else goes through TDateTime, so a date field drops the time of day and a time field
    // drops the day.
    case TFieldType::ftDate: return IsStored(value, 10) ? value : QVariant(DateText(ToDateTime(value)));
    case TFieldType::ftTime: return IsStored(value, 12) ? value : QVariant(TimeText(ToDateTime(value)));
    case TFieldType::ftFloat: return QVariant(ToFloat(value));
    case TFieldType::ftBoolean: return QVariant(static_cast<qint64>(ToBoolean(value) ? 1 : 0));
    case TFieldType::ftGraphic:
    case TFieldType::ftBlob: return QVariant(ToBlob(value));
    case TFieldType::ftUnknown: break;
    }
    return value;
}

namespace {

// Most bound texts are short ASCII: narrowing them on the stack spares a UTF-8 copy on the heap.
bool IsPlain(QStringView text)
{
    // NUL is excluded because these texts are bound with length -1, where SQLite would stop at the
    // first NUL. An empty text counts as plain.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() != 0 && c.unicode() < 0x80; });
}

// Writes the plain text and its terminating NUL.
void Narrow(QStringView text, char* out)
{
    // The caller must have checked IsPlain, or the cast would mangle characters, and out needs
    // room for size + 1 bytes.
    std::transform(text.begin(), text.end(), out, [](QChar c) { return static_cast<char>(c.unicode()); });
    out[text.size()] = '\0';
}

}  // namespace

const char* BoundTexts::Keep(QStringView text)
{
    const auto size = static_cast<std::size_t>(text.size());
    // The terminator needs its own byte: with 6 bytes left, a text of 5 characters fits and one of
    // 6 does not. used_ never exceeds the array size, so the subtraction cannot wrap.
    if (size + 1 > bytes_.size() - used_ || !IsPlain(text))
        return nullptr;
    char* kept = bytes_.data() + used_;
    Narrow(text, kept);
    // Space is only ever appended and the array does not move, so pointers handed out earlier stay
    // valid. A refused text leaves used_ alone, and a shorter one may still fit later.
    used_ += size + 1;
    return kept;
}

void BindText(sqlite3_stmt* stmt, int index, QStringView text, BoundTexts* texts)
{
    // Handed over with its terminating NUL (length -1), SQLite keeps the terminator, so
    // reading the value back (the size triggers do) needs no second copy.
    if (texts != nullptr) {
        if (const char* kept = texts->Keep(text)) {
            // SQLITE_STATIC makes SQLite keep this pointer and read it when the statement runs.
            // Texts that Keep refuses fall through to the copying routes below.
            sqlite3_bind_text(stmt, index, kept, -1, SQLITE_STATIC);
            return;
        }
    }
    constexpr qsizetype MaxNarrowed = 255;
    if (text.size() <= MaxNarrowed && IsPlain(text)) {
        std::array<char, MaxNarrowed + 1> narrowed;
        Narrow(text, narrowed.data());
        // SQLITE_TRANSIENT has SQLite copy the bytes before the call returns, which is needed
        // because the stack array goes away right after.
        sqlite3_bind_text(stmt, index, narrowed.data(), -1, SQLITE_TRANSIENT);
        return;
    }
    // The tables hold UTF-8: binding UTF-16 would have SQLite convert it again.
    const QByteArray utf8 = text.toUtf8();
    // With length -1 a text holding a NUL would be cut there, so such a text is bound with its
    // byte count instead.
    const bool embeddedNul = text.contains(QChar(0));
    sqlite3_bind_text(stmt, index, utf8.constData(), embeddedNul ? static_cast<int>(utf8.size()) : -1,
                      SQLITE_TRANSIENT);
}

void Bind(sqlite3_stmt* stmt, int index, const QVariant& value, BoundTexts* texts)
{
    // Switching on the exact type lets the cases read the stored object directly, without
    // conversion or copy. Each cast must match its case label.
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: sqlite3_bind_null(stmt, index); break;
    case QMetaType::LongLong: sqlite3_bind_int64(stmt, index, *static_cast<const qint64*>(value.constData())); break;
    case QMetaType::Double: sqlite3_bind_double(stmt, index, *static_cast<const double*>(value.constData())); break;
    // A null QString held in a variant is bound as empty text, not as SQL NULL; only an invalid
    // variant takes the first case.
    case QMetaType::QString: BindText(stmt, index, *static_cast<const QString*>(value.constData()), texts); break;
    case QMetaType::QByteArray: {
        const auto& bytes = *static_cast<const QByteArray*>(value.constData());
        sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    // Other types are bound as their text, so an int variant of 5 arrives as '5' and not as an
    // SQLite integer. ForField yields qint64 for integer fields, which avoids this.
    default:
        if (value.isNull())
            sqlite3_bind_null(stmt, index);
        else
            BindText(stmt, index, value.toString(), nullptr);
        break;
    }
}

// Text and blobs are copied out, because SQLite's pointers die at the next step, reset or
// finalize. The explicit byte count preserves embedded NULs. SQL NULL comes back as an invalid
// variant, which Bind turns into NULL again.
QVariant Column(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: return {};
    }
}

}  // namespace Values
