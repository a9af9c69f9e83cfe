#pragma once

#include <memory>
#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

// An image in memory. Rows are padded to four bytes. RGBA32 pixels are bytes
// blue, green, red, alpha (not premultiplied); CMAP8 pixels index the system
// palette, 255 being transparent. A new bitmap is all zero bytes.
class BBitmap {
public:
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
        bool needsContiguous = false);
    BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
    ~BBitmap();
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    status_t InitCheck() const { return fBits ? B_OK : B_NO_MEMORY; }
    bool IsValid() const { return fBits != nullptr; }

    BRect Bounds() const { return fBounds; }
    color_space ColorSpace() const { return fSpace; }
    void* Bits() { return fBits.get(); }
    const void* Bits() const { return fBits.get(); }
    int32 BitsLength() const { return fBytesPerRow * Rows(); }
    int32 BytesPerRow() const { return fBytesPerRow; }

    // Copies length bytes of data, which is in the given colour space, into the
    // bits from the byte offset on. Data in another space than the bitmap's is
    // converted when it is RGBA32/RGB32 or CMAP8.
    void SetBits(const void* data, int32 length, int32 offset, color_space space);

    // The pixel at x, y (from the bounds' left top) as a colour; CMAP8 through the
    // palette.
    rgb_color PixelAt(int32 x, int32 y) const;

    int32 Columns() const { return fBounds.IntegerWidth() + 1; }
    int32 Rows() const { return fBounds.IntegerHeight() + 1; }

    // The same picture drawn at twice the size, which dense screens show in
    // its place; the bitmap owns it.
    void SetHighDensityVersion(std::unique_ptr<BBitmap> version) { fHighDensity = std::move(version); }
    const BBitmap* HighDensityVersion() const { return fHighDensity.get(); }
    BBitmap* HighDensityVersion() { return fHighDensity.get(); }

private:
    static int32 BytesPerPixel(color_space space);

    BRect fBounds;
    color_space fSpace;
    int32 fBytesPerRow = 0;
    std::unique_ptr<uint8[]> fBits;
    std::unique_ptr<BBitmap> fHighDensity;
};
