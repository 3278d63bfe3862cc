#pragma once

#include <functional>
#include <memory>
#include <vector>

class TPersistentObject;

// The list under TPersistentObjectCollection, which hands its items out and takes them in
// as their own kind. Live items come first, in their order; removed items wait at the tail,
// most recently removed last, until the owner's update deletes their rows. Count and
// indexes below Count cover the live items only.
class TPersistentObjectCollectionBase {
public:
    TPersistentObjectCollectionBase();
    ~TPersistentObjectCollectionBase();
    TPersistentObjectCollectionBase(const TPersistentObjectCollectionBase&) = delete;
    TPersistentObjectCollectionBase& operator=(const TPersistentObjectCollectionBase&) = delete;

    int Count() const;
    int TotalCount() const;

    void Remove(int index);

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

protected:
    using TCompare = std::function<int(TPersistentObject*, TPersistentObject*)>;

    // Null at or past TotalCount, so removed items are reached from Count on.
    TPersistentObject* Items(int index) const;

    void Add(TPersistentObject* item);
    void Insert(int index, TPersistentObject* item);
    void Put(int index, TPersistentObject* item);
    void Sort(const TCompare& compare);

private:
    void CheckIndex(int index, int limit) const;
    void FreeRemoved(const std::vector<TPersistentObject*>& removed);

    std::vector<TPersistentObject*> items_;
    int RemovedCount = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The owned children of a domain object, all of kind T (a TPersistentObject).
template <typename T>
class TPersistentObjectCollection : public TPersistentObjectCollectionBase {
public:
    using TCompare = std::function<int(T*, T*)>;

    // Null at or past TotalCount, so removed items are reached from Count on.
    T* Items(int index) const { return static_cast<T*>(TPersistentObjectCollectionBase::Items(index)); }

    void Add(T* item) { TPersistentObjectCollectionBase::Add(item); }
    void Insert(int index, T* item) { TPersistentObjectCollectionBase::Insert(index, item); }
    void Put(int index, T* item) { TPersistentObjectCollectionBase::Put(index, item); }

    void Sort(const TCompare& compare)
    {
        TPersistentObjectCollectionBase::Sort([&compare](TPersistentObject* first, TPersistentObject* second) {
            return compare(static_cast<T*>(first), static_cast<T*>(second));
        });
    }
};
