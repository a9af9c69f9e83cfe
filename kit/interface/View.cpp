/*
 * Views form a tree in which each view keeps its frame in its parent's coordinates and a scroll
 * origin for its own content; adding these up along the parents places it in the window. Attaching
 * a subtree hands the window to its views, and from then on changes of frame, scroll position or
 * visibility reach the window as dirty rectangles. DrawTree later walks the tree with a painter,
 * parents before children. Drawing calls use that painter while Draw runs and otherwise ask the
 * window for a direct one, applying the state stack in fState either way. A detached view still
 * keeps its geometry, children and drawing state, and AttachTree and DetachTree mark the span in
 * which it has a window.
 */
#include <interface/View.h>

#include <algorithm>
#include <cstring>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/Bitmap.h>
#include <interface/ScrollBar.h>
#include <interface/Window.h>
#include <interface/render/Painter.h>

namespace {

// How far one side of a view moves when its parent grows by delta, for the rule
// nibble of that side.
float side_shift(uint32 rule, float delta)
{
    // Rules 3 and 4 carry the side along with the parent's far edge, 5 with its middle, and other
    // values leave it in place. If the parent grows 100 wider, a left rule of 2 and a right rule
    // of 4 shift the sides by 0 and 100, so the view widens by 100; with 4 on both sides it moves
    // by 100 and keeps its width.
    switch (rule) {
    case 3:
    case 4: return delta;
    case 5: return delta / 2;
    default: return 0;
    }
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags)
{
    // The font is copied here, so giving be_plain_font new properties later does not change views
    // that already exist.
    fState.Current().font = BFont(be_plain_font);
}

BView::~BView()
{
    // The bars hold this view as their target, so they must let go before it is gone.
    if (fHorizontalBar != nullptr)
        fHorizontalBar->SetTarget(nullptr);
    if (fVerticalBar != nullptr)
        fVerticalBar->SetTarget(nullptr);
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    // The view owns its children. Clearing fParent first keeps each child's destructor from
    // calling RemoveChild on this half-destroyed parent, and the loop runs over a copy of the
    // list.
    for (BView* child : std::vector<BView*>(fChildren)) {
        child->fParent = nullptr;
        delete child;
    }
}

void BView::AddChild(BView* child, BView* before)
{
    // A child has one parent at a time: a view that already has one is ignored and must be removed
    // from it first.
    if (child == nullptr || child->fParent != nullptr || child == this)
        return;
    // A null or unknown "before" is not found, which gives the end of the list, so the child is
    // appended and drawn above its siblings.
    auto at = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(at, child);
    child->fParent = this;
    if (fWindow != nullptr) {
        // The whole subtree gets its window before the first AllAttached call, so that hook may
        // count on every view below it being attached.
        child->AttachTree(fWindow);
        child->CallAllAttached();
        child->Invalidate();
    }
}

// Takes the child out without deleting it; the caller owns it afterwards. Returns false for null
// or for a view whose parent is not this one.
bool BView::RemoveChild(BView* child)
{
    if (child == nullptr || child->fParent != this)
        return false;
    if (fWindow != nullptr) {
        // This must come before the child leaves: the area it covered has to be repainted by what
        // lies behind it. AllDetached then runs through the subtree while all of it still has its
        // window, and DetachTree takes the window away.
        Invalidate(child->fFrame);
        child->CallAllDetached();
        child->DetachTree();
    }
    // Looked up after the hooks have run, since an iterator taken earlier would go stale if a hook
    // changed the list.
    fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
    child->fParent = nullptr;
    return true;
}

bool BView::RemoveSelf()
{
    return fParent != nullptr && fParent->RemoveChild(this);
}

BView* BView::ChildAt(int32 index) const
{
    return index >= 0 && index < CountChildren() ? fChildren[size_t(index)] : nullptr;
}

BView* BView::NextSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    auto& siblings = fParent->fChildren;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    return at + 1 < siblings.end() ? *(at + 1) : nullptr;
}

BView* BView::PreviousSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    auto& siblings = fParent->fChildren;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    return at != siblings.begin() ? *(at - 1) : nullptr;
}

BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // Searches depth first: a child's whole subtree is tried before the next child, so the first
    // match need not be the one nearest to this view. The view itself is not compared.
    for (BView* child : fChildren) {
        if (std::strcmp(child->Name(), name) == 0)
            return child;
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

BRect BView::Bounds() const
{
    // The size comes from the frame and the position from the scroll origin. A frame 200 wide
    // scrolled to x = 50 has bounds from 50 to 250.
    return BRect(fScrollOrigin.x, fScrollOrigin.y, fScrollOrigin.x + fFrame.Width(),
        fScrollOrigin.y + fFrame.Height());
}

void BView::InvalidateInParent(BRect frameInParent)
{
    if (fWindow == nullptr)
        return;
    // A root view has no parent to clip against and sits at the origin of its own root
    // coordinates, so its rectangle is moved to (0, 0) whatever its frame says.
    if (fParent != nullptr)
        fParent->Invalidate(frameInParent);
    else
        fWindow->InvalidateRoot(frameInParent.OffsetToCopy(0, 0));
}

void BView::SetFrame(BRect frame)
{
    BRect old = fFrame;
    if (old == frame)
        return;
    // The old area is invalidated before the frame changes and the new one after, so both what the
    // view uncovers and what it now covers are repainted.
    InvalidateInParent(old);
    fFrame = frame;
    float dw = frame.Width() - old.Width(), dh = frame.Height() - old.Height();
    // Children follow a change of size even without a window, because their resizing rules work
    // from the difference and a skipped step could not be made up later. A plain move leaves them
    // alone, as their frames are relative to this view.
    if (dw != 0 || dh != 0)
        for (BView* child : std::vector<BView*>(fChildren))
            child->ParentResized(dw, dh);
    InvalidateInParent(frame);
    // The hooks are for attached views that asked for them with B_FRAME_EVENTS. They run last,
    // when the frame and the children's frames are already the new ones.
    if (fWindow == nullptr || (fFlags & B_FRAME_EVENTS) == 0)
        return;
    if (frame.LeftTop() != old.LeftTop())
        FrameMoved(frame.LeftTop());
    if (dw != 0 || dh != 0)
        FrameResized(frame.Width(), frame.Height());
}

void BView::ParentResized(float dw, float dh)
{
    uint32 mode = fResizingMode;
    // The mode packs four rules of four bits each, from the highest: top, left, bottom, right. For
    // 0x1234 that is top 1, left 2, bottom 3, right 4, so the left and top sides stay while the
    // right and bottom sides follow the parent.
    uint32 top = (mode >> 12) & 0xf, left = (mode >> 8) & 0xf, bottom = (mode >> 4) & 0xf,
           right = mode & 0xf;
    BRect frame = fFrame;
    frame.left += side_shift(left, dw);
    frame.right += side_shift(right, dw);
    frame.top += side_shift(top, dh);
    frame.bottom += side_shift(bottom, dh);
    SetFrame(frame);
}

void BView::MoveBy(float dx, float dy)
{
    SetFrame(fFrame.OffsetByCopy(dx, dy));
}

void BView::MoveTo(BPoint where)
{
    SetFrame(fFrame.OffsetToCopy(where.x, where.y));
}

void BView::ResizeBy(float dw, float dh)
{
    BRect frame = fFrame;
    frame.right += dw;
    frame.bottom += dh;
    SetFrame(frame);
}

void BView::ResizeTo(float width, float height)
{
    ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(fScrollOrigin + BPoint(dx, dy));
}

void BView::ScrollTo(BPoint where)
{
    if (where == fScrollOrigin)
        return;
    // The new origin is stored before the bars are told. Should a bar answer with ScrollTo for the
    // same point, the test above ends it there instead of going round again.
    fScrollOrigin = where;
    Invalidate();
    // The bars follow; setting a value that is already theirs does nothing.
    if (fHorizontalBar != nullptr)
        fHorizontalBar->SetValue(where.x);
    if (fVerticalBar != nullptr)
        fVerticalBar->SetValue(where.y);
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
    return direction == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

void BView::SetScrollBar(orientation direction, BScrollBar* bar)
{
    (direction == B_HORIZONTAL ? fHorizontalBar : fVerticalBar) = bar;
}

// The default answer is the present size, so ResizeToPreferred changes nothing unless a subclass
// overrides this.
void BView::GetPreferredSize(float* width, float* height)
{
    if (width != nullptr)
        *width = fFrame.Width();
    if (height != nullptr)
        *height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::Hide()
{
    // Hides nest: after two calls of Hide it takes two of Show to bring the view back, and the
    // first Hide alone does the work. The area is invalidated through the parent because
    // Invalidate ignores a view that is already hidden.
    if (fHideLevel++ == 0 && fWindow != nullptr) {
        InvalidateInParent(fFrame);
        if (IsFocus())
            MakeFocus(false);
    }
}

void BView::Show()
{
    if (--fHideLevel == 0)
        Invalidate();
}

bool BView::IsHidden() const
{
    return IsHiddenInTree() || (fWindow != nullptr && fWindow->IsHidden());
}

// The argument is not used. Unlike the version without one, this leaves out whether the window
// itself is hidden.
bool BView::IsHidden(const BView*) const
{
    return IsHiddenInTree();
}

bool BView::IsHiddenInTree() const
{
    // One hidden ancestor hides everything below it, while the descendants' own hide levels stay
    // as they are.
    for (const BView* view = this; view != nullptr; view = view->fParent)
        if (view->fHideLevel > 0)
            return true;
    return false;
}

// Gives where this view's point (0, 0) falls in root coordinates. Adding it takes a point from the
// view to the root, subtracting it goes back.
BPoint BView::OriginInRoot() const
{
    BPoint origin = fFrame.LeftTop() - fScrollOrigin;
    for (const BView* view = fParent; view != nullptr; view = view->fParent)
        origin += view->fFrame.LeftTop() - view->fScrollOrigin;
    // The root's frame position does not count, so the root answers with its scroll origin alone,
    // and for other views the root's frame position is taken off again below. A child at (20, 30)
    // scrolled to (0, 100) in an unscrolled root gets (20, -70), which puts its point (0, 100) at
    // (20, 30).
    if (fParent == nullptr)
        return -fScrollOrigin;
    return origin - RootOf()->fFrame.LeftTop();
}

BRect BView::VisibleInRoot() const
{
    BPoint origin = OriginInRoot();
    BRect visible = Bounds().OffsetByCopy(origin.x, origin.y);
    // Every ancestor clips. If the view lies wholly outside one of them the result is not a valid
    // rectangle, so callers test IsValid before using it.
    for (const BView* view = fParent; view != nullptr; view = view->fParent) {
        BPoint parentOrigin = view->OriginInRoot();
        visible = visible & view->Bounds().OffsetByCopy(parentOrigin.x, parentOrigin.y);
    }
    return visible;
}

const BView* BView::RootOf() const
{
    const BView* view = this;
    while (view->fParent != nullptr)
        view = view->fParent;
    return view;
}

BPoint BView::ConvertToParent(BPoint point) const
{
    return point - fScrollOrigin + fFrame.LeftTop();
}

BRect BView::ConvertToParent(BRect rect) const
{
    BPoint shift = fFrame.LeftTop() - fScrollOrigin;
    return rect.OffsetByCopy(shift.x, shift.y);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return point - fFrame.LeftTop() + fScrollOrigin;
}

BRect BView::ConvertFromParent(BRect rect) const
{
    BPoint shift = fScrollOrigin - fFrame.LeftTop();
    return rect.OffsetByCopy(shift.x, shift.y);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    // Goes by way of the root, then adds the window's position. Without a window the result stays
    // in root coordinates.
    BPoint screen = point + OriginInRoot();
    if (fWindow != nullptr)
        screen += fWindow->Frame().LeftTop();
    return screen;
}

void BView::ConvertToScreen(BPoint* point) const
{
    *point = ConvertToScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const
{
    BPoint shift = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(shift.x, shift.y);
}

void BView::ConvertToScreen(BRect* rect) const
{
    *rect = ConvertToScreen(*rect);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    return point - ConvertToScreen(BPoint(0, 0));
}

void BView::ConvertFromScreen(BPoint* point) const
{
    *point = ConvertFromScreen(*point);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    BPoint shift = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(-shift.x, -shift.y);
}

void BView::ConvertFromScreen(BRect* rect) const
{
    *rect = ConvertFromScreen(*rect);
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    // The mask picks which properties are taken from the given font; the rest of the current font
    // stays.
    if (font != nullptr)
        CurrentFont().CopyProperties(*font, mask);
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = CurrentFont();
}

void BView::SetFontSize(float size)
{
    CurrentFont().SetSize(size);
}

void BView::GetFontHeight(font_height* height) const
{
    CurrentFont().GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
    return CurrentFont().StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
    return CurrentFont().StringWidth(string, length);
}

void BView::SetBlendingMode(source_alpha source, alpha_function function)
{
    fState.Current().sourceAlpha = source;
    fState.Current().alphaFunction = function;
}

void BView::GetBlendingMode(source_alpha* source, alpha_function* function) const
{
    if (source != nullptr)
        *source = fState.Current().sourceAlpha;
    if (function != nullptr)
        *function = fState.Current().alphaFunction;
}

void BView::PushState()
{
    // Saves the whole drawing state, including font, pen position and blending, until PopState
    // brings it back.
    fState.Save();
}

void BView::PopState()
{
    fState.Restore();
}

// Returns the painter of the running Draw, or else a direct one from the window if the view is
// showing. Null means there is nowhere to draw, and callers then skip the drawing. The state is
// applied on each call, so changes made between two drawing calls take effect.
kit::Painter* BView::PainterForDrawing()
{
    kit::Painter* painter = fPainter;
    if (painter == nullptr && fWindow != nullptr && !IsHidden())
        painter = fWindow->DirectPainter(this);
    if (painter != nullptr)
        painter->UseState(fState);
    return painter;
}

void BView::FillRect(BRect rect, const pattern& fill)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->FillRect(rect, fill);
}

void BView::StrokeRect(BRect rect, const pattern& stroke)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->StrokeRect(rect, stroke);
}

void BView::StrokeLine(BPoint start, BPoint end, const pattern& stroke)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->StrokeLine(start, end, stroke);
    // The pen moves even when nothing could be drawn, so a chain of relative lines keeps its
    // positions.
    fState.Current().pen = end;
}

void BView::StrokeLine(BPoint end, const pattern& stroke)
{
    StrokeLine(PenLocation(), end, stroke);
}

void BView::FillEllipse(BRect rect, const pattern& fill)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->FillEllipse(rect, fill);
}

void BView::StrokeEllipse(BRect rect, const pattern& stroke)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->StrokeEllipse(rect, stroke);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& fill)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->FillRoundRect(rect, xRadius, yRadius, fill);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& stroke)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->StrokeRoundRect(rect, xRadius, yRadius, stroke);
}

void BView::InvertRect(BRect rect)
{
    if (kit::Painter* painter = PainterForDrawing())
        painter->InvertRect(rect);
}

void BView::DrawString(const char* string)
{
    DrawString(string, PenLocation());
}

void BView::DrawString(const char* string, BPoint baseline)
{
    if (string != nullptr)
        DrawString(string, int32(std::strlen(string)), baseline);
}

void BView::DrawString(const char* string, int32 length, BPoint baseline)
{
    if (string == nullptr || length <= 0)
        return;
    // The length is an upper limit: text also ends at a NUL byte. "abc" with a length of 10 draws
    // three bytes, and a buffer without a NUL is not read past the length.
    length = int32(strnlen(string, size_t(length)));
    // The painter tells how far it measured, which spares measuring a long text
    // whole: the pen then stands past what shows.
    kit::Painter* painter = PainterForDrawing();
    float advance = painter != nullptr ? painter->DrawString(string, length, baseline, CurrentFont())
                                       : CurrentFont().StringWidth(string, length);
    fState.Current().pen = baseline + BPoint(advance, 0);
}

void BView::DrawBitmap(const BBitmap* bitmap)
{
    DrawBitmap(bitmap, PenLocation());
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where.x, where.y));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
    if (bitmap == nullptr)
        return;
    if (kit::Painter* painter = PainterForDrawing())
        painter->DrawBitmap(*bitmap, source, destination);
}

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
    // Only views hidden in the tree are skipped here; whether the window is hidden is not looked
    // at.
    if (fWindow == nullptr || IsHiddenInTree())
        return;
    BPoint origin = OriginInRoot();
    // Cut to the view's own bounds and then to what its ancestors let through, so that a rectangle
    // scrolled out of sight causes no repaint.
    BRect inRoot = (rect & Bounds()).OffsetByCopy(origin.x, origin.y) & VisibleInRoot();
    if (inRoot.IsValid())
        fWindow->InvalidateRoot(inRoot);
}

void BView::Flush() const
{
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::Sync() const
{
    Flush();
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkQueue)
{
    BPoint where;
    uint32 held = 0;
    if (fWindow != nullptr)
        fWindow->PointerState(&where, &held, checkQueue);
    // The window reports the pointer in root coordinates, and taking off the origin makes them the
    // view's own, scrolling included.
    if (location != nullptr)
        *location = where - OriginInRoot();
    if (buttons != nullptr)
        *buttons = held;
}

// Of the mask only B_POINTER_EVENTS has an effect: the window then tracks the pointer for this
// view until the button is released. Without a window this fails.
status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
    if (fWindow == nullptr)
        return B_ERROR;
    if (mask & B_POINTER_EVENTS)
        fWindow->TrackPointerUntilRelease(this, options);
    return B_OK;
}

status_t BView::SetEventMask(uint32 mask, uint32)
{
    fEventMask = mask;
    return B_OK;
}

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo)
{
    if (message == nullptr || fWindow == nullptr)
        return;
    BPoint where;
    uint32 buttons = 0;
    GetMouse(&where, &buttons, false);
    // The offset is the pointer's distance from the rectangle's corner. With the pointer at (50,
    // 40) and a rectangle starting at (45, 30) it is (5, 10).
    fWindow->StartDrag(*message, where - dragRect.LeftTop(), ReplyMessenger(replyTo));
}

void BView::DragMessage(BMessage* message, BBitmap* image, BPoint offset, BHandler* replyTo)
{
    // The image belongs to this call from here on and is deleted on return, even if no drag
    // starts, so the caller must not use it again.
    std::unique_ptr<BBitmap> owned(image);
    if (message != nullptr && fWindow != nullptr)
        fWindow->StartDrag(*message, offset, ReplyMessenger(replyTo));
}

BMessenger BView::ReplyMessenger(BHandler* replyTo) const
{
    // Replies to a drop go to the given handler, else to the dragging view.
    const BHandler* handler = replyTo != nullptr ? replyTo : this;
    return handler->Looper() != nullptr ? BMessenger(handler) : BMessenger();
}

void BView::MakeFocus(bool focus)
{
    if (fWindow == nullptr)
        return;
    // Giving up the focus does nothing unless this view holds it, so MakeFocus(false) cannot take
    // it from another view.
    if (focus)
        fWindow->SetFocusView(this);
    else if (IsFocus())
        fWindow->SetFocusView(nullptr);
}

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::AttachTree(BWindow* window)
{
    // The window and the next handler are set before AttachedToWindow, so the hook can already use
    // both. Parents are attached before their children.
    fWindow = window;
    window->AddHandler(this);
    // What a view does not take climbs to its parent, and from the top to the window.
    if (fParent != nullptr)
        SetNextHandler(fParent);
    AttachedToWindow();
    for (BView* child : std::vector<BView*>(fChildren))
        child->AttachTree(window);
}

void BView::CallAllAttached()
{
    // Children come first, so a view's AllAttached runs when those of its whole subtree have run.
    for (BView* child : std::vector<BView*>(fChildren))
        child->CallAllAttached();
    AllAttached();
}

void BView::DetachTree()
{
    // The reverse of AttachTree: children leave first, and the hook still finds the window. The
    // window must forget the view before fWindow is cleared, as it is reached through that
    // pointer.
    for (BView* child : std::vector<BView*>(fChildren))
        child->DetachTree();
    DetachedFromWindow();
    fWindow->ViewLeaving(this);
    fWindow->RemoveHandler(this);
    fWindow = nullptr;
}

void BView::CallAllDetached()
{
    for (BView* child : std::vector<BView*>(fChildren))
        child->CallAllDetached();
    AllDetached();
}

// The dirty rectangle is in root coordinates all the way down the tree. A view with nothing
// visible inside it is skipped along with its children, since they are clipped to it anyway.
void BView::DrawTree(kit::Painter& painter, BRect dirty)
{
    if (fHideLevel > 0)
        return;
    BRect visible = VisibleInRoot() & dirty;
    if (!visible.IsValid())
        return;
    BPoint origin = OriginInRoot();
    painter.SetClip(visible);
    // The fill uses the root coordinates of the visible area, so it comes before SetOrigin. It is
    // done even for views without B_WILL_DRAW.
    if (fViewColor != B_TRANSPARENT_COLOR)
        painter.FillColor(visible, fViewColor);
    BRect update = visible.OffsetByCopy(-origin.x, -origin.y);
    if (fFlags & B_WILL_DRAW) {
        painter.SetOrigin(origin);
        // Set just for the length of Draw, so that drawing calls made inside it land on this
        // painter and later ones do not use a stale pointer.
        fPainter = &painter;
        Draw(update);
        fPainter = nullptr;
        painter.UseOwnState();
    }
    for (BView* child : fChildren)
        child->DrawTree(painter, dirty);
    if ((fFlags & (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) == (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) {
        // The children have set clips of their own on the painter, so this view's clip and origin
        // have to be set again.
        painter.SetClip(visible);
        painter.SetOrigin(origin);
        fPainter = &painter;
        DrawAfterChildren(update);
        fPainter = nullptr;
        painter.UseOwnState();
    }
}

// The point is in this view's coordinates. Since children outside the bounds are clipped when
// drawn, a point out there finds none of them either.
BView* BView::ViewAt(BPoint where)
{
    if (fHideLevel > 0 || !Bounds().Contains(where))
        return nullptr;
    // Goes backwards because later children are drawn over earlier ones: where two overlap, the
    // one on top is found.
    for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child) {
        BView* found = (*child)->ViewAt((*child)->ConvertFromParent(where));
        if (found != nullptr)
            return found;
    }
    return this;
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::DrawAfterChildren(BRect) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyDown(const char* bytes, int32 numBytes)
{
    // Tab moves the focus on to the next navigable view, Shift+Tab back.
    if (fWindow == nullptr || numBytes != 1 || bytes[0] != B_TAB)
        return;
    // Stays 0 when there is no current message or it has no modifiers, which counts as a plain Tab
    // and moves the focus forward.
    int32 held = 0;
    if (BMessage* message = fWindow->CurrentMessage())
        message->FindInt32("modifiers", &held);
    if ((held & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0)
        fWindow->NavigateFocus((held & B_SHIFT_KEY) == 0);
}
void BView::KeyUp(const char*, int32) {}
void BView::WindowActivated(bool) {}
void BView::Pulse() {}

void BView::MessageReceived(BMessage* message)
{
    // The wheel over a scrolled view moves its bars.
    if (message->what == B_MOUSE_WHEEL_CHANGED
        && (fVerticalBar != nullptr || fHorizontalBar != nullptr)) {
        // Both bars get the message when both exist. It stops here then and does not climb to the
        // parent, so an outer scrolled view stays still.
        if (fVerticalBar != nullptr)
            fVerticalBar->MessageReceived(message);
        if (fHorizontalBar != nullptr)
            fHorizontalBar->MessageReceived(message);
        return;
    }
    BHandler::MessageReceived(message);
}
