/*
 * Moves a cursor over rows held in memory and steps through the inactive, browse, edit and insert
 * states, while overridable Do... methods fetch the rows and store the changes. Edits collect in
 * editBuffer_ and reach rows_ only after DoPost returns; moving the cursor posts a pending change
 * first. bof_ and eof_ are set by the moves instead of being derived from current_, so a loop over
 * Next handles the last row before it sees the end. Signals pass through Notify, which stays
 * silent until something has connected.
 */
#include "platform/engine/DataSet.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/AsciiNames.h"

#include <algorithm>

namespace {

// CurrentValue returns a reference, so its null needs an object that outlives the call.
const QVariant& NullValue()
{
    static const QVariant null;
    return null;
}

}  // namespace

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}

// Qt calls this when something connects to a signal of the object. The flag is not cleared on
// disconnecting, which costs only a needless emit.
void TDataSet::connectNotify(const QMetaMethod&) { heard_ = true; }

void TDataSet::Notify(void (TDataSet::*signal)(TDataSet*))
{
    if (heard_)
        emit(this->*signal)(this);
}

TDataSet::~TDataSet() = default;

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    // Opening an open dataset does nothing; to read the rows again, close it first.
    if (Active())
        return;
    // Into the dataset's own vectors, which keep their room from the last opening.
    columns_.clear();
    rows_.clear();
    try {
        DoOpen(columns_, rows_);
    } catch (...) {
        // DoOpen may have added rows before it failed. The state has not changed yet, so the
        // dataset stays inactive and empty.
        rows_.clear();
        throw;
    }
    // Fields and position are set before the state changes, because a StateChanged listener may
    // already read them.
    BindFields(columns_);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    SetState(TDataSetState::dsBrowse);
    Notify(&TDataSet::AfterOpen);
    Notify(&TDataSet::DataChanged);
    Notify(&TDataSet::AfterScroll);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // A pending edit is dropped here, not posted.
    editBuffer_.clear();
    DoClose();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    SetState(TDataSetState::dsInactive);
    Notify(&TDataSet::AfterClose);
    Notify(&TDataSet::DataChanged);
}

// When the columns match the last opening, the field objects stay and pointers to them remain
// valid; a different layout rebuilds them and leaves old pointers dangling.
void TDataSet::BindFields(const std::vector<Column>& columns)
{
    bool same = columns.size() == fields_.size();
    // isSharedWith only compares the strings' storage, so reopening with the same name objects
    // skips comparing characters.
    for (std::size_t i = 0; same && i < columns.size(); ++i)
        same = (fields_[i].FieldName().isSharedWith(columns[i].Name) || fields_[i].FieldName() == columns[i].Name)
            && fields_[i].DataType() == columns[i].Type && fields_[i].Size() == columns[i].Size;
    if (!same) {
        // All in one block, made once: a statement object per row read would otherwise
        // allocate every field on its own.
        fields_.clear();
        fields_.reserve(columns.size());
        for (const Column& column : columns) {
            TField& field = fields_.emplace_back(this, column.Name, column.Type, column.Size);
            field.index_ = static_cast<int>(fields_.size()) - 1;
        }
    }
    // Applied at every opening, to kept fields too. If a name was declared twice, the later
    // declaration wins, as the list runs in order.
    for (const Declared& declared : declared_)
        if (TField* field = FindField(declared.Name)) {
            field->DisplayLabel = declared.DisplayLabel;
            field->DisplayWidth = declared.DisplayWidth;
            field->DisplayFormat = declared.DisplayFormat;
        }
}

// Works before or after opening: the declaration is stored for the coming openings and applied at
// once if the field already exists.
void TDataSet::DeclareField(const QString& name, const QString& displayLabel, int displayWidth,
                            const QString& displayFormat)
{
    declared_.push_back({name, displayLabel, displayWidth, displayFormat});
    if (TField* field = FindField(name)) {
        field->DisplayLabel = displayLabel;
        field->DisplayWidth = displayWidth;
        field->DisplayFormat = displayFormat;
    }
}

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Notify(&TDataSet::StateChanged);
}

void TDataSet::MoveTo(int row)
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        Post();
    // Clamped after posting, since posting an insert lengthens rows_. With 3 rows, row 7 becomes
    // 2; without rows the position is -1.
    current_ = rows_.empty() ? -1 : std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
}

void TDataSet::First()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Stays in place but posts a pending change, which must happen before DoFetchFirst replaces
    // the rows it belongs to.
    MoveTo(current_);
    if (std::vector<Row> first; DoFetchFirst(first))
        rows_ = std::move(first);
    MoveTo(0);
    bof_ = true;
    eof_ = rows_.empty();
    Notify(&TDataSet::AfterScroll);
}

void TDataSet::Last()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    MoveTo(static_cast<int>(rows_.size()) - 1);
    bof_ = rows_.empty();
    eof_ = true;
    Notify(&TDataSet::AfterScroll);
}

void TDataSet::Next()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // The last held row is reached, so DoFetchNext is asked for more. What it brings replaces
    // rows_, and positions start again at 0: with 100 rows held and current_ at 99, the next
    // record becomes row 0 of the new set.
    if (current_ + 1 >= static_cast<int>(rows_.size())) {
        MoveTo(current_);
        if (std::vector<Row> next; DoFetchNext(next) && !next.empty()) {
            rows_ = std::move(next);
            current_ = 0;
            bof_ = false;
            eof_ = false;
            emit AfterScroll(this);
            return;
        }
        // The cursor stays on the last row and AfterScroll is not sent; only the flag tells that
        // the end was reached.
        eof_ = true;
        return;
    }
    MoveTo(current_ + 1);
    bof_ = false;
    eof_ = false;
    Notify(&TDataSet::AfterScroll);
}

void TDataSet::Prior()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (current_ <= 0) {
        MoveTo(current_);
        bof_ = true;
        return;
    }
    MoveTo(current_ - 1);
    bof_ = false;
    eof_ = false;
    Notify(&TDataSet::AfterScroll);
}

// A record being inserted counts as content although rows_ does not hold it yet.
bool TDataSet::IsEmpty() const { return rows_.empty() && state_ != TDataSetState::dsInsert; }

// Counts the rows held now, not those a later DoFetchNext may bring.
int TDataSet::RecordCount() const { return static_cast<int>(rows_.size()); }

int TDataSet::RecNo() const { return current_ + 1; }

void TDataSet::SetRecNo(int recNo)
{
    if (rows_.empty())
        return;
    // Record numbers start at 1 and are clamped: with 4 rows, 0 leads to the first and 10 to the
    // last.
    MoveTo(recNo - 1);
    bof_ = current_ == 0;
    eof_ = false;
    Notify(&TDataSet::AfterScroll);
}

// Searches only the rows held in memory, by their text form, from the first row on. A miss leaves
// the cursor and a pending edit alone; a hit goes through SetRecNo, which posts the edit and sends
// AfterScroll. With loPartialKey an empty value matches the first row.
bool TDataSet::Locate(const QString& fieldName, const QString& value, TLocateOptions options)
{
    const int column = FieldByName(fieldName)->Index();
    const Qt::CaseSensitivity sensitivity =
        options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto matches = [&](const Row& row) {
        const QString text = row[static_cast<std::size_t>(column)].toString();
        return options.testFlag(loPartialKey) ? text.startsWith(value, sensitivity)
                                              : text.compare(value, sensitivity) == 0;
    };
    const auto found = std::find_if(rows_.begin(), rows_.end(), matches);
    if (found == rows_.end())
        return false;
    SetRecNo(static_cast<int>(found - rows_.begin()) + 1);
    return true;
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("Field index out of range"));
    return &fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(const QString& name) const
{
    // The exact comparison comes first because it is cheaper and usually settles a match.
    for (TField& field : fields_)
        if (field.FieldName() == name || field.FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return field;
}

// The mappers read every column of every row by a name written in the code.
TField* TDataSet::FieldByName(const char* name) const
{
    for (TField& field : fields_)
        if (AsciiNames::EqualsIgnoringCase(field.FieldName(), name))
            return &field;
    // Reached for an unknown name and for one that is not ASCII, which the loop above cannot
    // match; the QString search finds the latter or raises the error.
    return FieldByName(QString::fromUtf8(name));
}

// Reads the stored rows, so during an edit it still gives the old values, unlike CurrentValue.
QVariant TDataSet::ValueAt(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= FieldCount())
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const QVariant& TDataSet::CurrentValue(int column) const
{
    // A negative column turns into a huge index, fails the size checks below and gives null.
    const auto index = static_cast<std::size_t>(column);
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return index < editBuffer_.size() ? editBuffer_[index] : NullValue();
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()))
        return NullValue();
    const Row& row = rows_[static_cast<std::size_t>(current_)];
    return index < row.size() ? row[index] : NullValue();
}

void TDataSet::SetCurrentValue(int column, QVariant value)
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Only the buffer changes, so Cancel can still undo it. column must be the index of an
    // existing field.
    editBuffer_[static_cast<std::size_t>(column)] = std::move(value);
    Notify(&TDataSet::DataChanged);
}

bool TDataSet::CanModify() const { return Active() && DoCanModify(); }

void TDataSet::Edit()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    // With no row to edit, editing starts a new record instead.
    if (rows_.empty()) {
        Append();
        return;
    }
    // A copy of the whole row: Cancel just drops it, and DoPost receives the unchanged columns
    // too.
    editBuffer_ = rows_[static_cast<std::size_t>(current_)];
    SetState(TDataSetState::dsEdit);
}

void TDataSet::Append()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        Post();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    // One null per field. current_ is left alone, so cancelling the insert returns to the row it
    // pointed at.
    editBuffer_.assign(fields_.size(), QVariant());
    SetState(TDataSetState::dsInsert);
    Notify(&TDataSet::DataChanged);
}

// DoPost runs first and may alter the buffer, which is then stored as altered. If it throws, state
// and buffer stay as they were, so the change can be corrected and posted again, or cancelled. Row
// -1 tells it the record is new.
void TDataSet::Post()
{
    if (state_ == TDataSetState::dsEdit) {
        DoPost(editBuffer_, current_);
        rows_[static_cast<std::size_t>(current_)] = std::move(editBuffer_);
    } else if (state_ == TDataSetState::dsInsert) {
        DoPost(editBuffer_, -1);
        // A new record goes to the end of the held rows, whatever order they were read in.
        rows_.push_back(std::move(editBuffer_));
        current_ = static_cast<int>(rows_.size()) - 1;
        eof_ = false;
    } else {
        return;
    }
    editBuffer_.clear();
    SetState(TDataSetState::dsBrowse);
    Notify(&TDataSet::DataChanged);
    Notify(&TDataSet::AfterScroll);
}

void TDataSet::Cancel()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    editBuffer_.clear();
    SetState(TDataSetState::dsBrowse);
    Notify(&TDataSet::DataChanged);
}

void TDataSet::Delete()
{
    // The new record was never stored, so dropping the buffer is enough.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    if (rows_.empty())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Ends an edit without posting it, so DoDelete gets the row as stored; does nothing when
    // browsing.
    Cancel();
    DoDelete(rows_[static_cast<std::size_t>(current_)]);
    // Removed only after DoDelete returns, so a failed deletion keeps the row.
    rows_.erase(rows_.begin() + current_);
    // The cursor lands on the row that followed, or on the new last one: deleting index 2 of 3
    // rows gives min(2, 1) = 1.
    current_ = rows_.empty() ? -1 : std::min(current_, static_cast<int>(rows_.size()) - 1);
    eof_ = rows_.empty();
    Notify(&TDataSet::DataChanged);
    Notify(&TDataSet::AfterScroll);
}

// A dataset whose DoCanModify allows changes must override this and DoDelete, or each attempt ends
// in this error.
void TDataSet::DoPost(Row&, int) { throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }

void TDataSet::DoDelete(const Row&) { throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset")); }
