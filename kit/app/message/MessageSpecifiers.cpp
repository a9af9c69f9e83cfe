// Scripting specifiers: nested messages in the field "specifiers", resolved from
// the last one added back to the first.
#include <app/Message.h>

#include "app/private/MessageCodec.h"
#include <app/message/MessageField.h>

namespace {

// Shared by the adders and the readers, which must agree on the field. fCurrentSpecifier is an
// index into its items, and -1 once they are used up.
const char* const kSpecifiers = "specifiers";

} // namespace

// Names a property and nothing more. A null property makes AddString fail, and then no specifier
// is added; the overloads below stop at their first failure in the same way.
status_t BMessage::AddSpecifier(const char* property)
{
    BMessage specifier(B_DIRECT_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    return status == B_OK ? AddSpecifier(&specifier) : status;
}

status_t BMessage::AddSpecifier(const char* property, int32 index)
{
    BMessage specifier(B_INDEX_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddInt32("index", index);
    return status == B_OK ? AddSpecifier(&specifier) : status;
}

// A negative range is refused before anything is built, but a range of 0 is accepted.
status_t BMessage::AddSpecifier(const char* property, int32 index, int32 range)
{
    if (range < 0)
        return B_BAD_VALUE;
    BMessage specifier(B_RANGE_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddInt32("index", index);
    if (status == B_OK)
        status = specifier.AddInt32("range", range);
    return status == B_OK ? AddSpecifier(&specifier) : status;
}

status_t BMessage::AddSpecifier(const char* property, const char* name)
{
    BMessage specifier(B_NAME_SPECIFIER);
    status_t status = specifier.AddString("property", property);
    if (status == B_OK)
        status = specifier.AddString("name", name);
    return status == B_OK ? AddSpecifier(&specifier) : status;
}

status_t BMessage::AddSpecifier(const BMessage* specifier)
{
    status_t status = AddMessage(kSpecifiers, specifier);
    // The newest specifier becomes the current one: adding a third moves the index to 2. The field
    // must exist here, because AddMessage has just succeeded.
    if (status == B_OK)
        fCurrentSpecifier = int32(Field(kSpecifiers)->items.size()) - 1;
    return status;
}

status_t BMessage::SetCurrentSpecifier(int32 index)
{
    const kit::MessageField* field = Field(kSpecifiers);
    // Somebody may have added a field of this name with another type, so the type is checked as
    // well as the presence.
    if (field == nullptr || field->type != B_MESSAGE_TYPE)
        return B_BAD_SCRIPT_SYNTAX;
    if (index < 0 || size_t(index) >= field->items.size())
        return B_BAD_INDEX;
    fCurrentSpecifier = index;
    return B_OK;
}

status_t BMessage::GetCurrentSpecifier(int32* index, BMessage* specifier, int32* what,
    const char** property) const
{
    const kit::MessageField* field = Field(kSpecifiers);
    if (field == nullptr || field->type != B_MESSAGE_TYPE || fCurrentSpecifier < 0
        || size_t(fCurrentSpecifier) >= field->items.size())
        return B_BAD_SCRIPT_SYNTAX;
    const std::string& flat = field->items[fCurrentSpecifier];
    BMessage current;
    if (kit::MessageCodec::Unflatten(flat.data(), flat.size(), 0, &current) != B_OK)
        return B_BAD_SCRIPT_SYNTAX;
    // Looked up in the stored bytes and not in current, whose strings would be gone once this
    // method returns.
    const char* name = kit::MessageCodec::FindString(flat, "property");
    // A specifier without a property is an error just for callers that ask for the property.
    if (property != nullptr && name == nullptr)
        return B_BAD_SCRIPT_SYNTAX;
    // The outputs are written after all the checks, so a failed call leaves them as they were.
    if (index != nullptr)
        *index = fCurrentSpecifier;
    if (what != nullptr)
        *what = int32(current.what);
    if (property != nullptr)
        *property = name;
    // Must come last, as the swap takes the contents out of current.
    if (specifier != nullptr)
        specifier->Swap(current);
    return B_OK;
}

// Looks at the field and not at the index, so it stays true after the last specifier has been
// popped.
bool BMessage::HasSpecifiers() const
{
    const kit::MessageField* field = Field(kSpecifiers);
    return field != nullptr && field->type == B_MESSAGE_TYPE;
}

status_t BMessage::PopSpecifier()
{
    if (fCurrentSpecifier < 0)
        return B_BAD_VALUE;
    // Moves the index and leaves the specifier in the field, so SetCurrentSpecifier can bring it
    // back. From index 0 this goes to -1, after which GetCurrentSpecifier fails.
    fCurrentSpecifier--;
    return B_OK;
}
