#pragma once

#include "platform/engine/DataSet.h"
#include "platform/engine/FieldDefs.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One table file opened by name in a database (TableName "Avaliados.db") or by full path
// (no DatabaseName, TableName "/dir/BK0Avaliados.db"). Opening verifies the file; making an
// index current verifies that index. Records are read in the current index's order ("" is
// the primary order, the natural order when there is no primary index).
class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject* owner = nullptr);
    ~TTable() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& databaseName) { databaseName_ = databaseName; }
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& tableName) { tableName_ = tableName; }
    // The file the table name leads to, matched regardless of case.
    QString TablePath() const;

    // The definitions the table is created from; opening fills empty ones from the file.
    std::vector<TFieldDef> FieldDefs;
    std::vector<TIndexDef> IndexDefs;

    QString IndexName() const { return indexName_; }
    // On an open table: verifies the index and re-reads the records in its order. Raises
    // EDBEngineError IndexNotFound or CorruptIndex.
    void SetIndexName(const QString& indexName);

    // Open the table for this program alone: other programs cannot open it meanwhile.
    bool Exclusive = false;
    // Read the records in batches and hold one batch, so that going through a table of any
    // size takes the same memory: Next reads the next batch, First the first batch again;
    // RecordCount and Locate see the batch held, and an appended record replaces it.
    bool Unidirectional = false;

    // Creates the file from FieldDefs and IndexDefs, replacing a table of that name. Like
    // DeleteTable, it needs the table exclusively and raises a lock-conflict engine error at
    // once when another program holds it.
    void CreateTable();
    // CreateTable, filled with every record that can still be read from the pages of the
    // damaged file at damagedPath (none when it is missing or empty).
    struct TSalvage {
        std::int64_t Recovered = 0;
        // Records the damaged file still names (in an index or a cell that no longer
        // decodes) that did not come back, and the row numbers of pages that are gone.
        std::int64_t Lost = 0;
        // Row numbers of pages that are gone are in Lost: some may have been unused.
        bool LostUpTo = false;
        // The pages of the table's last records are gone, and nothing tells how many.
        bool LastRecordsLost = false;
    };
    TSalvage CreateTableFromPages(const QString& damagedPath);
    void DeleteTable();
    // Adds an index (key fields separated by ";", TIndexOption bits); an index of that name
    // is dropped and built again. A primary index must be on the table's ID column or is
    // kept as a unique index marked primary.
    void AddIndex(const QString& name, const QString& fields, int options);
    bool Exists() const;

    // On an open table: the posts and deletes that follow form one write until CommitBatch,
    // so copying many records costs one commit instead of one per record. Closing the table
    // before CommitBatch undoes the batch.
    void StartBatch();
    void CommitBatch();

private:
    void DoOpen(std::vector<Column>& columns, std::vector<Row>& rows) override;
    void DoClose() override;
    bool DoCanModify() const override { return true; }
    void DoPost(Row& record, int rowIndex) override;
    void DoDelete(const Row& record) override;
    bool DoFetchNext(std::vector<Row>& rows) override;
    bool DoFetchFirst(std::vector<Row>& rows) override;
    // The new file at path's side, made by fill and put in place of the table.
    void ReplaceWithNewFile(const std::function<void(const QString& fresh, const TTableDef& def)>& fill);

    QString databaseName_;
    QString tableName_;
    QString indexName_;

    struct OpenState;
    std::unique_ptr<OpenState> open_;
    struct Switching;
    std::unique_ptr<Switching> switching_;
};
