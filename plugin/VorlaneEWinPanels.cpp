// The main window's open and save panels and the folder they share.

#include "plugin/VorlaneEWin.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/OS.h>
#include <tracker/FilePanel.h>

#include "editor/VorlaneEView.h"
#include "framework/LLT.h"
#include "framework/NextMsg.h"
#include "framework/ui/FilePanelPriority.h"
#include "plugin/CustomPanel.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/VorlaneShared.h"

namespace {

// A panel in use runs at display priority; put away, at low priority.
constexpr int32 kPanelInUsePriority = B_DISPLAY_PRIORITY;
// Cancel sets this and the next opening of the same panel raises it again, as a panel object is
// kept between uses.
constexpr int32 kPanelPutAwayPriority = B_LOW_PRIORITY;

// Gives an empty string when the panel's folder has no usable path; StorePanelFolder then leaves
// the stored folder alone.
std::string folder_of(const BFilePanel& panel)
{
    entry_ref ref;
    panel.GetPanelDirectory(&ref);
    BPath path(&ref);
    return path.InitCheck() == B_OK ? path.Path() : "";
}

// The title is set under the lock because the panel's window runs in a thread of its own; if the
// lock fails, the title stays as it was and the button labels are still set.
void label_panel(BFilePanel* panel, const char* titleKey, const char* defaultKey)
{
    if (panel->Window()->Lock()) {
        panel->Window()->SetTitle(gLLT->Text(titleKey));
        panel->Window()->Unlock();
    }
    panel->SetButtonLabel(B_CANCEL_BUTTON, gLLT->Text("Button_Cancel"));
    panel->SetButtonLabel(B_DEFAULT_BUTTON, gLLT->Text(defaultKey));
}

} // namespace

// The panel is built once: it allows several files to be chosen, is not modal and hides when done
// instead of being deleted, so the pointer stays good for the next use.
void TVorlaneEWin::MItemOpenClicked()
{
    if (fOpenPanel == nullptr) {
        BMessenger target(this);
        fOpenPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &target, nullptr, 0, true,
            nullptr, nullptr, false, true);
        // fOpenPanel must be set by now, since the folder and label helpers work on the member and
        // do nothing while it is null.
        SetOpenPanelFolder();
        SetOpenPanelLabel();
    } else {
        tovali::set_file_panel_priority(fOpenPanel.get(), kPanelInUsePriority);
    }
    fOpenPanel->Show();
}

void TVorlaneEWin::MItemSaveAsClicked(BMessage* message)
{
    BMessage save(B_SAVE_REQUESTED);
    if (fSavePanel == nullptr) {
        BMessenger target(this);
        fSavePanel = std::make_unique<TVorlaneESavePanel>(&target);
        SetSavePanelFolder();
        SetSavePanelLabel();
    } else {
        tovali::set_file_panel_priority(fSavePanel.get(), kPanelInUsePriority);
    }
    // The request that needed this save (opening another file, quitting) goes
    // on only once the panel's save has succeeded.
    tovali::copy_next_msg(&save, *message);
    // The message is set anew for each use, so a follow-up request carried by an earlier save is
    // not run again.
    fSavePanel->SetMessage(&save);
    TLyricsInfo document = fEditorView->CurrentLyricsInfo();
    // Encoding and line ends are taken from the current document at each opening, while the tag
    // separator comes from the exit state.
    fSavePanel->SetEncoding(document.encoding);
    fSavePanel->SetCRType(document.crType);
    fSavePanel->SetTagSeparator(gExitState->tagSeparator);
    SetSavePanelFileName();
    fSavePanel->Show();
}

// Puts the cancelled panel at low priority and hands its folder to the other one. The save panel
// is compared as a BFilePanel pointer, because a pointer to the derived class need not hold the
// same address.
void TVorlaneEWin::Cancel(BMessage* message)
{
    // Only a panel of this window is touched; the pointer is compared, never
    // followed, before that.
    void* source = nullptr;
    if (message->FindPointer("source", &source) != B_OK || source == nullptr)
        return;
    if (source == fOpenPanel.get()) {
        tovali::set_file_panel_priority(fOpenPanel.get(), kPanelPutAwayPriority);
        // Named for the target: this copies the open panel's folder into the save panel, and does
        // nothing if that one has not been made.
        SetSavePanelFolder();
    } else if (source == static_cast<BFilePanel*>(fSavePanel.get())) {
        tovali::set_file_panel_priority(fSavePanel.get(), kPanelPutAwayPriority);
        SetOpenPanelFolder();
    }
}

void TVorlaneEWin::SetOpenPanelFolder()
{
    SetFilePanelFolder(fSavePanel.get(), fOpenPanel.get());
}

void TVorlaneEWin::SetSavePanelFolder()
{
    SetFilePanelFolder(fOpenPanel.get(), fSavePanel.get());
}

// The source may be null, in which case the folder stored in the exit state is used; with a null
// target there is nothing to set, and that panel gets its folder when it is made.
void TVorlaneEWin::SetFilePanelFolder(BFilePanel* source, BFilePanel* target)
{
    if (target == nullptr)
        return;
    if (source == nullptr) {
        target->SetPanelDirectory(gExitState->filePanelFolder.c_str());
        return;
    }
    entry_ref folder;
    source->GetPanelDirectory(&folder);
    target->SetPanelDirectory(&folder);
}

// Returns -1 when the panel does not exist yet; MItemOpenClicked labels it on creation, in the
// language then current.
int32 TVorlaneEWin::SetOpenPanelLabel()
{
    if (fOpenPanel == nullptr)
        return -1;
    label_panel(fOpenPanel.get(), "Open_Panel_Title", "Button_Open");
    return 0;
}

int32 TVorlaneEWin::SetSavePanelLabel()
{
    if (fSavePanel == nullptr)
        return -1;
    label_panel(fSavePanel.get(), "Save_Panel_Title", "Button_Save");
    return 0;
}

// The name field belongs to the panel's window, so it is searched for and changed under that
// window's lock. If no text control with the expected name is found, the panel keeps the name it
// shows.
void TVorlaneEWin::SetSavePanelFileName()
{
    BWindow* panel = fSavePanel->Window();
    if (!panel->Lock())
        return;
    BView* background = panel->ChildAt(0);
    auto* name = dynamic_cast<BTextControl*>(
        background != nullptr ? background->FindView("text view") : nullptr);
    if (name != nullptr) {
        TLyricsInfo document = fEditorView->CurrentLyricsInfo();
        name->SetText(document.ref.name != nullptr ? document.ref.name : "");
        name->MakeFocus(true);
        // With the whole name selected, typing replaces it.
        name->TextView()->SelectAll();
    }
    panel->Unlock();
}

// When both panels exist the save panel's folder is the one kept. When neither was made, or no
// path could be had, the earlier stored folder stays.
void TVorlaneEWin::StorePanelFolder()
{
    std::string folder;
    if (fOpenPanel != nullptr)
        folder = folder_of(*fOpenPanel);
    if (fSavePanel != nullptr)
        folder = folder_of(*fSavePanel);
    if (!folder.empty())
        gExitState->filePanelFolder = folder;
}
