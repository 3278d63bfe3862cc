/*
 * Handle-based access to table files: callers open a cursor, read the table's properties and field
 * descriptors through it, and close it again. Open cursors live in one list in this file, and a
 * handle is the address of an entry there, so each cursor call first looks its handle up in that
 * list. Opening, reading properties and packing run inside EngineCode::ResultOf, which turns
 * engine exceptions into result codes. Packing needs no cursor; it takes the table's exclusive
 * lock and a connection of its own. Two converters at the end map field definitions to numbered
 * descriptors and back.
 */
#include "platform/engine/EngineFunctions.h"

#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/TableHandle.h"
#include "platform/engine/TableLock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// A cursor reads what it is asked for; it holds no copy of the records.
struct TEngineCursor {
    std::unique_ptr<TTableHandle> file;
};

namespace {

constexpr int DefaultBusyTimeoutMs = 5000;

// Owns the open cursors: erasing an entry destroys the cursor and its table handle. The list is
// shared by the whole process and has no lock of its own, so calls that use cursors must not
// overlap.
std::vector<std::unique_ptr<TEngineCursor>>& Cursors()
{
    static std::vector<std::unique_ptr<TEngineCursor>> cursors;
    return cursors;
}

// Compares addresses without following the pointer, so a handle that was already closed can be
// tested too. Null is refused before the search.
bool IsOpenCursor(hEngineCursor cursor)
{
    return cursor && std::any_of(Cursors().begin(), Cursors().end(), [&](const auto& c) { return c.get() == cursor; });
}

// An absolute path wins over the database's directory, and without a database the name is resolved
// by TableFile alone.
QString PathIn(hEngineDatabase database, const QString& tableName)
{
    if (QDir::isAbsolutePath(tableName) || !database)
        return TableFile::ResolvePath(tableName);
    return database->TablePath(tableName);
}

}  // namespace

// The handle is nulled first and set only on success, so a failed open leaves null in the caller's
// variable and the half-opened cursor is destroyed on return.
TEngineResult EngineOpenTable(hEngineDatabase database, const QString& tableName, const QString&,
                              const QString& indexName, TOpenMode, TShareMode shareMode, TTranslateMode, bool,
                              hEngineCursor& cursor)
{
    cursor = nullptr;
    auto opened = std::make_unique<TEngineCursor>();
    const TEngineResult result = EngineCode::ResultOf([&] {
        // A cursor gives the table's properties and field descriptors, which the definition
        // holds: the file's check is left to reading its records.
        opened->file = std::make_unique<TTableHandle>(PathIn(database, tableName), shareMode == TShareMode::Exclusive,
                                                      database ? database->BusyTimeout : DefaultBusyTimeoutMs, false);
        // Done inside ResultOf, so an engine error raised over the index name becomes the result
        // of the open.
        opened->file->Index(indexName);
    });
    if (result == EngineCode::Success) {
        // The address is taken before the move, which empties opened; the cursor itself stays
        // where it is when the list grows.
        cursor = opened.get();
        Cursors().push_back(std::move(opened));
    }
    return result;
}

// The record count is read last: if that raises, the name and the field and index counts are
// already filled in, and the result code tells the caller not to rely on the rest.
TEngineResult EngineGetCursorProps(hEngineCursor cursor, TCursorProps& props)
{
    if (!IsOpenCursor(cursor))
        return EngineCode::InvalidHandle;
    return EngineCode::ResultOf([&] {
        const TTableDef& def = cursor->file->Definition();
        props.TableName = cursor->file->Path();
        props.FieldCount = static_cast<std::uint16_t>(def.Fields.size());
        props.IndexCount = static_cast<std::uint16_t>(def.Indexes.size());
        props.RecordCount = static_cast<std::uint32_t>(cursor->file->RecordCount());
        props.ReadOnly = false;
    });
}

TEngineResult EngineGetFieldDescs(hEngineCursor cursor, std::vector<TFieldDesc>& descs)
{
    if (!IsOpenCursor(cursor))
        return EngineCode::InvalidHandle;
    // Cleared only after the handle check, so a bad handle leaves the caller's list as it was.
    descs.clear();
    const std::vector<TFieldDef>& fields = cursor->file->Definition().Fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        descs.push_back(FieldDescOf(fields[i], static_cast<int>(i) + 1));
    return EngineCode::Success;
}

TEngineResult EngineCloseCursor(hEngineCursor& cursor)
{
    if (!IsOpenCursor(cursor))
        return EngineCode::InvalidHandle;
    // The comparison reads the caller's handle by reference, so the handle may be nulled only
    // after the erase. Closing the same variable twice gives InvalidHandle.
    std::erase_if(Cursors(), [&](const auto& c) { return c.get() == cursor; });
    cursor = nullptr;
    return EngineCode::Success;
}

TEngineResult EngineDoRestructure(hEngineDatabase database, int descCount, TTableDescriptor& desc, const QString&,
                                  const QString&, const QString&, bool analyzeOnly)
{
    if (descCount != 1)
        return EngineCode::InvalidParameter;
    // Packing is the one restructure carried out: Pack true with a single field descriptor, for
    // instance, gives NotSupported before any file is touched.
    if (!desc.Pack || !desc.FieldDescs.empty() || !desc.IndexDescs.empty() || analyzeOnly)
        return EngineCode::NotSupported;
    return EngineCode::ResultOf([&] {
        const QString path = PathIn(database, desc.TableName);
        if (!QFileInfo::exists(path))
            throw EDBEngineError(EngineCode::TableNotFound);
        // Declared before the connection and released at the end of the block, so the lock covers
        // the connection's whole life.
        TableLock::Exclusive lock(path);
        sqlite3* db = TableFile::OpenConnection(path, false, database ? database->BusyTimeout : DefaultBusyTimeoutMs);
        try {
            TableFile::Exec(db, QStringLiteral("VACUUM"));
        } catch (...) {
            // The connection is a plain pointer with no owner, so it is closed by hand on the
            // failure path as well as after success.
            sqlite3_close(db);
            throw;
        }
        sqlite3_close(db);
    });
}

TEngineResult EngineGetDirectory(hEngineDatabase database, bool, QString& directory)
{
    if (!database)
        return EngineCode::InvalidHandle;
    const QString found = database->Directory();
    if (found.isEmpty())
        return EngineCode::DirectoryNotFound;
    // Written only on success; a directory "/data/tables" comes back as "/data/tables/".
    directory = found + QLatin1Char('/');
    return EngineCode::Success;
}

// SubType keeps its SubNone default except for auto-increment, memo and graphic, the types that
// share a FieldType with another. Size is narrowed to 16 bits.
TFieldDesc FieldDescOf(const TFieldDef& def, int fieldNum)
{
    namespace ft = EngineFieldType;
    TFieldDesc desc;
    desc.FieldNum = static_cast<std::uint16_t>(fieldNum);
    desc.Name = def.Name;
    desc.Units1 = static_cast<std::int16_t>(def.Size);
    // clang-format off
    switch (def.DataType) {
    case TFieldType::ftInteger: desc.FieldType = ft::Int32; break;
    case TFieldType::ftAutoInc: desc.FieldType = ft::Int32; desc.SubType = ft::SubAutoInc; break;
    case TFieldType::ftString: desc.FieldType = ft::String; break;
    case TFieldType::ftDate: desc.FieldType = ft::Date; break;
    case TFieldType::ftTime: desc.FieldType = ft::Time; break;
    case TFieldType::ftFloat: desc.FieldType = ft::Float; break;
    case TFieldType::ftBoolean: desc.FieldType = ft::Bool; break;
    case TFieldType::ftMemo: desc.FieldType = ft::Blob; desc.SubType = ft::SubMemo; break;
    case TFieldType::ftGraphic: desc.FieldType = ft::Blob; desc.SubType = ft::SubGraphic; break;
    case TFieldType::ftBlob: desc.FieldType = ft::Blob; break;
    case TFieldType::ftUnknown: desc.FieldType = ft::Unknown; break;
    }
    // clang-format on
    return desc;
}

// Reverses FieldDescOf, using SubType to tell apart what shares a FieldType. Int16 is accepted as
// well but comes back from FieldDescOf as Int32, since both become ftInteger.
TFieldDef FieldDefOf(const TFieldDesc& desc)
{
    namespace ft = EngineFieldType;
    TFieldDef def;
    def.Name = desc.Name;
    def.Size = desc.Units1;
    switch (desc.FieldType) {
    case ft::Int16:
    case ft::Int32:
        def.DataType = desc.SubType == ft::SubAutoInc ? TFieldType::ftAutoInc : TFieldType::ftInteger;
        break;
    case ft::String: def.DataType = TFieldType::ftString; break;
    case ft::Date: def.DataType = TFieldType::ftDate; break;
    case ft::Time: def.DataType = TFieldType::ftTime; break;
    case ft::Float: def.DataType = TFieldType::ftFloat; break;
    case ft::Bool: def.DataType = TFieldType::ftBoolean; break;
    case ft::Blob:
        def.DataType = desc.SubType == ft::SubMemo    ? TFieldType::ftMemo
                     : desc.SubType == ft::SubGraphic ? TFieldType::ftGraphic
                                                      : TFieldType::ftBlob;
        break;
    default: def.DataType = TFieldType::ftUnknown; break;
    }
    return def;
}
