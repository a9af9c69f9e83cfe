/*
 * Checks that BTranslationUtils decodes PNG data into a B_RGBA32 bitmap with straight alpha, and
 * gives null for data it cannot decode. sample_png() paints an image with known pixels, writes it
 * to the temporary home and returns the file's bytes. One test decodes them whole and compares
 * pixels; the other passes in damaged copies and foreign data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <interface/Bitmap.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>
#include <support/MemoryIO.h>
#include <translation/TranslationUtils.h>

#include "common/TempHome.h"

namespace {

// A 3 × 2 PNG: red, half-transparent blue, fully transparent; then green and two
// white pixels.
std::vector<char> sample_png()
{
    kit::ImageSurface image(3, 2, kit::ImageSurface::Format::WithAlpha);
    {
        // The inner block ends the painter's life before the image is written out.
        kit::Painter painter(image);
        painter.SetDrawingMode(B_OP_ALPHA);
        painter.SetHighColor(make_color(255, 255, 255, 255));
        // The whole lower row is painted white first, and its left pixel is covered with green
        // later. Pixel (2, 0) is never painted, which is what leaves it transparent.
        painter.FillRect(BRect(0, 1, 2, 1));
        painter.SetHighColor(make_color(255, 0, 0, 255));
        painter.FillRect(BRect(0, 0, 0, 0));
        painter.SetHighColor(make_color(0, 0, 255, 128));
        painter.FillRect(BRect(1, 0, 1, 0));
        painter.SetHighColor(make_color(0, 255, 0, 255));
        painter.FillRect(BRect(0, 1, 0, 1));
    }
    std::string path = test::temp_root() + "/sample.png";
    EXPECT_EQ(image.WritePng(path), B_OK);
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(TranslationUtils, DecodesPngFromAMemoryStreamIntoStraightRgba32)
{
    std::vector<char> png = sample_png();
    BMemoryIO stream(png.data(), png.size());
    // The caller owns the returned bitmap, hence the unique_ptr.
    std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(&stream));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 2, 1));
    EXPECT_EQ(bitmap->PixelAt(0, 0), make_color(255, 0, 0, 255));
    rgb_color half = bitmap->PixelAt(1, 0);
    EXPECT_EQ(half.alpha, 128);
    // Premultiplied, this blue would be about 128. Dividing the alpha back out may round, so a
    // difference of 1 is allowed.
    EXPECT_NEAR(half.blue, 255, 1) << "colour is not premultiplied";
    EXPECT_EQ(bitmap->PixelAt(2, 0).alpha, 0);
    EXPECT_EQ(bitmap->PixelAt(0, 1), make_color(0, 255, 0, 255));
    EXPECT_EQ(bitmap->PixelAt(2, 1), make_color(255, 255, 255, 255));
}

TEST(TranslationUtils, DamagedOrForeignDataGivesNull)
{
    std::vector<char> png = sample_png();
    std::vector<char> truncated(png.begin(), png.begin() + long(png.size() / 2));
    std::vector<char> corrupted = png;
    // Inverts bytes 40 to 59. The PNG signature and header chunk take up the first 33 bytes, so
    // the data still looks like a PNG and the damage lies behind them.
    for (size_t i = 40; i < corrupted.size() && i < 60; i++)
        corrupted[i] = char(~corrupted[i]);
    const char text[] = "GIF89a not a png at all";
    // The last two cases are a buffer shorter than the 8-byte signature and no data at all.
    struct Case {
        const void* data;
        size_t size;
    } cases[] = {
        {truncated.data(), truncated.size()},
        {corrupted.data(), corrupted.size()},
        {text, sizeof(text)},
        {png.data(), 4},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(c.data, c.size));
        EXPECT_EQ(bitmap, nullptr) << c.size;
    }
    // The cast makes this a null stream, so the stream overload is the one called.
    EXPECT_EQ(BTranslationUtils::GetBitmap(static_cast<BPositionIO*>(nullptr)), nullptr);
    EXPECT_EQ(BTranslationUtils::GetBitmapFile("/nonexistent/image.png"), nullptr);
}
