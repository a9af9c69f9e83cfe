#pragma once

#include <string>
#include <support/SupportDefs.h>

#include "app/private/LooperRegistry.h"

class BMessage;

// Other processes reach a looper, or a thread waiting for a reply, through a
// named port whose name encodes the team and the port id that messengers carry:
// "kit:TEAM:PORT". Messages travel flattened, with kMessageCode as port code.
namespace kit::remote {

constexpr int32 kMessageCode = 'kmsg';

team_id this_team();
std::string port_name(team_id team, port_id port);

// Makes a looper reachable from other processes; a thread of its own reads the
// named port and queues what arrives. Does nothing when already published.
status_t publish_looper(const LooperCoreRef& core);
// Ends what publish_looper started; call after the looper's queue is closed.
void unpublish_looper(port_id port);

// Writes the message, flattened, to the named port of (team, port).
status_t write(team_id team, port_id port, const BMessage& message, bigtime_t timeout);
bool reachable(team_id team, port_id port);

// Reads one flattened message from a port this process owns. B_BAD_DATA for
// something that is not a message (it is consumed and dropped).
status_t read(port_id port, BMessage* message, bigtime_t timeout);

} // namespace kit::remote
