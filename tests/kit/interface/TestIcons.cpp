/*
 * Checks where icons come from: through the signature of a running application, or straight from a
 * program file. Pixels are compared with the formula in icon_pixel. Lookups that find no icon must
 * return an error and still leave the bitmap fully transparent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <app/Application.h>
#include <interface/Bitmap.h>
#include <storage/File.h>
#include <storage/MimeType.h>
#include <storage/NodeInfo.h>

namespace {

// The pattern of tests/kit/interface/icon.bin, packed into this test program.
uint8 icon_pixel(int32 x, int32 y)
{
    // The remainder keeps values below 200, so no pixel of the pattern equals the transparent
    // value, 255.
    return uint8((x * 7 + y * 3) % 200);
}

bool all_transparent(const BBitmap& icon)
{
    const auto* bytes = static_cast<const uint8*>(icon.Bits());
    for (int32 i = 0; i < icon.BitsLength(); i++) {
        if (bytes[i] != B_TRANSPARENT_MAGIC_CMAP8)
            return false;
    }
    return true;
}

} // namespace

TEST(Icons, ARunningApplicationsIconComesFromItsProgramFile)
{
    // Has to exist during the lookups below, which find the program through its signature.
    auto app = std::make_unique<BApplication>("application/x-vnd.kit-icon-test");
    BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
    ASSERT_EQ(BMimeType("application/x-vnd.kit-icon-test").GetIcon(&large, B_LARGE_ICON), B_OK);
    const auto* bytes = static_cast<const uint8*>(large.Bits());
    EXPECT_EQ(bytes[0], icon_pixel(0, 0));
    // Row 5, column 9: 9 * 7 + 5 * 3 = 78. BytesPerRow is used because rows may be padded.
    EXPECT_EQ(bytes[5 * large.BytesPerRow() + 9], icon_pixel(9, 5));

    BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8);
    ASSERT_EQ(BMimeType("application/x-vnd.kit-icon-test").GetIcon(&mini, B_MINI_ICON), B_OK);
    // The mini icon is the large one at half size: its pixel (4, 3) is pixel (8, 6) of the
    // pattern, 74.
    EXPECT_EQ(static_cast<const uint8*>(mini.Bits())[3 * mini.BytesPerRow() + 4], icon_pixel(8, 6));

    BFile program("/proc/self/exe", B_READ_ONLY);
    BNodeInfo info(&program);
    BBitmap fromFile(BRect(0, 0, 31, 31), B_CMAP8);
    ASSERT_EQ(info.GetIcon(&fromFile, B_LARGE_ICON), B_OK);
    EXPECT_EQ(std::memcmp(fromFile.Bits(), large.Bits(), size_t(large.BitsLength())), 0);
}

TEST(Icons, NoIconGivesATransparentBitmapAndWrongBitmapsAreRefused)
{
    BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
    // Filled with a visible colour first, so a transparent result can only come from the call.
    std::memset(icon.Bits(), 1, size_t(icon.BitsLength()));
    EXPECT_EQ(BMimeType("application/x-vnd.nobody-runs-this").GetIcon(&icon), B_ENTRY_NOT_FOUND);
    EXPECT_TRUE(all_transparent(icon));

    std::memset(icon.Bits(), 1, size_t(icon.BitsLength()));
    BFile text("/proc/self/cmdline", B_READ_ONLY);
    EXPECT_EQ(BNodeInfo(&text).GetIcon(&icon), B_ENTRY_NOT_FOUND);
    EXPECT_TRUE(all_transparent(icon));

    // This type has no icon either, so B_BAD_VALUE shows that the bitmap is checked before the
    // lookup.
    BBitmap wrongSize(BRect(0, 0, 15, 15), B_CMAP8);
    BBitmap wrongSpace(BRect(0, 0, 31, 31), B_RGBA32);
    EXPECT_EQ(BMimeType("application/x-vnd.nobody-runs-this").GetIcon(&wrongSize), B_BAD_VALUE);
    EXPECT_EQ(BMimeType("application/x-vnd.nobody-runs-this").GetIcon(&wrongSpace), B_BAD_VALUE);
    EXPECT_EQ(BMimeType("not a type").GetIcon(&icon), B_ENTRY_NOT_FOUND);
    EXPECT_FALSE(BMimeType::IsValid("text/"));
    EXPECT_TRUE(BMimeType::IsValid("text/plain"));
}
