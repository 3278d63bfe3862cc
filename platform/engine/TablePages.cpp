/*
 * Recovers records by reading a SQLite file's pages directly, without opening it as a database.
 * PageFile cuts the file into pages, and Walker first marks the free pages and the schema's pages,
 * finding the table's root on the way. It then walks down from that root to note row ranges whose
 * pages are lost, and last reads each unmarked page in file order, whether or not the tree still
 * reaches it. Cells pass through Payload, which joins overflow pages, and Decode, which splits the
 * record into values. The marking has to come first, or deleted records and schema rows would be
 * handed out as data.
 */
#include "platform/engine/TablePages.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <optional>

namespace TablePages {

namespace {

constexpr int FileHeaderSize = 100;
constexpr int DefaultPageSize = 4096;
// The kind of a b-tree page, held in the first byte of its header. A page that starts with another
// value is not read for cells.
constexpr std::uint8_t IndexInterior = 0x02;
constexpr std::uint8_t TableInterior = 0x05;
constexpr std::uint8_t IndexLeaf = 0x0A;
constexpr std::uint8_t TableLeaf = 0x0D;
// SQLite's own limit on the depth of a tree; deeper is a loop in a damaged file.
constexpr int MaximumDepth = 20;
// No record of these tables comes near it; a larger size is a damaged cell.
constexpr std::int64_t LargestPayload = 1 << 30;

std::uint32_t BigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Reads SQLite's variable-length integers and stops at the end of its bytes.
struct Reader {
    const QByteArray& bytes;
    qsizetype at;
    qsizetype end;

    bool Varint(std::int64_t& value)
    {
        // Seven bits come from each byte while its top bit is set; a ninth byte gives all eight,
        // which makes 64. The bytes 0x81 0x00 give 1, then (1 << 7) | 0 = 128.
        std::uint64_t result = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end)
                return false;
            const auto byte = static_cast<std::uint8_t>(bytes[at++]);
            if (i == 8) {
                value = static_cast<std::int64_t>((result << 8) | byte);
                return true;
            }
            result = (result << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                break;
        }
        value = static_cast<std::int64_t>(result);
        return true;
    }
};

// The file page by page; pages past a cut end are missing, a cut page is padded with zeros.
class PageFile {
public:
    explicit PageFile(const QString& path) : file_(path)
    {
        // If the file does not open or its header is damaged, the default page size stays in
        // force, so the pages of a file with an overwritten start can still be tried at 4096
        // bytes.
        if (!file_.open(QIODevice::ReadOnly))
            return;
        const QByteArray header = file_.read(FileHeaderSize);
        if (header.size() == FileHeaderSize && header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
            const std::uint32_t size = BigEndian(header, 16, 2);
            // The field has two bytes and cannot hold 65536, so the format writes 1 for it.
            const std::uint32_t pageSize = size == 1 ? 65536 : size;
            if (pageSize >= 512 && pageSize <= 65536 && std::has_single_bit(pageSize)) {
                pageSize_ = static_cast<int>(pageSize);
                // Byte 20 of the header is the space reserved at the end of each page. Cells and
                // overflow data stop before it, so bounds are tested against usable_, while page
                // positions use pageSize_.
                usable_ = pageSize_ - static_cast<std::uint8_t>(header[20]);
                freelistTrunk_ = BigEndian(header, 32, 4);
            }
        }
        // Rounded up so that a cut last page counts: 10000 bytes at 4096 make 3 pages, the third
        // with 1808 bytes from the file and zeros after them.
        count_ = static_cast<std::uint32_t>((file_.size() + pageSize_ - 1) / pageSize_);
    }

    std::uint32_t Count() const { return count_; }
    int Usable() const { return usable_; }
    std::uint32_t FreelistTrunk() const { return freelistTrunk_; }

    // Page n, counted from 1; empty when the file has no such page.
    QByteArray Page(std::uint32_t n)
    {
        if (n == 0 || n > count_ || !file_.seek(static_cast<qint64>(n - 1) * pageSize_))
            return {};
        QByteArray page = file_.read(pageSize_);
        page.resize(pageSize_, '\0');
        return page;
    }

private:
    QFile file_;
    int pageSize_ = DefaultPageSize;
    int usable_ = DefaultPageSize;
    std::uint32_t freelistTrunk_ = 0;
    std::uint32_t count_ = 0;
};

// The number of body bytes a serial type takes, or -1 for a type no stored record may have (10, 11
// and negative ones). From 12 on, even types are blobs and odd ones texts: 17 is a text of (17 -
// 12) / 2 = 2 bytes.
qsizetype SerialLength(std::int64_t type)
{
    static constexpr qsizetype Fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type >= 12)
        return static_cast<qsizetype>((type - 12) / 2);
    return type >= 0 && type < 10 ? Fixed[type] : -1;
}

QVariant SerialValue(std::int64_t type, const QByteArray& bytes, qsizetype at, qsizetype length)
{
    if (type == 0)
        return {};
    // These two types are the integers 0 and 1 themselves and take no bytes in the body.
    if (type == 8 || type == 9)
        return QVariant(static_cast<qint64>(type - 8));
    if (type >= 12)
        return type % 2 == 0 ? QVariant(bytes.mid(at, length))
                             : QVariant(QString::fromUtf8(bytes.constData() + at, length));
    std::uint64_t raw = 0;
    for (qsizetype i = 0; i < length; ++i)
        raw = (raw << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    if (type == 7)
        return QVariant(std::bit_cast<double>(raw));
    // Moves the sign bit of a short integer to the top and back down to extend it. One byte 0xFF
    // has 56 unused bits and comes out as -1, not 255.
    const int unused = static_cast<int>(64 - 8 * length);
    return QVariant(static_cast<qint64>(static_cast<std::int64_t>(raw << unused) >> unused));
}

// The values of a record, when its header and body hold together exactly.
std::optional<Record> Decode(const QByteArray& payload)
{
    Reader header{payload, 0, payload.size()};
    std::int64_t headerSize = 0;
    if (!header.Varint(headerSize) || headerSize < 1 || headerSize > payload.size())
        return std::nullopt;
    // From here the reader ends with the record's header, so a type that runs over into the body
    // fails instead of taking value bytes.
    header.end = static_cast<qsizetype>(headerSize);
    Record values;
    qsizetype body = header.end;
    while (header.at < header.end) {
        std::int64_t type = 0;
        if (!header.Varint(type))
            return std::nullopt;
        const qsizetype length = SerialLength(type);
        if (length < 0 || body + length > payload.size())
            return std::nullopt;
        // Overwritten overflow pages leave the lengths right and the text wrong.
        if (type >= 13 && type % 2 == 1 && !QByteArrayView(payload.constData() + body, length).isValidUtf8())
            return std::nullopt;
        values.push_back(SerialValue(type, payload, body, length));
        body += length;
    }
    // Bytes left over mean that header and body do not belong together. A payload of 6 bytes with
    // header size 3 and the types 1 and 17 fits: 3 + 1 + 2.
    if (body != payload.size())
        return std::nullopt;
    return values;
}

// Reads the pages of one file: which are free or hold the schema, and the cells of the rest.
class Walker {
public:
    explicit Walker(const QString& path) : file_(path), skipped_(file_.Count() + 1, false) {}

    // Call it once per Walker: the result is moved out at the end, and the marks in skipped_ stay
    // set.
    TScan Run(const std::function<void(std::int64_t, Record&)>& take)
    {
        SkipFreePages();
        SkipSchemaTree();
        if (tableRoot_ != 0)
            FindGaps(tableRoot_, std::nullopt, std::nullopt, 0);
        // Page 1 holds the file header and the schema's root, so data starts at page 2.
        for (std::uint32_t n = 2; n <= file_.Count(); ++n)
            if (!skipped_[n])
                ReadPage(file_.Page(n), take);
        // A row can be named by several indexes as well as by its own broken cell; sorting brings
        // the repeats together for unique to drop.
        std::sort(scan_.KnownRows.begin(), scan_.KnownRows.end());
        scan_.KnownRows.erase(std::unique(scan_.KnownRows.begin(), scan_.KnownRows.end()), scan_.KnownRows.end());
        return std::move(scan_);
    }

private:
    // Marks a page and tells whether that was new. A false for zero, for a number past the end or
    // for a page already marked is what ends the walks over damaged chains that lead back to
    // themselves.
    bool Skip(std::uint32_t n)
    {
        if (n == 0 || n > file_.Count() || skipped_[n])
            return false;
        skipped_[n] = true;
        return true;
    }

    // Freed pages keep the cells of deleted records, which must not come back.
    void SkipFreePages()
    {
        // Each trunk page holds the number of the next trunk, a count of leaves, then the leaf
        // numbers at 4 bytes each. The count may be damaged, so the loop also stops at the end of
        // the usable page.
        for (std::uint32_t trunk = file_.FreelistTrunk(); Skip(trunk);) {
            const QByteArray page = file_.Page(trunk);
            const std::uint32_t leaves = BigEndian(page, 4, 4);
            for (std::uint32_t i = 0; i < leaves && 8 + 4 * qsizetype(i) + 4 <= file_.Usable(); ++i)
                Skip(BigEndian(page, 8 + 4 * qsizetype(i), 4));
            trunk = BigEndian(page, 0, 4);
        }
    }

    void SkipSchemaTree()
    {
        if (file_.Count() == 0)
            return;
        skipped_[1] = true;
        // On page 1 the b-tree header follows the 100 bytes of the file header; the pages below it
        // start with theirs at 0.
        SkipChildren(file_.Page(1), FileHeaderSize, 0);
    }

    void SkipChildren(const QByteArray& page, qsizetype header, int depth)
    {
        if (static_cast<std::uint8_t>(page[header]) == TableLeaf)
            FindTableRoot(page, header);
        if (depth >= MaximumDepth || static_cast<std::uint8_t>(page[header]) != TableInterior)
            return;
        const auto subtree = [&](std::uint32_t n) {
            if (Skip(n))
                SkipChildren(file_.Page(n), 0, depth + 1);
        };
        for (qsizetype offset : CellOffsets(page, header))
            subtree(BigEndian(page, offset, 4));
        // The rightmost child stands in the page header and has no cell of its own.
        subtree(BigEndian(page, header + 8, 4));
    }

    // The schema's row of the one table: type, name, table name, root page, SQL.
    void FindTableRoot(const QByteArray& page, qsizetype header)
    {
        for (qsizetype offset : CellOffsets(page, header)) {
            Reader cell{page, offset, file_.Usable()};
            std::int64_t size = 0;
            std::int64_t rowid = 0;
            if (!cell.Varint(size) || !cell.Varint(rowid) || size < 0 || size > LargestPayload)
                continue;
            const std::optional<QByteArray> payload = Payload(page, cell.at, size, true);
            const std::optional<Record> row = payload ? Decode(*payload) : std::nullopt;
            // Tables named sqlite_ are SQLite's internal ones. Without a matching row tableRoot_
            // stays 0, and Run reports no gaps but still reads the pages.
            if (row && row->size() == 5 && (*row)[0].toString() == QLatin1String("table")
                && !(*row)[1].toString().startsWith(QLatin1String("sqlite_")))
                tableRoot_ = static_cast<std::uint32_t>((*row)[3].toLongLong());
        }
    }

    // Walks the table's tree down from its root, keeping the row numbers of each child that
    // is missing or not a page of the tree.
    void FindGaps(std::uint32_t n, std::optional<std::int64_t> first, std::optional<std::int64_t> last, int depth)
    {
        const QByteArray page = file_.Page(n);
        const auto type = page.isEmpty() ? 0 : static_cast<std::uint8_t>(page[0]);
        if (depth >= MaximumDepth || (type != TableLeaf && type != TableInterior)) {
            scan_.Gaps.push_back({first, last});
            return;
        }
        if (type == TableLeaf)
            return;
        // A cell's key is the highest row number in its child, so it closes that range and opens
        // the next. With keys 10 and 20 the children hold the rows up to 10, 11 to 20, and those
        // above 20 for the rightmost child.
        std::optional<std::int64_t> below = first;
        for (qsizetype offset : CellOffsets(page, 0)) {
            Reader cell{page, offset + 4, file_.Usable()};
            std::int64_t key = 0;
            // A key that cannot be read leaves below as it was, so the next child's range also
            // covers the rows of this one.
            if (!cell.Varint(key))
                continue;
            FindGaps(BigEndian(page, offset, 4), below, key, depth + 1);
            below = key;
        }
        FindGaps(BigEndian(page, 8, 4), below, last, depth + 1);
    }

    std::vector<qsizetype> CellOffsets(const QByteArray& page, qsizetype header) const
    {
        const auto type = static_cast<std::uint8_t>(page[header]);
        // An interior page has four more header bytes, for its rightmost child, before the cell
        // pointers begin.
        const qsizetype pointers = header + (type == TableLeaf || type == IndexLeaf ? 8 : 12);
        const auto cells = static_cast<qsizetype>(BigEndian(page, header + 3, 2));
        std::vector<qsizetype> offsets;
        for (qsizetype i = 0; i < cells && pointers + 2 * i + 2 <= file_.Usable(); ++i) {
            const auto offset = static_cast<qsizetype>(BigEndian(page, pointers + 2 * i, 2));
            // Drops pointers into the header or the pointer array itself, and those without room
            // for four bytes, which callers read as a child page number.
            if (offset >= pointers + 2 * cells && offset + 4 <= file_.Usable())
                offsets.push_back(offset);
        }
        return offsets;
    }

    void ReadPage(const QByteArray& page, const std::function<void(std::int64_t, Record&)>& take)
    {
        const auto type = static_cast<std::uint8_t>(page[0]);
        // Interior pages of a table hold just keys and child numbers, whereas those of an index
        // hold entries that its leaves do not repeat.
        if (type != TableLeaf && type != IndexLeaf && type != IndexInterior)
            return;
        for (qsizetype offset : CellOffsets(page, 0)) {
            // An index's interior cell starts with the four bytes of its child page number.
            Reader cell{page, offset + (type == IndexInterior ? 4 : 0), file_.Usable()};
            std::int64_t size = 0;
            std::int64_t rowid = 0;
            if (!cell.Varint(size) || size < 0 || size > LargestPayload || (type == TableLeaf && !cell.Varint(rowid)))
                continue;
            std::optional<Record> values;
            if (const std::optional<QByteArray> payload = Payload(page, cell.at, size, type == TableLeaf))
                values = Decode(*payload);
            if (type != TableLeaf)
                KeepIndexedRow(values);
            else if (values)
                take(rowid, *values);
            else
                scan_.KnownRows.push_back(rowid);
        }
    }

    // An index entry ends with the row number of its record.
    void KeepIndexedRow(const std::optional<Record>& entry)
    {
        if (entry && !entry->empty() && entry->back().typeId() == QMetaType::LongLong)
            scan_.KnownRows.push_back(entry->back().toLongLong());
    }

    // The payload of a cell, its overflow pages followed; none when it does not hold together.
    std::optional<QByteArray> Payload(const QByteArray& page, qsizetype at, std::int64_t size, bool tableCell)
    {
        const std::int64_t usable = file_.Usable();
        // The format's rule for how much of a payload stays in the cell. With 4096 usable bytes a
        // table cell keeps up to 4061. A payload of 5000 goes over that, so 489 + (5000 - 489) %
        // 4092 = 908 bytes stay, and the other 4092 fill exactly one overflow page.
        const std::int64_t most = tableCell ? usable - 35 : (usable - 12) * 64 / 255 - 23;
        const std::int64_t least = (usable - 12) * 32 / 255 - 23;
        std::int64_t local = size;
        if (size > most) {
            const std::int64_t spread = least + (size - least) % (usable - 4);
            local = spread <= most ? spread : least;
        }
        // The part kept in the cell, and the overflow page number after it if there is one, must
        // end within the usable page.
        if (at + local + (local < size ? 4 : 0) > usable)
            return std::nullopt;
        QByteArray payload = page.mid(at, static_cast<qsizetype>(local));
        std::uint32_t next = local < size ? BigEndian(page, at + local, 4) : 0;
        for (std::uint32_t followed = 0; payload.size() < size; ++followed) {
            // A chain that ends early or points outside the file makes the record unreadable. One
            // with more links than the file has pages must be going round in a loop.
            if (next == 0 || next > file_.Count() || followed >= file_.Count())
                return std::nullopt;
            const QByteArray overflow = file_.Page(next);
            const qsizetype part = static_cast<qsizetype>(std::min<std::int64_t>(usable - 4, size - payload.size()));
            payload.append(overflow.constData() + 4, part);
            next = BigEndian(overflow, 0, 4);
        }
        return payload;
    }

    // Declared before skipped_, whose size the constructor takes from this file's page count.
    PageFile file_;
    std::vector<bool> skipped_;
    std::uint32_t tableRoot_ = 0;
    TScan scan_;
};

}  // namespace

TScan ReadRecords(const QString& path, const std::function<void(std::int64_t rowid, Record& values)>& take)
{
    return Walker(path).Run(take);
}

}  // namespace TablePages
