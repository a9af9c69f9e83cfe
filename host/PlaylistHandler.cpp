/*
 * Serves the playlist to other programs through scripting messages. ResolveSpecifier claims
 * requests for the entry property, MessageReceived checks the command together with the form of
 * its specifier, and one of the two request methods or ReplyError sends the answer. The playlist
 * is borrowed and read without a lock, so it must outlive the handler and must not change on
 * another thread during a request.
 */
#include "host/PlaylistHandler.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <cstring>
#include <support/Errors.h>

#include "host/Playlist.h"
#include "player/OrbeatProtocol.h"

namespace {

// A client whose queue is full loses this answer rather than stall the player.
constexpr bigtime_t kReplyDeliveryTimeout = 100000;

} // namespace

PlaylistHandler::PlaylistHandler(const Playlist* playlist)
    : BHandler("Orbeat Playlist"), fPlaylist(playlist)
{
}

BHandler* PlaylistHandler::ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
    int32 what, const char* property)
{
    // Returning this handler ends the search for a target, so the message is delivered to
    // MessageReceived here.
    if (property != nullptr && strcmp(property, kOrbeatEntryProperty) == 0)
        return this;
    return BHandler::ResolveSpecifier(message, index, specifier, what, property);
}

void PlaylistHandler::MessageReceived(BMessage* message)
{
    int32 index = -1;
    BMessage specifier;
    int32 form = 0;
    const char* property = nullptr;
    if (message->what != B_COUNT_PROPERTIES && message->what != B_GET_PROPERTY) {
        BHandler::MessageReceived(message);
        return;
    }
    if (message->GetCurrentSpecifier(&index, &specifier, &form, &property) != B_OK
        || property == nullptr || strcmp(property, kOrbeatEntryProperty) != 0) {
        ReplyError(message, B_BAD_SCRIPT_SYNTAX, "unknown property");
        return;
    }
    // Each command takes just one form: a count addresses the property directly, a get names an
    // index. A count with an index, for example, is answered with an error.
    if (message->what == B_COUNT_PROPERTIES && form == B_DIRECT_SPECIFIER)
        CountRequested(message);
    else if (message->what == B_GET_PROPERTY && form == B_INDEX_SPECIFIER)
        GetRequested(message, specifier);
    else
        ReplyError(message, B_BAD_SCRIPT_SYNTAX, "unsupported specifier");
}

void PlaylistHandler::CountRequested(BMessage* request)
{
    BMessage reply(B_REPLY);
    reply.AddInt32("result", fPlaylist->Count());
    reply.AddInt32("error", B_OK);
    // The cast picks the SendReply overload that takes a handler, here none. The timeout is in
    // microseconds, so the wait is at most a tenth of a second.
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}

void PlaylistHandler::GetRequested(BMessage* request, const BMessage& specifier)
{
    int32 index = -1;
    const Playlist::Entry* entry = nullptr;
    // A missing index and one out of range both leave entry null and get the same error.
    if (specifier.FindInt32("index", &index) == B_OK)
        entry = fPlaylist->At(index);
    if (entry == nullptr) {
        ReplyError(request, B_BAD_INDEX, "no such entry");
        return;
    }
    BMessage reply(B_REPLY);
    reply.AddString("filename", entry->path.c_str());
    reply.AddString("title", entry->title.c_str());
    reply.AddInt32("time", entry->time);
    reply.AddBool("played", entry->played);
    // One more than the index asked for: index 0 answers with 1.
    reply.AddInt32("nr", entry->nr);
    reply.AddInt32("error", B_OK);
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}

void PlaylistHandler::ReplyError(BMessage* request, status_t error, const char* text)
{
    // The different message code lets the sender tell a failure from an answer before reading any
    // field.
    BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
    reply.AddInt32("error", error);
    reply.AddString("message", text);
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}
