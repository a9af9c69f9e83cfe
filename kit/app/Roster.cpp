#include "app/Roster.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <cstring>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/List.h>

#include "app/private/AppRegistry.h"
#include "app/private/Launcher.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"

namespace {

const BRoster sRoster;

// Clearing the whole structure first matters for the signature: strncpy copies at most one byte
// less than the array holds, so the last byte stays zero and a signature that is too long is cut
// but still terminated.
void fill_info(const kit::app_registry::Entry& entry, app_info* info)
{
    *info = app_info();
    info->thread = entry.thread;
    info->team = entry.team;
    info->port = entry.port;
    kit::app_registry::program_ref(entry.team, &info->ref);
    std::strncpy(info->signature, entry.signature.c_str(), sizeof(info->signature) - 1);
}

// This process's own application comes first among several of one signature.
bool find_running(const char* signature, app_info* info)
{
    if (signature == nullptr)
        return false;
    // A match here settles the answer: if the application cannot give its info, the registry is
    // not searched for another instance.
    if (be_app != nullptr && be_app->InitCheck() == B_OK && std::strcmp(be_app->Signature(), signature) == 0)
        return be_app->GetAppInfo(info) == B_OK;
    for (const kit::app_registry::Entry& entry : kit::app_registry::running()) {
        if (entry.signature == signature) {
            fill_info(entry, info);
            return true;
        }
    }
    return false;
}

// Reads "argv" items from index 0 until FindString fails, so items "a" and "b" give two words in
// that order. A null message gives an empty list.
std::vector<std::string> argv_of(const BMessage* message)
{
    std::vector<std::string> args;
    const char* word = nullptr;
    for (int32 i = 0; message != nullptr && message->FindString("argv", i, &word) == B_OK; i++)
        args.emplace_back(word);
    return args;
}

// The arguments are used only when a program is started, and the message only when an instance is
// already running. A caller that wants the words to arrive in both cases must supply both, as the
// Launch with argc does.
status_t launch_application(const char* signature, const std::vector<std::string>& args,
    const BMessage* message, team_id* appTeam)
{
    app_info running;
    if (find_running(signature, &running)) {
        if (appTeam != nullptr)
            *appTeam = running.team;
        // The cast only satisfies the parameter type: SendMessage copies the message and leaves
        // the original unchanged.
        if (message != nullptr)
            BMessenger(kit::kit_key(), running.team, running.port, -1, true)
                .SendMessage(const_cast<BMessage*>(message));
        // Tells the caller that no new program was started; appTeam then names the instance that
        // was already there.
        return B_ALREADY_RUNNING;
    }
    std::string program = kit::find_launcher(signature);
    if (program.empty())
        return B_LAUNCH_FAILED_APP_NOT_FOUND;
    return kit::start_program(program, args, appTeam);
}

} // namespace

const BRoster* be_roster = &sRoster;

bool BRoster::IsRunning(const char* signature) const
{
    app_info info;
    return find_running(signature, &info);
}

team_id BRoster::TeamFor(const char* signature) const
{
    app_info info;
    return find_running(signature, &info) ? info.team : B_ERROR;
}

status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
    if (signature == nullptr || info == nullptr)
        return B_BAD_VALUE;
    return find_running(signature, info) ? B_OK : B_ERROR;
}

status_t BRoster::FindApp(const char* signature, entry_ref* app) const
{
    if (signature == nullptr || app == nullptr)
        return B_BAD_VALUE;
    app_info running;
    // A running application whose program file has no name in its info falls through to the
    // registered launcher.
    if (find_running(signature, &running) && running.ref.name != nullptr) {
        *app = running.ref;
        return B_OK;
    }
    std::string program = kit::find_launcher(signature);
    if (program.empty() || get_ref_for_path(program.c_str(), app) != B_OK)
        return B_LAUNCH_FAILED_APP_NOT_FOUND;
    return B_OK;
}

status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    // This process is answered from its own application object instead of the registry.
    if (be_app != nullptr && team == kit::remote::this_team())
        return be_app->GetAppInfo(info);
    for (const kit::app_registry::Entry& entry : kit::app_registry::running()) {
        if (entry.team == team) {
            fill_info(entry, info);
            return B_OK;
        }
    }
    return B_BAD_TEAM_ID;
}

// The items are numbers in pointer form: cast them back through intptr_t and never dereference or
// free them.
void BRoster::GetAppList(BList* teams) const
{
    if (teams == nullptr)
        return;
    for (const kit::app_registry::Entry& entry : kit::app_registry::running())
        teams->AddItem(reinterpret_cast<void*>(intptr_t(entry.team)));
}

void BRoster::GetAppList(const char* signature, BList* teams) const
{
    if (teams == nullptr || signature == nullptr)
        return;
    for (const kit::app_registry::Entry& entry : kit::app_registry::running()) {
        if (entry.signature == signature)
            teams->AddItem(reinterpret_cast<void*>(intptr_t(entry.team)));
    }
}

// Answers to the broadcast go to this process's own application.
status_t BRoster::Broadcast(BMessage* message) const
{
    return Broadcast(message, be_app_messenger);
}

status_t BRoster::Broadcast(BMessage* message, BMessenger replyTo) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // A full or stuck application must not hold up the others.
    constexpr bigtime_t kDeliveryTimeout = 500000;
    // The timeout holds for each application in turn, so three that do not take the message can
    // delay the caller by three times that long. A failed send does not stop the loop, and B_OK
    // says only that each entry was tried.
    for (const kit::app_registry::Entry& entry : kit::app_registry::running())
        BMessenger(kit::kit_key(), entry.team, entry.port, -1, true)
            .SendMessage(message, replyTo, kDeliveryTimeout);
    return B_OK;
}

status_t BRoster::Launch(const char* signature, BMessage* initialMessage, team_id* appTeam) const
{
    if (signature == nullptr)
        return B_BAD_VALUE;
    // A B_ARGV_RECEIVED message merely carries the arguments, so it is not sent to a running
    // instance; a message with another code is. A newly started program gets the "argv" strings,
    // not the message itself.
    return launch_application(signature, argv_of(initialMessage),
        initialMessage != nullptr && initialMessage->what != B_ARGV_RECEIVED ? initialMessage : nullptr,
        appTeam);
}

status_t BRoster::Launch(const char* mimeType, int argc, const char* const* args, team_id* appTeam) const
{
    if (mimeType == nullptr || argc < 0 || (argc > 0 && args == nullptr))
        return B_BAD_VALUE;
    std::vector<std::string> words;
    for (int i = 0; i < argc; i++) {
        if (args[i] == nullptr)
            return B_BAD_VALUE;
        words.emplace_back(args[i]);
    }
    if (!kit::find_launcher(mimeType).empty() || IsRunning(mimeType)) {
        BMessage argv(B_ARGV_RECEIVED);
        for (const std::string& word : words)
            argv.AddString("argv", word.c_str());
        return launch_application(mimeType, words, words.empty() ? nullptr : &argv, appTeam);
    }
    if (words.empty())
        return B_LAUNCH_FAILED_APP_NOT_FOUND;
    return kit::start_opener(words, appTeam);
}

status_t BRoster::Launch(const entry_ref* ref, const BMessage*, team_id* appTeam) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    BPath path(ref);
    if (path.InitCheck() != B_OK)
        return B_ENTRY_NOT_FOUND;
    return kit::start_opener({path.Path()}, appTeam);
}
