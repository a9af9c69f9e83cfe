/*
 * Turns Space and the side arrows into commands for the window and leaves the other keys to the
 * list.
 */
#include "host/PlaylistView.h"

#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "host/OrbeatCommands.h"

PlaylistView::PlaylistView(BRect frame)
    : BListView(frame, "Playlist", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES)
{
    // The list owns this message and sends a copy when a row is invoked.
    SetInvocationMessage(new BMessage(kCmdSelect));
}

void PlaylistView::KeyDown(const char* bytes, int32 numBytes)
{
    // A code of 0 means that the key is not one of ours.
    BMessage command(0);
    if (numBytes == 1 && bytes[0] == B_SPACE)
        command.what = kCmdPlayPause;
    else if (numBytes == 1 && (bytes[0] == B_LEFT_ARROW || bytes[0] == B_RIGHT_ARROW)) {
        command.what = kCmdSeek;
        command.AddInt32("delta", bytes[0] == B_LEFT_ARROW ? -kSeekStep : kSeekStep);
    }
    if (command.what != 0 && Window() != nullptr)
        Window()->PostMessage(&command);
    else
        BListView::KeyDown(bytes, numBytes);
}
