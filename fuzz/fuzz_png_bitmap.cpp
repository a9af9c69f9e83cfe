/*
 * Feeds arbitrary bytes to the image decoder and walks the bitmap that results; input that yields
 * none ends the run.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <interface/Bitmap.h>
#include <translation/TranslationUtils.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(data, size));
    if (bitmap != nullptr) {
        // Every pixel of what was decoded can be read.
        volatile uint32_t sum = 0;
        // The volatile sum keeps these reads from being optimised away.
        for (int32 y = 0; y < bitmap->Rows(); y++)
            for (int32 x = 0; x < bitmap->Columns(); x++)
                sum = sum + bitmap->PixelAt(x, y).alpha;
    }
    return 0;
}
