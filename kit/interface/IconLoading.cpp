// The icon readers of BMimeType and BNodeInfo: they fill bitmaps, so they live
// with the bitmaps rather than with the storage classes they belong to.

#include <cstring>
#include <vector>
#include <app/Roster.h>
#include <interface/Bitmap.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/MimeType.h>
#include <storage/Node.h>
#include <storage/NodeInfo.h>
#include <storage/Path.h>
#include <storage/Resources.h>

namespace {

bool fits(const BBitmap* icon, icon_size size)
{
    // A BRect's width is right minus left, so a 16-pixel icon has bounds 0 to 15 and needs the 1
    // added.
    BRect bounds = icon->Bounds();
    return icon->ColorSpace() == B_CMAP8 && bounds.Width() + 1 == float(size)
        && bounds.Height() + 1 == float(size);
}

// Copies the large icon into the bitmap, every other pixel for the mini size.
void fill(BBitmap* icon, icon_size size, const uint8* large)
{
    // Starting from transparent pixels means that a null source still clears whatever the bitmap
    // held.
    std::vector<uint8> pixels(size_t(size) * size_t(size), B_TRANSPARENT_MAGIC_CMAP8);
    if (large != nullptr) {
        // For a 16-pixel icon the step is 2: pixel (3, 1) comes from row 2, column 6 of the
        // 32-pixel source, which is byte 70.
        int32 step = B_LARGE_ICON / size;
        for (int32 y = 0; y < size; y++) {
            for (int32 x = 0; x < size; x++)
                pixels[size_t(y * size + x)] = large[(y * step) * B_LARGE_ICON + x * step];
        }
    }
    icon->SetBits(pixels.data(), int32(pixels.size()), 0, B_CMAP8);
}

status_t icon_from(BFile* file, BBitmap* icon, icon_size size)
{
    if (icon == nullptr || !fits(icon, size))
        return B_BAD_VALUE;
    const uint8* large = nullptr;
    BResources resources;
    if (file != nullptr && file->InitCheck() == B_OK && resources.SetTo(file) == B_OK) {
        size_t length = 0;
        const void* data = resources.LoadResource(kit::kLargeIconType, kit::kLargeIconId, &length);
        // A resource of another length counts as no icon, since fill indexes the data without
        // knowing its length.
        if (data != nullptr && length == kit::kLargeIconBytes)
            large = static_cast<const uint8*>(data);
    }
    // The data belongs to resources, so it is copied out before that object goes away.
    fill(icon, size, large);
    return large != nullptr ? B_OK : B_ENTRY_NOT_FOUND;
}

} // namespace

status_t BMimeType::GetIcon(BBitmap* icon, icon_size size) const
{
    if (icon == nullptr || !fits(icon, size))
        return B_BAD_VALUE;
    entry_ref ref;
    // An unknown type or application still leaves a transparent bitmap along with the error.
    if (!IsValid() || be_roster == nullptr || be_roster->FindApp(Type(), &ref) != B_OK) {
        fill(icon, size, nullptr);
        return B_ENTRY_NOT_FOUND;
    }
    BPath path(&ref);
    BFile program(path.Path(), B_READ_ONLY);
    return icon_from(&program, icon, size);
}

status_t BNodeInfo::GetIcon(BBitmap* icon, icon_size size) const
{
    if (fStatus != B_OK)
        return fStatus;
    // The cast gives null for a node that is not a BFile, which ends in a cleared bitmap and
    // B_ENTRY_NOT_FOUND.
    return icon_from(dynamic_cast<BFile*>(fNode), icon, size);
}
