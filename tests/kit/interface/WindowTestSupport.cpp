/*
 * Gives tests views and a window holder to drive the interface kit and read back what it did.
 * RecordingView turns hook calls into log lines, and ShownWindow waits for the kit to go idle,
 * then copies that log under the window's lock. SquaresView answers keys with pixels instead, so a
 * test can look at what was presented.
 */
#include "WindowTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace test {

RecordingView::RecordingView(BRect frame, const char* name, uint32 mode, uint32 flags)
    : BView(frame, name, mode, flags)
{
}

void RecordingView::Note(const std::string& what, BPoint where)
{
    char text[64];
    std::snprintf(text, sizeof(text), " %g,%g", where.x, where.y);
    log.push_back(what + text);
}

void RecordingView::KeyDown(const char* bytes, int32 numBytes)
{
    log.push_back("KeyDown " + std::string(bytes, size_t(numBytes)));
    // The hook is handed the bytes alone, so the other key fields come from the message being
    // dispatched.
    BMessage* message = Window()->CurrentMessage();
    message->FindInt32("modifiers", &modifiers);
    message->FindInt32("raw_char", &rawChar);
    message->FindInt32("key", &key);
    message->FindInt64("when", &when);
}

void RecordingView::MouseDown(BPoint where)
{
    Note("MouseDown", where);
    // A mask set inside MouseDown holds until the button is released.
    if (trackOnDown)
        SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    if (getMouseOnDown)
        GetMouse(&seenWhere, &seenButtons, checkQueue);
}

void RecordingView::MouseUp(BPoint where)
{
    Note("MouseUp", where);
}

void RecordingView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    // The order follows the transit codes, 0 to 3; the mask keeps the index inside the table.
    static const char* kTransit[] = {"entered", "inside", "exited", "outside"};
    Note(std::string("MouseMoved ") + kTransit[transit & 3], where);
}

void RecordingView::FrameResized(float width, float height)
{
    Note("FrameResized", BPoint(width, height));
}

void RecordingView::FrameMoved(BPoint where)
{
    Note("FrameMoved", where);
}

void RecordingView::WindowActivated(bool active)
{
    log.push_back(active ? "Activated" : "Deactivated");
}

void RecordingView::AttachedToWindow()
{
    log.push_back("AttachedToWindow");
}

void RecordingView::AllAttached()
{
    log.push_back("AllAttached");
}

void RecordingView::DetachedFromWindow()
{
    log.push_back("DetachedFromWindow");
}

void RecordingView::MessageReceived(BMessage* message)
{
    received.push_back(message->what);
}

ShownWindow::ShownWindow(BWindow* window) : fWindow(window)
{
    fWindow->Show();
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

ShownWindow::~ShownWindow()
{
    // Quit needs the lock and deletes the window, so no Unlock follows.
    if (fWindow->Lock())
        fWindow->Quit();
}

std::vector<std::string> ShownWindow::Log(RecordingView* view)
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    fWindow->Lock();
    std::vector<std::string> copy = view->log;
    fWindow->Unlock();
    return copy;
}

SquaresView::SquaresView(BRect frame) : BView(frame, "squares", B_FOLLOW_ALL, B_WILL_DRAW)
{
    SetViewColor(0, 0, 255);
}

BRect SquaresView::Square(int32 index)
{
    // BRect includes its edges: square 0 covers x 20 to 39, square 1 covers 60 to 79.
    return BRect(20 + index * 40, 30, 39 + index * 40, 49);
}

void SquaresView::Draw(BRect)
{
    SetHighColor(255, 0, 0);
    for (int32 i = 0; i < fSquares; i++)
        FillRect(Square(i));
}

void SquaresView::KeyDown(const char*, int32)
{
    // The count is raised before the redraw, so Draw already includes the new square.
    Invalidate(Square(fSquares++));
}

} // namespace test
