#pragma once

#include <cstddef>
#include <string>
#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// An image in memory that a Painter draws into and a display presents: 32 bits
// per pixel, bytes blue, green, red, alpha (alpha unused in an opaque image).
// Images are premultiplied when they keep alpha, as Cairo keeps them.
class ImageSurface {
public:
    enum class Format { Opaque, WithAlpha };

    ImageSurface(int32 width, int32 height, Format format = Format::Opaque);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    bool IsValid() const { return fSurface != nullptr; }
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    int32 Stride() const;
    Format PixelFormat() const { return fFormat; }
    BRect Bounds() const { return BRect(0, 0, fWidth - 1, fHeight - 1); }
    // Pixels per unit that painters draw in: 2 for a window on a screen of
    // twice the usual density, whose image has twice its size in pixels.
    float Scale() const { return fScale; }
    void SetScale(float scale) { fScale = scale; }

    // Raw pixel rows; call MarkDirty after writing through Data().
    uint8* Data();
    const uint8* Data() const;
    void MarkDirty();
    // Waits for pending drawing to land before the rows are read.
    void Flush() const;

    // The pixel at x, y, un-premultiplied; black with alpha 0 outside the image.
    rgb_color PixelAt(int32 x, int32 y) const;
    // Copies the top-left part of another image that fits into this one, or
    // only what of it lies in an area (in both images' coordinates).
    void CopyFrom(const ImageSurface& other);
    void CopyFrom(const ImageSurface& other, BRect area);

    status_t WritePng(const std::string& path) const;

    cairo_surface_t* CairoSurface() const { return fSurface; }

private:
    cairo_surface_t* fSurface = nullptr;
    int32 fWidth = 0;
    int32 fHeight = 0;
    Format fFormat;
    float fScale = 1;
};

} // namespace kit
