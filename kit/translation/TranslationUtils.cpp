#include <translation/TranslationUtils.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <vector>
#include <interface/Bitmap.h>
#include <support/DataIO.h>

namespace {

const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Larger images are refused before any pixel memory is taken, so that a damaged
// header cannot ask for gigabytes.
constexpr png_uint_32 kLargestSide = 32767;

bool is_png(const void* data, size_t size)
{
    return data != nullptr && size >= sizeof(kPngSignature)
        && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

} // namespace

// The PNG library gives 8-bit pixels straight (not premultiplied), in the bitmap's
// byte order: blue, green, red, alpha.
BBitmap* BTranslationUtils::GetBitmap(const void* data, size_t size)
{
    if (!is_png(data, size))
        return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return nullptr;
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide
        || image.height > kLargestSide) {
        png_image_free(&image);
        return nullptr;
    }
    auto* bitmap = new BBitmap(
        BRect(0, 0, float(image.width - 1), float(image.height - 1)), B_RGBA32);
    if (bitmap->InitCheck() != B_OK) {
        png_image_free(&image);
        delete bitmap;
        return nullptr;
    }
    // Finishing frees the image's reading state whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, bitmap->Bits(), bitmap->BytesPerRow(), nullptr)) {
        delete bitmap;
        return nullptr;
    }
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
