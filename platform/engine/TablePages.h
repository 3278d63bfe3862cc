#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The records of a table file read from its pages alone, for a file that SQLite cannot open
// whole (cut short, emptied, overwritten in places): every table leaf page that is neither
// free nor part of the schema gives the records whose cells still decode.
namespace TablePages {

using Record = std::vector<QVariant>;

struct TScan {
    // The row numbers the file still names (in its index entries and in cells that no longer
    // decode), sorted, each once.
    std::vector<std::int64_t> KnownRows;
    // The row numbers above First up to and including Last that the table's tree gives to a
    // page that is gone or no longer a page of the table; Last is empty for the end of the table.
    struct TGap {
        std::optional<std::int64_t> First;
        std::optional<std::int64_t> Last;
    };
    std::vector<TGap> Gaps;
};

// Calls take with the row number and the values (null, qint64, double, QString or
// QByteArray, as the record's serial types give them) of every record that decodes whole,
// its texts valid UTF-8.
TScan ReadRecords(const QString& path, const std::function<void(std::int64_t rowid, Record& values)>& take);

}  // namespace TablePages
