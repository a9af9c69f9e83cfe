/*
 * Keeps untyped pointers in a vector and offers calls by index and by value. Calls that take an
 * index check it first and answer a bad one with false or null, leaving the list as it was. Calls
 * that add items go through Reserve, which grows the storage in whole blocks. Searches compare the
 * pointers themselves, not what they point to. Nothing here locks, so threads that share a list
 * need a lock of their own.
 */
#include <support/List.h>

#include <algorithm>
#include <cstdlib>

// A block size of at least 1 keeps the division in Reserve from dividing by zero.
BList::BList(int32 blockSize) : fBlockSize(blockSize > 0 ? size_t(blockSize) : 1)
{
}

bool BList::IsIndex(int32 index) const
{
    return index >= 0 && size_t(index) < fItems.size();
}

void BList::Reserve(size_t count)
{
    // Rounds up to whole blocks: with blocks of 20, a count of 21 reserves (21 + 19) / 20 * 20 =
    // 40 slots.
    if (count > fItems.capacity())
        fItems.reserve((count + fBlockSize - 1) / fBlockSize * fBlockSize);
}

bool BList::AddItem(void* item)
{
    Reserve(fItems.size() + 1);
    fItems.push_back(item);
    return true;
}

bool BList::AddItem(void* item, int32 index)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || size_t(index) > fItems.size())
        return false;
    Reserve(fItems.size() + 1);
    fItems.insert(fItems.begin() + index, item);
    return true;
}

bool BList::AddList(const BList* list)
{
    return list != nullptr && AddList(list, CountItems());
}

bool BList::AddList(const BList* list, int32 index)
{
    if (list == nullptr || index < 0 || size_t(index) > fItems.size())
        return false;
    // A copy first, so that adding a list to itself works.
    std::vector<void*> added = list->fItems;
    Reserve(fItems.size() + added.size());
    fItems.insert(fItems.begin() + index, added.begin(), added.end());
    return true;
}

bool BList::RemoveItem(void* item)
{
    // Only the first match goes; later duplicates stay.
    auto found = std::find(fItems.begin(), fItems.end(), item);
    if (found == fItems.end())
        return false;
    fItems.erase(found);
    return true;
}

void* BList::RemoveItem(int32 index)
{
    if (!IsIndex(index))
        return nullptr;
    void* item = fItems[size_t(index)];
    fItems.erase(fItems.begin() + index);
    return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
    if (!IsIndex(index) || count < 0)
        return false;
    // A count that runs past the end is cut off: index 3 and count 10 in a list of 5 remove items
    // 3 and 4.
    size_t end = std::min(fItems.size(), size_t(index) + size_t(count));
    fItems.erase(fItems.begin() + index, fItems.begin() + ptrdiff_t(end));
    return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
    if (!IsIndex(index))
        return false;
    fItems[size_t(index)] = item;
    return true;
}

void BList::MakeEmpty()
{
    fItems.clear();
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
    if (compare != nullptr && !fItems.empty())
        std::qsort(fItems.data(), fItems.size(), sizeof(void*), compare);
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
    if (!IsIndex(indexA) || !IsIndex(indexB))
        return false;
    std::swap(fItems[size_t(indexA)], fItems[size_t(indexB)]);
    return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex)
{
    if (!IsIndex(fromIndex) || !IsIndex(toIndex))
        return false;
    void* item = fItems[size_t(fromIndex)];
    fItems.erase(fItems.begin() + fromIndex);
    // The target index counts in the list after the removal, so the item ends up exactly there:
    // moving 0 to 2 in A B C D gives B C A D.
    fItems.insert(fItems.begin() + toIndex, item);
    return true;
}

void* BList::ItemAt(int32 index) const
{
    return IsIndex(index) ? fItems[size_t(index)] : nullptr;
}

void* BList::FirstItem() const
{
    return fItems.empty() ? nullptr : fItems.front();
}

void* BList::LastItem() const
{
    return fItems.empty() ? nullptr : fItems.back();
}

void** BList::Items() const
{
    // The array is the list's own storage, so adding items can leave this pointer dangling.
    return fItems.data();
}

bool BList::HasItem(void* item) const
{
    return IndexOf(item) >= 0;
}

int32 BList::IndexOf(void* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BList::CountItems() const
{
    return int32(fItems.size());
}

bool BList::IsEmpty() const
{
    return fItems.empty();
}

void BList::DoForEach(bool (*function)(void* item))
{
    if (function == nullptr)
        return;
    // Walks a copy, so function may change the list; items it removes are still visited.
    for (void* item : std::vector<void*>(fItems)) {
        if (function(item))
            return;
    }
}

void BList::DoForEach(bool (*function)(void* item, void* argument), void* argument)
{
    if (function == nullptr)
        return;
    for (void* item : std::vector<void*>(fItems)) {
        if (function(item, argument))
            return;
    }
}
