#include "model/PersistentObjectCollection.h"

#include "model/PersistentObject.h"
#include "model/WriteTransaction.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <utility>

TPersistentObjectCollection::TPersistentObjectCollection() = default;

TPersistentObjectCollection::~TPersistentObjectCollection() = default;

int TPersistentObjectCollection::Count() const { return TotalCount() - RemovedCount; }

int TPersistentObjectCollection::TotalCount() const { return static_cast<int>(items_.size()); }

void TPersistentObjectCollection::CheckIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw ListIndexError(index);
}

TPersistentObject* TPersistentObjectCollection::Items(int index) const
{
    if (index >= TotalCount())
        return nullptr;
    CheckIndex(index, TotalCount());
    return items_[static_cast<std::size_t>(index)];
}

void TPersistentObjectCollection::Add(TPersistentObject* item)
{
    items_.insert(items_.begin() + Count(), item);
}

// Past Count the item would land inside the removed tail and be taken for a removed one.
void TPersistentObjectCollection::Insert(int index, TPersistentObject* item)
{
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
}

void TPersistentObjectCollection::Put(int index, TPersistentObject* item)
{
    CheckIndex(index, TotalCount());
    items_[static_cast<std::size_t>(index)] = item;
}

// Only live items: removing one of the tail again would count a live item as removed.
void TPersistentObjectCollection::Remove(int index)
{
    CheckIndex(index, Count());
    TPersistentObject* item = items_[static_cast<std::size_t>(index)];
    item->MarkDeleted();
    items_.erase(items_.begin() + index);
    items_.push_back(item);
    ++RemovedCount;
}

void TPersistentObjectCollection::Sort(const TCompare& compare)
{
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compare(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]) > 0)
                std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
}

void TPersistentObjectCollection::Clear()
{
    items_.clear();
    RemovedCount = 0;
}

void TPersistentObjectCollection::FreeAll()
{
    for (TPersistentObject* item : items_)
        delete item;
    Clear();
}

void TPersistentObjectCollection::SaveLive()
{
    for (int i = 0; i < Count(); ++i)
        items_[static_cast<std::size_t>(i)]->Save();
}

void TPersistentObjectCollection::DeleteRemoved()
{
    const std::vector<TPersistentObject*> removed(items_.begin() + Count(), items_.end());
    for (TPersistentObject* item : removed)
        if (item->GetState() != psNew)
            item->Delete();
    std::weak_ptr<bool> alive = alive_;
    TWriteTransaction::AfterCommit([this, alive, removed] {
        if (!alive.expired())
            FreeRemoved(removed);
    });
}

// Only items still in the tail: a loader may have freed and cleared them meanwhile.
void TPersistentObjectCollection::FreeRemoved(const std::vector<TPersistentObject*>& removed)
{
    for (TPersistentObject* item : removed) {
        const auto tail = items_.begin() + Count();
        const auto found = std::find(tail, items_.end(), item);
        if (found == items_.end())
            continue;
        items_.erase(found);
        --RemovedCount;
        delete item;
    }
}
