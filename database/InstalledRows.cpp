/*
 * Turns the text data files held as Qt resources into typed rows, one TInstalledRows for each
 * table that has a file. InstalledRows walks the schema in order and hands each file's text to
 * ParseInstalledRows, which splits it into cells, resolves the header against the table's
 * definition and converts every further line by its column types. The first problem found ends the
 * whole read through Fail, so callers never see a partial result. In the outcome a row's values
 * match Columns by index, and translation happens in place afterwards.
 */
#include "database/InstalledRows.h"

#include "database/Schema.h"
#include "platform/core/Exceptions.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTime>

namespace {

// Number is the line's position in the source, counted from 1 with skipped lines included, so that
// an error points at the place an editor shows.
struct TDataLine {
    int Number = 0;
    QStringList Cells;
};

[[noreturn]] void Fail(const QString& source, int line, const QString& problem)
{
    throw EDatabaseError(QStringLiteral("%1, line %2: %3").arg(source).arg(line).arg(problem));
}

// Trimming also removes the carriage return of files with CRLF ends. Empty cells are kept: "1||x"
// gives three cells and "1|x|" gives three as well, so a trailing separator counts as a further,
// null value. A row whose first cell starts with '#' is taken for a comment.
std::vector<TDataLine> DataLines(const QString& text)
{
    std::vector<TDataLine> lines;
    const QStringList all = text.split('\n');
    for (int i = 0; i < all.size(); ++i) {
        const QString line = all[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList cells = line.split('|');
        for (QString& cell : cells)
            cell = cell.trimmed();
        lines.push_back({i + 1, cells});
    }
    return lines;
}

QVariant IntegerValue(const QString& cell, bool& ok)
{
    // Hexadecimal is read as unsigned because toInt would refuse values above 0x7FFFFFFF:
    // "0xFF000000" is 4278190080 unsigned and is stored as -16777216. More than 32 bits fails.
    if (cell.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        const uint bits = cell.mid(2).toUInt(&ok, 16);
        return static_cast<int>(bits);  // colours with the high bit set are negative integers
    }
    return cell.toInt(&ok);
}

QVariant BooleanValue(const QString& cell, bool& ok)
{
    ok = cell == QLatin1String("0") || cell == QLatin1String("1");
    return cell == QLatin1String("1");
}

QVariant TimeValue(const QString& cell, bool& ok)
{
    // Milliseconds are optional, and each format must match the whole cell: "00:05:00.250" passes
    // the first, "00:05:00" the second.
    QTime time = QTime::fromString(cell, QStringLiteral("HH:mm:ss.zzz"));
    if (!time.isValid())
        time = QTime::fromString(cell, QStringLiteral("HH:mm:ss"));
    ok = time.isValid();
    return time;
}

QVariant DateValue(const QString& cell, bool& ok)
{
    const QDate date = QDate::fromString(cell, Qt::ISODate);
    ok = date.isValid();
    return date;
}

QVariant TextValue(const TFieldDef& field, const QString& cell, bool& ok)
{
    // Size is a limit for strings and none for memos: with a size of 30, a text of 30 characters
    // passes and one of 31 fails.
    ok = field.DataType == TFieldType::ftMemo || cell.size() <= field.Size;
    return cell;
}

QVariant ConvertCell(const TFieldDef& field, const QString& cell, bool& ok)
{
    // Set first so that an empty cell counts as a valid null for every type. Types without a case,
    // such as graphics, accept nothing but empty cells.
    ok = true;
    if (cell.isEmpty())
        return {};
    switch (field.DataType) {
    case TFieldType::ftInteger: return IntegerValue(cell, ok);
    case TFieldType::ftFloat: return cell.toDouble(&ok);
    case TFieldType::ftBoolean: return BooleanValue(cell, ok);
    case TFieldType::ftDate: return DateValue(cell, ok);
    case TFieldType::ftTime: return TimeValue(cell, ok);
    case TFieldType::ftString:
    case TFieldType::ftMemo: return TextValue(field, cell, ok);
    default: ok = false; return {};
    }
}

std::vector<TFieldDef> HeaderColumns(const TTableDef& table, const TDataLine& header, const QString& source)
{
    std::vector<TFieldDef> columns;
    for (const QString& name : header.Cells) {
        const TFieldDef* field = FindFieldDef(table, name);
        if (field == nullptr)
            Fail(source, header.Number, QStringLiteral("%1 has no column \"%2\"").arg(table.TableName, name));
        // Compares the definitions' names rather than the header's spelling, so "id" and "ID" in
        // one header are caught as the same column.
        for (const TFieldDef& earlier : columns)
            if (earlier.Name == field->Name)
                Fail(source, header.Number, QStringLiteral("column \"%1\" is named twice").arg(name));
        columns.push_back(*field);
    }
    return columns;
}

std::vector<QVariant> RowValues(const std::vector<TFieldDef>& columns, const TDataLine& line, const QString& source)
{
    // Checked before the loop, which indexes the cells by column number.
    if (line.Cells.size() != static_cast<qsizetype>(columns.size()))
        Fail(source, line.Number,
             QStringLiteral("%1 values for %2 columns").arg(line.Cells.size()).arg(columns.size()));
    std::vector<QVariant> values;
    for (size_t i = 0; i < columns.size(); ++i) {
        bool ok = false;
        values.push_back(ConvertCell(columns[i], line.Cells[static_cast<qsizetype>(i)], ok));
        if (!ok)
            Fail(source, line.Number,
                 QStringLiteral("\"%1\" is not a valid value of %2")
                     .arg(line.Cells[static_cast<qsizetype>(i)], columns[i].Name));
    }
    return values;
}

struct TLibraryColumn {
    const char* Table;
    const char* Column;
};

// The columns whose installed values are texts a user reads rather than codes.
constexpr TLibraryColumn LibraryColumns[] = {
    {"GOALS.DB", "GOAL"}, {"TRAININGITEMS.DB", "NAME"}, {"TRAININGITEMS.DB", "NOTES"}, {"WORKOUTINTERVALS.DB", "NAME"}};

// The exact comparison is enough because both names come from the schema's definitions, whatever
// case the data file's header uses.
bool IsLibraryColumn(const QString& table, const TFieldDef& column)
{
    for (const TLibraryColumn& library : LibraryColumns)
        if (table == QLatin1String(library.Table) && column.Name == QLatin1String(library.Column))
            return true;
    return false;
}

// Calls visit on every non-null library text of the rows.
void ForEachLibraryText(TInstalledRows& rows, const std::function<void(QVariant&)>& visit)
{
    // The column's index in Columns is also its index in each row. The visitor gets the stored
    // value itself and may replace it.
    for (size_t i = 0; i < rows.Columns.size(); ++i) {
        if (!IsLibraryColumn(rows.TableName, rows.Columns[i]))
            continue;
        for (std::vector<QVariant>& row : rows.Rows)
            if (!row[i].isNull())
                visit(row[i]);
    }
}

QString ResourcePath(const TTableDef& table)
{
    // For "GOALS.DB" this gives ":/database/rows/GOALS.rows". The case of the schema's name is
    // kept, and resource paths are case-sensitive.
    return QStringLiteral(":/database/rows/%1.rows").arg(TableNameOf(table));
}

}  // namespace

// The data files are compiled into this static library; register them before use, since
// nothing else references the resource object.
static void InitialiseDataFiles() { Q_INIT_RESOURCE(database); }

TInstalledRows ParseInstalledRows(const TTableDef& table, const QString& text, const QString& source)
{
    const std::vector<TDataLine> lines = DataLines(text);
    TInstalledRows rows{table.TableName, {}, {}};
    // A text with nothing but comments and blank lines is no error: it gives a table without
    // columns or rows.
    if (lines.empty())
        return rows;
    rows.Columns = HeaderColumns(table, lines.front(), source);
    for (size_t i = 1; i < lines.size(); ++i)
        rows.Rows.push_back(RowValues(rows.Columns, lines[i], source));
    return rows;
}

std::vector<TInstalledRows> InstalledRows(const TLibraryTranslation& translate)
{
    // Must come before the first lookup: an unregistered resource does not exist for QFile, and
    // the loop would silently skip the table.
    InitialiseDataFiles();
    std::vector<TInstalledRows> all;
    for (const TTableDef& table : DatabaseSchema()) {
        QFile file(ResourcePath(table));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Cannot read %1").arg(file.fileName()));
        all.push_back(ParseInstalledRows(table, QString::fromUtf8(file.readAll()), file.fileName()));
        if (translate)
            ForEachLibraryText(all.back(), [&](QVariant& text) { text = translate(text.toString()); });
    }
    return all;
}

QStringList LibraryTexts()
{
    QStringList texts;
    for (TInstalledRows& rows : InstalledRows())
        ForEachLibraryText(rows, [&](QVariant& text) {
            if (!texts.contains(text.toString()))
                texts << text.toString();
        });
    return texts;
}
