/*
 * Turns the player's state into a message and back, and works out the running position from it.
 * Each list travels as one repeated field whose index keeps the order, so Archive and Unarchive
 * must agree on field names and types. PositionAt counts from position and when as a pair, so the
 * two must be set together.
 */
#include "host/PlayerStatus.h"

#include <algorithm>
#include <app/Message.h>
#include <cstdint>
#include <support/OS.h>

#include "player/OrbeatInfo.h"

void PlayerStatus::Archive(BMessage* message) const
{
    for (const std::string& title : titles)
        message->AddString("title", title.c_str());
    for (const std::string& name : plugins)
        message->AddString("plugin", name.c_str());
    for (const std::string& description : descriptions)
        message->AddString("description", description.c_str());
    message->AddString("song", song.c_str());
    message->AddString("notice", notice.c_str());
    message->AddInt32("current", current);
    message->AddInt32("state", state);
    message->AddInt32("position", position);
    message->AddInt64("when", when);
    message->AddInt32("length", length);
}

void PlayerStatus::Unarchive(const BMessage& message)
{
    std::string text;
    titles.clear();
    for (int32 i = 0; message.FindString("title", i, &text) == B_OK; i++)
        titles.push_back(text);
    plugins.clear();
    for (int32 i = 0; message.FindString("plugin", i, &text) == B_OK; i++)
        plugins.push_back(text);
    descriptions.clear();
    for (int32 i = 0; message.FindString("description", i, &text) == B_OK; i++)
        descriptions.push_back(text);
    message.FindString("song", &song);
    message.FindString("notice", &notice);
    message.FindInt32("current", &current);
    message.FindInt32("state", &state);
    message.FindInt32("position", &position);
    message.FindInt64("when", &when);
    message.FindInt32("length", &length);
}

int32 PlayerStatus::PositionAt(bigtime_t now) const
{
    if (state != kOrbeatPlaying || when == 0)
        return position;
    // Times are in microseconds, positions in milliseconds: 60000 with 2500000 microseconds gone
    // by gives 62500, or 62000 if that is the length. A when later than now adds nothing, and the
    // sum is 64-bit so that it can be capped before it is narrowed.
    int64 carried = int64(position) + std::max<int64>(now - when, 0) / 1000;
    return int32(length > 0 ? std::min<int64>(carried, length) : std::min<int64>(carried, INT32_MAX));
}
