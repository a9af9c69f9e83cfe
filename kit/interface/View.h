#pragma once

#include <memory>
#include <vector>
#include <app/Handler.h>
#include <interface/Font.h>
#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>
#include <interface/render/DrawingState.h>

class BBitmap;
class BMessage;
class BMessenger;
class BScrollBar;
class BWindow;

namespace kit {
class Painter;
struct ViewAccess;
}

// Resizing modes: which sides of its parent each side of a view follows.
// Four nibbles, top, left, bottom, right from the highest down; 1 top, 2 left,
// 3 bottom, 4 right, 5 centre.
constexpr uint32 kit_follow_rule(uint32 top, uint32 left, uint32 bottom, uint32 right)
{
    return (top << 12) | (left << 8) | (bottom << 4) | right;
}
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = kit_follow_rule(0, 2, 0, 2),
    B_FOLLOW_RIGHT = kit_follow_rule(0, 4, 0, 4),
    B_FOLLOW_LEFT_RIGHT = kit_follow_rule(0, 2, 0, 4),
    B_FOLLOW_H_CENTER = kit_follow_rule(0, 5, 0, 5),
    B_FOLLOW_TOP = kit_follow_rule(1, 0, 1, 0),
    B_FOLLOW_BOTTOM = kit_follow_rule(3, 0, 3, 0),
    B_FOLLOW_TOP_BOTTOM = kit_follow_rule(1, 0, 3, 0),
    B_FOLLOW_V_CENTER = kit_follow_rule(5, 0, 5, 0),
    B_FOLLOW_ALL_SIDES = kit_follow_rule(1, 2, 3, 4),
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
    B_FULL_UPDATE_ON_RESIZE = 0x80000000,
    B_WILL_DRAW = 0x20000000,
    B_PULSE_NEEDED = 0x10000000,
    B_NAVIGABLE_JUMP = 0x08000000,
    B_FRAME_EVENTS = 0x04000000,
    B_NAVIGABLE = 0x02000000,
    B_SUBPIXEL_PRECISE = 0x01000000,
    B_DRAW_ON_CHILDREN = 0x00800000,
    B_INPUT_METHOD_AWARE = 0x00400000,
};

// Where the pointer is in a view's MouseMoved.
enum {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW,
};

// Event masks and options of SetMouseEventMask and SetEventMask.
enum {
    B_POINTER_EVENTS = 0x00000001,
    B_KEYBOARD_EVENTS = 0x00000002,
};
enum {
    B_LOCK_WINDOW_FOCUS = 0x00000001,
    B_SUSPEND_VIEW_FOCUS = 0x00000002,
    B_NO_POINTER_HISTORY = 0x00000004,
    B_FULL_POINTER_HISTORY = 0x00000008,
};

// A rectangle of a window that draws itself and takes input. Views form a tree
// under the window; a parent owns its children and deletes them with itself.
// Call a view's functions with its window locked once it is attached.
class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Rebuilds a view and, deep, its children from an archive.
    explicit BView(BMessage* archive);
    ~BView() override;

    // "_name", "_frame", "_resize_mode", "_flags", "_color", and deep the
    // children's archives under "_views" in child order.
    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);
    // Kit-internal: false when part of the archive it was rebuilt from was damaged.
    bool IsRebuiltWhole() const;

    // The tree. AddChild takes ownership; RemoveChild gives it back.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const { return int32(fChildren.size()); }
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    BView* FindView(const char* name) const;
    BView* Parent() const { return fParent; }
    BWindow* Window() const { return fWindow; }

    // Geometry: the frame in the parent's coordinates, the bounds in the view's own.
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void ResizeBy(float dw, float dh);
    void ResizeTo(float width, float height);
    void ScrollBy(float dx, float dy);
    void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    // The scroll bar that scrolls this view, null when none does.
    BScrollBar* ScrollBar(orientation direction) const;
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();
    void SetResizingMode(uint32 mode) { fResizingMode = mode; }
    uint32 ResizingMode() const { return fResizingMode; }
    virtual void SetFlags(uint32 flags) { fFlags = flags; }
    uint32 Flags() const { return fFlags; }

    virtual void Hide();
    virtual void Show();
    bool IsHidden() const;
    bool IsHidden(const BView* looking) const;

    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;
    BPoint ConvertToParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertFromParent(BRect rect) const;

    // State of drawing.
    virtual void SetViewColor(rgb_color color) { fViewColor = color; }
    void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetViewColor(make_color(r, g, b, a)); }
    rgb_color ViewColor() const { return fViewColor; }
    virtual void SetHighColor(rgb_color color) { fState.Current().high = color; }
    void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetHighColor(make_color(r, g, b, a)); }
    rgb_color HighColor() const { return fState.Current().high; }
    virtual void SetLowColor(rgb_color color) { fState.Current().low = color; }
    void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetLowColor(make_color(r, g, b, a)); }
    rgb_color LowColor() const { return fState.Current().low; }
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    void GetFontHeight(font_height* height) const;
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    virtual void SetDrawingMode(drawing_mode mode) { fState.Current().mode = mode; }
    drawing_mode DrawingMode() const { return fState.Current().mode; }
    void SetBlendingMode(source_alpha source, alpha_function function);
    void GetBlendingMode(source_alpha* source, alpha_function* function) const;
    virtual void SetPenSize(float size) { fState.Current().penSize = size; }
    float PenSize() const { return fState.Current().penSize; }
    void MovePenTo(BPoint point) { fState.Current().pen = point; }
    void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
    void MovePenBy(float dx, float dy) { fState.Current().pen += BPoint(dx, dy); }
    BPoint PenLocation() const { return fState.Current().pen; }
    void PushState();
    void PopState();

    // Drawing, in the view's coordinates, clipped to what of it shows.
    void FillRect(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, const pattern& stroke = B_SOLID_HIGH);
    void StrokeLine(BPoint start, BPoint end, const pattern& stroke = B_SOLID_HIGH);
    void StrokeLine(BPoint end, const pattern& stroke = B_SOLID_HIGH);
    void FillEllipse(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void StrokeEllipse(BRect rect, const pattern& stroke = B_SOLID_HIGH);
    void FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& fill = B_SOLID_HIGH);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
        const pattern& stroke = B_SOLID_HIGH);
    void InvertRect(BRect rect);
    // Text from the pen location (or the point), which then moves past it.
    void DrawString(const char* string);
    void DrawString(const char* string, BPoint baseline);
    void DrawString(const char* string, int32 length, BPoint baseline);
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
    void DrawBitmapAsync(const BBitmap* bitmap, BPoint where) { DrawBitmap(bitmap, where); }

    void Invalidate();
    void Invalidate(BRect rect);
    // Presents what was drawn outside Draw now.
    void Flush() const;
    void Sync() const;

    // The pointer in view coordinates and the buttons held. With checkQueue, a
    // pointer message still waiting in the window's queue answers first (a
    // pointer move is taken out of the queue, a release is left in it).
    void GetMouse(BPoint* location, uint32* buttons, bool checkQueue = true);
    // During a press: every pointer event goes to this view until release.
    status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
    status_t SetEventMask(uint32 mask, uint32 options = 0);
    uint32 EventMask() const { return fEventMask; }

    // Starts dragging a copy of the message while the pointer is held; it is
    // dropped, as from this application, on the view where the pointer is let
    // go. The rectangle (or the bitmap, which the view takes and deletes) is
    // what the user drags.
    void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
    void DragMessage(BMessage* message, BBitmap* image, BPoint offset, BHandler* replyTo = nullptr);

    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;

    // Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void DrawAfterChildren(BRect updateRect);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void WindowActivated(bool active);
    virtual void Pulse();
    void MessageReceived(BMessage* message) override;

private:
    // The window adopts, draws and hit-tests its tree through the members below.
    friend class BWindow;
    friend struct kit::ViewAccess;
    // A scroll bar tells its target that it scrolls it.
    friend class BScrollBar;

    // Drawing the tree into a painter whose image holds the root of this tree at
    // its origin; dirty is in the root's coordinates.
    void DrawTree(kit::Painter& painter, BRect dirty);
    // Where the view's own 0, 0 lies in the root's coordinates.
    BPoint OriginInRoot() const;
    // The part of the view that shows, in the root's coordinates.
    BRect VisibleInRoot() const;
    // The deepest shown view at a point of this view's coordinates.
    BView* ViewAt(BPoint where);
    // Called by the window as it adopts or drops the tree.
    void AttachTree(BWindow* window);
    void DetachTree();
    void CallAllAttached();
    void CallAllDetached();
    // Called by a scroll bar as it takes or leaves this view as its target.
    void SetScrollBar(orientation direction, BScrollBar* bar);

    BFont& CurrentFont() { return fState.Current().font; }
    const BFont& CurrentFont() const { return fState.Current().font; }
    // The painter to draw with now, drawing with this view's state; null when
    // nothing of the view shows.
    kit::Painter* PainterForDrawing();
    BMessenger ReplyMessenger(BHandler* replyTo) const;
    void SetFrame(BRect frame);
    void ParentResized(float dw, float dh);
    void InvalidateInParent(BRect frameInParent);
    bool IsHiddenInTree() const;
    const BView* RootOf() const;

    BRect fFrame;
    BPoint fScrollOrigin;
    uint32 fResizingMode;
    uint32 fFlags;
    BView* fParent = nullptr;
    std::vector<BView*> fChildren;
    BWindow* fWindow = nullptr;
    int32 fHideLevel = 0;

    rgb_color fViewColor = make_color(255, 255, 255);
    // The colours, mode, pen and font, with the states PushState saved.
    kit::DrawingStateStack fState;
    uint32 fEventMask = 0;
    kit::Painter* fPainter = nullptr;
    BScrollBar* fHorizontalBar = nullptr;
    BScrollBar* fVerticalBar = nullptr;

protected:
    // A subclass that finds its own part of an archive damaged says so here.
    void MarkArchiveDamaged() { fRebuiltWhole = false; }

private:
    bool fRebuiltWhole = true;
};
