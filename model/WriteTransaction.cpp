/*
 * Ties one database transaction to the lifetime of a guard object. The guard that starts the
 * transaction registers itself in a shared static pointer; a guard that finds one active owns
 * nothing, so its Commit and destructor return at once. The static methods queue work on the
 * registered guard, for Commit to run or the destructor to undo.
 */
#include "model/WriteTransaction.h"

#include "model/DataModule.h"
#include "platform/engine/Database.h"

namespace {
// The guard that opened the transaction now active; joined guards leave it in place.
TWriteTransaction*& Outermost()
{
    static TWriteTransaction* outermost = nullptr;
    return outermost;
}
}  // namespace

TWriteTransaction::TWriteTransaction() : TWriteTransaction(*Session()->DatabaseByName(DatabaseVYMEX)) {}

TWriteTransaction::TWriteTransaction(TDatabase& database) : database_(database)
{
    if (database_.InTransaction())
        return;
    database_.StartTransaction();
    owns_ = true;
    enclosing_ = Outermost();
    Outermost() = this;
}

TWriteTransaction::~TWriteTransaction()
{
    if (!owns_)
        return;
    Outermost() = enclosing_;
    if (done_)
        return;
    try {
        database_.Rollback();
    } catch (...) {
        // The error that ended the write is already on its way to the caller.
    }
    for (auto action = onRollback_.rbegin(); action != onRollback_.rend(); ++action)
        (*action)();
    // Newest first, so an object recorded twice ends with the values of its earliest record.
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved)
        saved->object->Restore(saved->id, saved->state, saved->childState);
}

void TWriteTransaction::Commit()
{
    if (!owns_ || done_)
        return;
    // If this throws, done_ stays false and the destructor still rolls back.
    database_.Commit();
    done_ = true;
    // Unregistered before the actions run, so an AfterCommit made inside one no longer queues on
    // this finished guard.
    Outermost() = enclosing_;
    const auto actions = std::move(afterCommit_);
    for (const auto& action : actions)
        action();
}

void TWriteTransaction::AfterCommit(std::function<void()> action)
{
    if (Outermost() == nullptr)
        action();
    else
        Outermost()->afterCommit_.push_back(std::move(action));
}

void TWriteTransaction::OnRollback(std::function<void()> action)
{
    if (Outermost() != nullptr)
        Outermost()->onRollback_.push_back(std::move(action));
}

void TWriteTransaction::RestoreOnRollback(TPersistentObject& object, std::int32_t id, TPersistenceState state,
                                          TPersistenceState childState)
{
    if (Outermost() != nullptr)
        Outermost()->saved_.push_back({&object, id, state, childState});
}
