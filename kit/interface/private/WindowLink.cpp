#include <interface/private/WindowLink.h>

#include "app/private/LooperRegistry.h"
#include <app/Message.h>
#include <interface/Window.h>
#include <interface/private/DropDelivery.h>
#include <interface/private/InputMessages.h>
#include "support/private/KitKeyMaker.h"

namespace kit {

WindowLink::WindowLink(BWindow* window, std::shared_ptr<LooperCore> core, BRect frame,
    uint32 workspaces)
    : fWindow(window), fCore(std::move(core)), fFrame(frame), fWorkspaces(workspaces)
{
}

WindowLink::~WindowLink()
{
    // The native window unregisters from the display as it goes: no report
    // reaches this link after that.
    StopDelivery();
    fNative.reset();
}

WindowLink* WindowLink::Of(const BWindow* window)
{
    return window != nullptr ? window->fLink.get() : nullptr;
}

void WindowLink::Open(const std::string& title, const WindowStyle& style)
{
    fNative = display().CreateWindow(this, title, Frame(), style);
}

BRect WindowLink::Frame() const
{
    std::lock_guard<std::mutex> lock(fFrameLock);
    return fFrame;
}

void WindowLink::SetFrame(BRect frame)
{
    std::lock_guard<std::mutex> lock(fFrameLock);
    fFrame = frame;
}

void WindowLink::SetSize(float width, float height)
{
    std::lock_guard<std::mutex> lock(fFrameLock);
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
}

void WindowLink::DisplayEventArrived(const DisplayEvent& event)
{
    if (!fDelivering.load())
        return;
    // A move counts as soon as the display reports it, so that whoever the
    // window-moved notice reaches (its filters first) finds the frame moved.
    if (event.kind == DisplayEvent::Kind::WindowMoved) {
        std::lock_guard<std::mutex> lock(fFrameLock);
        fFrame.OffsetTo(event.frame.LeftTop());
    }
    auto queued = std::make_unique<BMessage>(message_for_event(event));
    if (event.kind == DisplayEvent::Kind::FilesDropped || event.kind == DisplayEvent::Kind::TextDropped) {
        // Files that are gone, or addresses that name no local file, drop nothing.
        if (event.kind == DisplayEvent::Kind::FilesDropped && !queued->HasRef("refs"))
            return;
        mark_dropped(*queued, event.screenWhere, DropSource::OtherApplication);
    }
    if (event.kind == DisplayEvent::Kind::WorkspacesChanged) {
        uint32 old = fWorkspaces.exchange(event.workspaces);
        if (old == event.workspaces)
            return;
        queued->AddInt32("be:old", int32(old));
    }
    // Input never waits for room in a busy window's queue: the display reports
    // under its own lock, which the window needs to present.
    fCore->queue.Push(kit::kit_key(), queued, 0, true);
}

} // namespace kit
