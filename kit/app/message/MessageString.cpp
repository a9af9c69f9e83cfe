/*
 * Lets callers use BString by passing through the C string versions, so both forms read and write
 * the same items.
 */
#include <app/Message.h>

#include <support/String.h>

status_t BMessage::AddString(const char* name, const BString& string)
{
    return AddString(name, string.String());
}

status_t BMessage::FindString(const char* name, BString* string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
    // Stays null unless the lookup succeeds, so it is read on B_OK alone.
    const char* found = nullptr;
    status_t status = FindString(name, index, &found);
    if (status == B_OK && string != nullptr)
        string->SetTo(found);
    return status;
}
