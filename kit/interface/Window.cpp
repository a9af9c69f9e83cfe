/*
 * Runs a window as a looper that joins a tree of views, rooted in a top view it makes itself, to a
 * native window reached through a link. Input and display reports arrive as messages: InputTarget
 * picks the receiver, and DispatchMessage sorts by code and hands keys and pointer events on, with
 * menus and shortcuts asked before a view's hook runs. Drawing gathers damage in one dirty
 * rectangle, posts a single update request and paints the tree into an image that the native
 * window presents. The link must exist before the frame or bounds are asked for, and no update is
 * posted before the first Show. The windows share one record of which is active, guarded by its
 * own mutex.
 */
#include <interface/Window.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <app/AppDefs.h>
#include "app/private/Idle.h"
#include "app/private/LooperRegistry.h"
#include <app/Message.h>
#include <support/Autolock.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuBar.h>
#include <interface/MenuTracker.h>
#include <interface/View.h>
#include <interface/display/DisplayBackend.h>
#include <interface/private/DropDelivery.h>
#include <interface/private/InputMessages.h>
#include <interface/private/WindowIcon.h>
#include <interface/private/WindowLink.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>
#include "support/private/KitKeyMaker.h"

namespace {

using kit::kByDisplay;
using kit::kUpdateRequest;

struct TypeStyle {
    window_look look;
    window_feel feel;
};

// A type without a case of its own gets the titled look and the normal feel, so an unknown value
// still makes a usable window.
TypeStyle style_of_type(window_type type)
{
    switch (type) {
    case B_MODAL_WINDOW: return {B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL};
    case B_DOCUMENT_WINDOW: return {B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
    case B_BORDERED_WINDOW: return {B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
    case B_FLOATING_WINDOW: return {B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL};
    case B_UNTYPED_WINDOW: return {B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
    default: return {B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL};
    }
}

// Reads the window through its getters, so look, feel, flags and the link have to be set first.
// The pointer grab is not known here; ApplyStyle adds it.
kit::WindowStyle style_of(const BWindow& window)
{
    window_look look = window.Look();
    window_feel feel = window.Feel();
    uint32 flags = window.Flags();
    kit::WindowStyle style;
    style.decorated = look != B_BORDERED_WINDOW_LOOK && look != B_NO_BORDER_WINDOW_LOOK;
    style.floating = feel == B_FLOATING_APP_WINDOW_FEEL || feel == B_FLOATING_ALL_WINDOW_FEEL
        || feel == B_FLOATING_SUBSET_WINDOW_FEEL;
    style.takesFocus = (flags & B_AVOID_FOCUS) == 0;
    style.fixedWidth = (flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0;
    style.fixedHeight = (flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0;
    style.closable = (flags & B_NOT_CLOSABLE) == 0;
    // A window fixed in both directions cannot zoom even without the flag; one fixed in a single
    // direction still can.
    style.zoomable = (flags & B_NOT_ZOOMABLE) == 0 && !(style.fixedWidth && style.fixedHeight);
    style.minimizable = (flags & B_NOT_MINIMIZABLE) == 0;
    style.workspaces = window.Workspaces();
    return style;
}

bool is_pointer_message(uint32 what)
{
    return what == B_MOUSE_DOWN || what == B_MOUSE_UP || what == B_MOUSE_MOVED
        || what == B_MOUSE_WHEEL_CHANGED;
}

// Decides what HandWaitingInputTo may take from the queue; messages of other kinds keep their
// place there.
bool is_input_message(uint32 what)
{
    return what == B_KEY_DOWN || what == B_KEY_UP || what == B_UNMAPPED_KEY_DOWN
        || what == B_UNMAPPED_KEY_UP || is_pointer_message(what);
}

// Shortcuts are stored and looked up through this, so 'S' (83) and 's' (115) are one key. Codes
// from 128 up pass unchanged, because tolower is defined just for unsigned char values and EOF.
uint32 lower_key(uint32 key)
{
    return key < 128 ? uint32(std::tolower(int(key))) : key;
}

// The program's active window, for the dialogs it asks for. A window leaves
// before its native window goes, so an owner found here is whole.
struct ActiveWindow {
    // Held for as long as the window found is in use, not just while the pointer is read, since
    // each window runs in a thread of its own.
    std::mutex lock;
    BWindow* window = nullptr;
};

// A static inside the function is built at the first call, under the language's own guard, so
// windows in several threads can ask first.
ActiveWindow& active_window()
{
    static ActiveWindow sActive;
    return sActive;
}

} // namespace

int32 count_workspaces()
{
    return kit::display().CountWorkspaces();
}

int32 current_workspace()
{
    return kit::display().CurrentWorkspace();
}

void activate_workspace(int32 workspace)
{
    kit::display().ActivateWorkspace(workspace);
}

// Look and feel must be set before Init, which opens the native window with a style read from
// them.
BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title), fType(type)
{
    TypeStyle style = style_of_type(type);
    fLook = style.look;
    fFeel = style.feel;
    Init(frame, title, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
    uint32 workspace)
    : BLooper(title), fType(B_UNTYPED_WINDOW), fLook(look), fFeel(feel)
{
    Init(frame, title, flags, workspace);
}

// The shared part of both constructors. The order matters: the link answers Bounds for the top
// view, and title, flags and tree are in place when the native window opens.
void BWindow::Init(BRect frame, const char* title, uint32 flags, uint32 workspace)
{
    fTitle.Set(title);
    fFlags = flags;
    // Workspaces are a mask with one bit each: when the current one is 2, the mask is 1 << 2 = 4.
    uint32 workspaces = workspace == B_CURRENT_WORKSPACE
        ? 1u << kit::display().CurrentWorkspace()
        : workspace;
    fLink = std::make_unique<kit::WindowLink>(this, Core(kit::kit_key()), frame, workspaces);
    fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL, 0);
    // With no colour of its own, the top view leaves the panel background that DrawDirty fills
    // first.
    fTopView->SetViewColor(B_TRANSPARENT_COLOR);
    fTopView->AttachTree(this);
    fLink->Open(fTitle.Get(), style_of(*this));
    Core(kit::kit_key())->window = this;
}

BWindow::~BWindow()
{
    // A window deleted without quitting still waits for the threads that
    // read it from the window list.
    kit::looper_registry::leave(Core(kit::kit_key()).get());
    {
        // BecomeDialogOfActiveWindow holds the same lock while it uses the owner, so this waits
        // until it is done, and later callers no longer find the window.
        std::lock_guard<std::mutex> lock(active_window().lock);
        if (active_window().window == this)
            active_window().window = nullptr;
    }
    if (fPopUpTracker) {
        fPopUpTracker->Close(nullptr);
        fPopUpTracker.reset();
    }
    // Quit stopped the display's reports already; the native window goes first
    // all the same, so that nothing of the display outlives what it shows.
    fLink.reset();
    // The link is null by now, so a view that invalidates itself from these hooks ends in the
    // early return of InvalidateRoot.
    fTopView->CallAllDetached();
    fTopView->DetachTree();
    delete fTopView;
}

BRect BWindow::Frame() const
{
    return fLink->Frame();
}

// The frame moved to 0, 0: a frame of 100, 50, 499, 349 gives bounds of 0, 0, 399, 299.
BRect BWindow::Bounds() const
{
    BRect frame = Frame();
    return BRect(0, 0, frame.Width(), frame.Height());
}

BRect BWindow::DecoratorExtents() const
{
    return fLink->Native().FrameExtents();
}

uint32 BWindow::Workspaces() const
{
    return fLink->Workspaces();
}

// Sends the complete style each time. The grab is added from its field, because style_of leaves it
// out and a later SetFlags would otherwise drop it.
void BWindow::ApplyStyle()
{
    kit::WindowStyle style = style_of(*this);
    style.grabsPointer = fGrabsPointer;
    fLink->Native().SetStyle(style);
}

void BWindow::GrabPointerWhileShown(kit::KitKey)
{
    fGrabsPointer = true;
    ApplyStyle();
}

void BWindow::Quit()
{
    // Whatever the display reports from here on would reach a window whose
    // subclass may be gone by the time it is handled.
    fLink->StopDelivery();
    fLink->Native().SetVisible(false);
    // Comes last, since quitting the looper may delete the window; no member may be touched after
    // it.
    BLooper::Quit();
}

// Agrees by default. DispatchMessage calls Quit when this returns true, so a subclass keeps its
// window open by returning false.
bool BWindow::QuitRequested()
{
    return true;
}

// The window's children are really those of the top view, so the Parent of such a child is the top
// view and not null.
void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
    return fTopView->FindView(name);
}

// The top view belongs to the window itself, so a point that hits nothing else counts as no view.
BView* BWindow::FindView(BPoint where) const
{
    BView* view = fTopView->ViewAt(where);
    return view == fTopView ? nullptr : view;
}

// Show and Hide nest through fShowLevel, and the window shows at 0. After two Hides the level is
// 2: the first Show makes it 1 and returns, the second makes it 0 and shows.
void BWindow::Show()
{
    if (--fShowLevel != 0)
        return;
    // Everything the first Show sets up happens before the window's thread starts.
    bool first = !fRunStarted;
    // Set before InvalidateRoot below, because ScheduleUpdate posts nothing without it. The
    // request then waits in the queue until Run starts the thread.
    fRunStarted = true;
    if (first)
        ChooseIcon();
    // A window minimized while it was hidden stays out of sight here, though it no longer counts
    // as hidden.
    fLink->Native().SetVisible(!fMinimized);
    InvalidateRoot(Bounds());
    if ((fFlags & B_AVOID_FOCUS) == 0)
        fLink->Native().Activate();
    if (first)
        Run();
}

// The icon of the program or add-on whose code made the window; a window of
// the kit's own classes (an alert, a file panel) shows its owner's, else the
// program's.
void BWindow::ChooseIcon()
{
    // typeid of the object gives the subclass, and so the file its code lies in. That works from
    // the first Show; during the BWindow constructor it would still name BWindow.
    std::vector<uint32> icon = kit::icon_of_file(kit::file_of_code(&typeid(*this)));
    // Filled by SetTransientFor, which therefore has to run before the first Show to affect the
    // icon.
    if (icon.empty())
        icon = fOwnerIcon;
    if (icon.empty())
        icon = kit::icon_of_file(kit::program_file());
    // Kept as well as sent, so that windows made transient for this one can copy it.
    fIcon = icon;
    if (!fIcon.empty())
        fLink->Native().SetIcon(32, fIcon);
}

// Acts on the step from 0 to 1; deeper calls just add to the count that Show has to undo.
void BWindow::Hide()
{
    if (++fShowLevel != 1)
        return;
    fLink->Native().SetVisible(false);
}

// Also reached from a B_MINIMIZE message. The early return keeps a report of the state the window
// already has from going back to the native window.
void BWindow::Minimize(bool minimize)
{
    if (fMinimized == minimize)
        return;
    fMinimized = minimize;
    fLink->Native().SetMinimized(minimize);
}

// Asks the native window and changes no state here; fActive follows when B_WINDOW_ACTIVATED
// arrives. Passing false, or calling it on a hidden window, does nothing.
void BWindow::Activate(bool active)
{
    if (active && !IsHidden())
        fLink->Native().Activate();
}

void BWindow::MoveBy(float dx, float dy)
{
    MoveTo(Frame().LeftTop() + BPoint(dx, dy));
}

// The link gets the new frame at once, so Frame answers with it directly after the call, while
// FrameMoved runs later from the posted notice. Moving to the present position posts nothing.
void BWindow::MoveTo(BPoint leftTop)
{
    BRect frame = Frame();
    if (leftTop == frame.LeftTop())
        return;
    frame.OffsetTo(leftTop);
    fLink->SetFrame(frame);
    fLink->Native().SetFrame(frame);
    // The notice goes through the queue so that filters on the window see it.
    BMessage moved(B_WINDOW_MOVED);
    moved.AddInt64("when", system_time());
    moved.AddPoint("where", leftTop);
    PostMessage(&moved);
}

void BWindow::ResizeBy(float dw, float dh)
{
    BRect frame = Frame();
    ResizeTo(frame.Width() + dw, frame.Height() + dh);
}

// Limits apply before the comparison: asking for a width of 1000 with a maximum of 800 does
// nothing when the window is already 800 wide and the height stays.
void BWindow::ResizeTo(float width, float height)
{
    width = std::clamp(width, fMinWidth, fMaxWidth);
    height = std::clamp(height, fMinHeight, fMaxHeight);
    BRect frame = Frame();
    if (width == frame.Width() && height == frame.Height())
        return;
    // The size and the views change now; the notice below carries no kByDisplay, so handling it
    // just calls the FrameResized hook.
    ApplyResize(width, height);
    fLink->Native().SetFrame(Frame());
    BMessage resized(B_WINDOW_RESIZED);
    resized.AddInt64("when", system_time());
    // The integer fields lose fractions (300.5 becomes 300), so the exact size travels in the
    // float fields, which DispatchMessage reads.
    resized.AddInt32("width", int32(width));
    resized.AddInt32("height", int32(height));
    resized.AddFloat("be:width", width);
    resized.AddFloat("be:height", height);
    PostMessage(&resized);
}

// The link comes first, since Bounds reads the size from it. The next DrawDirty finds the image
// too large or too small and makes a new one.
void BWindow::ApplyResize(float width, float height)
{
    fLink->SetSize(width, height);
    fTopView->ResizeTo(width, height);
    InvalidateRoot(Bounds());
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    // Each maximum is raised to its minimum, as std::clamp is undefined for a reversed range. A
    // minimum of 200 with a maximum of 100 becomes 200 to 200, and negative minimums become 0.
    fMinWidth = std::max(0.0f, minWidth);
    fMaxWidth = std::max(fMinWidth, maxWidth);
    fMinHeight = std::max(0.0f, minHeight);
    fMaxHeight = std::max(fMinHeight, maxHeight);
    fLink->Native().SetSizeLimits(fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
    BRect frame = Frame();
    float width = std::clamp(frame.Width(), fMinWidth, fMaxWidth);
    float height = std::clamp(frame.Height(), fMinHeight, fMaxHeight);
    // A window outside the new limits is brought within them at once, with the usual resize
    // notice.
    if (width != frame.Width() || height != frame.Height())
        ResizeTo(width, height);
}

// Each pointer may be null, for a caller that needs just some of the limits.
void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
    float* maxHeight) const
{
    if (minWidth != nullptr) *minWidth = fMinWidth;
    if (maxWidth != nullptr) *maxWidth = fMaxWidth;
    if (minHeight != nullptr) *minHeight = fMinHeight;
    if (maxHeight != nullptr) *maxHeight = fMaxHeight;
}

bool BWindow::MenusOpen() const
{
    return (fMenuTracker != nullptr && fMenuTracker->IsOpen())
        || (fPopUpTracker && fPopUpTracker->IsOpen());
}

// The lock is held to the end so that the owner cannot finish its destructor meanwhile. Returns
// false, with ownerFrame untouched, when no window is active or this one is.
bool BWindow::BecomeDialogOfActiveWindow(BRect* ownerFrame)
{
    std::lock_guard<std::mutex> lock(active_window().lock);
    BWindow* owner = active_window().window;
    if (owner == nullptr || owner == this)
        return false;
    SetTransientFor(owner);
    if (ownerFrame != nullptr)
        *ownerFrame = owner->Frame();
    return true;
}

// Copies the owner's icon as it is now, which is empty if the owner has not chosen one yet. Null
// ends the relation and clears the copy.
void BWindow::SetTransientFor(BWindow* owner)
{
    fOwnerIcon = owner != nullptr ? owner->fIcon : std::vector<uint32>();
    fLink->Native().SetTransientFor(owner != nullptr ? &owner->fLink->Native() : nullptr);
}

// The title is also the looper's name, so both change together with the native title.
void BWindow::SetTitle(const char* title)
{
    fTitle.Set(title);
    SetName(fTitle.Get());
    fLink->Native().SetTitle(fTitle.Get());
}

// Stores the value and sends the whole style again, as SetFeel and SetFlags do. None of them
// checks the value; all return B_OK.
status_t BWindow::SetLook(window_look look)
{
    fLook = look;
    ApplyStyle();
    return B_OK;
}

status_t BWindow::SetFeel(window_feel feel)
{
    fFeel = feel;
    ApplyStyle();
    return B_OK;
}

status_t BWindow::SetFlags(uint32 flags)
{
    fFlags = flags;
    ApplyStyle();
    return B_OK;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
    if (workspaces == B_CURRENT_WORKSPACE)
        workspaces = 1u << kit::display().CurrentWorkspace();
    // Changed in the link before ApplyStyle, which reads the workspaces back from there. The same
    // mask again sends no notice.
    uint32 old = fLink->SetWorkspaces(workspaces);
    if (workspaces == old)
        return;
    ApplyStyle();
    BMessage changed(B_WORKSPACES_CHANGED);
    changed.AddInt32("be:old", int32(old));
    // The mask is stored as a signed number and cast back in DispatchMessage, so the highest
    // workspace bit survives.
    changed.AddInt32("be:new", int32(workspaces));
    PostMessage(&changed);
}

// Takes ownership of the message, which must not be null because a match copies it. The target is
// not owned and has to outlive the shortcut; null means the window. Command is added whether given
// or not, and an equal shortcut is replaced.
void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    RemoveShortcut(key, modifiers);
    fShortcuts.push_back(Shortcut{lower_key(key), modifiers | B_COMMAND_KEY,
        std::unique_ptr<BMessage>(message), target});
}

// Normalizes key and modifiers as AddShortcut does, so the arguments used to add a shortcut also
// remove it. The modifiers must match exactly here, Control included, unlike in HandleShortcut.
void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    key = lower_key(key);
    modifiers |= B_COMMAND_KEY;
    std::erase_if(fShortcuts,
        [&](const Shortcut& s) { return s.key == key && s.modifiers == modifiers; });
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const
{
    key = lower_key(key);
    modifiers |= B_COMMAND_KEY;
    return std::any_of(fShortcuts.begin(), fShortcuts.end(),
        [&](const Shortcut& s) { return s.key == key && s.modifiers == modifiers; });
}

void BWindow::InvalidateRoot(BRect rect)
{
    // Views that redraw as they detach from a window going away draw nothing.
    if (fLink == nullptr)
        return;
    rect = rect & Bounds();
    if (!rect.IsValid())
        return;
    // One rectangle holds all damage: 0, 0, 9, 9 joined with 90, 90, 99, 99 becomes 0, 0, 99, 99.
    // An invalid rectangle stands for no damage, so it must not enter the union.
    fDirty = fDirty.IsValid() ? (fDirty | rect) : rect;
    ScheduleUpdate();
}

// Keeps at most one request in the queue however many areas are invalidated. Before the first Show
// the damage just collects.
void BWindow::ScheduleUpdate()
{
    if (fUpdatePending || !fRunStarted)
        return;
    fUpdatePending = true;
    PostMessage(kUpdateRequest);
}

// Makes the image fit the window in device pixels. Rectangles include their last pixel, hence the
// 1: a width of 399 is 400 pixels, or 600 at a scale of 1.5.
void BWindow::EnsureImage()
{
    BRect frame = Frame();
    float scale = kit::display().Scale();
    int32 width = int32(std::floor((int32(frame.Width()) + 1) * scale));
    int32 height = int32(std::floor((int32(frame.Height()) + 1) * scale));
    if (fImage && fImage->Width() == width && fImage->Height() == height)
        return;
    // The painter draws into the old image, so it has to go before that image is replaced.
    fDirectPainter.reset();
    fImage = std::make_unique<kit::ImageSurface>(width, height);
    fImage->SetScale(scale);
    // A new image holds nothing of the window yet, so everything must be drawn again.
    fDirty = Bounds();
}

// The pixels of the image that show a part of the window.
BRect BWindow::ImageArea(BRect area) const
{
    float scale = fImage ? fImage->Scale() : 1;
    if (scale == 1)
        return area;
    // Covers whole scaled pixels, last one included: 10 to 19 at a scale of 2 becomes 20 to 39.
    return BRect(std::floor(area.left) * scale, std::floor(area.top) * scale,
        (std::floor(area.right) + 1) * scale - 1, (std::floor(area.bottom) + 1) * scale - 1);
}

// While the window is hidden or updates are disabled it returns before touching either rectangle,
// so the damage is kept for later. EnsureImage precedes the test of fDirty because it may mark
// everything dirty.
void BWindow::DrawDirty()
{
    if (IsHidden() || fUpdatesDisabled > 0)
        return;
    EnsureImage();
    BRect present = fPendingPresent;
    // Both rectangles are emptied before any view draws, so what a Draw hook invalidates or draws
    // directly is kept for the next update instead of being wiped afterwards.
    fPendingPresent = BRect(0, 0, -1, -1);
    if (fDirty.IsValid()) {
        BRect dirty = fDirty;
        fDirty = BRect(0, 0, -1, -1);
        kit::Painter painter(*fImage);
        painter.SetClip(dirty);
        painter.FillColor(dirty, ui_color(B_PANEL_BACKGROUND_COLOR));
        fTopView->DrawTree(painter, dirty);
        present = present.IsValid() ? (present | dirty) : dirty;
    }
    if (present.IsValid())
        fLink->Native().Present(*fImage, ImageArea(present));
}

// Draws without waiting for the queued request, which then finds nothing left to do. Drawing
// belongs to the window's own thread, so a call from another one returns.
void BWindow::UpdateIfNeeded()
{
    if (find_thread(nullptr) != Thread())
        return;
    DrawDirty();
}

void BWindow::Flush() const
{
    // Drawing changes the image and the dirty rectangles, so const has to be cast away.
    if (find_thread(nullptr) == Thread())
        const_cast<BWindow*>(this)->DrawDirty();
}

// Disabling nests, and the call that brings the count to 0 schedules the damage gathered
// meanwhile. A call without a matching disable does nothing.
void BWindow::EnableUpdates()
{
    if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0 && fDirty.IsValid())
        ScheduleUpdate();
}

// Lends one painter to all views, with clip and origin set anew on each call, so it serves a view
// just until the next call. Null while the window is hidden.
kit::Painter* BWindow::DirectPainter(BView* view)
{
    if (IsHidden())
        return nullptr;
    EnsureImage();
    if (!fDirectPainter)
        fDirectPainter = std::make_unique<kit::Painter>(*fImage);
    BRect visible = view->VisibleInRoot();
    fDirectPainter->SetClip(visible);
    fDirectPainter->SetOrigin(view->OriginInRoot());
    // What was drawn outside an update is presented with the next one.
    if (visible.IsValid()) {
        fPendingPresent = fPendingPresent.IsValid() ? (fPendingPresent | visible) : visible;
        ScheduleUpdate();
    }
    return fDirectPainter.get();
}

// The answer is in window coordinates. The first waiting move or release wins over the present
// pointer, so a caller polling in a loop sees the moves one after another and does not miss the
// release.
void BWindow::PointerState(BPoint* where, uint32* buttons, bool checkQueue)
{
    if (checkQueue) {
        for (int32 i = 0;; i++) {
            BMessage* queued = WaitingMessage(kit::kit_key(), i);
            if (queued == nullptr)
                break;
            if (queued->what != B_MOUSE_MOVED && queued->what != B_MOUSE_UP)
                continue;
            BPoint at;
            int32 held = 0;
            queued->FindPoint("where", &at);
            queued->FindInt32("buttons", &held);
            *where = at;
            *buttons = uint32(held);
            // A move is used up here; a release stays to be delivered.
            if (queued->what == B_MOUSE_MOVED)
                delete TakeWaitingMessage(kit::kit_key(), queued);
            return;
        }
    }
    fLink->Native().GetPointer(where, buttons);
}

void BWindow::NavigateFocus(bool forward)
{
    std::vector<BView*> navigable;
    std::vector<BView*> pending{fTopView};
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        // Its children are not pushed either, so a hidden view takes its whole subtree out of the
        // navigation.
        if (view->IsHidden(view))
            continue;
        if (view != fTopView && (view->Flags() & (B_NAVIGABLE | B_NAVIGABLE_JUMP)) != 0)
            navigable.push_back(view);
        // Pushed from last to first, so the first child is popped first and the list follows the
        // order of the tree.
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
    if (navigable.empty())
        return;
    auto at = std::find(navigable.begin(), navigable.end(), fFocus);
    size_t count = navigable.size();
    // Without a focus in the list, the start is chosen so that the step below lands on the first
    // view going forward and on the last going back.
    size_t index = at == navigable.end() ? (forward ? count - 1 : 0) : size_t(at - navigable.begin());
    // Wraps around: with 3 views, forward from 2 gives 3 % 3 = 0, and back from 0 gives (0 + 3 -
    // 1) % 3 = 2. Adding count first keeps the unsigned index from falling below 0.
    index = forward ? (index + 1) % count : (index + count - 1) % count;
    navigable[index]->MakeFocus(true);
}

// From here InputTarget sends each pointer message to this view, wherever the pointer is, until a
// release is dispatched or the view leaves.
void BWindow::TrackPointerUntilRelease(BView* view, uint32)
{
    fTracking = view;
}

void BWindow::SetFocusView(BView* view)
{
    if (fFocus == view)
        return;
    BView* old = fFocus;
    fFocus = view;
    // The view that loses the focus redraws without its focus mark, which
    // its parent may draw around it (a text field's frame).
    if (old != nullptr) {
        old->Invalidate();
        // Three units more on each side, in the parent's coordinates: a frame of 10, 10, 50, 30
        // redraws 7, 7, 53, 33.
        if (old->Parent() != nullptr && old->Parent() != fTopView)
            old->Parent()->Invalidate(old->Frame().InsetByCopy(-3, -3));
    }
}

// Clears the window's pointers to a view that leaves the tree, so that none is used after the view
// is deleted. A new field that points to a view needs a line here too.
void BWindow::ViewLeaving(BView* view)
{
    if (fFocus == view) {
        fFocus = nullptr;
    }
    if (fTracking == view)
        fTracking = nullptr;
    if (fDefaultButton != nullptr && static_cast<BView*>(fDefaultButton) == view)
        fDefaultButton = nullptr;
    if (fKeyMenuBar != nullptr && static_cast<BView*>(fKeyMenuBar) == view)
        fKeyMenuBar = nullptr;
    if (fLastMouseMoved == view)
        fLastMouseMoved = nullptr;
}

BPoint BWindow::WherePoint(BMessage* message) const
{
    BPoint where;
    message->FindPoint("where", &where);
    return where;
}

// Chooses the handler for input: drops and pointer messages by position, keys by focus, the window
// itself when no view fits. Null means that the message is not input.
BHandler* BWindow::InputTarget(kit::KitKey, BMessage* message)
{
    // A drop goes to the view under the point where it was let go.
    if (message->WasDropped()) {
        // The drop point is on the screen: 150, 120 over a window at 100, 100 is 50, 20 in the
        // tree.
        BView* view = fTopView->ViewAt(message->DropPoint() - Frame().LeftTop());
        return view != nullptr ? static_cast<BHandler*>(view) : this;
    }
    if (message->what == B_KEY_DOWN || message->what == B_KEY_UP
        || message->what == B_UNMAPPED_KEY_DOWN || message->what == B_UNMAPPED_KEY_UP)
        return fFocus != nullptr ? static_cast<BHandler*>(fFocus) : this;
    if (!is_pointer_message(message->what))
        return nullptr;
    if (fTracking != nullptr)
        return fTracking;
    BView* view = fTopView->ViewAt(WherePoint(message));
    // A move out of the window is the exit from the view the pointer was in.
    if (view == nullptr && message->what == B_MOUSE_MOVED && fLastMouseMoved != nullptr
        && fLastInside)
        return fLastMouseMoved;
    return view != nullptr ? static_cast<BHandler*>(view) : this;
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    switch (message->what) {
    case kUpdateRequest:
        // Cleared before drawing, so that damage made while the views draw can post a new request.
        fUpdatePending = false;
        if (message->HasBool("full"))
            InvalidateRoot(Bounds());
        DrawDirty();
        return;
    case B_KEY_DOWN:
    case B_KEY_UP:
    case B_UNMAPPED_KEY_DOWN:
    case B_UNMAPPED_KEY_UP:
        DispatchKey(message, handler);
        return;
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
    case B_MOUSE_WHEEL_CHANGED:
        DispatchPointer(message, handler);
        return;
    case B_WINDOW_MOVED: {
        FrameMoved(WherePoint(message));
        return;
    }
    case B_WINDOW_RESIZED: {
        BRect frame = Frame();
        float width = frame.Width(), height = frame.Height();
        message->FindFloat("be:width", &width);
        message->FindFloat("be:height", &height);
        bool changed = width != frame.Width() || height != frame.Height();
        // ResizeTo has applied its size already, and its notice may be old. After resizes to 300
        // and then 400, the first notice says 300 while the frame is 400; applying it would undo
        // the second.
        if (message->HasBool(kByDisplay) && changed)
            ApplyResize(width, height);
        FrameResized(width, height);
        return;
    }
    case B_WINDOW_ACTIVATED: {
        bool active = false;
        message->FindBool("active", &active);
        ApplyActivation(active);
        return;
    }
    case B_MINIMIZE: {
        bool minimize = false;
        message->FindBool("minimize", &minimize);
        Minimize(minimize);
        return;
    }
    case B_WORKSPACES_CHANGED: {
        int32 old = 0, now = 0;
        message->FindInt32("be:old", &old);
        message->FindInt32("be:new", &now);
        WorkspacesChanged(uint32(old), uint32(now));
        return;
    }
    case B_WORKSPACE_ACTIVATED: {
        int32 workspace = 0;
        bool active = false;
        message->FindInt32("workspace", &workspace);
        message->FindBool("active", &active);
        WorkspaceActivated(workspace, active);
        return;
    }
    case B_ZOOM:
        Zoom(Frame().LeftTop(), Frame().Width(), Frame().Height());
        return;
    case B_QUIT_REQUESTED:
        // A quit request meant for another handler falls through to the looper instead of closing
        // the window.
        if (handler == this || handler == nullptr) {
            // A window without a close box does not close from the desktop.
            if (message->HasBool(kByDisplay) && (Flags() & B_NOT_CLOSABLE) != 0)
                return;
            if (QuitRequested())
                Quit();
            return;
        }
        break;
    default:
        break;
    }
    BLooper::DispatchMessage(message, handler);
}

// Tries menu items, then the window's own shortcuts, then the editing keys; the first match ends
// the search. Without Command held nothing is tried.
bool BWindow::HandleShortcut(BMessage* message, BHandler* target)
{
    int32 held = 0, rawChar = 0;
    message->FindInt32("modifiers", &held);
    message->FindInt32("raw_char", &rawChar);
    if ((held & B_COMMAND_KEY) == 0)
        return false;
    // Ctrl gives Command and Control together, so Control takes no part in the match.
    const uint32 relevant = B_SHIFT_KEY | B_COMMAND_KEY | B_OPTION_KEY;
    uint32 key = lower_key(uint32(rawChar));
    if (InvokeMenuShortcut(key, uint32(held)))
        return true;
    for (const Shortcut& shortcut : fShortcuts) {
        // Both sides are masked, so lock keys do not prevent a match either.
        if (shortcut.key != key || (shortcut.modifiers & relevant) != (uint32(held) & relevant))
            continue;
        // A copy is posted, and the shortcut keeps its own message for the next press.
        BMessage copy(*shortcut.message);
        // Hides the parameter of the same name inside the loop; the focus test after the loop
        // means the parameter again.
        BHandler* target = shortcut.target != nullptr ? shortcut.target : this;
        BLooper* looper = target->Looper() != nullptr ? target->Looper() : this;
        looper->PostMessage(&copy, target);
        return true;
    }
    // A key that a filter has sent elsewhere keeps the meaning the filter gave it.
    if (target != fFocus)
        return false;
    return SendEditingShortcut(key, uint32(held) & relevant);
}

bool BWindow::InvokeMenuShortcut(uint32 key, uint32 modifiers)
{
    // The shortcuts of the menu items attached now, so that menus rebuilt at
    // run time leave none behind.
    std::vector<BView*> pending{fTopView};
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        // The walk goes in tree order, so when two menu bars have the same shortcut the earlier
        // one gets it.
        if (auto* bar = dynamic_cast<BMenuBar*>(view); bar != nullptr && bar->InvokeShortcut(key, modifiers))
            return true;
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
    return false;
}

bool BWindow::SendEditingShortcut(uint32 key, uint32 held)
{
    // The platform's editing keys go to the focus view unless the window
    // gives them another meaning.
    static const struct {
        uint32 key;
        uint32 command;
    } kEditing[] = {{'x', B_CUT}, {'c', B_COPY}, {'v', B_PASTE}, {'a', B_SELECT_ALL}, {'z', B_UNDO}};
    // Command must be the sole modifier left after the caller's masking, so Shift with Command and
    // Z is not undo.
    if (fFocus == nullptr || held != B_COMMAND_KEY)
        return false;
    for (const auto& editing : kEditing) {
        if (editing.key == key) {
            PostMessage(editing.command, fFocus);
            return true;
        }
    }
    return false;
}

// A key press is offered in turn to an open menu, the shortcuts, the key menu bar and the default
// button before the target sees it. Releases and unmapped keys go straight to the target.
void BWindow::DispatchKey(BMessage* message, BHandler* target)
{
    if (message->what == B_KEY_DOWN && fMenuTracker != nullptr && fMenuTracker->KeyDown(message))
        return;
    if (message->what == B_KEY_DOWN && HandleShortcut(message, target))
        return;
    if (message->what == B_KEY_DOWN && fKeyMenuBar != nullptr && fKeyMenuBar->StartByKey(message))
        return;
    if (message->what == B_KEY_DOWN && PressDefaultButton(message, target))
        return;
    BView* view = dynamic_cast<BView*>(target);
    // Keys with no view to take them end in the window's MessageReceived; a handler that is no
    // view gets them through the looper.
    if (view == nullptr || view == fTopView) {
        if (target != nullptr && target != this)
            BLooper::DispatchMessage(message, target);
        else
            MessageReceived(message);
        return;
    }
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    // Counts bytes, not characters, and is 0 when the message has no "bytes".
    int32 length = int32(std::strlen(bytes));
    if (message->what == B_KEY_DOWN || message->what == B_UNMAPPED_KEY_DOWN)
        view->KeyDown(bytes, length);
    else
        view->KeyUp(bytes, length);
}

// One pop-up at a time: the old tracker is closed and then destroyed by the assignment, so a
// reference returned earlier must no longer be used.
kit::MenuTracker& BWindow::NewPopUpTracker()
{
    if (fPopUpTracker)
        fPopUpTracker->Close(nullptr);
    fPopUpTracker = std::make_unique<kit::MenuTracker>(nullptr);
    AddHandler(fPopUpTracker.get());
    return *fPopUpTracker;
}

void BWindow::HandWaitingInputTo(kit::MenuTracker& tracker)
{
    // The index moves past messages that stay. After one is taken, the next slides into the same
    // place, so the index stands still.
    for (int32 i = 0;;) {
        BMessage* waiting = WaitingMessage(kit::kit_key(), i);
        if (waiting == nullptr)
            return;
        if (!is_input_message(waiting->what)) {
            i++;
            continue;
        }
        // Whether the pop-up is still open is asked under its looper's lock,
        // so that the input after the one that closed it stays here, for
        // this window once the wait is over.
        BAutolock trackerLocked(tracker.Looper());
        if (!trackerLocked.IsLocked() || !tracker.IsOpen())
            return;
        // The input counts as busy until the pop-up has handled it.
        kit::idle_add(1);
        std::unique_ptr<BMessage> taken(TakeWaitingMessage(kit::kit_key(), waiting));
        if (taken == nullptr)
            i++;
        else if (taken->what == B_KEY_DOWN)
            tracker.KeyDown(taken.get());
        else if (is_pointer_message(taken->what))
            PointerToTracker(taken.get(), tracker);
        kit::idle_done(1);
    }
}

bool BWindow::PointerToTracker(BMessage* message, kit::MenuTracker& tracker)
{
    if (!tracker.PointerInOwner(message, this))
        return false;
    // The press that closed the menu is remembered, so that PointerTakenByMenus also keeps the
    // rest of it from the views.
    if (message->what == B_MOUSE_DOWN && !tracker.IsOpen())
        fPressClosedMenus = true;
    return true;
}

bool BWindow::PointerTakenByMenus(BMessage* message)
{
    if (fMenuTracker != nullptr && PointerToTracker(message, *fMenuTracker))
        return true;
    if (message->what == B_MOUSE_DOWN) {
        // Menus open from another window close at a press here, which is
        // theirs and not a click on this window.
        fPressClosedMenus = kit::MenuTracker::CloseAllForPressElsewhere();
        return fPressClosedMenus;
    }
    if (!fPressClosedMenus)
        return false;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    // The swallowed press ends when no button is held. With two buttons down, the first release
    // still reports one held and the flag stays; the second reports 0 and clears it.
    if (message->what == B_MOUSE_UP && buttons == 0)
        fPressClosedMenus = false;
    // The final release is swallowed too, though the flag is already off. Moves without a button
    // and wheel messages pass to the views.
    return message->what == B_MOUSE_UP || (message->what == B_MOUSE_MOVED && buttons != 0);
}

bool BWindow::PressDefaultButton(BMessage* message, BHandler* target)
{
    // Enter presses the default button, unless the focus is a button of its own.
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    int32 held = 0;
    message->FindInt32("modifiers", &held);
    // The key must be Enter alone and the button enabled. The target has to be the focus, or the
    // window when there is no focus, so a key that was sent elsewhere does not press the button.
    if (bytes[0] != B_ENTER || bytes[1] != '\0' || fDefaultButton == nullptr
        || !fDefaultButton->IsEnabled() || (target != fFocus && !(fFocus == nullptr && target == this))
        || dynamic_cast<BButton*>(fFocus) != nullptr
        || (held & (B_COMMAND_KEY | B_OPTION_KEY)) != 0)
        return false;
    fDefaultButton->KeyDown(bytes, 1);
    return true;
}

void BWindow::DispatchPointer(BMessage* message, BHandler* target)
{
    if (PointerTakenByMenus(message))
        return;
    BView* view = dynamic_cast<BView*>(target);
    if (view == nullptr || view->Window() != this) {
        BLooper::DispatchMessage(message, target);
        return;
    }
    BPoint where = WherePoint(message);
    BPoint local = where - view->OriginInRoot();
    // Views get the point in their own coordinates: 120, 80 with the view's origin at 100, 50
    // becomes 20, 30. The variable where keeps the window's coordinates for the drop and the move
    // below.
    message->ReplacePoint("where", local);
    message->AddPoint("be:view_where", local);
    switch (message->what) {
    case B_MOUSE_DOWN:
        // A press is made with the pointer over the view.
        fLastMouseMoved = view;
        fLastInside = true;
        view->MouseDown(local);
        break;
    case B_MOUSE_UP:
        // Ended before the hook runs, so a view that asks for tracking again from MouseUp keeps
        // it.
        fTracking = nullptr;
        if (fDrag) {
            // Moved out first, so the drag is over before the drop is delivered and before MouseUp
            // runs.
            std::unique_ptr<BMessage> drag = std::move(fDrag);
            kit::deliver_drop(this, *drag, where + Frame().LeftTop(),
                kit::DropSource::ThisApplication, fDragOffset, fDragReplyTo);
        }
        view->MouseUp(local);
        break;
    case B_MOUSE_MOVED:
        DeliverMouseMoved(message, view, where);
        break;
    default:
        view->MessageReceived(message);
        break;
    }
}

void BWindow::DeliverMouseMoved(BMessage*, BView* view, BPoint where)
{
    BPoint local = where - view->OriginInRoot();
    // A point covered by a child, or by another view on top, counts as outside even when it lies
    // within the bounds.
    bool inside = view->Bounds().Contains(local) && fTopView->ViewAt(where) == view;
    uint32 transit;
    // For the same view, a change of inside gives entered or exited and no change gives inside or
    // outside.
    if (view == fLastMouseMoved) {
        transit = inside ? B_INSIDE_VIEW : B_OUTSIDE_VIEW;
        if (inside != fLastInside)
            transit = inside ? B_ENTERED_VIEW : B_EXITED_VIEW;
    } else {
        // The previous view hears of the exit before the new one hears of the entry, provided the
        // pointer was inside it.
        if (fLastMouseMoved != nullptr && fLastInside) {
            BView* last = fLastMouseMoved;
            last->MouseMoved(where - last->OriginInRoot(), B_EXITED_VIEW, nullptr);
        }
        transit = inside ? B_ENTERED_VIEW : B_OUTSIDE_VIEW;
    }
    // Stored before the hook is called: if the view removes itself in MouseMoved, ViewLeaving
    // clears the pointer, and storing it afterwards would bring it back.
    fLastMouseMoved = view;
    fLastInside = inside;
    view->MouseMoved(local, transit, fDrag.get());
}

// Keeps a copy, so the caller's message stays its own. The drag waits here until DispatchPointer
// handles a release; a new one replaces it.
void BWindow::StartDrag(const BMessage& message, BPoint offset, const BMessenger& replyTo)
{
    fDrag = std::make_unique<BMessage>(message);
    fDragOffset = offset;
    fDragReplyTo = replyTo;
}

void BWindow::ApplyActivation(bool active)
{
    if (fActive == active)
        return;
    fActive = active;
    {
        std::lock_guard<std::mutex> lock(active_window().lock);
        if (active)
            active_window().window = this;
        else if (active_window().window == this)
            active_window().window = nullptr;
    }
    // Called with the lock released, because a hook may open a dialog through
    // BecomeDialogOfActiveWindow, which takes the same mutex, and a std::mutex cannot be locked
    // twice by one thread.
    WindowActivated(active);
    std::vector<BView*> pending{fTopView};
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        // The top view is left out as the window's own; hidden views are told as well.
        if (view != fTopView)
            view->WindowActivated(active);
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

// Hooks for subclasses, empty here, so an override need not call them. Zoom is one of them: by
// itself a window does nothing on B_ZOOM.
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WorkspacesChanged(uint32, uint32) {}
void BWindow::WorkspaceActivated(int32, bool) {}
void BWindow::WindowActivated(bool) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}
void BWindow::Zoom(BPoint, float, float) {}
