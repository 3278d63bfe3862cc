/*
 * Gives typed access to one column of a dataset's current record. Reads fetch the value through
 * the dataset by column index and convert it on the way out, so nothing is cached here. The typed
 * setters meet in SetValue, which converts to the column's type and size before the dataset stores
 * the result. The field keeps a plain pointer to the dataset, which must stay alive while the
 * field is used.
 */
#include "platform/engine/Field.h"

#include "platform/engine/DataSet.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Values.h"

TField::TField(TDataSet* dataSet, QString fieldName, TFieldType dataType, int size)
    : dataSet_(dataSet), fieldName_(std::move(fieldName)), dataType_(dataType), size_(size)
{
}

QVariant TField::Value() const { return dataSet_->CurrentValue(index_); }
bool TField::IsNull() const { return Value().isNull(); }
int TField::AsInteger() const { return Values::ToInteger(Value()); }
QString FitToFieldSize(const QString& text, int size)
{
    // A surrogate pair counts as one character but moves the end by two units, so a cut never
    // splits it: "a", a pair and "b" cut to size 2 stop at unit 3 of 4. Shorter text comes back
    // whole.
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < size; ++characters)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

QString TField::AsString() const { return Values::ToString(Value()); }
double TField::AsFloat() const { return Values::ToFloat(Value()); }
TDateTime TField::AsDateTime() const { return Values::ToDateTime(Value()); }
bool TField::AsBoolean() const { return Values::ToBoolean(Value()); }
QByteArray TField::AsBlob() const { return Values::ToBlob(Value()); }

void TField::SetValue(const QVariant& value)
{
    dataSet_->SetCurrentValue(index_, Values::ForField(value, dataType_, size_));
}

void TField::SetAsInteger(int value) { SetValue(QVariant(static_cast<qint64>(value))); }
void TField::SetAsString(const QString& value) { SetValue(QVariant(value)); }
void TField::SetAsFloat(double value) { SetValue(QVariant(value)); }
void TField::SetAsDateTime(TDateTime value)
{
    // Untyped and string columns get the moment as text; for the others SetValue converts it.
    if (dataType_ == TFieldType::ftUnknown || dataType_ == TFieldType::ftString)
        SetValue(QVariant(Values::DateTimeText(value)));
    else
        SetValue(QVariant(value));
}
void TField::SetAsBoolean(bool value) { SetValue(QVariant(static_cast<qint64>(value ? 1 : 0))); }
void TField::SetAsBlob(const QByteArray& value) { SetValue(QVariant(value)); }
void TField::Clear() { dataSet_->SetCurrentValue(index_, QVariant()); }

void TField::Assign(const TField& source)
{
    try {
        SetValue(source.Value());
    } catch (const EConvertError& e) {
        // A failed conversion comes before the dataset is called, so this field keeps its old
        // value. The second entry adds the field's name to the general text.
        throw EDBEngineError({{EngineCode::TypeMismatch, EngineCode::Text(EngineCode::TypeMismatch)},
                              {EngineCode::TypeMismatch, QStringLiteral("Field %1: %2").arg(fieldName_, e.Message())}});
    }
}

QString TField::FormatValue(const QVariant& value) const
{
    if (value.isNull())
        return {};
    switch (dataType_) {
    case TFieldType::ftDate:
        return DateTimeToQDate(Values::ToDateTime(value))
            .toString(DisplayFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : DisplayFormat);
    case TFieldType::ftTime:
        return DateTimeToQTime(Values::ToDateTime(value))
            .toString(DisplayFormat.isEmpty() ? QStringLiteral("HH:mm:ss") : DisplayFormat);
    case TFieldType::ftBoolean: return Values::ToBoolean(value) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftGraphic:
    case TFieldType::ftBlob: return QStringLiteral("(Blob)");
    // Memos land here too, so they show their text and not the blob mark.
    default: return Values::ToString(value);
    }
}

QString TField::DisplayText() const { return FormatValue(Value()); }
