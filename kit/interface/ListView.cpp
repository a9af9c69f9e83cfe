/*
 * Keeps a column of rows, tracks which are selected, and turns clicks and keys into selection
 * changes and messages. Input ends in Select or Deselect, which alter rows through SetSelected and
 * report once through SelectionWasChanged. Adding or removing rows marks the layout stale; the
 * next row lookup or draw works the tops out again, and drawing also updates the scroll bar. The
 * selected count and first-selected bound mirror flags kept in the items, so rows already in the
 * list must be selected through the list, not through the item.
 */
#include <interface/ListView.h>

#include <algorithm>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/ListItem.h>
#include <interface/ScrollBar.h>
#include <interface/Window.h>
#include <support/OS.h>

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
    uint32 flags)
    : BView(frame, name, resizingMode, flags), fType(type)
{
}

BListView::~BListView()
{
    for (BListItem* item : fItems)
        delete item;
}

bool BListView::AddItem(BListItem* item)
{
    return AddItem(item, CountItems());
}

// An index equal to the count appends. An item that arrives already selected joins the count
// without a selection message.
bool BListView::AddItem(BListItem* item, int32 index)
{
    if (item == nullptr || index < 0 || index > CountItems())
        return false;
    BFont font;
    GetFont(&font);
    item->Update(this, &font);
    fItems.insert(fItems.begin() + index, item);
    if (item->IsSelected()) {
        fSelectedCount++;
        fFirstSelected = std::min(fFirstSelected, index);
    } else if (fSelectedCount > 0 && index <= fFirstSelected) {
        fFirstSelected++;
    }
    // The anchor is an index, so it moves with its row; unset, it is -1 and stays below every
    // valid index.
    if (fAnchor >= index)
        fAnchor++;
    ItemsChanged();
    return true;
}

bool BListView::AddItems(const std::vector<BListItem*>& items, int32 index)
{
    if (index < 0 || index > CountItems()
        || std::find(items.begin(), items.end(), nullptr) != items.end())
        return false;
    BFont font;
    GetFont(&font);
    const int32 count = int32(items.size());
    // The bound shifts before the new rows are examined, so that a selected newcomer can lower it
    // again. With 4 as the first selected row, three rows inserted at 2 move it to 7; if the
    // second of them is selected, it becomes 3.
    if (fSelectedCount > 0 && index <= fFirstSelected)
        fFirstSelected += count;
    for (int32 i = 0; i < count; i++) {
        items[size_t(i)]->Update(this, &font);
        if (items[size_t(i)]->IsSelected()) {
            fSelectedCount++;
            fFirstSelected = std::min(fFirstSelected, index + i);
        }
    }
    fItems.insert(fItems.begin() + index, items.begin(), items.end());
    if (fAnchor >= index)
        fAnchor += count;
    ItemsChanged();
    return true;
}

BListItem* BListView::RemoveItem(int32 index)
{
    BListItem* item = ItemAt(index);
    if (item == nullptr)
        return nullptr;
    fItems.erase(fItems.begin() + index);
    bool wasSelected = item->IsSelected();
    if (fAnchor == index)
        fAnchor = -1;
    else if (fAnchor > index)
        fAnchor--;
    // After a removal the same index may name another row, so the next click must not complete a
    // double click.
    fLastClicked = -1;
    // Removing a selected row leaves fFirstSelected alone: it is only a lower bound, and the rows
    // that follow move up to this index at the earliest.
    if (wasSelected) {
        item->Deselect();
        fSelectedCount--;
    } else if (fSelectedCount > 0 && index < fFirstSelected) {
        fFirstSelected--;
    }
    ItemsChanged();
    if (wasSelected)
        SelectionWasChanged();
    return item;
}

bool BListView::RemoveItem(BListItem* item)
{
    return RemoveItem(IndexOf(item)) != nullptr;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    // Each removal pulls the next row up to index, so the same index is removed every time. Every
    // selected row among them sends its own selection message.
    for (int32 i = 0; i < count; i++)
        RemoveItem(index);
    return true;
}

void BListView::MakeEmpty()
{
    bool hadSelection = fSelectedCount > 0;
    for (BListItem* item : fItems)
        item->Deselect();
    // A long list lets go of its room for rows too.
    std::vector<BListItem*>().swap(fItems);
    fSelectedCount = 0;
    fFirstSelected = 0;
    fAnchor = fLastClicked = -1;
    ItemsChanged();
    if (hadSelection)
        SelectionWasChanged();
}

BListItem* BListView::ItemAt(int32 index) const
{
    return index >= 0 && index < CountItems() ? fItems[size_t(index)] : nullptr;
}

int32 BListView::IndexOf(const BListItem* item) const
{
    auto at = std::find(fItems.begin(), fItems.end(), item);
    return item != nullptr && at != fItems.end() ? int32(at - fItems.begin()) : -1;
}

int32 BListView::IndexOf(BPoint point) const
{
    LayoutIfNeeded();
    if (point.y < 0 || point.y >= fTops.back())
        return -1;
    // The first top greater than y belongs to the row after the one wanted. With heights 10 and 20
    // the tops are 0, 10 and 30, so y = 10 stops at 30 and gives row 1, while y = 30 was turned
    // away above.
    auto above = std::upper_bound(fTops.begin(), fTops.end(), point.y);
    return int32(above - fTops.begin()) - 1;
}

BRect BListView::ItemFrame(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return BRect();
    LayoutIfNeeded();
    float top = fTops[size_t(index)];
    // A frame includes its last line, hence the 1 taken off: tops 10 and 30 give a frame from 10
    // to 29.
    return BRect(0, top, Bounds().right, fTops[size_t(index) + 1] - 1);
}

void BListView::InvalidateItem(int32 index)
{
    if (index >= 0 && index < CountItems())
        Invalidate(ItemFrame(index));
}

void BListView::LayoutIfNeeded() const
{
    if (!fLayoutStale)
        return;
    // The extra entry holds the total height, which also keeps fTops.back() valid for an empty
    // list.
    fTops.resize(fItems.size() + 1);
    float top = 0;
    for (size_t i = 0; i < fItems.size(); i++) {
        fTops[i] = top;
        top += fItems[i]->Height();
    }
    fTops.back() = top;
    fLayoutStale = false;
}

void BListView::ItemsChanged()
{
    fFocusRow = -1;
    // Any change may follow new heights set by Update, so every row's top is
    // worked out again, when it is next needed. A stale layout has been
    // invalidated already and not drawn since.
    fScrolledFor = BRect();
    if (fLayoutStale)
        return;
    fLayoutStale = true;
    Invalidate();
}

void BListView::UpdateScrollBar() const
{
    BScrollBar* bar = ScrollBar(B_VERTICAL);
    if (bar == nullptr)
        return;
    LayoutIfNeeded();
    BRect bounds = Bounds();
    // Only the size is remembered, not the scroll offset, so scrolling alone does not set the bar
    // again. ItemsChanged and AttachedToWindow clear it to force an update.
    if (fScrolledFor == BRect(0, 0, bounds.Width(), bounds.Height()))
        return;
    fScrolledFor = BRect(0, 0, bounds.Width(), bounds.Height());
    float content = fTops.back();
    // Bounds of height 99 show 100 lines. With 300 lines of rows the range is 0 to 200 and the
    // proportion a third; rows of 20 lines give steps of 20 and 80, so a page keeps one row in
    // common.
    float visible = bounds.Height() + 1;
    bar->SetRange(0, std::max(0.0f, content - visible));
    bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
    float row = fItems.empty() ? 0 : fItems.front()->Height();
    bar->SetSteps(row > 0 ? row : 1, std::max(1.0f, visible - row));
}

void BListView::SetListType(list_view_type type)
{
    fType = type;
    if (type == B_SINGLE_SELECTION_LIST && fSelectedCount > 1)
        Select(CurrentSelection(0));
}

// Tells whether the row really changed, so that callers can report once for a whole operation and
// not at all when nothing happened.
bool BListView::SetSelected(int32 index, bool selected)
{
    BListItem* item = ItemAt(index);
    if (item == nullptr || item->IsSelected() == selected)
        return false;
    if (selected) {
        item->Select();
        fFirstSelected = fSelectedCount == 0 ? index : std::min(fFirstSelected, index);
        fSelectedCount++;
    } else {
        item->Deselect();
        fSelectedCount--;
        // The count is already lowered here, and the search for the next selected row can start at
        // the old bound.
        if (index == fFirstSelected && fSelectedCount > 0)
            fFirstSelected = CurrentSelection(0);
    }
    InvalidateItem(index);
    return true;
}

// Callers change the selection while walking this result, which is why it is a separate vector.
// The scan ends once fSelectedCount rows are found.
std::vector<int32> BListView::SelectedIndices() const
{
    std::vector<int32> selected;
    for (int32 i = fFirstSelected; i < CountItems() && int32(selected.size()) < fSelectedCount; i++)
        if (fItems[size_t(i)]->IsSelected())
            selected.push_back(i);
    return selected;
}

void BListView::Select(int32 index, bool extend)
{
    Select(index, index, extend);
}

// Without extend, an invalid range clears the selection and keeps the anchor. A single-selection
// list ignores extend and takes the last row of the range. With rows 2 and 5 selected, Select(4,
// 6) drops 2, leaves 5 untouched and adds 4 and 6, all reported once.
void BListView::Select(int32 from, int32 to, bool extend)
{
    bool valid = from >= 0 && to >= from && to < CountItems();
    if (fType == B_SINGLE_SELECTION_LIST) {
        extend = false;
        from = to;
    }
    bool changed = false;
    if (!extend)
        for (int32 index : SelectedIndices())
            if (!valid || index < from || index > to)
                changed |= SetSelected(index, false);
    if (valid) {
        for (int32 i = from; i <= to; i++)
            changed |= SetSelected(i, true);
        fAnchor = from;
    }
    if (changed)
        SelectionWasChanged();
}

void BListView::Deselect(int32 index)
{
    if (SetSelected(index, false))
        SelectionWasChanged();
}

void BListView::DeselectAll()
{
    bool changed = false;
    for (int32 index : SelectedIndices())
        changed |= SetSelected(index, false);
    if (changed)
        SelectionWasChanged();
}

bool BListView::IsItemSelected(int32 index) const
{
    BListItem* item = ItemAt(index);
    return item != nullptr && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 n) const
{
    if (n < 0 || n >= fSelectedCount)
        return -1;
    for (int32 i = fFirstSelected; i < CountItems(); i++)
        if (fItems[size_t(i)]->IsSelected() && n-- == 0)
            return i;
    return -1;
}

void BListView::SelectionWasChanged()
{
    SelectionChanged();
    if (fSelectionMessage)
        Invoke(fSelectionMessage.get());
}

void BListView::SelectionChanged() {}

void BListView::ScrollToSelection()
{
    ScrollToRow(CurrentSelection(0));
}

void BListView::ScrollToRow(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    BRect frame = ItemFrame(index);
    BRect bounds = Bounds();
    if (frame.top < bounds.top)
        BView::ScrollTo(bounds.left, frame.top);
    else if (frame.bottom > bounds.bottom)
        BView::ScrollTo(bounds.left, std::max(0.0f, frame.bottom - bounds.Height()));
}

void BListView::SetSelectionMessage(BMessage* message)
{
    fSelectionMessage.reset(message);
}

uint32 BListView::SelectionCommand() const
{
    return fSelectionMessage ? fSelectionMessage->what : 0;
}

status_t BListView::Invoke(BMessage* message)
{
    if (message == nullptr)
        message = Message();
    if (message == nullptr)
        return B_BAD_VALUE;
    // Adding the fields to a copy keeps them from piling up in the stored message with each send.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", static_cast<BListView*>(this));
    for (int32 index : SelectedIndices())
        copy.AddInt32("index", index);
    // The window is the fallback only while no target is set. A handler that was set and has since
    // gone still counts, so its messages are not diverted to the window.
    if (HasTarget())
        return Deliver(copy);
    if (Window() == nullptr)
        return B_BAD_VALUE;
    return Window()->PostMessage(&copy);
}

void BListView::Draw(BRect updateRect)
{
    UpdateScrollBar();
    // An empty list, or an area wholly below the last row, gives -1, and nothing is drawn.
    int32 first = IndexOf(BPoint(0, std::max(0.0f, updateRect.top)));
    for (int32 i = std::max(first, 0); first >= 0 && i < CountItems(); i++) {
        BRect frame = ItemFrame(i);
        if (frame.top > updateRect.bottom)
            break;
        fItems[size_t(i)]->DrawItem(this, frame, true);
    }
}

void BListView::AttachedToWindow()
{
    fScrolledFor = BRect();
    UpdateScrollBar();
}

void BListView::FrameResized(float, float)
{
    UpdateScrollBar();
}

void BListView::MouseDown(BPoint where)
{
    if (!IsFocus())
        MakeFocus(true);
    int32 index = IndexOf(where);
    if (index < 0)
        return;
    int32 clicks = 1, held = 0;
    if (Window() != nullptr)
        if (BMessage* message = Window()->CurrentMessage()) {
            message->FindInt32("clicks", &clicks);
            message->FindInt32("modifiers", &held);
        }
    // Both clicks must hit the same row; quick clicks on two neighbours only move the selection.
    bool again = clicks >= 2 && index == fLastClicked;
    fLastClicked = index;
    ClickedItem(index, uint32(held));
    if (again)
        Invoke();
}

void BListView::ClickedItem(int32 index, uint32 held)
{
    if (fType == B_MULTIPLE_SELECTION_LIST && (held & B_SHIFT_KEY) && fAnchor >= 0) {
        // Select moves the anchor to the top of the range, so it is put back. With the anchor at
        // 5, Shift-clicking 2 selects 2 to 5, and Shift-clicking 8 next selects 5 to 8, not 2 to
        // 8.
        int32 anchor = fAnchor;
        Select(std::min(anchor, index), std::max(anchor, index));
        fAnchor = anchor;
    } else if (fType == B_MULTIPLE_SELECTION_LIST && (held & B_COMMAND_KEY)) {
        if (IsItemSelected(index))
            Deselect(index);
        else
            Select(index, true);
    } else {
        Select(index);
    }
}

// Looks one view height away from the row's top: with rows of 20 lines and 100 visible, row 3
// pages down to row 8 and back. A row taller than the view would find itself, so the move is at
// least one row; that can step just outside the list, and the caller clamps it.
int32 BListView::PageTarget(int32 from, bool down) const
{
    float height = Bounds().Height() + 1;
    BRect frame = ItemFrame(from);
    if (down) {
        int32 index = IndexOf(BPoint(0, frame.top + height));
        return index < 0 ? CountItems() - 1 : std::max(index, from + 1);
    }
    int32 index = IndexOf(BPoint(0, std::max(0.0f, frame.top - height)));
    return index < 0 ? 0 : std::min(index, from - 1);
}

void BListView::MoveSelectionTo(int32 index, bool extend)
{
    // Needs at least one row, since clamp is undefined when its upper limit lies below the lower.
    // KeyDown turns empty lists away first.
    index = std::clamp(index, int32(0), CountItems() - 1);
    if (extend && fType == B_MULTIPLE_SELECTION_LIST && fAnchor >= 0) {
        int32 anchor = fAnchor;
        Select(std::min(anchor, index), std::max(anchor, index));
        fAnchor = anchor;
    } else {
        Select(index);
    }
    ScrollToRow(index);
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1 || IsEmpty()) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    int32 held = 0;
    if (Window() != nullptr)
        if (BMessage* message = Window()->CurrentMessage())
            message->FindInt32("modifiers", &held);
    bool extend = (held & B_SHIFT_KEY) != 0;
    // Moves start from the row last chosen, so Shift+arrows grow a range.
    int32 current = fType == B_MULTIPLE_SELECTION_LIST && fFocusRow >= 0 ? fFocusRow
                                                                         : CurrentSelection(0);
    int32 last = CountItems() - 1;
    int32 target;
    switch (bytes[0]) {
    case B_UP_ARROW: target = current < 0 ? last : current - 1; break;
    case B_DOWN_ARROW: target = current < 0 ? 0 : current + 1; break;
    case B_HOME: target = 0; break;
    case B_END: target = last; break;
    case B_PAGE_UP: target = current < 0 ? 0 : PageTarget(current, false); break;
    case B_PAGE_DOWN: target = current < 0 ? 0 : PageTarget(current, true); break;
    case B_ENTER:
        if (fSelectedCount > 0)
            Invoke();
        return;
    default:
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // Stored before the selection changes: if the SelectionChanged hook adds or removes rows,
    // ItemsChanged resets fFocusRow, and that reset has to last.
    fFocusRow = std::clamp(target, int32(0), last);
    MoveSelectionTo(fFocusRow, extend);
}
