#pragma once

#include <cstddef>
#include <support/SupportDefs.h>

class BBitmap;
class BPositionIO;

// Turning image data into bitmaps. PNG is the format the kit reads; anything
// else, or damaged data, gives null.
class BTranslationUtils {
public:
    // A new RGBA32 bitmap from the stream's bytes from its current position on,
    // which the caller then owns; null when they are not a readable image.
    static BBitmap* GetBitmap(BPositionIO* stream);
    static BBitmap* GetBitmap(const void* data, size_t size);
    // A new bitmap from an image file.
    static BBitmap* GetBitmapFile(const char* path);

    BTranslationUtils() = delete;
};
