#pragma once

#include <string>
#include <support/SupportDefs.h>

class BBitmap;

enum icon_size {
    B_MINI_ICON = 16,
    B_LARGE_ICON = 32,
};

namespace kit {

// Where a program or add-on file keeps its large icon: a resource of this type
// and id holding 32 × 32 bytes of colour-map indices, row by row.
constexpr type_code kLargeIconType = 'ICON';
constexpr int32 kLargeIconId = 101;
constexpr size_t kLargeIconBytes = 32 * 32;

} // namespace kit

// A MIME type, "supertype/subtype"; an application's signature is one.
class BMimeType {
public:
    BMimeType() = default;
    explicit BMimeType(const char* type);

    status_t SetTo(const char* type);
    status_t InitCheck() const { return fStatus; }
    const char* Type() const { return fType.c_str(); }
    bool IsValid() const { return fStatus == B_OK; }
    static bool IsValid(const char* type);

    // The icon of the running application whose signature this type is, from
    // the icon resource of its program file, into a B_CMAP8 bitmap of the
    // size's square. Without one the bitmap becomes wholly transparent and the
    // result is B_ENTRY_NOT_FOUND.
    status_t GetIcon(BBitmap* icon, icon_size size = B_LARGE_ICON) const;

private:
    std::string fType;
    status_t fStatus = B_NO_INIT;
};
