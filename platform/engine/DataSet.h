#pragma once

#include "platform/engine/Field.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A result or a table held as buffered rows with a current record, fields found by name
// regardless of case, navigation, editing through the fields, and the notifications that
// bound grids and trees follow.
class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active);
    TDataSetState State() const { return state_; }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    int RecordCount() const;
    // 1-based number of the current record; 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Makes the first row whose field matches the value current; false, and the current
    // record stays, when none does. loPartialKey matches a field that begins with the value.
    bool Locate(const QString& fieldName, const QString& value, TLocateOptions options);

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    // Raises EDatabaseError "Field 'X' not found" when there is none.
    TField* FieldByName(const QString& name) const;
    TField* FieldByName(const char* name) const;
    TField* FindField(const QString& name) const;

    // Presentation of a field by name, kept across re-opening (a declared field); applied
    // to the field whenever the dataset opens.
    void DeclareField(const QString& name, const QString& displayLabel, int displayWidth = 0,
                      const QString& displayFormat = QString());

    // Rows without moving the current record (for bound grids and trees).
    QVariant ValueAt(int row, int column) const;

    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool CanModify() const;

signals:
    void AfterOpen(TDataSet* dataSet);
    void AfterClose(TDataSet* dataSet);
    // The current record changed: after open, navigation, post, cancel and delete.
    void AfterScroll(TDataSet* dataSet);
    // The rows or the values of the current record changed.
    void DataChanged(TDataSet* dataSet);
    void StateChanged(TDataSet* dataSet);

protected:
    void connectNotify(const QMetaMethod& signal) override;

    struct Column {
        QString Name;
        TFieldType Type = TFieldType::ftUnknown;
        int Size = 0;
    };
    using Row = std::vector<QVariant>;

    // Fills the rows and columns of an opening dataset; raises on failure.
    virtual void DoOpen(std::vector<Column>& columns, std::vector<Row>& rows) = 0;
    virtual void DoClose() {}
    virtual bool DoCanModify() const { return false; }
    // Writes an edited (rowIndex >= 0) or appended (rowIndex < 0) record; may change the
    // record, e.g. to what the table stored.
    virtual void DoPost(Row& record, int rowIndex);
    virtual void DoDelete(const Row& record);
    // A dataset that reads its rows in batches puts the next batch in rows (false at the
    // end), and the first batch again (false when the rows held are the first batch).
    virtual bool DoFetchNext(std::vector<Row>&) { return false; }
    virtual bool DoFetchFirst(std::vector<Row>&) { return false; }

    std::vector<Row>& Rows() { return rows_; }
    int CurrentRow() const { return current_; }

private:
    friend class TField;
    const QVariant& CurrentValue(int column) const;
    void SetCurrentValue(int column, QVariant value);
    void BindFields(const std::vector<Column>& columns);
    void MoveTo(int row);
    void SetState(TDataSetState state);
    // Emits the signal when anything ever connected to the dataset: a statement object of a
    // mapper opens and closes for every row, and nothing listens to it.
    void Notify(void (TDataSet::*signal)(TDataSet*));

    struct Declared {
        QString Name;
        QString DisplayLabel;
        int DisplayWidth = 0;
        QString DisplayFormat;
    };
    std::vector<Declared> declared_;
    TDataSetState state_ = TDataSetState::dsInactive;
    // Made in one block and not moved until the columns change: callers keep pointers to
    // them, and a dataset read through a const reference still hands out its fields.
    mutable std::vector<TField> fields_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    Row editBuffer_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool heard_ = false;
};
