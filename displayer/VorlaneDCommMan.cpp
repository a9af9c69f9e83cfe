#include "displayer/VorlaneDCommMan.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <cstring>
#include <storage/Entry.h>

#include "framework/TVLMix.h"
#include "plugin/MessageCodes.h"
#include "plugin/Pref.h"
#include "plugin/VorlaneShared.h"

namespace {

constexpr const char* kPrefRequestsProperty = "PrefRequests";

bool save_shared_prefs(const BMessage& keys)
{
    BEntry file;
    if (!tovali::get_entry(kSharedPrefsFile, &file, tovali::BASE_DIR_SETTINGS, kSharedFolder))
        return false;
    TPref prefs;
    prefs.Load(file);
    prefs.Unarchive(keys);
    return prefs.Save(file);
}

} // namespace

TVorlaneDCommMan::TVorlaneDCommMan()
    : TCommMan("VorlaneD Communication Manager", "VorlaneE Communication Manager")
{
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
    case B_GET_PROPERTY:
        PrefRequestsAsked(message);
        break;
    default:
        TCommMan::MessageReceived(message);
    }
}

void TVorlaneDCommMan::PrefWindowRequested(BMessage* message)
{
    // The preferences window itself is not part of this add-on yet; the request
    // is taken and counted.
    fPrefRequests++;
    fLastBeside = false;
    message->FindBool("BesideDlg", &fLastBeside);
    fLastFrame = BRect();
    if (fLastBeside)
        message->FindRect("WinFrame", &fLastFrame);
}

void TVorlaneDCommMan::ChangePrefs(BMessage* message)
{
    int32 notice = 0;
    bool saved = message->FindInt32("notice", &notice) == B_OK;
    BMessage keys(*message);
    keys.RemoveName("notice");
    saved = saved && save_shared_prefs(keys);
    if (saved) {
        keys.what = uint32(notice);
        saved = SendMessage(&keys) == B_OK;
    }
    if (message->IsSourceWaiting()) {
        BMessage reply(B_REPLY);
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
