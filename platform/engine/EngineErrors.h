#pragma once

#include "platform/core/Exceptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Engine result codes: the high byte is the category, the low byte the error within it.
namespace EngineCode {
inline constexpr std::uint16_t Success = 0x0000;

inline constexpr std::uint8_t CatSystem = 0x21;
inline constexpr std::uint8_t CatNotFound = 0x22;
inline constexpr std::uint8_t CatDataCorrupt = 0x23;
inline constexpr std::uint8_t CatIO = 0x24;
inline constexpr std::uint8_t CatLimit = 0x25;
inline constexpr std::uint8_t CatIntegrity = 0x26;
inline constexpr std::uint8_t CatInvalidRequest = 0x27;
inline constexpr std::uint8_t CatLockConflict = 0x28;
inline constexpr std::uint8_t CatConfig = 0x31;
inline constexpr std::uint8_t CatQuery = 0x2E;

inline constexpr std::uint16_t EngineFailure = 0x2101;  // unexpected failure inside SQLite
inline constexpr std::uint16_t OutOfMemory = 0x2102;
inline constexpr std::uint16_t RecordNotFound = 0x2202;
inline constexpr std::uint16_t TableNotFound = 0x2204;  // no table file of that name
inline constexpr std::uint16_t DirectoryNotFound = 0x2205;
inline constexpr std::uint16_t FieldNotFound = 0x2207;
inline constexpr std::uint16_t IndexNotFound = 0x220B;
inline constexpr std::uint16_t CorruptFile = 0x2301;   // damaged table file
inline constexpr std::uint16_t CorruptIndex = 0x2302;  // damaged index
inline constexpr std::uint16_t NotATable = 0x2304;     // a file that is no table of this engine
inline constexpr std::uint16_t ReadFailure = 0x2401;
inline constexpr std::uint16_t WriteFailure = 0x2402;
inline constexpr std::uint16_t DiskFull = 0x2403;
inline constexpr std::uint16_t TooManyTables = 0x2501;
inline constexpr std::uint16_t KeyViolation = 0x2601;  // "Key violation."
inline constexpr std::uint16_t ValueOutOfRange = 0x2602;
inline constexpr std::uint16_t TypeMismatch = 0x2603;  // a value of the wrong type for its field
inline constexpr std::uint16_t InvalidParameter = 0x2702;
inline constexpr std::uint16_t NotSupported = 0x2703;
inline constexpr std::uint16_t TableExists = 0x2704;
inline constexpr std::uint16_t AutoIncNotAllowed = 0x2705;
inline constexpr std::uint16_t InvalidHandle = 0x2706;
inline constexpr std::uint16_t RecordLocked = 0x2801;   // another program writes the table (busy)
inline constexpr std::uint16_t TableInUse = 0x2803;     // another program holds the table open
inline constexpr std::uint16_t TableLocked = 0x2805;    // another program holds the table exclusively
inline constexpr std::uint16_t AliasNotFound = 0x3101;  // "Unknown database."
inline constexpr std::uint16_t QueryError = 0x2E01;     // invalid SQL (syntax, unknown column, ...)

inline constexpr std::uint8_t Category(std::uint16_t code) { return static_cast<std::uint8_t>(code >> 8); }

// The standard text of a code ("Key violation." for KeyViolation); "" for Success.
QString Text(std::uint16_t code);
}  // namespace EngineCode

// One entry of an engine error.
struct TDBError {
    std::uint16_t ErrorCode = 0;
    QString Message;

    std::uint8_t Category() const { return EngineCode::Category(ErrorCode); }
};

namespace EngineCode {
// The entries of a lock conflict: the code's text, the table files (when known) and what
// the user can do about it.
std::vector<TDBError> LockConflict(std::uint16_t code, const QStringList& tables);
}  // namespace EngineCode

// An error of the database engine: a list of entries, each a code and a message. The
// exception's message is the entries' messages joined by line breaks.
class EDBEngineError : public EDatabaseError {
public:
    // One entry with the code's standard text.
    explicit EDBEngineError(std::uint16_t code);
    EDBEngineError(std::uint16_t code, const QString& message);
    explicit EDBEngineError(std::vector<TDBError> errors);
    // The code's text and "Table: " with the table files, which become Tables.
    static EDBEngineError OnTables(std::uint16_t code, const QStringList& tables, const QString& detail = QString());

    QString ClassName() const override { return QStringLiteral("EDBEngineError"); }

    int ErrorCount() const { return static_cast<int>(errors_.size()); }
    const TDBError& Errors(int index) const { return errors_.at(static_cast<std::size_t>(index)); }
    // The first entry's code, Success when there are no entries.
    std::uint16_t ErrorCode() const { return errors_.empty() ? EngineCode::Success : errors_.front().ErrorCode; }
    bool HasCode(std::uint16_t code) const;
    bool HasCategory(std::uint8_t category) const;

    // The table files the error concerns, where the engine knows them.
    const QStringList& Tables() const { return tables_; }
    void SetTables(const QStringList& tables) { tables_ = tables; }
    // The engine's own words and the statement that failed: for standard error, not for
    // the user.
    const QString& Detail() const { return detail_; }
    void SetDetail(const QString& detail) { detail_ = detail; }

private:
    std::vector<TDBError> errors_;
    QStringList tables_;
    QString detail_;
};

namespace EngineCode {
// Runs an operation of the engine's function interfaces and gives its result code: Success,
// the engine error's first code, or EngineFailure for any other error of the system.
template <typename Operation>
std::uint16_t ResultOf(Operation operation)
{
    try {
        operation();
        return Success;
    } catch (const EDBEngineError& e) {
        return e.ErrorCode();
    } catch (const Exception&) {
        return EngineFailure;
    }
}
}  // namespace EngineCode
