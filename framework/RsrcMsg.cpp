/*
 * Fills a message from its flattened form, taken from a resource or a whole file. The name-only
 * overload finds the program's image, opens its resources and hands over to the overload that
 * takes a BResources.
 */
#include "framework/RsrcMsg.h"

#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Image.h>
#include <storage/Resources.h>
#include <string>

namespace tovali {

namespace {

status_t program_path(std::string* path)
{
    image_info info;
    int32 cookie = 0;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        // Add-ons and libraries are images of the team too, so the loop goes on until it meets the
        // application's own.
        if (info.type == B_APP_IMAGE) {
            *path = info.name;
            return B_OK;
        }
    }
    return B_ENTRY_NOT_FOUND;
}

} // namespace

status_t TRsrcMsg::SetToResource(const char* name)
{
    std::string path;
    status_t status = program_path(&path);
    if (status != B_OK)
        return status;
    // Both objects can go at return, because unflattening copies the data into the message.
    BFile file(path.c_str(), B_READ_ONLY);
    BResources resources(&file);
    return SetToResource(&resources, name);
}

status_t TRsrcMsg::SetToResource(BResources* resources, const char* name)
{
    if (resources == nullptr || name == nullptr)
        return B_BAD_VALUE;
    size_t size = 0;
    const void* data = resources->LoadResource(B_MESSAGE_TYPE, name, &size);
    if (data == nullptr)
        return B_NAME_NOT_FOUND;
    // Unflattening into a local message keeps a failure halfway from damaging the current
    // contents.
    BMessage message;
    status_t status = message.Unflatten(static_cast<const char*>(data), ssize_t(size));
    if (status == B_OK)
        BMessage::operator=(message);
    return status;
}

status_t TRsrcMsg::SetToFile(const BEntry& file)
{
    BFile stream(&file, B_READ_ONLY);
    off_t size = 0;
    status_t status = stream.InitCheck();
    if (status == B_OK)
        status = stream.GetSize(&size);
    if (status != B_OK)
        return status;
    std::string flat(size_t(size), '\0');
    // A short read counts as an error too, so a partial buffer is never unflattened.
    if (stream.ReadAt(0, flat.data(), flat.size()) != ssize_t(flat.size()))
        return B_IO_ERROR;
    BMessage message;
    status = message.Unflatten(flat.data(), ssize_t(flat.size()));
    if (status == B_OK)
        BMessage::operator=(message);
    return status;
}

} // namespace tovali
