/*
 * Keeps one Cairo image surface as pixels that can be drawn into, read back, copied and saved.
 * Data() flushes Cairo's pending drawing before it hands out the rows, and whoever writes through
 * it calls MarkDirty() afterwards, so that Cairo does not go on using what it knew of the old
 * pixels. A surface that could not be created is kept as null, and the methods that touch pixels
 * test for that first.
 */
#include <interface/render/ImageSurface.h>

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace kit {

// Sizes below one are raised to one. Cairo reports a failed creation through an error surface, not
// a null pointer, so its status is tested and null stored instead.
ImageSurface::ImageSurface(int32 width, int32 height, Format format)
    : fWidth(std::max<int32>(width, 1)), fHeight(std::max<int32>(height, 1)), fFormat(format)
{
    cairo_format_t cairoFormat = format == Format::Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    fSurface = cairo_image_surface_create(cairoFormat, fWidth, fHeight);
    if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(fSurface);
        fSurface = nullptr;
    }
}

ImageSurface::~ImageSurface()
{
    if (fSurface != nullptr)
        cairo_surface_destroy(fSurface);
}

// Cairo sets the row length, which may exceed width times 4, so rows must be stepped by this.
int32 ImageSurface::Stride() const
{
    return fSurface != nullptr ? cairo_image_surface_get_stride(fSurface) : 0;
}

uint8* ImageSurface::Data()
{
    if (fSurface == nullptr)
        return nullptr;
    cairo_surface_flush(fSurface);
    return cairo_image_surface_get_data(fSurface);
}

const uint8* ImageSurface::Data() const
{
    if (fSurface == nullptr)
        return nullptr;
    cairo_surface_flush(fSurface);
    return cairo_image_surface_get_data(fSurface);
}

void ImageSurface::MarkDirty()
{
    if (fSurface != nullptr)
        cairo_surface_mark_dirty(fSurface);
}

void ImageSurface::Flush() const
{
    if (fSurface != nullptr)
        cairo_surface_flush(fSurface);
}

rgb_color ImageSurface::PixelAt(int32 x, int32 y) const
{
    if (fSurface == nullptr || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return make_color(0, 0, 0, 0);
    const uint8* pixel = Data() + y * Stride() + x * 4;
    if (fFormat == Format::Opaque)
        return make_color(pixel[2], pixel[1], pixel[0], 255);
    uint8 alpha = pixel[3];
    if (alpha == 0)
        return make_color(0, 0, 0, 0);
    // Rounds to nearest: a stored 64 under alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has
    // already returned, since it would divide by zero.
    auto unmultiply = [alpha](uint8 c) { return uint8((c * 255 + alpha / 2) / alpha); };
    return make_color(unmultiply(pixel[2]), unmultiply(pixel[1]), unmultiply(pixel[0]), alpha);
}

void ImageSurface::CopyFrom(const ImageSurface& other)
{
    CopyFrom(other, Bounds());
}

void ImageSurface::CopyFrom(const ImageSurface& other, BRect area)
{
    if (fSurface == nullptr || other.fSurface == nullptr)
        return;
    // Clamps to both images with inclusive edges: an area from 2 to 5 copies 4 pixels, 16 bytes,
    // in each row.
    int32 left = std::max(0, int32(area.left)), top = std::max(0, int32(area.top));
    int32 right = std::min({int32(area.right), fWidth - 1, other.fWidth - 1});
    int32 bottom = std::min({int32(area.bottom), fHeight - 1, other.fHeight - 1});
    if (right < left || bottom < top)
        return;
    size_t bytes = size_t(right - left + 1) * 4;
    const uint8* from = other.Data();
    uint8* to = Data();
    for (int32 y = top; y <= bottom; y++)
        std::memcpy(to + y * Stride() + left * 4, from + y * other.Stride() + left * 4, bytes);
    MarkDirty();
}

status_t ImageSurface::WritePng(const std::string& path) const
{
    if (fSurface == nullptr)
        return B_NO_INIT;
    Flush();
    return cairo_surface_write_to_png(fSurface, path.c_str()) == CAIRO_STATUS_SUCCESS ? B_OK
                                                                                      : B_IO_ERROR;
}

} // namespace kit
