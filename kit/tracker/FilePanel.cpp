/*
 * Gives callers on any thread access to the panel's window, which does the actual work. The
 * methods that touch the window's state take its lock for their own length, then read or set a
 * field or call the window's matching method. Setters do nothing when the lock cannot be had. The
 * window calls back through SendMessage, WasHidden and SelectionChanged, the hooks for a derived
 * class.
 */
#include <tracker/FilePanel.h>

#include <app/Message.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <tracker/private/FilePanelWindow.h>

namespace {

// Holds the panel's window locked for the length of a call.
class WindowLock {
public:
    // Remembers whether Lock succeeded, so the destructor releases only a lock that was taken.
    explicit WindowLock(BWindow* window) : fWindow(window), fLocked(window->Lock()) {}
    ~WindowLock()
    {
        if (fLocked)
            fWindow->Unlock();
    }
    explicit operator bool() const { return fLocked; }

private:
    BWindow* fWindow;
    bool fLocked;
};

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
    uint32, bool allowMultipleSelection, BMessage* message, BRefFilter* filter, bool modal,
    bool hideWhenDone)
    : fMode(mode),
      fWindow(new kit::FilePanelWindow(this, mode, allowMultipleSelection, modal))
{
    if (target != nullptr)
        fWindow->target = *target;
    if (message != nullptr)
        fWindow->message = std::make_unique<BMessage>(*message);
    fWindow->filter = filter;
    fWindow->hideWhenDone = hideWhenDone;
    // Comes last because it fills the list, and filling it asks the filter set above.
    SetPanelDirectory(directory);
}

BFilePanel::~BFilePanel()
{
    // Quit ends the window and its lock with it, so WindowLock does not fit here: its destructor
    // would unlock a window that is gone.
    if (fWindow->Lock())
        fWindow->Quit();
}

void BFilePanel::Show()
{
    if (WindowLock lock{fWindow})
        fWindow->ShowPanel();
}

void BFilePanel::Hide()
{
    if (WindowLock lock{fWindow})
        fWindow->HidePanel();
}

bool BFilePanel::IsShowing() const
{
    WindowLock lock{fWindow};
    return lock && !fWindow->IsHidden();
}

BWindow* BFilePanel::Window() const
{
    return fWindow;
}

BMessenger BFilePanel::Messenger() const
{
    WindowLock lock{fWindow};
    // The copy is made before lock goes out of scope and releases the window.
    return fWindow->target;
}

void BFilePanel::SetTarget(BMessenger target)
{
    if (WindowLock lock{fWindow})
        fWindow->target = target;
}

void BFilePanel::SetMessage(BMessage* message)
{
    // Null drops the copy, and the window goes back to the default message of its mode.
    if (WindowLock lock{fWindow})
        fWindow->message = message != nullptr ? std::make_unique<BMessage>(*message) : nullptr;
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
    if (WindowLock lock{fWindow}) {
        fWindow->filter = filter;
        // The entries shown were chosen by the previous filter.
        fWindow->Reload();
    }
}

BRefFilter* BFilePanel::RefFilter() const
{
    WindowLock lock{fWindow};
    return fWindow->filter;
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
    if (WindowLock lock{fWindow}; lock && label != nullptr)
        fWindow->SetButtonLabel(button, label);
}

void BFilePanel::SetSaveText(const char* text)
{
    if (WindowLock lock{fWindow}; lock && text != nullptr)
        fWindow->SetSaveText(text);
}

void BFilePanel::SetHideWhenDone(bool hide)
{
    if (WindowLock lock{fWindow})
        fWindow->hideWhenDone = hide;
}

bool BFilePanel::HidesWhenDone() const
{
    WindowLock lock{fWindow};
    return fWindow->hideWhenDone;
}

void BFilePanel::SetPanelDirectory(const char* path)
{
    if (WindowLock lock{fWindow})
        fWindow->SetFolder(path != nullptr ? path : "");
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
    BPath path;
    if (ref != nullptr)
        path.SetTo(ref);
    SetPanelDirectory(path.InitCheck() == B_OK ? path.Path() : "");
}

void BFilePanel::SetPanelDirectory(const BEntry* entry)
{
    BPath path;
    if (entry != nullptr)
        entry->GetPath(&path);
    SetPanelDirectory(path.InitCheck() == B_OK ? path.Path() : "");
}

void BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
    BEntry entry;
    if (directory != nullptr && directory->GetEntry(&entry) == B_OK)
        SetPanelDirectory(&entry);
    else
        SetPanelDirectory(static_cast<const char*>(nullptr));
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
    if (ref == nullptr)
        return;
    WindowLock lock{fWindow};
    get_ref_for_path(fWindow->Folder().c_str(), ref);
}

void BFilePanel::Refresh()
{
    if (WindowLock lock{fWindow})
        fWindow->Reload();
}

void BFilePanel::SendMessage(const BMessenger* messenger, BMessage* message)
{
    // The window calls this while locked and before it hides. An override may change the message
    // or hold it back; the hiding does not depend on it.
    if (messenger != nullptr && message != nullptr)
        messenger->SendMessage(message);
}

void BFilePanel::WasHidden() {}
void BFilePanel::SelectionChanged() {}
