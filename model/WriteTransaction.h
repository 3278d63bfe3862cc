#pragma once

#include "model/PersistentObject.h"

#include <cstdint>
#include <functional>
#include <vector>

class TDatabase;

// One write of the model as one transaction of the connection: opens a transaction when
// none is active and then commits or rolls it back; joins the active one otherwise.
// Taking an identifier and inserting the row that uses it inside one such transaction
// keeps another program from taking the same identifier in between. A write over several
// objects opens its outer transaction with a guard too, so that work deferred to the
// commit (freeing deleted children) is dropped when it rolls back.
class TWriteTransaction {
public:
    // On the connection "DatabaseVYMEX".
    TWriteTransaction();
    explicit TWriteTransaction(TDatabase& database);
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;

    // Commits a transaction this guard opened; nothing for a joined one.
    void Commit();

    // Runs the action once the outermost open guard commits, or at once when no guard is
    // open. A rollback drops it.
    static void AfterCommit(std::function<void()> action);

    // Runs the action, newest first, when the outermost open guard rolls back; nothing when
    // no guard is open. What it touches must outlive the write.
    static void OnRollback(std::function<void()> action);
    // The same for giving a saved object back the identifier and states it had before: a
    // save of a tree asks it for every row, so it is kept as a plain record.
    static void RestoreOnRollback(TPersistentObject& object, std::int32_t id, TPersistenceState state,
                                  TPersistenceState childState);

private:
    struct Saved {
        TPersistentObject* object;
        std::int32_t id;
        TPersistenceState state;
        TPersistenceState childState;
    };

    TDatabase& database_;
    bool owns_ = false;
    bool done_ = false;
    TWriteTransaction* enclosing_ = nullptr;
    std::vector<std::function<void()>> afterCommit_;
    std::vector<std::function<void()>> onRollback_;
    std::vector<Saved> saved_;
};
