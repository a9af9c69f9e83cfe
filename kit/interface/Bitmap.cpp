/*
 * Holds a picture as padded rows of bytes, fills it from raw data and reads single pixels back.
 * The constructor settles the row length and the buffer that the other methods work from; without
 * a buffer, writes do nothing and reads give transparent black. A copy gets its own pixels and its
 * own double-size version.
 */
#include <interface/Bitmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool is_32_bit(color_space space)
{
    return space == B_RGBA32 || space == B_RGB32;
}

} // namespace

int32 BBitmap::BytesPerPixel(color_space space)
{
    switch (space) {
    case B_RGBA32:
    case B_RGB32: return 4;
    case B_CMAP8:
    case B_GRAY8: return 1;
    default: return 0;
    }
}

// Bounds are floored to whole pixels. An unsupported colour space or invalid bounds leave no
// buffer and a row length of 0, so BitsLength() is 0 too.
BBitmap::BBitmap(BRect bounds, color_space space, bool, bool)
    : fBounds(std::floor(bounds.left), std::floor(bounds.top), std::floor(bounds.right),
        std::floor(bounds.bottom)),
      fSpace(space)
{
    int32 pixelBytes = BytesPerPixel(space);
    if (pixelBytes == 0 || !fBounds.IsValid())
        return;
    // Rounds up to a multiple of four: 5 columns of B_CMAP8 give (5 + 3) & ~3 = 8 bytes.
    fBytesPerRow = (Columns() * pixelBytes + 3) & ~3;
    fBits.reset(new (std::nothrow) uint8[size_t(fBytesPerRow) * Rows()]());
    if (!fBits)
        fBytesPerRow = 0;
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
    : BBitmap(source != nullptr ? source->Bounds() : BRect(),
        source != nullptr ? source->ColorSpace() : B_NO_COLOR_SPACE, acceptsViews, needsContiguous)
{
    // Both bitmaps have the same bounds and space, so one length fits both buffers.
    if (source != nullptr && fBits && source->fBits)
        std::memcpy(fBits.get(), source->fBits.get(), size_t(BitsLength()));
    if (source != nullptr && source->fHighDensity)
        fHighDensity = std::make_unique<BBitmap>(source->fHighDensity.get());
}

BBitmap::~BBitmap() = default;

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space)
{
    if (!fBits || data == nullptr || length <= 0 || offset < 0 || offset >= BitsLength())
        return;
    const uint8* from = static_cast<const uint8*>(data);
    // The two 32-bit spaces share their byte order, so their data can be copied unconverted.
    bool sameShape = space == fSpace || (is_32_bit(space) && is_32_bit(fSpace));
    if (sameShape) {
        std::memcpy(fBits.get() + offset, from, size_t(std::min(length, BitsLength() - offset)));
        return;
    }
    if (space == B_CMAP8 && is_32_bit(fSpace)) {
        // Palette data is taken as packed rows of the bitmap's width.
        const color_map* palette = system_colors();
        // The offset counts bytes of the bitmap, four to a pixel, while length counts palette
        // bytes, one to a pixel. With 10 columns, offset 48 starts at pixel 12, which is x 1 * 2,
        // y 1.
        int32 first = offset / 4;
        for (int32 i = 0; i < length; i++) {
            int32 pixel = first + i;
            int32 x = pixel % Columns(), y = pixel / Columns();
            if (y >= Rows())
                break;
            rgb_color c = palette->color_list[from[i]];
            uint8* to = fBits.get() + y * fBytesPerRow + x * 4;
            to[0] = c.blue; to[1] = c.green; to[2] = c.red;
            to[3] = from[i] == B_TRANSPARENT_MAGIC_CMAP8 ? 0 : 255;
        }
    }
}

rgb_color BBitmap::PixelAt(int32 x, int32 y) const
{
    if (!fBits || x < 0 || y < 0 || x >= Columns() || y >= Rows())
        return make_color(0, 0, 0, 0);
    const uint8* row = fBits.get() + y * fBytesPerRow;
    switch (fSpace) {
    case B_RGBA32: return make_color(row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]);
    case B_RGB32: return make_color(row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255);
    case B_CMAP8: return system_colors()->color_list[row[x]];
    case B_GRAY8: return make_color(row[x], row[x], row[x]);
    default: return make_color(0, 0, 0, 0);
    }
}
