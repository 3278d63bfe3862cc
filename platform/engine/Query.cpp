/*
 * Runs SQL statements against a database's SQLite connection, either for their effect or to read
 * all result rows into a dataset. A change of the SQL lines closes the query and marks its
 * parameters stale; they are parsed again at the next use, and values are kept for names that
 * remain. Statements come prepared from the connection, and parameters are bound by name just
 * before the first step. A live query also fetches each row's rowid, through which edits are
 * written back to its table. A per-thread pool lends out query objects by their SQL lines, so
 * repeated statements skip the parsing.
 */
#include "platform/engine/Query.h"

#include "platform/engine/AsciiNames.h"
#include "platform/engine/Connection.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/RecentTexts.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/Values.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <unordered_map>

// ---------------------------------------------------------------- SQL lines

void TSQLStrings::Changed()
{
    // The joined text is dropped before the callback runs, so a callback that reads Text() gets
    // the new lines. In a TQuery the callback is SQLChanged.
    joined_ = false;
    text_.clear();
    if (changed_)
        changed_();
}

void TSQLStrings::Add(const QString& line)
{
    lines_ << line;
    Changed();
}

void TSQLStrings::Clear()
{
    lines_.clear();
    Changed();
}

// Joined on first use and kept, so repeated calls return the same string object until the next
// edit. The statement pool relies on this when it compares texts by shared storage.
const QString& TSQLStrings::Text() const
{
    if (!joined_) {
        text_ = lines_.join(QLatin1Char('\n'));
        joined_ = true;
    }
    return text_;
}

void TSQLStrings::SetText(const QString& text)
{
    lines_ = text.split(QLatin1Char('\n'));
    Changed();
}

void TSQLStrings::Assign(const TSQLStrings& other)
{
    lines_ = other.lines_;
    Changed();
    // Takes over the other object's joined string rather than joining again, so both share one
    // buffer and isSharedWith recognises them. This has to follow Changed(), which clears text_.
    text_ = other.Text();
    joined_ = true;
}

// ---------------------------------------------------------------- parameters

void TParam::SetAsInteger(int value)
{
    dataType_ = TFieldType::ftInteger;
    bound_ = TBound::Integer;
    integer_ = value;
}

// Strings, dates and times are all bound as text; only the recorded type tells them apart.
void TParam::SetText(TFieldType type, QString text)
{
    dataType_ = type;
    bound_ = TBound::Text;
    text_ = std::move(text);
}

void TParam::SetAsString(const QString& value) { SetText(TFieldType::ftString, value); }

void TParam::SetAsFloat(double value)
{
    dataType_ = TFieldType::ftFloat;
    bound_ = TBound::Float;
    float_ = value;
}

void TParam::SetAsDateTime(TDateTime value) { SetText(TFieldType::ftDate, Values::DateTimeText(value)); }

void TParam::SetAsDate(TDateTime value) { SetText(TFieldType::ftDate, Values::DateText(value)); }

void TParam::SetAsTime(TDateTime value) { SetText(TFieldType::ftTime, Values::TimeText(value)); }

// Bound as the integer 1 or 0, as SQLite has no boolean storage class.
void TParam::SetAsBoolean(bool value)
{
    dataType_ = TFieldType::ftBoolean;
    bound_ = TBound::Integer;
    integer_ = value ? 1 : 0;
}

void TParam::SetAsBlob(const QByteArray& value)
{
    dataType_ = TFieldType::ftBlob;
    bound_ = TBound::Blob;
    blob_ = value;
}

// The numbers are left in place, because bound_ decides which member is read. The name and the
// remembered literal stay too, which lets a pooled query be used again without parsing.
void TParam::Clear()
{
    dataType_ = TFieldType::ftUnknown;
    bound_ = TBound::Null;
    text_.clear();
    if (!blob_.isNull())
        blob_.clear();
}

// ---------------------------------------------------------------- query

namespace {

// Alias of the extra column DoOpen puts in front of a live query's own columns; it is not reported
// as a field.
const QString RowidColumn = QStringLiteral("__engine_rowid");

struct ParameterName {
    QString name;
    QString upperName;
};
using ParameterNames = std::vector<ParameterName>;

// The parameter names of a statement in order of first appearance, outside quotes and
// comments.
ParameterNames ParseParameterNames(const QString& sql)
{
    ParameterNames names;
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A doubled quote needs no special case: in 'it''s' the first inner quote ends one string
        // and the second opens another, so the text between stays skipped. An unclosed quote runs
        // to the end of the statement.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n && sql[i] != close; ++i) {}
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n'); ++i) {}
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = static_cast<int>(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            // For ":id," starting at 0, j stops at 3 and the name is "id". A marker with no name
            // after it is ignored, and ":Id" followed by "@id" gives one entry, spelled as it
            // first appeared.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const bool known = std::any_of(names.begin(), names.end(), [&](const ParameterName& p) {
                return p.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!name.isEmpty() && !known)
                names.push_back({name, name.toUpper()});
            // Back to the name's last character, since the outer loop advances by one; the
            // character after the name is still examined.
            i = j - 1;
        }
    }
    return names;
}

struct TextHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

// ParseParameterNames, worked out once per SQL text: the mappers make a statement object for
// every operation, mostly with the same few texts, and mostly the very same text object.
const ParameterNames& KnownParameterNames(const QString& sql)
{
    constexpr std::size_t MaxTexts = 512;
    // Both caches belong to the thread, so they need no lock. Entries of an unordered_map keep
    // their address when it grows, which is what allows recent to refer to them.
    thread_local std::unordered_map<QString, ParameterNames, TextHash> known;
    thread_local RecentTexts<const ParameterNames> recent;
    if (const ParameterNames* names = recent.Find(sql))
        return *names;
    auto found = known.find(sql);
    if (found == known.end()) {
        if (known.size() >= MaxTexts) {
            // The 513th distinct text empties both caches together, because recent refers to lists
            // inside known. A returned reference may therefore end with a later call, and callers
            // use it at once.
            known.clear();
            recent.Clear();
        }
        found = known.emplace(sql, ParseParameterNames(sql)).first;
    }
    recent.Remember(sql, &found->second);
    return found->second;
}

}  // namespace

// What a live query knows of its table.
struct TQuery::Live {
    // Schema and table are quoted into the statements that DoPost and DoDelete build. The rowid
    // has no entry in columns; it sits in each row just behind the last field, at index
    // columns.size().
    QString schema;
    QString table;
    std::vector<QString> columns;  // table column of each field, empty for an expression
};

TQuery::TQuery(QObject* owner) : TDataSet(owner)
{
    // Ties the lines to this query, so that an edit made through SQL() closes it without the
    // caller's help.
    sql_.changed_ = [this] { SQLChanged(); };
}

// Defined here, where Live is a complete type, as destroying live_ requires.
TQuery::~TQuery() = default;

void TQuery::SetDatabaseName(const QString& databaseName)
{
    Close();
    databaseName_ = databaseName;
}

// The old parameters are kept until ParseParams runs, which carries their values over.
void TQuery::SQLChanged()
{
    Close();
    paramsParsed_ = false;
}

// Matches the new text's names against the old parameters. Going from ":a, :b" to ":b, :c" keeps b
// with its value, adds c and drops a. The list is rebuilt, so pointers from ParamByName or Params
// must not be used after the text has changed.
void TQuery::ParseParams()
{
    if (paramsParsed_)
        return;
    const ParameterNames& names = KnownParameterNames(Text());
    std::vector<TParam> params;
    params.reserve(names.size());
    for (const ParameterName& name : names) {
        auto existing = std::find_if(params_.begin(), params_.end(), [&](const TParam& p) {
            return p.Name().compare(name.name, Qt::CaseInsensitive) == 0;
        });
        if (existing != params_.end())
            params.push_back(std::move(*existing));
        else
            params.emplace_back(name.name, name.upperName);
    }
    params_ = std::move(params);
    nextParam_ = 0;
    paramsParsed_ = true;
}

// Tries the ASCII comparison first and falls back to Unicode upper case, so accented names are
// found as well. An unknown name raises InvalidParameter rather than giving null.
TParam* TQuery::ParamByName(const QString& name)
{
    ParseParams();
    AsciiNames::Buffer buffer;
    const QLatin1StringView ascii = AsciiNames::Upper(name, buffer);
    if (!ascii.isEmpty())
        if (TParam* param = FindParam([&](const TParam& p) { return AsciiNames::Equals(p.UpperName(), ascii); }))
            return param;
    const QString upper = name.toUpper();
    if (TParam* param = FindParam([&](const TParam& p) { return p.UpperName() == upper; }))
        return param;
    throw EDBEngineError(EngineCode::InvalidParameter, QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam* TQuery::ParamByName(const char* name)
{
    ParseParams();
    // Shortcut for code that binds the same parameters in the same order again: the next parameter
    // in turn remembers the literal that last found it, so one comparison settles the search.
    if (nextParam_ < params_.size() && params_[nextParam_].literal_ == name)
        return &params_[nextParam_++];
    if (TParam* param = FindParam([&](const TParam& p) { return AsciiNames::EqualsUpper(p.UpperName(), name); })) {
        param->literal_ = name;
        return param;
    }
    // Reached by names the ASCII comparison cannot match, and by unknown names, for which this
    // overload raises the error.
    return ParamByName(QString::fromUtf8(name));
}

// Names are unique regardless of case, so at most one parameter matches. The search starts
// after the last one found: mappers bind in the order the statement names them.
template <typename Match>
TParam* TQuery::FindParam(Match matches)
{
    const std::size_t count = params_.size();
    for (std::size_t n = 0; n < count; ++n) {
        // With three parameters and nextParam_ at 2 the order is 2, 0, 1. nextParam_ may equal the
        // count after the last one was found; the remainder brings it back to 0. With no
        // parameters the loop does not run, so nothing is divided by zero.
        const std::size_t i = (nextParam_ + n) % count;
        if (matches(params_[i])) {
            nextParam_ = i + 1;
            return &params_[i];
        }
    }
    return nullptr;
}

int TQuery::ParamCount()
{
    ParseParams();
    return static_cast<int>(params_.size());
}

// Indexes are 0-based and follow the first appearance of each name, unlike SQLite's, which start
// at 1.
TParam* TQuery::Params(int index)
{
    ParseParams();
    if (index < 0 || index >= static_cast<int>(params_.size()))
        throw EDatabaseError(QStringLiteral("Parameter index out of range"));
    return &params_[static_cast<std::size_t>(index)];
}

TDatabase& TQuery::Database() const
{
    if (databaseName_.isEmpty())
        throw EDatabaseError(QStringLiteral("No database name for the query"));
    return *Session()->DatabaseByName(databaseName_);
}

namespace {

// Compares lengths as well as names, so a statement with more or fewer parameters than params does
// not count as being in order.
bool InStatementOrder(const CachedStatement& statement, const std::vector<TParam>& params)
{
    return std::equal(statement.paramNames.begin(), statement.paramNames.end(), params.begin(), params.end(),
                      [](const QString& name, const TParam& param) { return param.UpperName() == name; });
}

}  // namespace

// A parameter that was not found arrives as null and is bound as SQL NULL. Blobs are bound with
// SQLITE_TRANSIENT, which makes SQLite take its own copy.
void TQuery::Bind(sqlite3_stmt* stmt, int index, const TParam* param, Values::BoundTexts& texts)
{
    switch (param != nullptr ? param->bound_ : TParam::TBound::Null) {
    case TParam::TBound::Null: sqlite3_bind_null(stmt, index); break;
    case TParam::TBound::Integer: sqlite3_bind_int64(stmt, index, param->integer_); break;
    case TParam::TBound::Float: sqlite3_bind_double(stmt, index, param->float_); break;
    case TParam::TBound::Text: Values::BindText(stmt, index, param->text_, &texts); break;
    case TParam::TBound::Blob:
        // A blob set empty is an empty blob, not null.
        sqlite3_bind_blob(stmt, index, param->blob_.isNull() ? "" : param->blob_.constData(),
                          static_cast<int>(param->blob_.size()), SQLITE_TRANSIENT);
        break;
    }
}

void TQuery::BindParams(CachedStatement& statement, Values::BoundTexts& texts) const
{
    using Order = CachedStatement::TParamOrder;
    // Worked out at the statement's first binding and kept with it, so later runs go straight to
    // binding by position.
    if (statement.paramOrder == Order::poUnknown)
        statement.paramOrder = InStatementOrder(statement, params_) ? Order::poSame : Order::poDiffers;
    if (statement.paramOrder == Order::poSame) {
        for (std::size_t i = 0; i < params_.size(); ++i)
            Bind(statement.stmt, static_cast<int>(i) + 1, &params_[i], texts);
        return;
    }
    // SQLite treats :id and :ID as two parameters while params_ holds one, so both positions are
    // looked up by name and get the same value. The same position is tried first, then the whole
    // list.
    for (std::size_t i = 0; i < statement.paramNames.size(); ++i) {
        const QString& name = statement.paramNames[i];
        const TParam* param = i < params_.size() && params_[i].UpperName() == name ? &params_[i] : nullptr;
        for (std::size_t j = 0; !param && j < params_.size(); ++j)
            if (params_[j].UpperName() == name)
                param = &params_[j];
        Bind(statement.stmt, static_cast<int>(i) + 1, param, texts);
    }
}

void TQuery::ExecSQL()
{
    Close();
    ParseParams();
    TDatabase::Connection& connection = Database().Handle();
    CachedStatement& statement = connection.Prepare(Text());
    // Declared before use, so it is destroyed after it: bound text that it keeps lasts as long as
    // the statement is in use.
    Values::BoundTexts texts;
    StatementUse use(statement.stmt);
    BindParams(statement, texts);
    int rc = sqlite3_step(statement.stmt);
    // Rows a statement returns are stepped over and dropped, so that it runs to its end.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement.stmt);
    if (rc != SQLITE_DONE)
        connection.RaiseStatement(rc, statement, Text());
    // Read straight after the run, because SQLite keeps this count per connection and the next
    // INSERT, UPDATE or DELETE replaces it.
    rowsAffected_ = sqlite3_changes(connection.db);
}

void TQuery::DoOpen(std::vector<Column>& columns, std::vector<Row>& rows)
{
    ParseParams();
    TDatabase::Connection& connection = Database().Handle();
    QString sql = Text();
    live_.reset();
    // A live query asks for each row's rowid in front of its own columns.
    bool withRowid = false;
    if (RequestLive) {
        // The match includes the blanks after SELECT, so "SELECT Name FROM T" becomes "SELECT
        // _rowid_ AS __engine_rowid, Name FROM T". A text that does not begin with SELECT is run
        // unchanged and is not live.
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = select.match(sql);
        if (match.hasMatch()) {
            sql.insert(match.capturedEnd(), QStringLiteral("_rowid_ AS %1, ").arg(RowidColumn));
            withRowid = true;
        }
    }
    CachedStatement* statement = nullptr;
    try {
        statement = &connection.Prepare(sql);
    } catch (const EDBEngineError&) {
        // Some statements cannot take the extra column: "SELECT DISTINCT" turns into a syntax
        // error, and in a join _rowid_ can be ambiguous. These are prepared again as written and
        // opened read-only; a text that is itself wrong raises its error from this second attempt.
        if (!withRowid)
            throw;
        sql = Text();
        withRowid = false;
        statement = &connection.Prepare(sql);
    }
    Values::BoundTexts texts;
    StatementUse use(statement->stmt);
    // Rows can be written back only if the rowid was accepted and the statement reads from a
    // single schema. Otherwise live_ stays empty and DoCanModify refuses edits.
    const bool live = withRowid && statement->schemas.size() == 1;
    const int first = withRowid ? 1 : 0;
    const int count = sqlite3_column_count(statement->stmt);
    columns.reserve(static_cast<std::size_t>(count));
    for (int i = first; i < count; ++i) {
        const CachedStatement::Column& c = statement->columns[static_cast<std::size_t>(i)];
        columns.push_back({c.Name, c.Type, c.Size});
    }
    if (live) {
        live_ = std::make_unique<Live>();
        live_->schema = statement->schemas.front();
        for (int i = first; i < count; ++i) {
            // SQLite gives no origin for an expression; its empty name keeps the position, so
            // columns stays in step with the fields.
            const char* origin = sqlite3_column_origin_name(statement->stmt, i);
            const char* table = sqlite3_column_table_name(statement->stmt, i);
            live_->columns.push_back(origin ? QString::fromUtf8(origin) : QString());
            if (table)
                live_->table = QString::fromUtf8(table);
        }
    }
    BindParams(*statement, texts);
    int rc = sqlite3_step(statement->stmt);
    while (rc == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = first; i < count; ++i)
            row.push_back(Values::Column(statement->stmt, i));
        // Moves the rowid from first to last: a result row (7, 'Ann') is stored as ('Ann', 7).
        // Field i is then at row[i], and the rowid follows the last field.
        if (first)
            row.push_back(Values::Column(statement->stmt, 0));
        rows.push_back(std::move(row));
        rc = sqlite3_step(statement->stmt);
    }
    // Reports the program's own text, without the inserted rowid column.
    if (rc != SQLITE_DONE)
        connection.RaiseStatement(rc, *statement, Text());
}

// DoOpen has read all rows and ended its use of the statement, so nothing is left to release.
// live_ stays until the next DoOpen resets it.
void TQuery::DoClose() {}

// Clears the values but keeps the parsed parameters, which still fit because the text has not
// changed.
void TQuery::Reuse()
{
    Close();
    for (TParam& param : params_)
        param.Clear();
    nextParam_ = 0;
}

namespace {

// A few idle statement objects for each set of lines, by the lines' address.
auto& IdleStatements()
{
    // Each thread has its own idle queries, so none passes between threads while idle. The key is
    // only an address; Take compares the texts before it relies on an entry.
    thread_local std::unordered_map<const TSQLStrings*, std::vector<std::unique_ptr<TQuery>>> idle;
    return idle;
}

}  // namespace

TStatementPool::Statement TStatementPool::Take(const QString& databaseName, const TSQLStrings& lines)
{
    std::vector<std::unique_ptr<TQuery>>& idle = IdleStatements()[&lines];
    std::unique_ptr<TQuery> query;
    if (!idle.empty()) {
        query = std::move(idle.back());
        idle.pop_back();
    } else {
        query = std::make_unique<TQuery>();
        query->pooledLines_ = &lines;
    }
    // True for a new query, or when the lines were edited since this one was returned. If the text
    // is still shared, the assignment is skipped, and with it a new parsing of the parameters.
    if (!query->SQL()->Text().isSharedWith(lines.Text()))
        query->SQL()->Assign(lines);
    // Setting the name closes the query, so it is done only when the name differs.
    if (query->DatabaseName() != databaseName)
        query->SetDatabaseName(databaseName);
    return Statement(query.release());
}

void TStatementPool::Return::operator()(TQuery* query) const
{
    constexpr std::size_t MaxIdle = 4;
    // Takes ownership first, so every early return below destroys the query instead of pooling it.
    std::unique_ptr<TQuery> owned(query);
    const TSQLStrings* lines = query->pooledLines_;
    // Kept only if it came from the pool, still has the text it was lent with and was not made
    // live. The lines are read here, so they must outlive every statement taken for them.
    if (lines == nullptr || !query->SQL()->Text().isSharedWith(lines->Text()) || query->RequestLive)
        return;
    std::vector<std::unique_ptr<TQuery>>& idle = IdleStatements()[lines];
    if (idle.size() >= MaxIdle)
        return;
    // Values are dropped before the query goes back, so the next borrower starts with null
    // parameters and no open rows.
    query->Reuse();
    idle.push_back(std::move(owned));
}

// A live query made up of expressions alone has no table name and cannot be edited.
bool TQuery::DoCanModify() const { return live_ && !live_->table.isEmpty(); }

// Updates the row when rowIndex is 0 or more and inserts one when it is negative. Fields Name, an
// expression and Age give names and values of two entries each, so the update sets ?1 and ?2 and
// finds its row by ?3, the rowid appended last.
void TQuery::DoPost(Row& record, int rowIndex)
{
    TDatabase::Connection& connection = Database().Handle();
    const QString target = TableFile::Quoted(live_->schema) + QLatin1Char('.') + TableFile::Quoted(live_->table);
    QStringList names;
    std::vector<QVariant> values;
    for (std::size_t i = 0; i < live_->columns.size(); ++i) {
        // An expression has no column to write to. From here on names and values count table
        // columns, not fields.
        if (live_->columns[i].isEmpty())
            continue;
        names << TableFile::Quoted(live_->columns[i]);
        values.push_back(record[i]);
    }
    const std::size_t rowidIndex = live_->columns.size();
    QString sql;
    if (rowIndex >= 0) {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?%3")
                  .arg(target, sets.join(QLatin1String(", ")))
                  .arg(names.size() + 1);
        values.push_back(record[rowidIndex]);
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i + 1);
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(target, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    {
        // The block ends this statement's use before the row is read back through another one.
        CachedStatement& statement = connection.Prepare(sql);
        StatementUse use(statement.stmt);
        for (std::size_t i = 0; i < values.size(); ++i)
            Values::Bind(statement.stmt, static_cast<int>(i) + 1, values[i]);
        const int rc = sqlite3_step(statement.stmt);
        if (rc != SQLITE_DONE) {
            sqlite3_reset(statement.stmt);
            connection.RaiseLast(rc, live_->table, {live_->table});
        }
    }
    if (rowIndex < 0) {
        // A new record may hold only the fields, so room is made for the rowid behind them.
        // Without it, a later update or delete could not find the row. The rowid is taken before
        // anything else can insert on this connection.
        record.resize(rowidIndex + 1);
        record[rowidIndex] = QVariant(static_cast<qint64>(sqlite3_last_insert_rowid(connection.db)));
    }
    // Reads the row back so the dataset shows what the table really stored, for example after
    // column affinity or a trigger changed a value. If no row is found, the record keeps the
    // posted values.
    const QString reread =
        QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1").arg(names.join(QLatin1String(", ")), target);
    CachedStatement& statement = connection.Prepare(reread);
    StatementUse use(statement.stmt);
    Values::Bind(statement.stmt, 1, record[rowidIndex]);
    if (sqlite3_step(statement.stmt) == SQLITE_ROW) {
        int column = 0;
        // column advances only for fields that have a table column, as the reread selects just
        // those; expressions keep their old value.
        for (std::size_t i = 0; i < live_->columns.size(); ++i)
            if (!live_->columns[i].isEmpty())
                record[i] = Values::Column(statement.stmt, column++);
    }
}

// The row is found by the rowid DoOpen or DoPost stored behind the fields. If the row is already
// gone, SQLite deletes nothing and still ends with SQLITE_DONE, so no error is raised.
void TQuery::DoDelete(const Row& record)
{
    TDatabase::Connection& connection = Database().Handle();
    const QString sql = QStringLiteral("DELETE FROM %1.%2 WHERE _rowid_ = ?1")
                            .arg(TableFile::Quoted(live_->schema), TableFile::Quoted(live_->table));
    CachedStatement& statement = connection.Prepare(sql);
    StatementUse use(statement.stmt);
    Values::Bind(statement.stmt, 1, record[live_->columns.size()]);
    const int rc = sqlite3_step(statement.stmt);
    if (rc != SQLITE_DONE) {
        connection.RaiseLast(rc, live_->table, {live_->table});
    }
}
