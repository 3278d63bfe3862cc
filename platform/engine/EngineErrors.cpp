/*
 * Turns engine error codes into messages and builds the exceptions that carry them. An exception
 * holds a list of entries, the general text first and details such as tables or advice after it,
 * and its message is those entries joined line by line. The shorter constructors end in the one
 * that takes the list, so the message is put together in one place. HasCode and HasCategory search
 * the whole list.
 */
#include "platform/engine/EngineErrors.h"

#include <QStringList>

namespace EngineCode {

QString Text(std::uint16_t code)
{
    switch (code) {
    // Success has no message, so an entry made from it adds an empty line.
    case Success: return {};
    case EngineFailure: return QStringLiteral("General SQL error.");
    case OutOfMemory: return QStringLiteral("Insufficient memory for this operation.");
    case RecordNotFound: return QStringLiteral("Record not found.");
    case TableNotFound: return QStringLiteral("Table does not exist.");
    case DirectoryNotFound: return QStringLiteral("Directory is not accessible.");
    case FieldNotFound: return QStringLiteral("Field not found.");
    case IndexNotFound: return QStringLiteral("Index does not exist.");
    case CorruptFile: return QStringLiteral("Corrupt table or index header.");
    case CorruptIndex: return QStringLiteral("Index is out of date.");
    case NotATable: return QStringLiteral("Not a table of this engine.");
    case ReadFailure: return QStringLiteral("Read failure.");
    case WriteFailure: return QStringLiteral("Write failure.");
    case DiskFull: return QStringLiteral("Disk is full.");
    case TooManyTables: return QStringLiteral("Too many open tables.");
    case KeyViolation: return QStringLiteral("Key violation.");
    case ValueOutOfRange: return QStringLiteral("Field value out of range.");
    case TypeMismatch: return QStringLiteral("Type mismatch.");
    case InvalidParameter: return QStringLiteral("Invalid parameter.");
    case NotSupported: return QStringLiteral("Capability not supported.");
    case TableExists: return QStringLiteral("Table already exists.");
    case AutoIncNotAllowed: return QStringLiteral("Auto-increment fields are not supported.");
    case InvalidHandle: return QStringLiteral("Invalid handle to the function.");
    case RecordLocked: return QStringLiteral("Table is being written by another program.");
    case TableInUse: return QStringLiteral("Table is in use by another program.");
    case TableLocked: return QStringLiteral("Table is locked.");
    case AliasNotFound: return QStringLiteral("Unknown database.");
    case QueryError: return QStringLiteral("Invalid SQL statement.");
    // A code without a case is shown as at least four hexadecimal digits: 42 would read "Engine
    // error 002a."
    default: return QStringLiteral("Engine error %1.").arg(code, 4, 16, QLatin1Char('0'));
    }
}

// Builds the entries for a lock conflict in the order they are shown: general text, tables if any
// are given, then what the user can do about it.
std::vector<TDBError> LockConflict(std::uint16_t code, const QStringList& tables)
{
    std::vector<TDBError> errors{{code, Text(code)}};
    if (!tables.isEmpty())
        errors.push_back({code, QStringLiteral("Table: %1").arg(tables.join(QStringLiteral(", ")))});
    switch (code) {
    case RecordLocked:
        errors.push_back({code, QStringLiteral("Another program is writing to the table right now; try again in a "
                                               "moment.")});
        break;
    case TableInUse:
        errors.push_back({code, QStringLiteral("Another program has the table open; close it there and try again.")});
        break;
    case TableLocked:
        errors.push_back({code, QStringLiteral("Another program is working on the table alone (as a repair or a "
                                               "pack does); try again when it has finished.")});
        break;
    // Other codes get no advice, just the entries above.
    default: break;
    }
    return errors;
}

}  // namespace EngineCode

EDBEngineError::EDBEngineError(std::uint16_t code) : EDBEngineError(code, EngineCode::Text(code)) {}

EDBEngineError::EDBEngineError(std::uint16_t code, const QString& message)
    : EDBEngineError(std::vector<TDBError>{{code, message}})
{
}

// The base class starts with an empty message, which is set once the list is in place. The loop
// reads errors_ because the parameter has been moved from. Two entries give, for example, "Table
// does not exist." and "Table: Stock" on separate lines.
EDBEngineError::EDBEngineError(std::vector<TDBError> errors) : EDatabaseError(QString()), errors_(std::move(errors))
{
    QStringList messages;
    for (const TDBError& error : errors_)
        messages << error.Message;
    SetMessage(messages.join(QLatin1Char('\n')));
}

// The tables appear in the message and are also stored on their own. The detail is stored only, so
// it does not show in the message; Connection::Attach passes it on this way when it raises an
// error again with the file's path.
EDBEngineError EDBEngineError::OnTables(std::uint16_t code, const QStringList& tables, const QString& detail)
{
    std::vector<TDBError> errors{{code, EngineCode::Text(code)}};
    if (!tables.isEmpty())
        errors.push_back({code, QStringLiteral("Table: %1").arg(tables.join(QStringLiteral(", ")))});
    EDBEngineError error(std::move(errors));
    error.SetTables(tables);
    error.SetDetail(detail);
    return error;
}

bool EDBEngineError::HasCode(std::uint16_t code) const
{
    // Looks beyond the first entry, so a code given only in a later one is found too; an empty
    // list gives false.
    for (const TDBError& error : errors_)
        if (error.ErrorCode == code)
            return true;
    return false;
}

bool EDBEngineError::HasCategory(std::uint8_t category) const
{
    // Compares the category each entry derives from its code, which lets a caller handle a group
    // of related errors without listing them.
    for (const TDBError& error : errors_)
        if (error.Category() == category)
            return true;
    return false;
}
