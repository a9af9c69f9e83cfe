#pragma once

#include <app/Messenger.h>
#include <storage/EntryRef.h>
#include <storage/NodeInfo.h>
#include <support/SupportDefs.h>

class BList;
class BMessage;

// What the roster knows of a running application.
struct app_info {
    thread_id thread = -1;
    team_id team = -1;
    port_id port = -1;
    uint32 flags = 0;
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH] = {};
};

// The running applications of this user, in every process, found by signature;
// broadcasting to them; launching applications, documents and web addresses.
class BRoster {
public:
    bool IsRunning(const char* signature) const;
    team_id TeamFor(const char* signature) const;
    status_t GetAppInfo(const char* signature, app_info* info) const;
    status_t GetRunningAppInfo(team_id team, app_info* info) const;
    // The program file of an application: the running one's, else the program
    // registered to launch it (kit::register_launcher).
    status_t FindApp(const char* signature, entry_ref* app) const;
    // Adds the team ids (as pointer-sized integers) of the running applications.
    void GetAppList(BList* teams) const;
    void GetAppList(const char* signature, BList* teams) const;

    // Sends a copy to every running application, this process's included.
    status_t Broadcast(BMessage* message) const;
    status_t Broadcast(BMessage* message, BMessenger replyTo) const;

    // An application by signature, through the program registered for it
    // (kit::register_launcher); a running one answers B_ALREADY_RUNNING. A
    // message with "argv" strings passes them to the program as its arguments.
    status_t Launch(const char* signature, BMessage* initialMessage = nullptr,
        team_id* appTeam = nullptr) const;
    // An application by signature with these arguments; for any other type (a
    // document type, "text/html" for a web address) the arguments go to the
    // desktop's opener, xdg-open.
    status_t Launch(const char* mimeType, int argc, const char* const* args,
        team_id* appTeam = nullptr) const;
    // A document, with the desktop's opener; the message is not passed on.
    status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
        team_id* appTeam = nullptr) const;
};

extern const BRoster* be_roster;
