/*
 * Runs a looper that holds the preferences and lyrics windows and stands between them, the shared
 * preferences file and the editor. Requests that open a window read the file afresh and bring the
 * language up to date first. Edits from the preferences window are stored, applied to the lyrics
 * window and announced to the editor. The editor's lines are gathered in one preview, from which a
 * lyrics window made later starts. Direct calls into a window already running are made under its
 * lock.
 */
#include "displayer/VorlaneDCommMan.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <cstring>
#include <nodemonitor/NodeMonitor.h>
#include <storage/Entry.h>

#include "displayer/DisplayerLanguage.h"
#include "displayer/SharedPrefsFile.h"
#include "displayer/VorlaneLyricsWin.h"
#include "displayer/VorlanePrefWin.h"
#include "framework/NodeMonitorHandler.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"

// The window's lyrics button posts its own constant to this manager; if the two codes differed,
// MessageReceived would not reach ShowLyrics.
static_assert(TVorlaneDCommMan::kShowLyrics == TVorlanePrefWin::kMsgShowLyrics);

namespace {

constexpr const char* kPrefRequestsProperty = "PrefRequests";
constexpr uint32 kMsgLanguageFileChanged = 'Dlfc';

void watch(const std::string& path, TNodeMonitorHandler* handler)
{
    node_ref node;
    if (BEntry(path.c_str(), false).GetNodeRef(&node) == B_OK)
        watch_node(&node, B_WATCH_ALL, handler);
}

} // namespace

TVorlaneDCommMan::TVorlaneDCommMan()
    : TCommMan("VorlaneD Communication Manager", "VorlaneE Communication Manager"),
      fLanguageWatcher(std::make_unique<TNodeMonitorHandler>(kMsgLanguageFileChanged))
{
    AddHandler(fLanguageWatcher.get());
}

TVorlaneDCommMan::~TVorlaneDCommMan()
{
    // The windows go while the target of the preferences window's messages still exists; the
    // watcher is detached before its unique_ptr deletes it.
    CloseWindow(reinterpret_cast<BWindow**>(&fPrefWin));
    CloseWindow(reinterpret_cast<BWindow**>(&fLyricsWin));
    stop_watching(fLanguageWatcher.get());
    RemoveHandler(fLanguageWatcher.get());
}

void TVorlaneDCommMan::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgShowPrefWindow:
        PrefWindowRequested(message);
        break;
    case kChangePrefs:
        ChangePrefs(message);
        break;
    case TVorlanePrefWin::kMsgPrefsEdited:
        StoreAndAnnounce(*message);
        break;
    case kShowLyrics:
        ShowLyrics();
        break;
    case kMsgPreviewLines:
    case kMsgPreviewEnded:
        PreviewChanged(message);
        break;
    case kMsgLanguageFileChanged:
        // Clearing the flag gets past the same-name test in UseLanguage, so the file is read
        // again.
        fLanguageLoaded = false;
        UseLanguage(fLanguageFile);
        break;
    case B_GET_PROPERTY:
        PrefRequestsAsked(message);
        break;
    default:
        TCommMan::MessageReceived(message);
    }
}

void TVorlaneDCommMan::PrefWindowRequested(BMessage* message)
{
    fPrefRequests++;
    fLastBeside = false;
    message->FindBool("BesideDlg", &fLastBeside);
    fLastFrame = BRect();
    // Without the dialog's frame there is nothing to stand beside, and the window is centred.
    if (fLastBeside && message->FindRect("WinFrame", &fLastFrame) != B_OK)
        fLastBeside = false;
    TPref prefs;
    load_shared_prefs(&prefs);
    UseLanguage(prefs.langFile);
    if (fPrefWin == nullptr)
        fPrefWin = new TVorlanePrefWin(this, displayer_languages(), fTexts);
    if (fPrefWin->Lock()) {
        fPrefWin->Open(prefs, fLastBeside, fLastFrame);
        fPrefWin->Unlock();
    }
}

void TVorlaneDCommMan::ShowLyrics()
{
    TPref prefs;
    load_shared_prefs(&prefs);
    UseLanguage(prefs.langFile);
    if (fLyricsWin == nullptr) {
        // The window copies the preview and keeps the copy current from the messages
        // PreviewChanged passes on.
        fLyricsWin = new TVorlaneLyricsWin(prefs, fTexts, fPreview);
        fLyricsWin->Show();
    } else if (fLyricsWin->Lock()) {
        if (fLyricsWin->IsHidden())
            fLyricsWin->Show();
        fLyricsWin->Activate();
        fLyricsWin->Unlock();
    }
}

void TVorlaneDCommMan::PreviewChanged(BMessage* message)
{
    if (!fPreview.Apply(*message)) {
        // Out of step with the editor: it sends the whole document again.
        BMessage wanted(kMsgPreviewWanted);
        SendMessage(&wanted);
    }
    if (fLyricsWin != nullptr)
        fLyricsWin->PostMessage(message);
}

void TVorlaneDCommMan::UseLanguage(const std::string& langFile)
{
    // Copied before the assignment below: on a reload langFile refers to fLanguageFile itself.
    std::string name = language_file_name(langFile);
    if (fLanguageLoaded && name == fLanguageFile)
        return;
    fLanguageFile = name;
    fLanguageLoaded = true;
    // Watched before it is read, so that a change made while it is read
    // still brings a notice.
    WatchLanguage();
    fTexts = load_displayer_language(name);
    if (fPrefWin != nullptr && fPrefWin->Lock()) {
        fPrefWin->SetLanguage(fTexts);
        fPrefWin->Unlock();
    }
    if (fLyricsWin != nullptr && fLyricsWin->Lock()) {
        fLyricsWin->SetLanguage(fTexts);
        fLyricsWin->Unlock();
    }
}

void TVorlaneDCommMan::WatchLanguage()
{
    // The old watches are dropped first, or the previous language's file would still bring
    // notices.
    stop_watching(fLanguageWatcher.get());
    std::string folder = displayer_language_folder();
    // The folder reports files coming, going and being renamed; the file's own node reports writes
    // in place.
    watch(folder, fLanguageWatcher.get());
    if (!fLanguageFile.empty())
        watch(folder + "/" + fLanguageFile, fLanguageWatcher.get());
}

bool TVorlaneDCommMan::StoreAndAnnounce(const BMessage& changed)
{
    // Nothing is applied or announced unless the file was written; the preferences are then read
    // back from it.
    if (!save_shared_prefs(changed))
        return false;
    TPref prefs;
    load_shared_prefs(&prefs);
    UseLanguage(prefs.langFile);
    if (fLyricsWin != nullptr && fLyricsWin->Lock()) {
        fLyricsWin->SetPrefs(prefs);
        fLyricsWin->Unlock();
    }
    bool sent = true;
    // The &= keeps a failed send in the result without stopping the remaining notices.
    for (BMessage& notice : split_by_notice(changed))
        sent &= SendMessage(&notice) == B_OK;
    return sent;
}

void TVorlaneDCommMan::ChangePrefs(BMessage* message)
{
    int32 notice = 0;
    bool saved = message->FindInt32("notice", &notice) == B_OK;
    BMessage keys(*message);
    // What is left in the message is stored as preference keys, so the notice code must come out
    // first.
    keys.RemoveName("notice");
    saved = saved && save_shared_prefs(keys);
    if (saved) {
        keys.what = uint32(notice);
        saved = SendMessage(&keys) == B_OK;
    }
    if (message->IsSourceWaiting()) {
        BMessage reply(B_REPLY);
        // B_OK means both stored and sent; a request without "notice" is answered with B_ERROR and
        // stores nothing.
        reply.AddInt32("error", saved ? B_OK : B_ERROR);
        message->SendReply(&reply);
    }
}

void TVorlaneDCommMan::PrefRequestsAsked(BMessage* message)
{
    int32 index = 0;
    BMessage specifier;
    int32 form = 0;
    const char* property = nullptr;
    BMessage reply(B_REPLY);
    if (message->GetCurrentSpecifier(&index, &specifier, &form, &property) == B_OK
        && property != nullptr && strcmp(property, kPrefRequestsProperty) == 0) {
        reply.AddInt32("result", fPrefRequests);
        reply.AddBool("BesideDlg", fLastBeside);
        reply.AddRect("WinFrame", fLastFrame);
    } else {
        reply.what = B_MESSAGE_NOT_UNDERSTOOD;
        reply.AddInt32("error", B_BAD_SCRIPT_SYNTAX);
    }
    message->SendReply(&reply);
}
