#pragma once

#include "platform/engine/FieldDefs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TDatabase;

// The engine's functions, called by handle and returning a 16-bit result code (0 on
// success, an EngineCode otherwise; the high byte is the category).
using TEngineResult = std::uint16_t;
using hEngineDatabase = TDatabase*;
struct TEngineCursor;
using hEngineCursor = TEngineCursor*;

// Field type codes of a field descriptor, as the original engine numbered them.
namespace EngineFieldType {
inline constexpr std::uint16_t Unknown = 0;
inline constexpr std::uint16_t String = 1;
inline constexpr std::uint16_t Date = 2;
inline constexpr std::uint16_t Blob = 3;
inline constexpr std::uint16_t Bool = 4;
inline constexpr std::uint16_t Int16 = 5;
inline constexpr std::uint16_t Int32 = 6;
inline constexpr std::uint16_t Float = 7;
inline constexpr std::uint16_t Time = 10;
// Subtypes.
inline constexpr std::uint16_t SubNone = 0;
inline constexpr std::uint16_t SubMemo = 22;
inline constexpr std::uint16_t SubGraphic = 26;
inline constexpr std::uint16_t SubAutoInc = 29;
}  // namespace EngineFieldType

struct TFieldDesc {
    std::uint16_t FieldNum = 0;  // 1-based
    QString Name;
    std::uint16_t FieldType = EngineFieldType::Unknown;
    std::uint16_t SubType = EngineFieldType::SubNone;
    std::int16_t Units1 = 0;  // size of a string, memo or graphic
    std::int16_t Units2 = 0;
};

struct TIndexDesc {
    QString Name;
    std::uint16_t IndexId = 0;
    bool Primary = false;
    bool Unique = false;
    QStringList Fields;
};

// Parts of a table descriptor this engine never has; kept so descriptors can be sized.
struct TSecurityDesc {};
struct TValidityCheckDesc {};
struct TRefIntegrityDesc {};
struct TOptionalParamDesc {
    QString Name;
};

// A table's whole description, for restructure and the table utility functions.
struct TTableDescriptor {
    QString TableName;       // a name in the database's directory, or a full path
    QString TableType;       // ignored: this engine has one table type
    QString ErrorTableName;  // where a rebuild writes what it found
    bool Pack = false;       // restructure: reclaim the space of deleted records
    std::vector<TFieldDesc> FieldDescs;
    std::vector<TIndexDesc> IndexDescs;
    std::vector<TSecurityDesc> SecurityDescs;
    std::vector<TValidityCheckDesc> ValidityChecks;
    std::vector<TRefIntegrityDesc> RefIntegrity;
    std::vector<TOptionalParamDesc> OptionalParams;
    QByteArray OptionalData;
};

struct TCursorProps {
    QString TableName;
    std::uint16_t FieldCount = 0;
    std::uint16_t IndexCount = 0;
    std::uint32_t RecordCount = 0;
    bool ReadOnly = false;
};

enum class TOpenMode { ReadWrite, ReadOnly };
enum class TShareMode { Shared, Exclusive };
enum class TTranslateMode { Field, None };

// Opens a cursor on a table of the database (the table's name, or a full path). driverType
// and indexName may be empty (native type, primary order).
TEngineResult EngineOpenTable(hEngineDatabase database, const QString& tableName, const QString& driverType,
                              const QString& indexName, TOpenMode openMode, TShareMode shareMode,
                              TTranslateMode translateMode, bool uniDirectional, hEngineCursor& cursor);
TEngineResult EngineGetCursorProps(hEngineCursor cursor, TCursorProps& props);
// Fills one descriptor per field of the cursor's table, in field order.
TEngineResult EngineGetFieldDescs(hEngineCursor cursor, std::vector<TFieldDesc>& descs);
// Closes the cursor and sets the handle to null.
TEngineResult EngineCloseCursor(hEngineCursor& cursor);

// Restructures one table of the database as the descriptor says; with Pack set (and no
// fields or indexes given) it packs the table (VACUUM of its file). Needs the table
// exclusively: another program holding it gives a code of category 0x28.
TEngineResult EngineDoRestructure(hEngineDatabase database, int descCount, TTableDescriptor& desc,
                                  const QString& saveAs, const QString& keyViolName, const QString& problemName,
                                  bool analyzeOnly);

// The database's directory, ending with a path separator.
TEngineResult EngineGetDirectory(hEngineDatabase database, bool defaultDirectory, QString& directory);

// The descriptors of a table file and the definitions they stand for.
TFieldDesc FieldDescOf(const TFieldDef& def, int fieldNum);
TFieldDef FieldDefOf(const TFieldDesc& desc);
