/*
 * Writes a message to standard output as readable text for debugging. One function walks the
 * fields and their items, and another prints a single item by its type. The two call each other
 * for nested messages, passing an indent that grows by one level each time. Output is flushed
 * once, after the outermost message is complete.
 */
#include <app/Message.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include <storage/EntryRef.h>

namespace {

// Shows a four-byte code as characters, highest byte first: 0x41424344 gives 'ABCD', while the
// value 1 has no printable byte and gives '....'.
std::string code_text(uint32 code)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char(code >> shift);
        // Bytes from 0x80 up fail this test whether char is signed (negative) or unsigned (too
        // large), so they become dots too.
        text += (c >= 0x20 && c < 0x7f) ? c : '.';
    }
    return text + "'";
}

// Declared ahead because print_value and print_message call each other.
void print_message(const BMessage& message, int indent);

// Prints one item on the rest of the current line (a nested message on the lines
// that follow).
void print_value(const BMessage& message, const char* name, type_code type, int32 index,
    ssize_t size, int indent)
{
    // The status of the finders is ignored: an item that cannot be read prints as the default its
    // variable starts with, such as 0 or false.
    switch (type) {
    case B_BOOL_TYPE: {
        bool value = false;
        message.FindBool(name, index, &value);
        std::printf("bool(%s)\n", value ? "true" : "false");
        break;
    }
    case B_INT8_TYPE: {
        int8 value = 0;
        message.FindInt8(name, index, &value);
        std::printf("int8(%d)\n", value);
        break;
    }
    case B_INT16_TYPE: {
        int16 value = 0;
        message.FindInt16(name, index, &value);
        std::printf("int16(%d)\n", value);
        break;
    }
    case B_INT32_TYPE: {
        int32 value = 0;
        message.FindInt32(name, index, &value);
        std::printf("int32(%" PRId32 ")\n", value);
        break;
    }
    case B_INT64_TYPE: {
        int64 value = 0;
        message.FindInt64(name, index, &value);
        std::printf("int64(%" PRId64 ")\n", value);
        break;
    }
    case B_FLOAT_TYPE: {
        float value = 0;
        message.FindFloat(name, index, &value);
        std::printf("float(%g)\n", value);
        break;
    }
    case B_DOUBLE_TYPE: {
        double value = 0;
        message.FindDouble(name, index, &value);
        std::printf("double(%g)\n", value);
        break;
    }
    case B_STRING_TYPE: {
        const char* value = "";
        message.FindString(name, index, &value);
        // The size counts the stored terminator, so "abc" added by AddString shows as 4 bytes.
        std::printf("string(\"%s\", %zd bytes)\n", value, size);
        break;
    }
    case B_POINT_TYPE: {
        BPoint value;
        message.FindPoint(name, index, &value);
        std::printf("BPoint(x:%g, y:%g)\n", value.x, value.y);
        break;
    }
    case B_RECT_TYPE: {
        BRect value;
        message.FindRect(name, index, &value);
        std::printf("BRect(l:%g, t:%g, r:%g, b:%g)\n", value.left, value.top, value.right,
            value.bottom);
        break;
    }
    case B_POINTER_TYPE: {
        void* value = nullptr;
        message.FindPointer(name, index, &value);
        std::printf("pointer(%p)\n", value);
        break;
    }
    case B_REF_TYPE: {
        entry_ref value;
        message.FindRef(name, index, &value);
        // A null name must not reach %s, so it prints as empty text.
        std::printf("entry_ref(device:%" PRIu64 ", directory:%" PRIu64 ", name:\"%s\")\n",
            uint64(value.device), uint64(value.directory), value.name ? value.name : "");
        break;
    }
    case B_MESSAGE_TYPE: {
        BMessage nested;
        message.FindMessage(name, index, &nested);
        // The nested heading continues the current line. Its closing brace lines up with the
        // field's name: at indent 0, both stand 4 columns in.
        print_message(nested, indent + 1);
        break;
    }
    default:
        std::printf("%s, %zd bytes\n", code_text(type).c_str(), size);
        break;
    }
}

void print_message(const BMessage& message, int indent)
{
    std::string pad(size_t(indent) * 4, ' ');
    std::printf("BMessage(%s) {\n", code_text(message.what).c_str());
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // The outer loop counts names and ends at the first index GetInfo refuses; the inner one
    // counts the items under that name.
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        for (int32 index = 0; index < count; index++) {
            ssize_t size = 0;
            // Asks for the size alone, by passing null for the data.
            message.FindData(name, type, index, nullptr, &size);
            std::printf("%s    %s[%" PRId32 "] = ", pad.c_str(), name, index);
            print_value(message, name, type, index, size, indent);
        }
    }
    std::printf("%s}\n", pad.c_str());
}

} // namespace

void BMessage::PrintToStream() const
{
    print_message(*this, 0);
    // Pushes buffered text out now, so it is not lost if the program crashes soon after.
    std::fflush(stdout);
}
