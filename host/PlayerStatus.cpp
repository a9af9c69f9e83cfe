#include "host/PlayerStatus.h"

#include <app/Message.h>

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
    message.FindInt32("length", &length);
}
