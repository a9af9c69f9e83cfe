/*
 * Checks how BBitmap lays out its memory, how it converts palette pixels to 32-bit colour, and how
 * the system palette's index_map picks entries. The pixel tests put raw bytes in with SetBits and
 * read colours back with PixelAt, so they need no window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <interface/Bitmap.h>

TEST(Bitmap, RowsArePaddedAndBitsStartZeroed)
{
    // Bounds include both edges and rows fill up to a multiple of four bytes. From 0 to 4 is 5
    // pixels, so 5 bytes become 8, and two rows take 16.
    struct Case {
        BRect bounds;
        color_space space;
        int32 bytesPerRow;
        int32 length;
    } cases[] = {
        {BRect(0, 0, 31, 31), B_CMAP8, 32, 32 * 32},
        {BRect(0, 0, 4, 1), B_CMAP8, 8, 16},
        {BRect(0, 0, 15, 15), B_RGBA32, 64, 64 * 16},
        {BRect(10, 10, 12, 10), B_RGBA32, 12, 12},
    };
    for (const Case& c : cases) {
        BBitmap bitmap(c.bounds, c.space);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(bitmap.BitsLength(), c.length);
        EXPECT_EQ(bitmap.Bounds(), c.bounds);
        const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
        EXPECT_TRUE(std::all_of(bits, bits + bitmap.BitsLength(), [](uint8 b) { return b == 0; }));
    }
    BBitmap invalid(BRect(0, 0, -1, -1), B_RGBA32);
    EXPECT_NE(invalid.InitCheck(), B_OK);
    EXPECT_EQ(invalid.Bits(), nullptr);
}

TEST(Bitmap, Rgba32BytesAreBlueGreenRedAlpha)
{
    BBitmap bitmap(BRect(0, 0, 1, 0), B_RGBA32);
    const uint8 pixel[8] = {10, 20, 30, 40, 1, 2, 3, 4};
    bitmap.SetBits(pixel, 8, 0, B_RGBA32);
    EXPECT_EQ(bitmap.PixelAt(0, 0), make_color(30, 20, 10, 40));
    EXPECT_EQ(bitmap.PixelAt(1, 0), make_color(3, 2, 1, 4));
}

TEST(Bitmap, Cmap8UsesTheSystemPaletteWithATransparentEntry)
{
    const color_map* palette = system_colors();
    EXPECT_EQ(palette->color_list[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);
    EXPECT_EQ(palette->color_list[0], make_color(0, 0, 0));

    BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
    uint8 data[2] = {0, B_TRANSPARENT_MAGIC_CMAP8};
    BBitmap converted(BRect(0, 0, 1, 0), B_RGBA32);
    // The data has one byte a pixel and the bitmap four, so SetBits has to look each index up in
    // the palette.
    converted.SetBits(data, 2, 0, B_CMAP8);
    EXPECT_EQ(converted.PixelAt(0, 0), make_color(0, 0, 0, 255));
    EXPECT_EQ(converted.PixelAt(1, 0).alpha, 0);
}

// Every 15-bit colour maps to the entry nearest it by the sum of the channels'
// differences, the lowest index on a tie, as a search of the whole palette finds.
TEST(Bitmap, IndexMapIsTheNearestPaletteEntry)
{
    const color_map* palette = system_colors();
    int32 wrong = 0;
    for (int32 c = 0; c < 32768; c++) {
        // Widens each 5-bit channel to 0 to 255, rounding down: 31 gives 255 and 16 gives 131.
        int32 r = ((c >> 10) & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31, b = (c & 31) * 255 / 31;
        int32 best = 0, bestDistance = 1 << 30;
        // Stops before the transparent entry, which must never stand for a real colour.
        for (int32 i = 0; i < B_TRANSPARENT_MAGIC_CMAP8; i++) {
            const rgb_color& p = palette->color_list[i];
            int32 d = std::abs(p.red - r) + std::abs(p.green - g) + std::abs(p.blue - b);
            // The strict comparison keeps the lowest index on a tie.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        // Counts every mismatch but prints only the first five, so a broken table does not flood
        // the output.
        if (palette->index_map[c] != best && wrong++ < 5)
            ADD_FAILURE() << "colour " << r << "," << g << "," << b << " maps to "
                          << int(palette->index_map[c]) << ", nearest is " << best;
    }
    EXPECT_EQ(wrong, 0);
}
