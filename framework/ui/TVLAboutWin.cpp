/*
 * Wraps one About view, sizes the window to it and passes texts, preferences and the language
 * table through. The title joins two table texts around the view's application name, read when the
 * title is built: SetAppInfo does not rebuild it, so a name given after SetLLTRef needs another
 * SetWinTitle.
 */
#include "framework/ui/TVLAboutWin.h"

#include <app/Message.h>
#include <support/Autolock.h>

#include "framework/LLT.h"
#include "framework/ui/SimpleAboutView.h"

TTVLAboutWin::TTVLAboutWin(BRect frame, TTVLAboutView* view)
    : TTVLDlgWin(frame, "", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fView(view != nullptr ? view : new TSimpleAboutView(frame.OffsetToCopy(0, 0), nullptr))
{
    fView->MoveTo(0, 0);
    // With the view at the origin, its right and bottom equal its width and height.
    ResizeTo(fView->Frame().right, fView->Frame().bottom);
    AddMainChild(fView);
}

// The window's own notices (codes beginning with an underscore that are not
// system messages) go to the About view.
void TTVLAboutWin::MessageReceived(BMessage* message)
{
    // A four-character code keeps its first character in the top byte.
    bool underscore = (message->what >> 24) == '_';
    if (underscore && !message->IsSystem()) {
        PostMessage(message, fView);
        return;
    }
    TTVLDlgWin::MessageReceived(message);
}

status_t TTVLAboutWin::SetLLTRef(TLLT* table)
{
    fLLT = table;
    SetWinTitle();
    fView->SetLLTRef(table);
    return B_OK;
}

status_t TTVLAboutWin::Update()
{
    return fView->Update();
}

status_t TTVLAboutWin::SetIAPRef(tovali::TInterAppPrefs* prefs)
{
    return fView->SetIAPRef(prefs);
}

status_t TTVLAboutWin::SetAppInfo(const char* name, const char* version, const char* author)
{
    return fView->SetAppInfo(name, version, author);
}

void TTVLAboutWin::SetWinTitle()
{
    // The title may be set from another thread, so the window is locked first.
    BAutolock lock(this);
    if (fLLT == nullptr || !lock.IsLocked())
        return;
    std::string title = std::string(fLLT->Text("About_Win_Win_Title_1")) + fView->AppName()
        + fLLT->Text("About_Win_Win_Title_2");
    SetTitle(title.c_str());
}
