#pragma once

#include <string>
#include <string_view>
#include <support/SupportDefs.h>

class BMessage;

namespace kit {

// The flattened form of a message; the layout is described in MessageCodec.cpp.
class MessageCodec {
public:
    // Nested messages deeper than this below the outermost one are refused.
    static constexpr int kMaxDepth = 64;
    // The fixed part of every flattened message.
    static constexpr size_t kHeaderSize = 64;

    static size_t FlattenedSize(const BMessage& message);
    // Writes exactly FlattenedSize(message) bytes.
    static void Write(const BMessage& message, char* buffer);
    static std::string Flatten(const BMessage& message);

    // Reads a flattened message of exactly the size its header states, which must
    // not exceed size. Every length is checked against what is left. On success
    // the message is stored in into (when not null); on failure into is untouched
    // and the result is B_NOT_A_MESSAGE (wrong magic) or B_BAD_DATA.
    static status_t Unflatten(const char* data, size_t size, int depth, BMessage* into);

    // The total size a flattened message's header states, or 0 when the bytes do
    // not start a flattened message of a known version.
    static size_t StatedSize(const char* header, size_t available);

    // Whether bytes are a valid item of a field of the given type.
    static bool ValidItem(type_code type, std::string_view item, int depth);

    // The string item name[0] of a valid flattened message, as a pointer into flat,
    // or null when there is none or it lacks its NUL.
    static const char* FindString(const std::string& flat, const char* name);
};

} // namespace kit
