#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The field types the tables use, named as the data-access layer names them.
// ftBlob is the untyped blob a live query may declare for a graphic column;
// ftAutoInc exists only to be detected and refused by the repair utility.
enum class TFieldType {
    ftUnknown,
    ftInteger,
    ftString,
    ftDate,
    ftTime,
    ftFloat,
    ftBoolean,
    ftMemo,
    ftGraphic,
    ftBlob,
    ftAutoInc
};

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;  // characters of a string, bytes kept in the record of a memo or graphic
};

enum TIndexOption { ixPrimary = 1, ixUnique = 2 };

struct TIndexDef {
    QString Name;
    QStringList Fields;  // key fields in order
    int Options = 0;     // TIndexOption bits

    bool Primary() const { return Options & ixPrimary; }
    bool Unique() const { return Options & (ixUnique | ixPrimary); }
};

// A table as its definition gives it: the name it is opened by (its file name, e.g.
// "Avaliados.db"), its fields in order and its indexes.
struct TTableDef {
    QString TableName;
    std::vector<TFieldDef> Fields;
    std::vector<TIndexDef> Indexes;
};
