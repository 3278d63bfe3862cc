#pragma once

#include "platform/core/DateTime.h"
#include "platform/engine/FieldDefs.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>

#include <sqlite3.h>

// Values as the table files keep them: null, qint64, double, QString (dates as
// 'YYYY-MM-DD', times as 'HH:MM:SS.zzz') or QByteArray.
namespace Values {

QString DateText(TDateTime value);
QString TimeText(TDateTime value);
QString DateTimeText(TDateTime value);
// Parses 'YYYY-MM-DD', 'HH:MM:SS[.zzz]' and 'YYYY-MM-DD HH:MM:SS[.zzz]'; false otherwise.
bool ParseDateTime(const QString& text, TDateTime& value);

int ToInteger(const QVariant& value);
double ToFloat(const QVariant& value);
QString ToString(const QVariant& value);
TDateTime ToDateTime(const QVariant& value);
bool ToBoolean(const QVariant& value);
QByteArray ToBlob(const QVariant& value);

// The value converted to what a field of that type stores; raises EConvertError.
QVariant ForField(const QVariant& value, TFieldType type, int size);

// Short plain texts of one run of a statement, kept with their terminating NUL until the
// statement has run, so that SQLite takes them without copying. The statement must not run
// again on these bindings once this is gone (StatementUse clears them).
class BoundTexts {
public:
    // Where the text is kept, or nullptr for a text it does not take (too long for the room
    // left, or not plain ASCII without NUL).
    const char* Keep(QStringView text);

private:
    std::array<char, 4096> bytes_;
    std::size_t used_ = 0;
};

void Bind(sqlite3_stmt* stmt, int index, const QVariant& value, BoundTexts* texts = nullptr);
void BindText(sqlite3_stmt* stmt, int index, QStringView text, BoundTexts* texts);
QVariant Column(sqlite3_stmt* stmt, int column);

}  // namespace Values
