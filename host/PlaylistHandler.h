#pragma once

#include <app/Handler.h>

class Playlist;

// Answers the scripting requests on "Entry" of "Playlist": B_COUNT_PROPERTIES
// with "result", B_GET_PROPERTY of an index with the entry's fields. A request
// it cannot answer gets an error reply.
class PlaylistHandler : public BHandler {
public:
    explicit PlaylistHandler(const Playlist* playlist);

    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
        const char* property) override;
    void MessageReceived(BMessage* message) override;

private:
    void CountRequested(BMessage* request);
    void GetRequested(BMessage* request, const BMessage& specifier);
    void ReplyError(BMessage* request, status_t error, const char* text);

    const Playlist* fPlaylist;
};
