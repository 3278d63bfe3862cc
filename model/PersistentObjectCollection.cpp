/*
 * Manages a list of child objects in one vector, with RemovedCount marking how much of its end is
 * the removed tail. Remove moves an item into that tail, DeleteRemoved deletes the tail's rows
 * within the owner's write, and the objects are freed only after the commit. The destructor frees
 * no items, so an owner calls FreeAll first.
 */
#include "model/PersistentObjectCollection.h"

#include "model/PersistentObject.h"
#include "model/WriteTransaction.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <utility>

TPersistentObjectCollectionBase::TPersistentObjectCollectionBase() = default;

TPersistentObjectCollectionBase::~TPersistentObjectCollectionBase() = default;

int TPersistentObjectCollectionBase::Count() const { return TotalCount() - RemovedCount; }

int TPersistentObjectCollectionBase::TotalCount() const { return static_cast<int>(items_.size()); }

void TPersistentObjectCollectionBase::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw ListIndexError(index);
}

TPersistentObject* TPersistentObjectCollectionBase::Items(int index) const
{
    if (index >= TotalCount())
        return nullptr;
    // Large indexes have already returned null, so this check refuses only negative ones.
    CheckIndex(index, TotalCount());
    return items_[static_cast<std::size_t>(index)];
}

// With live A, B and removed X, a new C goes to index 2, giving A, B, C, X.
void TPersistentObjectCollectionBase::Add(TPersistentObject* item) { items_.insert(items_.begin() + Count(), item); }

// Past Count the item would land inside the removed tail and be taken for a removed one.
void TPersistentObjectCollectionBase::Insert(int index, TPersistentObject* item)
{
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
}

void TPersistentObjectCollectionBase::Put(int index, TPersistentObject* item)
{
    CheckIndex(index, TotalCount());
    items_[static_cast<std::size_t>(index)] = item;
}

// Only live items: removing one of the tail again would count a live item as removed.
void TPersistentObjectCollectionBase::Remove(int index)
{
    CheckIndex(index, Count());
    TPersistentObject* item = items_[static_cast<std::size_t>(index)];
    item->MarkDeleted();
    items_.erase(items_.begin() + index);
    items_.push_back(item);
    ++RemovedCount;
}

// Orders the live items only. Equal items may change places: 2a, 2b, 1 becomes 1, 2b, 2a.
void TPersistentObjectCollectionBase::Sort(const TCompare& compare)
{
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compare(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]) > 0)
                std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
}

void TPersistentObjectCollectionBase::Clear()
{
    items_.clear();
    RemovedCount = 0;
}

void TPersistentObjectCollectionBase::FreeAll()
{
    for (TPersistentObject* item : items_)
        delete item;
    Clear();
}

void TPersistentObjectCollectionBase::SaveLive()
{
    for (int i = 0; i < Count(); ++i)
        items_[static_cast<std::size_t>(i)]->Save();
}

void TPersistentObjectCollectionBase::DeleteRemoved()
{
    // A copy, because more items may be removed before the commit; their rows are not deleted by
    // this write, so they must not be freed with it.
    const std::vector<TPersistentObject*> removed(items_.begin() + Count(), items_.end());
    for (TPersistentObject* item : removed)
        if (item->GetState() != psNew)
            item->Delete();
    // The shared flag dies with the collection, so a callback that runs later sees it expired and
    // does not touch this.
    std::weak_ptr<bool> alive = alive_;
    TWriteTransaction::AfterCommit([this, alive, removed] {
        if (!alive.expired())
            FreeRemoved(removed);
    });
}

// Only items still in the tail: a loader may have freed and cleared them meanwhile.
void TPersistentObjectCollectionBase::FreeRemoved(const std::vector<TPersistentObject*>& removed)
{
    for (TPersistentObject* item : removed) {
        // Computed anew for each item, since the erase below can invalidate the iterator. Erasing
        // and lowering RemovedCount together keep Count unchanged.
        const auto tail = items_.begin() + Count();
        const auto found = std::find(tail, items_.end(), item);
        if (found == items_.end())
            continue;
        items_.erase(found);
        --RemovedCount;
        delete item;
    }
}
