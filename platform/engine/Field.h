#pragma once

#include "platform/core/DateTime.h"
#include "platform/engine/FieldDefs.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class TDataSet;

// The text as a string field of size characters keeps it: its first size characters
// (characters, not UTF-16 units, as the table files count them).
QString FitToFieldSize(const QString& text, int size);

// One column of a dataset's current record. Reading a null value gives 0, "", false, 0.0
// or an empty blob; setters need the dataset in edit or insert state and convert the
// value to the field's type (a date keeps the date only, a string is cut to its size).
class TField {
public:
    TField(TDataSet* dataSet, QString fieldName, TFieldType dataType, int size);

    const QString& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    int Index() const { return index_; }
    TDataSet* DataSet() const { return dataSet_; }

    bool IsNull() const;
    int AsInteger() const;
    QString AsString() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBlob() const;
    // The stored value: null, qint64, double, QString or QByteArray.
    QVariant Value() const;

    void SetAsInteger(int value);
    void SetAsString(const QString& value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsBoolean(bool value);
    void SetAsBlob(const QByteArray& value);
    void SetValue(const QVariant& value);
    void Clear();
    // Takes the other field's value, converted to this field's type.
    void Assign(const TField& source);

    // Presentation for bound controls.
    QString DisplayLabel;  // the field name when empty
    int DisplayWidth = 0;
    QString DisplayFormat;  // Qt date format for dates ("MM/dd/yyyy"); "yyyy-MM-dd" when empty
    QString DisplayName() const { return DisplayLabel.isEmpty() ? fieldName_ : DisplayLabel; }
    QString DisplayText() const;
    // The text of a value of this field's type, as DisplayText shows it.
    QString FormatValue(const QVariant& value) const;

private:
    friend class TDataSet;
    TDataSet* dataSet_;
    QString fieldName_;
    TFieldType dataType_;
    int size_;
    int index_ = -1;  // column of the dataset's rows
};
