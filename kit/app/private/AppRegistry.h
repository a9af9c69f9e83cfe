#pragma once

#include <string>
#include <vector>
#include <storage/EntryRef.h>
#include <support/SupportDefs.h>

namespace kit::app_registry {

// The running applications of this user: one small file per application in a
// folder of the user's runtime directory, written by the application itself and
// checked against its published port when read, so that a crashed application's
// file does not count.
struct Entry {
    std::string signature;
    team_id team = -1;
    thread_id thread = -1;
    port_id port = -1;
};

status_t add(const Entry& entry);
void remove(team_id team);
std::vector<Entry> running();

// The reference of the program file that a running process of this user runs.
status_t program_ref(team_id team, entry_ref* ref);

} // namespace kit::app_registry
