// The typed adders, finders, replacers and testers of plain values. A plain value is
// kept as its bytes in host order (the kit builds only for little-endian hosts, see
// MessageCodec.cpp), so one copy moves it in and out.
#include <app/Message.h>

#include <cstring>

namespace {

// Serves the typed finders below. T must be the type that the adder stored under the same type
// code, because sizeof(T) bytes are copied whatever size the item reports. On failure the caller's
// value is left alone, so it can be set to a default before the call.
template <typename T>
status_t find_value(const BMessage& message, const char* name, type_code type, int32 index,
    T* value)
{
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = message.FindData(name, type, index, &data, &size);
    if (status == B_OK && value != nullptr)
        std::memcpy(value, data, sizeof(T));
    return status;
}

} // namespace

// The bytes of the structure are stored as they lie in memory. Its layout is therefore part of the
// stored form, and changing BRect would make older flattened items unreadable.
status_t BMessage::AddRect(const char* name, BRect value)
{
    return AddItem(name, B_RECT_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindRect(const char* name, BRect* value) const
{
    return find_value(*this, name, B_RECT_TYPE, 0, value);
}

// Several rectangles can share one name; index picks one in the order they were added, counting
// from 0.
status_t BMessage::FindRect(const char* name, int32 index, BRect* value) const
{
    return find_value(*this, name, B_RECT_TYPE, index, value);
}

// Changes item 0 and leaves any further items under the name as they are.
status_t BMessage::ReplaceRect(const char* name, BRect value)
{
    return ReplaceItem(name, B_RECT_TYPE, 0, &value, sizeof(value));
}

// The size passed equals the one AddRect used, which keeps the items of the field equally long.
status_t BMessage::ReplaceRect(const char* name, int32 index, BRect value)
{
    return ReplaceItem(name, B_RECT_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasRect(const char* name, int32 index) const
{
    return HasData(name, B_RECT_TYPE, index);
}

// Stored as raw structure bytes like a rectangle, but under its own type code, so the adder and
// the finder must be a matching pair.
status_t BMessage::AddPoint(const char* name, BPoint value)
{
    return AddItem(name, B_POINT_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const
{
    return find_value(*this, name, B_POINT_TYPE, 0, value);
}

// A null value pointer skips the copy and leaves a plain test for the item.
status_t BMessage::FindPoint(const char* name, int32 index, BPoint* value) const
{
    return find_value(*this, name, B_POINT_TYPE, index, value);
}

status_t BMessage::ReplacePoint(const char* name, BPoint value)
{
    return ReplaceItem(name, B_POINT_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint value)
{
    return ReplaceItem(name, B_POINT_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
    return HasData(name, B_POINT_TYPE, index);
}

// Takes one byte per item. The value -1 is stored as 0xff and comes back as -1, since the finder
// copies it into a signed int8.
status_t BMessage::AddInt8(const char* name, int8 value)
{
    return AddItem(name, B_INT8_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindInt8(const char* name, int8* value) const
{
    return find_value(*this, name, B_INT8_TYPE, 0, value);
}

// Copies exactly one byte, so the target must be an int8; a pointer to a wider integer cast to fit
// would keep its upper bytes.
status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
    return find_value(*this, name, B_INT8_TYPE, index, value);
}

status_t BMessage::ReplaceInt8(const char* name, int8 value)
{
    return ReplaceItem(name, B_INT8_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
    return ReplaceItem(name, B_INT8_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
    return HasData(name, B_INT8_TYPE, index);
}

// Two bytes, lowest first: 258, which is 0x0102, is stored as 02 01.
status_t BMessage::AddInt16(const char* name, int16 value)
{
    return AddItem(name, B_INT16_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindInt16(const char* name, int16* value) const
{
    return find_value(*this, name, B_INT16_TYPE, 0, value);
}

// Reads two bytes back in the same order, with no conversion from items of other widths.
status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
    return find_value(*this, name, B_INT16_TYPE, index, value);
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
    return ReplaceItem(name, B_INT16_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
    return ReplaceItem(name, B_INT16_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasInt16(const char* name, int32 index) const
{
    return HasData(name, B_INT16_TYPE, index);
}

// Four bytes per item. An argument of another integer type is converted to int32 before this
// method sees it, so a larger value has already lost its upper bits.
status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddItem(name, B_INT32_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return find_value(*this, name, B_INT32_TYPE, 0, value);
}

// Looks for items stored as int32. A reader has to use the width the writer chose, as the type
// code is part of the lookup.
status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return find_value(*this, name, B_INT32_TYPE, index, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceItem(name, B_INT32_TYPE, 0, &value, sizeof(value));
}

// The replacement also goes in under the int32 type code, so this does not serve to change a
// field's type.
status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return ReplaceItem(name, B_INT32_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
    return HasData(name, B_INT32_TYPE, index);
}

// Eight bytes per item, for values that do not fit in 32 bits: 4294967296 is stored as 00 00 00 00
// 01 00 00 00.
status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddItem(name, B_INT64_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return find_value(*this, name, B_INT64_TYPE, 0, value);
}

// Fills all eight bytes of the target, so it must be a full int64 and not a smaller integer behind
// a cast.
status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return find_value(*this, name, B_INT64_TYPE, index, value);
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
    return ReplaceItem(name, B_INT64_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return ReplaceItem(name, B_INT64_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
    return HasData(name, B_INT64_TYPE, index);
}

// The four bytes of the float are kept unchanged: 1.0 is stored as 00 00 80 3f. A double passed in
// is rounded to float first, so 0.1 does not come back as the same double.
status_t BMessage::AddFloat(const char* name, float value)
{
    return AddItem(name, B_FLOAT_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return find_value(*this, name, B_FLOAT_TYPE, 0, value);
}

// Gives back the exact bits that were added, including those of a NaN or a negative zero.
status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return find_value(*this, name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
    return ReplaceItem(name, B_FLOAT_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return ReplaceItem(name, B_FLOAT_TYPE, index, &value, sizeof(value));
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
    return HasData(name, B_FLOAT_TYPE, index);
}

// Keeps the eight bytes of the double, so there is no rounding on the way in or out; 1.0 ends in
// the bytes f0 3f.
status_t BMessage::AddDouble(const char* name, double value)
{
    return AddItem(name, B_DOUBLE_TYPE, &value, sizeof(value), true);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
    return find_value(*this, name, B_DOUBLE_TYPE, 0, value);
}

// Must be paired with AddDouble; a value added by AddFloat has another type code and just four
// bytes.
status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
    return find_value(*this, name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::ReplaceDouble(const char* name, double value)
{
    return ReplaceItem(name, B_DOUBLE_TYPE, 0, &value, sizeof(value));
}

// Writes eight bytes over the item at index, the length that AddDouble gave it.
status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
    return ReplaceItem(name, B_DOUBLE_TYPE, index, &value, sizeof(value));
}

// Tests for one item and not for the name alone: with two doubles stored, index 1 is present and
// index 2 is not.
bool BMessage::HasDouble(const char* name, int32 index) const
{
    return HasData(name, B_DOUBLE_TYPE, index);
}
