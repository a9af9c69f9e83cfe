/*
 * Reads and writes the MIME type of a node through the attribute calls of BNode, checking the text
 * in both directions. The BNode is borrowed, not owned: it must outlive this object or be replaced
 * with SetTo.
 */
#include <storage/NodeInfo.h>

#include <cstring>
#include <storage/Node.h>

namespace {

const char kTypeAttribute[] = "mime_type";

// A MIME type: a supertype and a subtype of printable ASCII without blanks.
bool valid_type(const char* type, size_t length)
{
    // An empty type has no slash and fails here, so length - 1 below cannot wrap.
    const char* slash = static_cast<const char*>(std::memchr(type, '/', length));
    if (slash == nullptr || slash == type || slash == type + length - 1)
        return false;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(type[i]);
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

} // namespace

BNodeInfo::BNodeInfo(BNode* node)
{
    SetTo(node);
}

status_t BNodeInfo::SetTo(BNode* node)
{
    fNode = nullptr;
    if (node == nullptr)
        return fStatus = B_BAD_VALUE;
    if (node->InitCheck() != B_OK)
        return fStatus = node->InitCheck();
    fNode = node;
    return fStatus = B_OK;
}

status_t BNodeInfo::GetType(char* type) const
{
    if (type == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    char value[B_MIME_TYPE_LENGTH];
    ssize_t size = fNode->ReadAttr(kTypeAttribute, B_MIME_TYPE, 0, value, sizeof(value));
    if (size < 0)
        return status_t(size);
    // Some programs store the terminating NUL with the type.
    if (size > 0 && value[size - 1] == '\0')
        size--;
    // ReadAttr cuts a longer value to the buffer, so without a final NUL it arrives as
    // B_MIME_TYPE_LENGTH bytes and is refused. Anything shorter leaves room for the NUL added
    // below.
    if (size == 0 || size >= B_MIME_TYPE_LENGTH || !valid_type(value, size_t(size)))
        return B_BAD_DATA;
    std::memcpy(type, value, size_t(size));
    type[size] = '\0';
    return B_OK;
}

status_t BNodeInfo::SetType(const char* type)
{
    if (fStatus != B_OK)
        return fStatus;
    if (type == nullptr || type[0] == '\0') {
        status_t status = fNode->RemoveAttr(kTypeAttribute);
        // Removing a type that is not there counts as success.
        return status == B_ENTRY_NOT_FOUND ? B_OK : status;
    }
    size_t length = std::strlen(type);
    if (length >= size_t(B_MIME_TYPE_LENGTH) || !valid_type(type, length))
        return B_BAD_VALUE;
    // The NUL is not stored; GetType adds it again.
    ssize_t written = fNode->WriteAttr(kTypeAttribute, B_MIME_TYPE, 0, type, length);
    return written < 0 ? status_t(written) : B_OK;
}
