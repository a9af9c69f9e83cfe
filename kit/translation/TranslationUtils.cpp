#include <translation/TranslationUtils.h>

#include <cairo.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <interface/Bitmap.h>
#include <support/DataIO.h>

namespace {

struct Reader {
    const uint8* data;
    size_t size;
    size_t position = 0;
};

cairo_status_t read_bytes(void* closure, unsigned char* to, unsigned int length)
{
    Reader* reader = static_cast<Reader*>(closure);
    if (reader->size - reader->position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(to, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Cairo keeps premultiplied pixels; bitmaps keep them straight.
BBitmap* bitmap_of_surface(cairo_surface_t* surface)
{
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return nullptr;
    auto* bitmap = new BBitmap(BRect(0, 0, float(width - 1), float(height - 1)), B_RGBA32);
    if (bitmap->InitCheck() != B_OK) {
        delete bitmap;
        return nullptr;
    }
    cairo_surface_flush(surface);
    const uint8* from = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint8* to = static_cast<uint8*>(bitmap->Bits());
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const uint8* p = from + y * stride + x * 4;
            uint8* q = to + y * bitmap->BytesPerRow() + x * 4;
            uint8 alpha = format == CAIRO_FORMAT_RGB24 ? 255 : p[3];
            for (int c = 0; c < 3; c++)
                q[c] = alpha == 0 ? 0 : alpha == 255 ? p[c] : uint8((p[c] * 255 + alpha / 2) / alpha);
            q[3] = alpha;
        }
    }
    return bitmap;
}

} // namespace

BBitmap* BTranslationUtils::GetBitmap(const void* data, size_t size)
{
    if (data == nullptr || size < sizeof(kPngSignature)
        || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0)
        return nullptr;
    Reader reader{static_cast<const uint8*>(data), size};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read_bytes, &reader);
    BBitmap* bitmap = nullptr;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        bitmap = bitmap_of_surface(surface);
    cairo_surface_destroy(surface);
    return bitmap;
}

BBitmap* BTranslationUtils::GetBitmap(BPositionIO* stream)
{
    if (stream == nullptr)
        return nullptr;
    std::vector<uint8> bytes;
    uint8 chunk[4096];
    for (;;) {
        ssize_t got = stream->Read(chunk, sizeof(chunk));
        if (got < 0)
            return nullptr;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return GetBitmap(bytes.data(), bytes.size());
}

BBitmap* BTranslationUtils::GetBitmapFile(const char* path)
{
    if (path == nullptr)
        return nullptr;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<uint8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return GetBitmap(bytes.data(), bytes.size());
}
