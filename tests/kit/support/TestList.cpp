/*
 * Checks BList, an ordered list of untyped pointers, by spelling lists as strings of digits. Each
 * digit stands for the address of one static integer, so a list can be built from "0123", edited,
 * and compared as text. Edits run from a table against a fresh list; lookups and iteration have a
 * test of their own.
 */
#include <support/List.h>

#include <gtest/gtest.h>
#include <string>

namespace {

// The addresses are what the lists hold, and each value equals its index, so reading through a
// pointer tells which item it is.
int gItems[6] = {0, 1, 2, 3, 4, 5};

void* item(int i)
{
    // The index is not checked and must be from 0 to 5.
    return &gItems[i];
}

// The list's items as digits, e.g. "0213".
std::string digits(const BList& list)
{
    std::string text;
    for (int32 i = 0; i < list.CountItems(); i++)
        text += char('0' + *static_cast<int*>(list.ItemAt(i)));
    return text;
}

BList list_of(const std::string& digits)
{
    // A digit that occurs twice adds the same pointer twice. Digits above 5 have no item behind
    // them.
    BList list;
    for (char c : digits)
        list.AddItem(item(c - '0'));
    return list;
}

int by_value_descending(const void* a, const void* b)
{
    // The sort passes pointers to the list's slots, not the items themselves, hence the double
    // dereference. Subtracting a from b puts larger values first, and values this small can't
    // overflow.
    return **static_cast<int* const*>(b) - **static_cast<int* const*>(a);
}

} // namespace

TEST(List, EditsKeepOrderAndCheckIndexes)
{
    // Each edit starts from "0123" and yields a result and the list afterwards. A refused edit
    // must leave the list as it was. An index equal to the count is valid for adding but not for
    // replacing or swapping. RemoveItems(2, 10) is cut to the two items left, giving "01".
    // MoveItem(0, 2) takes out 0 and puts it back so that it ends up at index 2, giving "1203".
    struct Case {
        const char* name;
        bool (*edit)(BList&);
        bool result;
        const char* after;
    } cases[] = {
        {"add at end", [](BList& l) { return l.AddItem(item(4)); }, true, "01234"},
        {"add at front", [](BList& l) { return l.AddItem(item(4), 0); }, true, "40123"},
        {"add at count", [](BList& l) { return l.AddItem(item(4), 4); }, true, "01234"},
        {"add past count", [](BList& l) { return l.AddItem(item(4), 5); }, false, "0123"},
        {"add at -1", [](BList& l) { return l.AddItem(item(4), -1); }, false, "0123"},
        {"add list", [](BList& l) { BList o = list_of("45"); return l.AddList(&o, 1); }, true, "045123"},
        {"add itself", [](BList& l) { return l.AddList(&l); }, true, "01230123"},
        {"add null list", [](BList& l) { return l.AddList(nullptr); }, false, "0123"},
        {"remove by pointer", [](BList& l) { return l.RemoveItem(item(2)); }, true, "013"},
        {"remove absent", [](BList& l) { return l.RemoveItem(item(5)); }, false, "0123"},
        {"remove by index", [](BList& l) { return l.RemoveItem(int32(1)) == item(1); }, true, "023"},
        {"remove index out", [](BList& l) { return l.RemoveItem(int32(4)) != nullptr; }, false, "0123"},
        {"remove items", [](BList& l) { return l.RemoveItems(1, 2); }, true, "03"},
        {"remove items past end", [](BList& l) { return l.RemoveItems(2, 10); }, true, "01"},
        {"replace", [](BList& l) { return l.ReplaceItem(3, item(5)); }, true, "0125"},
        {"replace out", [](BList& l) { return l.ReplaceItem(4, item(5)); }, false, "0123"},
        {"swap", [](BList& l) { return l.SwapItems(0, 3); }, true, "3120"},
        {"swap out", [](BList& l) { return l.SwapItems(0, 4); }, false, "0123"},
        {"move forward", [](BList& l) { return l.MoveItem(0, 2); }, true, "1203"},
        {"move back", [](BList& l) { return l.MoveItem(3, 0); }, true, "3012"},
        {"move out", [](BList& l) { return l.MoveItem(1, 9); }, false, "0123"},
        {"sort", [](BList& l) { l.SortItems(by_value_descending); return true; }, true, "3210"},
        {"make empty", [](BList& l) { l.MakeEmpty(); return l.IsEmpty(); }, true, ""},
    };
    for (const Case& c : cases) {
        BList list = list_of("0123");
        EXPECT_EQ(c.edit(list), c.result) << c.name;
        EXPECT_EQ(digits(list), c.after) << c.name;
    }
}

TEST(List, Queries)
{
    BList empty;
    // Asking an empty list for an item gives null instead of failing.
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.FirstItem(), nullptr);
    EXPECT_EQ(empty.LastItem(), nullptr);
    EXPECT_EQ(empty.ItemAt(0), nullptr);

    BList list = list_of("3141");
    EXPECT_EQ(list.CountItems(), 4);
    EXPECT_EQ(list.FirstItem(), item(3));
    EXPECT_EQ(list.LastItem(), item(1));
    EXPECT_EQ(list.ItemAt(-1), nullptr);
    EXPECT_EQ(list.ItemAt(4), nullptr);
    // The item stands at indexes 1 and 3; the first one wins.
    EXPECT_EQ(list.IndexOf(item(1)), 1);
    EXPECT_EQ(list.IndexOf(item(5)), -1);
    EXPECT_TRUE(list.HasItem(item(4)));
    EXPECT_FALSE(list.HasItem(nullptr));
    EXPECT_EQ(list.Items()[2], item(4));

    int visited = 0;
    // Returning true stops the walk. In 3, 1, 4, 1 the match is the third item, so the last one
    // isn't visited.
    list.DoForEach([](void* each, void* count) {
        ++*static_cast<int*>(count);
        return each == item(4);
    }, &visited);
    EXPECT_EQ(visited, 3);
}
