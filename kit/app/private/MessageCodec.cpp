// The flattened form of a message, as archive files and ports carry it.
//
// Every integer is written little-endian, byte by byte; floats as the bits of
// their IEEE-754 single-precision form.
//
//   header (64 bytes)
//     uint32  magic 'KMSG' (0x4B4D5347)
//     uint32  layout version, 1
//     uint32  total size in bytes, header included
//     uint32  what
//     int32   index of the current specifier, -1 for none
//     int32   routing: target token, reply team, reply port, reply token,
//             source team
//     uint32  routing flags: 0x01 preferred target, 0x02 reply to preferred,
//             0x04 source waiting, 0x08 replied, 0x10 is reply, 0x20 delivered,
//             0x40 dropped
//     float   drop point x, y; drop offset x, y
//     uint32  number of fields
//   then every field, in field order
//     uint32  type code
//     uint8   flags: 0x01 every item has the same size
//     uint32  name length, then the name's bytes (no NUL)
//     uint32  number of items, at least 1
//     then every item: uint32 size, then the item's bytes
//
// Item bytes are the field's own byte form: plain values in host order (so the
// layout requires a little-endian host, checked below), strings with their NUL,
// nested messages flattened in this same layout, file references as device and
// directory (64-bit) and the leaf name with its NUL, messengers as team, port,
// token (32-bit) and a preferred byte, pointers as 64 bits.
//
// A reader trusts nothing: each length is checked against the bytes left, names
// are unique, fixed-size types have their size, nested messages are read through
// to kMaxDepth levels, and the fields must fill the stated size exactly.
#include "app/private/MessageCodec.h"

#include <bit>
#include <cstring>
#include <vector>

#include <app/Message.h>
#include <app/message/MessageField.h>

static_assert(std::endian::native == std::endian::little,
    "message items are kept in host order, which the flattened layout fixes as little-endian");

namespace kit {

namespace {

constexpr uint32 kMagic = 0x4B4D5347;
constexpr uint32 kVersion = 1;

constexpr uint32 kPreferredTarget = 0x01;
constexpr uint32 kReplyToPreferred = 0x02;
constexpr uint32 kSourceWaiting = 0x04;
constexpr uint32 kReplied = 0x08;
constexpr uint32 kIsReply = 0x10;
constexpr uint32 kDelivered = 0x20;
constexpr uint32 kDropped = 0x40;
constexpr uint32 kAllRoutingFlags = 0x7f;

constexpr uint8 kFixedSizeFlag = 0x01;

class Writer {
public:
    explicit Writer(char* buffer) : fOut(reinterpret_cast<uint8*>(buffer)) {}

    void U8(uint8 value) { *fOut++ = value; }
    void U32(uint32 value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            *fOut++ = uint8(value >> shift);
    }
    void F32(float value) { U32(std::bit_cast<uint32>(value)); }
    void Bytes(const std::string& bytes)
    {
        std::memcpy(fOut, bytes.data(), bytes.size());
        fOut += bytes.size();
    }

private:
    uint8* fOut;
};

class Reader {
public:
    Reader(const char* data, size_t size)
        : fIn(reinterpret_cast<const uint8*>(data)), fLeft(size) {}

    size_t Left() const { return fLeft; }

    bool U8(uint8* value)
    {
        if (fLeft < 1)
            return false;
        *value = *fIn++;
        fLeft--;
        return true;
    }
    bool U32(uint32* value)
    {
        if (fLeft < 4)
            return false;
        *value = uint32(fIn[0]) | uint32(fIn[1]) << 8 | uint32(fIn[2]) << 16
            | uint32(fIn[3]) << 24;
        fIn += 4;
        fLeft -= 4;
        return true;
    }
    bool I32(int32* value)
    {
        uint32 bits;
        if (!U32(&bits))
            return false;
        *value = int32(bits);
        return true;
    }
    bool F32(float* value)
    {
        uint32 bits;
        if (!U32(&bits))
            return false;
        *value = std::bit_cast<float>(bits);
        return true;
    }
    bool Bytes(size_t size, std::string_view* bytes)
    {
        if (fLeft < size)
            return false;
        *bytes = std::string_view(reinterpret_cast<const char*>(fIn), size);
        fIn += size;
        fLeft -= size;
        return true;
    }

private:
    const uint8* fIn;
    size_t fLeft;
};

struct FieldView {
    uint32 type = 0;
    uint8 flags = 0;
    std::string_view name;
    std::vector<std::string_view> items;
};

struct Header {
    uint32 size = 0;
    uint32 what = 0;
    int32 currentSpecifier = -1;
    MessageRouting routing;
    uint32 fieldCount = 0;
};

uint32 routing_flags(const MessageRouting& routing)
{
    return (routing.preferredTarget ? kPreferredTarget : 0)
        | (routing.replyToPreferred ? kReplyToPreferred : 0)
        | (routing.sourceWaiting ? kSourceWaiting : 0) | (routing.replied ? kReplied : 0)
        | (routing.isReply ? kIsReply : 0) | (routing.delivered ? kDelivered : 0)
        | (routing.dropped ? kDropped : 0);
}

void set_routing_flags(MessageRouting* routing, uint32 flags)
{
    routing->preferredTarget = flags & kPreferredTarget;
    routing->replyToPreferred = flags & kReplyToPreferred;
    routing->sourceWaiting = flags & kSourceWaiting;
    routing->replied = flags & kReplied;
    routing->isReply = flags & kIsReply;
    routing->delivered = flags & kDelivered;
    routing->dropped = flags & kDropped;
}

// Reads and checks the header; the reader is then limited to the stated size.
status_t read_header(const char* data, size_t size, Header* header, Reader* body)
{
    Reader in(data, size);
    uint32 magic = 0;
    if (!in.U32(&magic))
        return B_BAD_DATA;
    if (magic != kMagic)
        return B_NOT_A_MESSAGE;
    uint32 version = 0;
    if (!in.U32(&version) || version != kVersion || !in.U32(&header->size))
        return B_BAD_DATA;
    if (header->size < MessageCodec::kHeaderSize || header->size > size)
        return B_BAD_DATA;
    MessageRouting& routing = header->routing;
    uint32 flags = 0;
    bool complete = in.U32(&header->what) && in.I32(&header->currentSpecifier)
        && in.I32(&routing.targetToken) && in.I32(&routing.replyTeam)
        && in.I32(&routing.replyPort) && in.I32(&routing.replyToken)
        && in.I32(&routing.sourceTeam) && in.U32(&flags) && in.F32(&routing.dropPoint.x)
        && in.F32(&routing.dropPoint.y) && in.F32(&routing.dropOffset.x)
        && in.F32(&routing.dropOffset.y) && in.U32(&header->fieldCount);
    if (!complete || (flags & ~kAllRoutingFlags) != 0 || header->currentSpecifier < -1)
        return B_BAD_DATA;
    set_routing_flags(&routing, flags);
    *body = Reader(data + MessageCodec::kHeaderSize, header->size - MessageCodec::kHeaderSize);
    return B_OK;
}

// Reads one field. With validate, every item is checked for its type, nested
// messages at the given depth; without, the bytes are known to have been checked.
bool read_field(Reader* in, int depth, bool validate, FieldView* field)
{
    uint32 nameLength = 0;
    uint32 count = 0;
    if (!in->U32(&field->type) || !in->U8(&field->flags) || !in->U32(&nameLength)
        || !in->Bytes(nameLength, &field->name) || !in->U32(&count))
        return false;
    if (field->type == B_ANY_TYPE || (field->flags & ~kFixedSizeFlag) != 0 || count == 0)
        return false;
    bool fixed = field->flags & kFixedSizeFlag;
    if (fixed_item_size(field->type) != 0 && !fixed)
        return false;
    // Each item takes at least its 4-byte size, so a count the input cannot hold
    // fails here before anything is reserved for it.
    if (count > in->Left() / 4)
        return false;
    field->items.reserve(count);
    for (uint32 i = 0; i < count; i++) {
        uint32 size = 0;
        std::string_view item;
        if (!in->U32(&size) || !in->Bytes(size, &item))
            return false;
        if (fixed && !field->items.empty() && size != field->items.front().size())
            return false;
        if (validate && !MessageCodec::ValidItem(field->type, item, depth))
            return false;
        field->items.push_back(item);
    }
    return true;
}

bool has_field(const std::vector<MessageField>& fields, std::string_view name)
{
    for (const MessageField& field : fields) {
        if (field.name == name)
            return true;
    }
    return false;
}

} // namespace

size_t MessageCodec::FlattenedSize(const BMessage& message)
{
    size_t size = kHeaderSize;
    for (const MessageField& field : message.fFields) {
        size += 4 + 1 + 4 + field.name.size() + 4;
        for (const std::string& item : field.items)
            size += 4 + item.size();
    }
    return size;
}

void MessageCodec::Write(const BMessage& message, char* buffer)
{
    Writer out(buffer);
    const MessageRouting& routing = message.fRouting;
    out.U32(kMagic);
    out.U32(kVersion);
    out.U32(uint32(FlattenedSize(message)));
    out.U32(message.what);
    out.U32(uint32(message.fCurrentSpecifier));
    out.U32(uint32(routing.targetToken));
    out.U32(uint32(routing.replyTeam));
    out.U32(uint32(routing.replyPort));
    out.U32(uint32(routing.replyToken));
    out.U32(uint32(routing.sourceTeam));
    out.U32(routing_flags(routing));
    out.F32(routing.dropPoint.x);
    out.F32(routing.dropPoint.y);
    out.F32(routing.dropOffset.x);
    out.F32(routing.dropOffset.y);
    out.U32(uint32(message.fFields.size()));
    for (const MessageField& field : message.fFields) {
        out.U32(field.type);
        out.U8(field.fixedSize ? kFixedSizeFlag : 0);
        out.U32(uint32(field.name.size()));
        out.Bytes(field.name);
        out.U32(uint32(field.items.size()));
        for (const std::string& item : field.items) {
            out.U32(uint32(item.size()));
            out.Bytes(item);
        }
    }
}

std::string MessageCodec::Flatten(const BMessage& message)
{
    std::string flat(FlattenedSize(message), '\0');
    Write(message, flat.data());
    return flat;
}

status_t MessageCodec::Unflatten(const char* data, size_t size, int depth, BMessage* into)
{
    if (data == nullptr || depth > kMaxDepth)
        return B_BAD_DATA;
    Header header;
    Reader in(nullptr, 0);
    status_t status = read_header(data, size, &header, &in);
    if (status != B_OK)
        return status;
    BMessage message(header.what);
    message.fRouting = header.routing;
    message.fCurrentSpecifier = header.currentSpecifier;
    int32 specifierCount = 0;
    for (uint32 i = 0; i < header.fieldCount; i++) {
        FieldView view;
        if (!read_field(&in, depth + 1, true, &view) || has_field(message.fFields, view.name))
            return B_BAD_DATA;
        if (view.name == "specifiers" && view.type == B_MESSAGE_TYPE)
            specifierCount = int32(view.items.size());
        MessageField field;
        field.name = view.name;
        field.type = view.type;
        field.fixedSize = view.flags & kFixedSizeFlag;
        if (into != nullptr)
            field.items.assign(view.items.begin(), view.items.end());
        message.fFields.push_back(std::move(field));
    }
    if (in.Left() != 0 || header.currentSpecifier >= specifierCount)
        return B_BAD_DATA;
    if (into != nullptr)
        into->Swap(message);
    return B_OK;
}

size_t MessageCodec::StatedSize(const char* header, size_t available)
{
    Reader in(header, available);
    uint32 magic = 0;
    uint32 version = 0;
    uint32 size = 0;
    if (!in.U32(&magic) || !in.U32(&version) || !in.U32(&size))
        return 0;
    return magic == kMagic && version == kVersion ? size : 0;
}

bool MessageCodec::ValidItem(type_code type, std::string_view item, int depth)
{
    size_t fixedSize = fixed_item_size(type);
    if (fixedSize != 0)
        return item.size() == fixedSize;
    switch (type) {
    case B_REF_TYPE:
        return item.size() == 16 || (item.size() > 16 && item.back() == '\0');
    case B_MESSAGE_TYPE:
        return Unflatten(item.data(), item.size(), depth, nullptr) == B_OK
            && StatedSize(item.data(), item.size()) == item.size();
    default:
        return true;
    }
}

const char* MessageCodec::FindString(const std::string& flat, const char* name)
{
    Header header;
    Reader in(nullptr, 0);
    if (read_header(flat.data(), flat.size(), &header, &in) != B_OK)
        return nullptr;
    for (uint32 i = 0; i < header.fieldCount; i++) {
        FieldView view;
        if (!read_field(&in, 0, false, &view))
            return nullptr;
        if (view.name == name && view.type == B_STRING_TYPE) {
            std::string_view item = view.items.front();
            return item.empty() || item.back() != '\0' ? nullptr : item.data();
        }
    }
    return nullptr;
}

} // namespace kit
