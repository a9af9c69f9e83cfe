#pragma once

#include <support/SupportDefs.h>

#include <vector>

// An ordered list of untyped item pointers. The list never owns its items.
class BList {
public:
    // The block size is how many slots the list grows by at a time.
    explicit BList(int32 blockSize = 20);
    BList(const BList& other) = default;
    BList& operator=(const BList& other) = default;
    virtual ~BList() = default;

    bool AddItem(void* item);
    bool AddItem(void* item, int32 index);
    bool AddList(const BList* list);
    bool AddList(const BList* list, int32 index);

    bool RemoveItem(void* item);
    void* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count);
    bool ReplaceItem(int32 index, void* item);
    void MakeEmpty();

    // The compare function gets pointers to two slots, as qsort passes them.
    void SortItems(int (*compare)(const void*, const void*));
    bool SwapItems(int32 indexA, int32 indexB);
    bool MoveItem(int32 fromIndex, int32 toIndex);

    void* ItemAt(int32 index) const;
    void* FirstItem() const;
    void* LastItem() const;
    void** Items() const;

    bool HasItem(void* item) const;
    int32 IndexOf(void* item) const;
    int32 CountItems() const;
    bool IsEmpty() const;

    // Calls function on every item in order until it returns true.
    void DoForEach(bool (*function)(void* item));
    void DoForEach(bool (*function)(void* item, void* argument), void* argument);

private:
    bool IsIndex(int32 index) const;
    void Reserve(size_t count);

    size_t fBlockSize;
    mutable std::vector<void*> fItems;
};
