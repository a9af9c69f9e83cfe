#pragma once

#include <memory>
#include <vector>
#include <interface/Invoker.h>
#include <interface/View.h>

class BListItem;
class BMessage;

enum list_view_type {
    B_SINGLE_SELECTION_LIST,
    B_MULTIPLE_SELECTION_LIST,
};

// A vertical list of rows (BListItem), one or several of them selected. The
// list owns the items it holds and deletes them with itself; RemoveItem and
// MakeEmpty hand them back undeleted. Every change of the selection sends the
// selection message; a double click or Enter sends the invocation message (the
// invoker's message) to the target, or to the window when there is none.
// Where the rows lie is worked out lazily, before drawing or finding a row, so
// adding many items costs one pass, and drawing touches only the rows that show.
class BListView : public BView, public BInvoker {
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    ~BListView() override;

    bool AddItem(BListItem* item);
    bool AddItem(BListItem* item, int32 index);
    // Many items at once, at index: as adding each, in one pass.
    bool AddItems(const std::vector<BListItem*>& items, int32 index);
    BListItem* RemoveItem(int32 index);
    bool RemoveItem(BListItem* item);
    bool RemoveItems(int32 index, int32 count);
    void MakeEmpty();
    int32 CountItems() const { return int32(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    BListItem* ItemAt(int32 index) const;
    BListItem* FirstItem() const { return ItemAt(0); }
    BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
    bool HasItem(const BListItem* item) const { return IndexOf(item) >= 0; }
    int32 IndexOf(const BListItem* item) const;
    // The row at a point of the view, -1 when none.
    int32 IndexOf(BPoint point) const;
    // The row's frame: as wide as the view; rows tile with no gap or overlap.
    BRect ItemFrame(int32 index) const;
    void InvalidateItem(int32 index);

    void SetListType(list_view_type type);
    list_view_type ListType() const { return fType; }
    // Selects the row (alone, unless extend in a multiple-selection list). An
    // index outside the list selects nothing.
    void Select(int32 index, bool extend = false);
    void Select(int32 from, int32 to, bool extend = false);
    void Deselect(int32 index);
    void DeselectAll();
    bool IsItemSelected(int32 index) const;
    // The n-th selected row in list order, -1 when there is none.
    int32 CurrentSelection(int32 n = 0) const;
    void ScrollToSelection();

    void SetSelectionMessage(BMessage* message);
    BMessage* SelectionMessage() const { return fSelectionMessage.get(); }
    uint32 SelectionCommand() const;
    void SetInvocationMessage(BMessage* message) { SetMessage(message); }
    BMessage* InvocationMessage() const { return Message(); }
    uint32 InvocationCommand() const { return Command(); }
    // Sends the message (or the invocation message) with "when", "source" (this
    // list view) and "index" (every selected row).
    status_t Invoke(BMessage* message = nullptr) override;
    virtual void SelectionChanged();

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void AttachedToWindow() override;
    void FrameResized(float width, float height) override;

private:
    void LayoutIfNeeded() const;
    void ScrollToRow(int32 index);
    void ItemsChanged();
    void UpdateScrollBar() const;
    bool SetSelected(int32 index, bool selected);
    std::vector<int32> SelectedIndices() const;
    void SelectionWasChanged();
    void MoveSelectionTo(int32 index, bool extend);
    int32 PageTarget(int32 from, bool down) const;
    void ClickedItem(int32 index, uint32 held);

    std::vector<BListItem*> fItems;
    // fTops[i] is the first line of row i; fTops[n] the line below the last row.
    mutable std::vector<float> fTops{0.0f};
    mutable bool fLayoutStale = false;
    mutable BRect fScrolledFor;
    list_view_type fType;
    int32 fSelectedCount = 0;
    // No selected row lies before this index.
    int32 fFirstSelected = 0;
    int32 fAnchor = -1;
    int32 fLastClicked = -1;
    // The row that keys last moved to in a multiple-selection list.
    int32 fFocusRow = -1;
    std::unique_ptr<BMessage> fSelectionMessage;
};
