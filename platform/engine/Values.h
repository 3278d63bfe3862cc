#pragma once

#include "platform/core/DateTime.h"
#include "platform/engine/FieldDefs.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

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

void Bind(sqlite3_stmt* stmt, int index, const QVariant& value);
QVariant Column(sqlite3_stmt* stmt, int column);

}  // namespace Values
