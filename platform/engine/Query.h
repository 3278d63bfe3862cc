#pragma once

#include "platform/core/DateTime.h"
#include "platform/engine/DataSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct CachedStatement;
class TDatabase;
struct sqlite3_stmt;
namespace Values {
class BoundTexts;
}

// The lines of a statement.
class TSQLStrings {
public:
    void Add(const QString& line);
    void Clear();
    int Count() const { return static_cast<int>(lines_.size()); }
    QString Strings(int index) const { return lines_.value(index); }
    // The lines joined by line breaks, kept until they change.
    const QString& Text() const;
    void SetText(const QString& text);
    // The lines of other, sharing their joined text.
    void Assign(const TSQLStrings& other);

private:
    friend class TQuery;
    void Changed();

    QStringList lines_;
    mutable QString text_;
    mutable bool joined_ = false;
    std::function<void()> changed_;
};

// A named parameter of a statement (":Name" in the SQL), bound with a type.
class TParam {
public:
    explicit TParam(QString name) : name_(std::move(name)), upperName_(name_.toUpper()) {}
    TParam(QString name, QString upperName) : name_(std::move(name)), upperName_(std::move(upperName)) {}

    const QString& Name() const { return name_; }
    const QString& UpperName() const { return upperName_; }
    TFieldType DataType() const { return dataType_; }
    bool IsNull() const { return bound_ == TBound::Null; }

    void SetAsInteger(int value);
    void SetAsString(const QString& value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsDate(TDateTime value);
    void SetAsTime(TDateTime value);
    void SetAsBoolean(bool value);
    void SetAsBlob(const QByteArray& value);
    void Clear();

private:
    friend class TQuery;
    // What is bound, as the table files keep it: dates and times as texts ('YYYY-MM-DD',
    // 'HH:MM:SS.zzz', 'YYYY-MM-DD HH:MM:SS.zzz'). Plain members rather than a QVariant: a
    // mapper sets every parameter of a statement for each row it writes.
    enum class TBound : std::uint8_t { Null, Integer, Float, Text, Blob };
    void SetText(TFieldType type, QString text);

    QString name_;
    QString upperName_;
    const char* literal_ = nullptr;  // the name as last asked for in the code
    TFieldType dataType_ = TFieldType::ftUnknown;
    TBound bound_ = TBound::Null;
    qint64 integer_ = 0;
    double float_ = 0;
    QString text_;
    QByteArray blob_;
};

// An SQL statement on a database named by DatabaseName. Open runs a query and buffers its
// rows; ExecSQL runs any other statement. A live query (RequestLive) of one table can be
// edited through its fields; Post writes the row back to the table.
class TQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TQuery(QObject* owner = nullptr);
    ~TQuery() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& databaseName);

    // Changing the SQL closes the query.
    TSQLStrings* SQL() { return &sql_; }

    // Parameters in order of first appearance, names matched regardless of case. Raises
    // EDatabaseError "Parameter 'X' not found" when the statement has no such parameter.
    TParam* ParamByName(const QString& name);
    // The same for a name written in the code (a literal), without making a QString of it;
    // the parameter remembers the literal's address, so asking again compares no text.
    TParam* ParamByName(const char* name);
    int ParamCount();
    TParam* Params(int index);

    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

    bool RequestLive = false;

private:
    void DoOpen(std::vector<Column>& columns, std::vector<Row>& rows) override;
    void DoClose() override;
    bool DoCanModify() const override;
    void DoPost(Row& record, int rowIndex) override;
    void DoDelete(const Row& record) override;

    void SQLChanged();
    void ParseParams();
    template <typename Match>
    TParam* FindParam(Match matches);
    const QString& Text() const { return sql_.Text(); }
    TDatabase& Database() const;
    // Binds the parameter, or null for none.
    static void Bind(sqlite3_stmt* stmt, int index, const TParam* param, Values::BoundTexts& texts);
    void BindParams(CachedStatement& statement, Values::BoundTexts& texts) const;

    QString databaseName_;
    TSQLStrings sql_;
    std::vector<TParam> params_;  // held in place: one allocation per statement
    std::size_t nextParam_ = 0;   // where the next parameter search starts
    bool paramsParsed_ = false;
    int rowsAffected_ = 0;

    struct Live;
    std::unique_ptr<Live> live_;

    friend class TStatementPool;
    // Closed, every parameter unbound: as a new statement object of the same lines.
    void Reuse();
    const TSQLStrings* pooledLines_ = nullptr;
};

// Statement objects of SQL lines that live for the whole run, kept for the next statement
// of the same lines: a program that makes a statement object for every row it writes would
// otherwise spend more on making and freeing the objects than SQLite on the statements. A
// statement comes out closed, with every parameter unbound, as a new one would; one whose
// SQL was changed meanwhile is freed instead of kept. The lines must outlive the pool.
class TStatementPool {
public:
    struct Return {
        void operator()(TQuery* query) const;
    };
    using Statement = std::unique_ptr<TQuery, Return>;

    static Statement Take(const QString& databaseName, const TSQLStrings& lines);
};
