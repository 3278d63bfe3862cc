#pragma once

#include <functional>
#include <memory>
#include <vector>

class TPersistentObject;

// The owned children of a domain object. Live items come first, in their order; removed
// items wait at the tail, most recently removed last, until the owner's update deletes
// their rows. Count and indexes below Count cover the live items only.
class TPersistentObjectCollection {
public:
    using TCompare = std::function<int(TPersistentObject*, TPersistentObject*)>;

    TPersistentObjectCollection();
    ~TPersistentObjectCollection();
    TPersistentObjectCollection(const TPersistentObjectCollection&) = delete;
    TPersistentObjectCollection& operator=(const TPersistentObjectCollection&) = delete;

    int Count() const;
    int TotalCount() const;

    // Null at or past TotalCount, so removed items are reached from Count on.
    TPersistentObject* Items(int index) const;

    void Add(TPersistentObject* item);
    void Insert(int index, TPersistentObject* item);
    void Put(int index, TPersistentObject* item);
    void Remove(int index);
    void Sort(const TCompare& compare);

    // Empties the list without freeing anything.
    void Clear();

    // Frees every item, live and removed, then empties the list: for owners' destructors
    // and loaders.
    void FreeAll();

    // The owner's update: Save on every live item in order.
    void SaveLive();

    // The owner's update: deletes the rows of the removed items that were ever stored
    // (one never stored owns no row, and its identifier may belong to someone else),
    // then frees them once that write is final, so no later update deletes the row of
    // an object that received the identifier again.
    void DeleteRemoved();

private:
    void CheckIndex(int index, int limit) const;
    void FreeRemoved(const std::vector<TPersistentObject*>& removed);

    std::vector<TPersistentObject*> items_;
    int RemovedCount = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
