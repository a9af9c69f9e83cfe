#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <app/Looper.h>
#include <app/Messenger.h>
#include <interface/Rect.h>

class BButton;
class BMenuBar;
class BView;

namespace kit {
class ImageSurface;
class MenuTracker;
class Painter;
class WindowLink;
}

enum window_type {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
};

enum window_look {
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7,
};

enum window_feel {
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_APP_WINDOW_FEEL = 1,
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_ALL_WINDOW_FEEL = 6,
};

enum {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_AVOID_FRONT = 0x00000080,
    B_AVOID_FOCUS = 0x00002000,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_OUTLINE_RESIZE = 0x00001000,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

constexpr uint32 B_CURRENT_WORKSPACE = 0;
constexpr uint32 B_ALL_WORKSPACES = 0xffffffff;

int32 count_workspaces();
int32 current_workspace();
void activate_workspace(int32 workspace);

// A window: a looper whose thread draws its view tree into an image and hands it
// to the display, and to which the display posts input and window notices. Keys
// go to the focus view, pointer events to the view under the pointer, or to the
// view that asked for all of them until release. A new window is hidden; Show
// and Hide nest (two Shows need two Hides).
class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    void Quit() override;
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    BView* FindView(BPoint where) const;
    BView* CurrentFocus() const { return fFocus; }
    // Gives the focus to the next (or previous) shown view that is navigable.
    void NavigateFocus(bool forward);
    BView* LastMouseMovedView() const { return fLastMouseMoved; }

    virtual void Show();
    virtual void Hide();
    bool IsHidden() const { return fShowLevel > 0; }
    virtual void Minimize(bool minimize);
    bool IsMinimized() const { return fMinimized; }
    void Activate(bool active = true);
    bool IsActive() const { return fActive; }
    bool IsFront() const { return fActive; }

    void MoveBy(float dx, float dy);
    void MoveTo(BPoint leftTop);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void ResizeBy(float dw, float dh);
    void ResizeTo(float width, float height);
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    // Other threads may read the frame and the workspaces without the window's lock.
    BRect Frame() const;
    BRect Bounds() const;
    // How far the desktop's frame around the window (its title bar and
    // borders) reaches out of Frame() on each side, as left, top, right and
    // bottom; all 0 where the desktop adds none.
    BRect DecoratorExtents() const;

    void SetTitle(const char* title);
    // Safe to read from any thread, also while the window retitles, and while
    // it quits when the reader got it from the application's WindowAt.
    const char* Title() const { return fTitle.Get(); }
    status_t SetLook(window_look look);
    window_look Look() const { return fLook; }
    status_t SetFeel(window_feel feel);
    window_feel Feel() const { return fFeel; }
    status_t SetFlags(uint32 flags);
    uint32 Flags() const { return fFlags; }
    window_type Type() const { return fType; }
    void SetWorkspaces(uint32 workspaces);
    uint32 Workspaces() const;

    void SetDefaultButton(BButton* button) { fDefaultButton = button; }
    BButton* DefaultButton() const { return fDefaultButton; }
    // The menu bar that F10 and Alt+letter open: the first one attached.
    void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }
    BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
    // Whether a menu of this window is open now and takes its keys.
    bool MenusOpen() const;
    // Makes the window a dialog of the program's active window (the one the
    // user worked in when asking for it), which desktops keep it above; false,
    // and no change, when no other window of the program is active. The
    // owner's frame goes to ownerFrame when given.
    bool BecomeDialogOfActiveWindow(BRect* ownerFrame = nullptr);
    // For the kit's menus: while shown, the window also gets the presses made
    // outside the program's windows.
    void GrabPointerWhileShown(kit::KitKey);

    // Shortcuts: Command plus the key sends the message to the target (the
    // window when null). The window owns the message. Without one of its own,
    // Command+X, C, V, A and Z send B_CUT, B_COPY, B_PASTE, B_SELECT_ALL and
    // B_UNDO to the focus view.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target = nullptr);
    void RemoveShortcut(uint32 key, uint32 modifiers);
    bool HasShortcut(uint32 key, uint32 modifiers) const;

    // Draws what is invalid now and presents it; on the window's own thread only.
    void UpdateIfNeeded();
    bool NeedsUpdate() const { return fDirty.IsValid(); }
    void Flush() const;
    void Sync() const { Flush(); }
    void DisableUpdates() { fUpdatesDisabled++; }
    void EnableUpdates();

    // Hooks.
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
    virtual void WorkspaceActivated(int32 workspace, bool active);
    virtual void WindowActivated(bool active);
    virtual void MenusBeginning();
    virtual void MenusEnded();
    virtual void Zoom(BPoint origin, float width, float height);

private:
    // Views reach their window's drawing, focus and pointer through these; the
    // window's link to the display reads the frame and workspaces.
    friend class BView;
    friend class kit::WindowLink;
    friend class kit::MenuTracker;
    friend class BAlert;
    friend class BPopUpMenu;

    struct Shortcut {
        uint32 key;
        uint32 modifiers;
        std::unique_ptr<BMessage> message;
        BHandler* target;
    };

    void InvalidateRoot(BRect rect);
    kit::Painter* DirectPainter(BView* view);
    void PointerState(BPoint* where, uint32* buttons, bool checkQueue);
    void TrackPointerUntilRelease(BView* view, uint32 options);
    void SetFocusView(BView* view);
    void ViewLeaving(BView* view);
    // A drag from one of this window's views: the message is dropped where the
    // pointer is released.
    void StartDrag(const BMessage& message, BPoint offset, const BMessenger& replyTo);
    BHandler* InputTarget(kit::KitKey, BMessage* message) override;
    // Shows this window as a dialog of the owner, as alerts are of the window
    // that asks.
    void SetTransientFor(BWindow* owner);
    // The menus open from this window, which take its keys and pointer first.
    void SetMenuTracker(kit::MenuTracker* tracker) { fMenuTracker = tracker; }
    kit::MenuTracker* MenuTracker() const { return fMenuTracker; }
    // The tracker of an asynchronous pop-up opened on this window's thread,
    // in place of the one before (which closes); the window keeps it.
    kit::MenuTracker& NewPopUpTracker();
    // For a pop-up that this window's own thread waits for: hands it the input
    // waiting in the queue, up to where it closes.
    void HandWaitingInputTo(kit::MenuTracker& tracker);
    // Whether the open menus take this pointer message, and so no view gets it.
    bool PointerTakenByMenus(BMessage* message);
    bool PointerToTracker(BMessage* message, kit::MenuTracker& tracker);

    void Init(BRect frame, const char* title, uint32 flags, uint32 workspace);
    void ChooseIcon();
    void ApplyStyle();
    void DrawDirty();
    void ScheduleUpdate();
    void EnsureImage();
    BRect ImageArea(BRect area) const;
    bool HandleShortcut(BMessage* message, BHandler* target);
    bool PressDefaultButton(BMessage* message, BHandler* target);
    bool InvokeMenuShortcut(uint32 key, uint32 modifiers);
    bool SendEditingShortcut(uint32 key, uint32 held);
    void DispatchKey(BMessage* message, BHandler* target);
    void DispatchPointer(BMessage* message, BHandler* target);
    void DeliverMouseMoved(BMessage* message, BView* view, BPoint where);
    void ApplyResize(float width, float height);
    void ApplyActivation(bool active);
    BPoint WherePoint(BMessage* message) const;

    kit::StableText fTitle;
    window_type fType = B_TITLED_WINDOW;
    window_look fLook = B_TITLED_WINDOW_LOOK;
    window_feel fFeel = B_NORMAL_WINDOW_FEEL;
    uint32 fFlags = 0;
    float fMinWidth = 0, fMaxWidth = 32768, fMinHeight = 0, fMaxHeight = 32768;

    BView* fTopView = nullptr;
    BView* fFocus = nullptr;
    BView* fLastMouseMoved = nullptr;
    BView* fTracking = nullptr;
    bool fLastInside = false;
    BButton* fDefaultButton = nullptr;
    std::unique_ptr<BMessage> fDrag;
    BPoint fDragOffset;
    BMessenger fDragReplyTo;
    BMenuBar* fKeyMenuBar = nullptr;
    kit::MenuTracker* fMenuTracker = nullptr;
    std::unique_ptr<kit::MenuTracker> fPopUpTracker;
    // A press that closed menus: its drag and release are theirs too.
    bool fPressClosedMenus = false;
    bool fGrabsPointer = false;
    std::vector<Shortcut> fShortcuts;
    // The desktop's picture of the window, and the one of the window it is a
    // dialog of.
    std::vector<uint32> fIcon;
    std::vector<uint32> fOwnerIcon;

    // Read by other threads (the harness looks for shown windows) without the lock.
    std::atomic<int32> fShowLevel{1};
    bool fMinimized = false;
    // Read by other threads (tool tips, tests waiting for the focus) without the lock.
    std::atomic<bool> fActive{false};
    bool fRunStarted = false;

    std::unique_ptr<kit::WindowLink> fLink;
    std::unique_ptr<kit::ImageSurface> fImage;
    std::unique_ptr<kit::Painter> fDirectPainter;
    BRect fDirty{0, 0, -1, -1};
    BRect fPendingPresent{0, 0, -1, -1};
    bool fUpdatePending = false;
    int32 fUpdatesDisabled = 0;
};
