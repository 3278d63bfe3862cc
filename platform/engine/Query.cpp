#include "platform/engine/Query.h"

#include "platform/engine/Connection.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableFile.h"
#include "platform/engine/Values.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

// ---------------------------------------------------------------- SQL lines

void TSQLStrings::Add(const QString& line)
{
    lines_ << line;
    if (changed_)
        changed_();
}

void TSQLStrings::Clear()
{
    lines_.clear();
    if (changed_)
        changed_();
}

QString TSQLStrings::Text() const { return lines_.join(QLatin1Char('\n')); }

void TSQLStrings::SetText(const QString& text)
{
    lines_ = text.split(QLatin1Char('\n'));
    if (changed_)
        changed_();
}

// ---------------------------------------------------------------- parameters

void TParam::SetAsInteger(int value)
{
    dataType_ = TFieldType::ftInteger;
    value_ = QVariant(static_cast<qint64>(value));
}

void TParam::SetAsString(const QString& value)
{
    dataType_ = TFieldType::ftString;
    value_ = QVariant(value.isNull() ? QString(QLatin1String("")) : value);
}

void TParam::SetAsFloat(double value)
{
    dataType_ = TFieldType::ftFloat;
    value_ = QVariant(value);
}

void TParam::SetAsDateTime(TDateTime value)
{
    dataType_ = TFieldType::ftDate;
    value_ = QVariant(Values::DateTimeText(value));
}

void TParam::SetAsDate(TDateTime value)
{
    dataType_ = TFieldType::ftDate;
    value_ = QVariant(Values::DateText(value));
}

void TParam::SetAsTime(TDateTime value)
{
    dataType_ = TFieldType::ftTime;
    value_ = QVariant(Values::TimeText(value));
}

void TParam::SetAsBoolean(bool value)
{
    dataType_ = TFieldType::ftBoolean;
    value_ = QVariant(static_cast<qint64>(value ? 1 : 0));
}

void TParam::SetAsBlob(const QByteArray& value)
{
    dataType_ = TFieldType::ftBlob;
    value_ = QVariant(value.isNull() ? QByteArray("") : value);
}

void TParam::Clear()
{
    dataType_ = TFieldType::ftUnknown;
    value_ = QVariant();
}

// ---------------------------------------------------------------- query

namespace {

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
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < n && sql[i] != close; ++i) {}
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n'); ++i) {}
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = static_cast<int>(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const bool known = std::any_of(names.begin(), names.end(), [&](const ParameterName& p) {
                return p.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!name.isEmpty() && !known)
                names.push_back({name, name.toUpper()});
            i = j - 1;
        }
    }
    return names;
}

// ParseParameterNames, worked out once per SQL text: the mappers make a statement object for
// every operation, mostly with the same few texts.
const ParameterNames& KnownParameterNames(const QString& sql)
{
    constexpr int MaxTexts = 512;
    thread_local QHash<QString, ParameterNames> known;
    auto found = known.constFind(sql);
    if (found == known.constEnd()) {
        if (known.size() >= MaxTexts)
            known.clear();
        found = known.insert(sql, ParseParameterNames(sql));
    }
    return *found;
}

constexpr std::size_t MaxAsciiName = 64;

bool IsShortAscii(QLatin1StringView name)
{
    return static_cast<std::size_t>(name.size()) <= MaxAsciiName
           && std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// What a live query knows of its table.
struct TQuery::Live {
    QString schema;
    QString table;
    std::vector<QString> columns;  // table column of each field, empty for an expression
};

TQuery::TQuery(QObject* owner) : TDataSet(owner)
{
    sql_.changed_ = [this] { SQLChanged(); };
}

TQuery::~TQuery() = default;

void TQuery::SetDatabaseName(const QString& databaseName)
{
    Close();
    databaseName_ = databaseName;
}

void TQuery::SQLChanged()
{
    Close();
    paramsParsed_ = false;
    text_.clear();
}

const QString& TQuery::Text()
{
    if (text_.isEmpty())
        text_ = sql_.Text();
    return text_;
}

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
    paramsParsed_ = true;
}

TParam* TQuery::ParamByName(const QString& name)
{
    ParseParams();
    for (TParam& param : params_)
        if (param.Name() == name)
            return &param;
    const QString upper = name.toUpper();
    for (TParam& param : params_)
        if (param.UpperName() == upper)
            return &param;
    throw EDBEngineError(EngineCode::InvalidParameter, QStringLiteral("Parameter '%1' not found").arg(name));
}

TParam* TQuery::ParamByName(const char* name)
{
    const QLatin1StringView exact(name);
    if (!IsShortAscii(exact))
        return ParamByName(QString::fromUtf8(name));
    ParseParams();
    for (TParam& param : params_)
        if (param.Name() == exact)
            return &param;
    std::array<char, MaxAsciiName> upper{};
    std::transform(exact.begin(), exact.end(), upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    const QLatin1StringView upperName(upper.data(), exact.size());
    for (TParam& param : params_)
        if (param.UpperName() == upperName)
            return &param;
    return ParamByName(QString::fromLatin1(name));
}

int TQuery::ParamCount()
{
    ParseParams();
    return static_cast<int>(params_.size());
}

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

void BindParams(const CachedStatement& statement, const std::vector<TParam>& params)
{
    for (std::size_t i = 0; i < statement.paramNames.size(); ++i) {
        const QString& name = statement.paramNames[i];
        const TParam* param = i < params.size() && params[i].UpperName() == name ? &params[i] : nullptr;
        for (std::size_t j = 0; !param && j < params.size(); ++j)
            if (params[j].UpperName() == name)
                param = &params[j];
        static const QVariant unbound;
        Values::Bind(statement.stmt, static_cast<int>(i) + 1, param ? param->Value() : unbound);
    }
}

}  // namespace

void TQuery::ExecSQL()
{
    Close();
    ParseParams();
    TDatabase::Connection& connection = Database().Handle();
    CachedStatement& statement = connection.Prepare(Text());
    StatementUse use(statement.stmt);
    BindParams(statement, params_);
    int rc = sqlite3_step(statement.stmt);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement.stmt);
    if (rc != SQLITE_DONE) {
        connection.RaiseLast(rc, Text().simplified());
    }
    rowsAffected_ = sqlite3_changes(connection.db);
}

void TQuery::DoOpen(std::vector<Column>& columns, std::vector<Row>& rows)
{
    ParseParams();
    TDatabase::Connection& connection = Database().Handle();
    QString sql = Text();
    live_.reset();
    if (RequestLive) {
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = select.match(sql);
        if (match.hasMatch())
            sql.insert(match.capturedEnd(), QStringLiteral("_rowid_ AS %1, ").arg(RowidColumn));
    }
    CachedStatement* statement = nullptr;
    try {
        statement = &connection.Prepare(sql);
    } catch (const EDBEngineError&) {
        if (sql == Text())
            throw;
        sql = Text();
        statement = &connection.Prepare(sql);
    }
    StatementUse use(statement->stmt);
    const bool live = sql != Text() && statement->schemas.size() == 1;
    const int first = sql != Text() ? 1 : 0;
    const int count = sqlite3_column_count(statement->stmt);
    for (int i = first; i < count; ++i) {
        const CachedStatement::Column& c = statement->columns[static_cast<std::size_t>(i)];
        columns.push_back({c.Name, c.Type, c.Size});
    }
    if (live) {
        live_ = std::make_unique<Live>();
        live_->schema = statement->schemas.front();
        for (int i = first; i < count; ++i) {
            const char* origin = sqlite3_column_origin_name(statement->stmt, i);
            const char* table = sqlite3_column_table_name(statement->stmt, i);
            live_->columns.push_back(origin ? QString::fromUtf8(origin) : QString());
            if (table)
                live_->table = QString::fromUtf8(table);
        }
    }
    BindParams(*statement, params_);
    int rc = sqlite3_step(statement->stmt);
    while (rc == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = first; i < count; ++i)
            row.push_back(Values::Column(statement->stmt, i));
        if (first)
            row.push_back(Values::Column(statement->stmt, 0));
        rows.push_back(std::move(row));
        rc = sqlite3_step(statement->stmt);
    }
    if (rc != SQLITE_DONE) {
        connection.RaiseLast(rc, Text().simplified());
    }
}

void TQuery::DoClose() {}

bool TQuery::DoCanModify() const { return live_ && !live_->table.isEmpty(); }

void TQuery::DoPost(Row& record, int rowIndex)
{
    TDatabase::Connection& connection = Database().Handle();
    const QString target = TableFile::Quoted(live_->schema) + QLatin1Char('.') + TableFile::Quoted(live_->table);
    QStringList names;
    std::vector<QVariant> values;
    for (std::size_t i = 0; i < live_->columns.size(); ++i) {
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
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?%3").arg(target, sets.join(QLatin1String(", "))).arg(names.size() + 1);
        values.push_back(record[rowidIndex]);
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i + 1);
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    {
        CachedStatement& statement = connection.Prepare(sql);
        StatementUse use(statement.stmt);
        for (std::size_t i = 0; i < values.size(); ++i)
            Values::Bind(statement.stmt, static_cast<int>(i) + 1, values[i]);
        const int rc = sqlite3_step(statement.stmt);
        if (rc != SQLITE_DONE) {
            sqlite3_reset(statement.stmt);
            connection.RaiseLast(rc, live_->table);
        }
    }
    if (rowIndex < 0) {
        record.resize(rowidIndex + 1);
        record[rowidIndex] = QVariant(static_cast<qint64>(sqlite3_last_insert_rowid(connection.db)));
    }
    const QString reread = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?1").arg(names.join(QLatin1String(", ")), target);
    CachedStatement& statement = connection.Prepare(reread);
    StatementUse use(statement.stmt);
    Values::Bind(statement.stmt, 1, record[rowidIndex]);
    if (sqlite3_step(statement.stmt) == SQLITE_ROW) {
        int column = 0;
        for (std::size_t i = 0; i < live_->columns.size(); ++i)
            if (!live_->columns[i].isEmpty())
                record[i] = Values::Column(statement.stmt, column++);
    }
}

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
        connection.RaiseLast(rc, live_->table);
    }
}
