/*
 * Draws the rows of one open menu in a window of its own and reports presses, releases and moves
 * to the tracker as messages. It works from copied rows, so drawing needs no access to the menu
 * from this thread. The selection travels the other way: the tracker decides it, locks the window
 * and sets it, and the view repaints the rows concerned.
 */
#include <interface/MenuWindow.h>

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/View.h>
#include "support/private/KitKeyMaker.h"

namespace kit {

namespace {

class MenuRowsView : public BView {
public:
    MenuRowsView(BRect frame, std::vector<MenuRowSnapshot> rows)
        : BView(frame, "menu rows", B_FOLLOW_ALL, B_WILL_DRAW), fRows(std::move(rows))
    {
        SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
    }

    void SetSelected(int32 index)
    {
        // Repeated calls with the same index cause no redraw. Otherwise the old and new rows are
        // invalidated, and an index outside the rows, such as -1, leaves none lit.
        if (index == fSelected)
            return;
        if (fSelected >= 0 && fSelected < int32(fRows.size()))
            Invalidate(fRows[size_t(fSelected)].frame);
        fSelected = index;
        if (fSelected >= 0 && fSelected < int32(fRows.size()))
            Invalidate(fRows[size_t(fSelected)].frame);
    }

    int32 Selected() const { return fSelected; }

    void Draw(BRect) override
    {
        StylePainter::MenuBackground(*this, Bounds(), false);
        for (size_t i = 0; i < fRows.size(); i++) {
            const MenuRowSnapshot& row = fRows[i];
            if (row.separator) {
                StylePainter::MenuSeparator(*this, row.frame);
                continue;
            }
            StylePainter::MenuRow face;
            face.label = row.label.c_str();
            face.shortcut = row.shortcut.c_str();
            face.selected = int32(i) == fSelected;
            face.enabled = row.enabled;
            face.marked = row.marked;
            face.submenu = row.submenu;
            StylePainter::MenuItem(*this, row.frame, face);
        }
    }

private:
    std::vector<MenuRowSnapshot> fRows;
    int32 fSelected = -1;
};

} // namespace

// B_AVOID_FOCUS leaves the keyboard with the owner's window, which passes the keys to the tracker.
MenuWindow::MenuWindow(BRect frame, const char* title, std::vector<MenuRowSnapshot> rows,
    BMessenger tracker)
    : BWindow(frame, title, B_BORDERED_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
          B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE
              | B_NOT_MINIMIZABLE),
      fTracker(tracker)
{
    // Must remain the first child: the selection methods cast ChildAt(0) to this type without a
    // check.
    AddChild(new MenuRowsView(Bounds(), std::move(rows)));
    GrabPointerWhileShown(kit_key());
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Every pointer event, inside the rows or not, is the tracker's to judge.
    if (message->what != B_MOUSE_DOWN && message->what != B_MOUSE_UP
        && message->what != B_MOUSE_MOVED) {
        BWindow::DispatchMessage(message, handler);
        return;
    }
    BPoint where;
    int32 buttons = 0;
    message->FindPoint("where", &where);
    message->FindInt32("buttons", &buttons);
    BMessage report(kMenuPointer);
    report.AddInt32("kind", int32(message->what));
    // Sent in screen coordinates, because the tracker compares the point with the frames of every
    // open level and with the bar.
    report.AddPoint("where", where + Frame().LeftTop());
    report.AddInt32("buttons", buttons);
    // With a timeout of zero, a full queue loses the report instead of blocking this window's
    // thread.
    fTracker.SendMessage(&report, static_cast<BHandler*>(nullptr), 0);
}

void MenuWindow::SetSelected(int32 index)
{
    // The caller must hold the window's lock, as the tracker does in Select(), because the view
    // draws in the window's thread.
    static_cast<MenuRowsView*>(ChildAt(0))->SetSelected(index);
}

int32 MenuWindow::Selected() const
{
    return static_cast<MenuRowsView*>(ChildAt(0))->Selected();
}

} // namespace kit
