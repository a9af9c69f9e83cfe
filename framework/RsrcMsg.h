#pragma once

#include <app/Message.h>

class BEntry;
class BResources;

namespace tovali {

// A message read from resources (a 'MSGG' resource found by name) or from a file
// that holds one flattened message. A read that fails leaves the message as it
// was.
class TRsrcMsg : public BMessage {
public:
    TRsrcMsg() = default;

    // The running program's own resources.
    status_t SetToResource(const char* name);
    status_t SetToResource(BResources* resources, const char* name);
    status_t SetToFile(const BEntry& file);
};

} // namespace tovali
