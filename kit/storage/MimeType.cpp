/*
 * Keeps a MIME type only if its text passes the static check; after SetTo an object holds either
 * that text with B_OK or an empty string with B_BAD_VALUE.
 */
#include <storage/MimeType.h>

#include <cctype>
#include <cstring>
#include <storage/StorageDefs.h>

BMimeType::BMimeType(const char* type)
{
    SetTo(type);
}

status_t BMimeType::SetTo(const char* type)
{
    fType.clear();
    fStatus = IsValid(type) ? B_OK : B_BAD_VALUE;
    if (fStatus == B_OK)
        fType = type;
    return fStatus;
}

bool BMimeType::IsValid(const char* type)
{
    if (type == nullptr || type[0] == '\0' || std::strlen(type) >= B_ATTR_NAME_LENGTH)
        return false;
    int32 slashes = 0;
    for (const char* c = type; *c != '\0'; c++) {
        if (*c == '/') {
            // "/b" and "a/" fail here, and "a/b/c" fails at its second slash; "text" without a
            // slash passes.
            if (c == type || c[1] == '\0' || ++slashes > 1)
                return false;
            continue;
        }
        uint8 byte = uint8(*c);
        if (byte <= ' ' || byte >= 127 || std::strchr("<>@,;:\"()[]?=\\", *c) != nullptr)
            return false;
    }
    return true;
}
