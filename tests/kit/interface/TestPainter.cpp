/*
 * Painter draws into small in-memory surfaces and the tests read the pixels back, so no window is
 * needed. The shape tests share a white 20 × 20 canvas and judge each drawing by the bounding box
 * and the count of its coloured pixels. The bitmap and blending tests make their own surfaces,
 * paint a known ground and then compare single pixels. Colour, origin, clip and mode stay set in
 * the painter, so each must be set before the drawing call it is meant for.
 */
#include <gtest/gtest.h>

#include <interface/Bitmap.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

struct Canvas {
    // The image must be declared before the painter, because members are built in this order and
    // the painter is built from the image.
    kit::ImageSurface image{20, 20};
    kit::Painter painter{image};

    Canvas()
    {
        // White stays the high colour afterwards, so a test has to set another one or its drawing
        // cannot be told from the ground.
        painter.SetHighColor(kWhite);
        painter.FillRect(BRect(0, 0, 19, 19));
    }

    // The bounding box of every pixel that is not white.
    BRect Inked()
    {
        // The box starts inside out, so the first inked pixel sets all four sides: a lone pixel at
        // 4, 4 gives 4, 4, 4, 4. With no ink it stays inside out.
        BRect box(1000, 1000, -1000, -1000);
        for (int32 y = 0; y < 20; y++)
            for (int32 x = 0; x < 20; x++)
                if (image.PixelAt(x, y) != kWhite)
                    box = BRect(std::min<float>(box.left, x), std::min<float>(box.top, y),
                        std::max<float>(box.right, x), std::max<float>(box.bottom, y));
        return box;
    }

    // The box alone would miss holes; together with this count it proves a solid fill.
    int32 CountInked()
    {
        int32 count = 0;
        for (int32 y = 0; y < 20; y++)
            for (int32 x = 0; x < 20; x++)
                count += image.PixelAt(x, y) != kWhite;
        return count;
    }
};

} // namespace

TEST(Painter, FillsExactlyTheInclusiveRectangle)
{
    // Both edges belong to a rectangle: 2 to 5 is 4 columns and 3 to 7 is 5 rows. Fractions are
    // cut off, not rounded, so 2.6 becomes 2 and 5.9 becomes 5. Of -5 to 1 only columns and rows 0
    // and 1 lie on the surface, 4 pixels.
    struct Case {
        BRect rect;
        BRect inked;
        int32 pixels;
    } cases[] = {
        {BRect(2, 3, 5, 7), BRect(2, 3, 5, 7), 4 * 5},
        {BRect(4, 4, 4, 4), BRect(4, 4, 4, 4), 1},
        {BRect(2.6f, 3.2f, 5.9f, 7.5f), BRect(2, 3, 5, 7), 4 * 5},
        {BRect(-5, -5, 1, 1), BRect(0, 0, 1, 1), 4},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.painter.SetHighColor(kRed);
        canvas.painter.FillRect(c.rect);
        EXPECT_EQ(canvas.Inked(), c.inked);
        EXPECT_EQ(canvas.CountInked(), c.pixels);
    }

    Canvas empty;
    empty.painter.SetHighColor(kRed);
    empty.painter.FillRect(BRect(5, 5, 4, 9));
    EXPECT_EQ(empty.CountInked(), 0) << "a rectangle with right < left covers nothing";
}

TEST(Painter, StrokesOutlineAndLinesIncludeTheirEnds)
{
    Canvas rect;
    rect.painter.SetHighColor(kRed);
    rect.painter.StrokeRect(BRect(2, 2, 6, 5));
    EXPECT_EQ(rect.Inked(), BRect(2, 2, 6, 5));
    // Two rows of 5, then the left and right pixels of rows 3 and 4, so corners count once.
    EXPECT_EQ(rect.CountInked(), 2 * 5 + 2 * 2);
    EXPECT_EQ(rect.image.PixelAt(4, 3), kWhite);

    Canvas line;
    line.painter.SetHighColor(kRed);
    line.painter.StrokeLine(BPoint(3, 8), BPoint(12, 8));
    EXPECT_EQ(line.Inked(), BRect(3, 8, 12, 8));
    EXPECT_EQ(line.CountInked(), 10);
}

TEST(Painter, OriginAndClipMoveAndLimitDrawing)
{
    Canvas canvas;
    canvas.painter.SetOrigin(BPoint(10, 10));
    // The clip is in surface coordinates although the origin is already set. The rectangle moves
    // to x 5..15, y 10..12, and the clip leaves x 10..12.
    canvas.painter.SetClip(BRect(10, 10, 12, 19));
    canvas.painter.SetHighColor(kRed);
    canvas.painter.FillRect(BRect(-5, 0, 5, 2));
    EXPECT_EQ(canvas.Inked(), BRect(10, 10, 12, 12));
}

TEST(Painter, DrawingModesTreatBitmapTransparencyAsTheyShould)
{
    // A 2 × 1 bitmap: a half-transparent red pixel and a fully transparent one.
    BBitmap bitmap(BRect(0, 0, 1, 0), B_RGBA32);
    uint8* bits = static_cast<uint8*>(bitmap.Bits());
    // Bytes run blue, green, red, alpha; both pixels are red and differ in alpha alone.
    const uint8 pixels[8] = {0, 0, 255, 128, 0, 0, 255, 0};
    std::copy(pixels, pixels + 8, bits);

    // Copy ignores alpha, so even the transparent pixel arrives red. Alpha mixes 128/255 of red
    // with 127/255 of blue, and leaves the second pixel blue.
    struct Case {
        drawing_mode mode;
        rgb_color first;
        rgb_color second;
    } cases[] = {
        {B_OP_COPY, kRed, kRed},
        {B_OP_ALPHA, make_color(128, 0, 127), kBlue},
    };
    for (const Case& c : cases) {
        kit::ImageSurface image(2, 1);
        kit::Painter painter(image);
        painter.SetHighColor(kBlue);
        painter.FillRect(BRect(0, 0, 1, 0));
        painter.SetDrawingMode(c.mode);
        painter.DrawBitmap(bitmap, bitmap.Bounds(), bitmap.Bounds());
        rgb_color first = image.PixelAt(0, 0);
        EXPECT_NEAR(first.red, c.first.red, 2) << c.mode;
        EXPECT_NEAR(first.blue, c.first.blue, 2) << c.mode;
        EXPECT_EQ(image.PixelAt(1, 0), c.second) << c.mode;
    }
}

TEST(Painter, OverSkipsTheTransparentPaletteEntry)
{
    BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
    uint8* bits = static_cast<uint8*>(icon.Bits());
    std::fill(bits, bits + icon.BitsLength(), B_TRANSPARENT_MAGIC_CMAP8);
    // Rows are BytesPerRow apart, so this is x 7, y 5.
    bits[5 * icon.BytesPerRow() + 7] = 0;  // one black pixel

    kit::ImageSurface image(32, 32);
    kit::Painter painter(image);
    painter.SetHighColor(kBlue);
    painter.FillRect(BRect(0, 0, 31, 31));
    painter.SetDrawingMode(B_OP_ALPHA);
    painter.DrawBitmap(icon, icon.Bounds(), icon.Bounds());
    EXPECT_EQ(image.PixelAt(7, 5), make_color(0, 0, 0));
    EXPECT_EQ(image.PixelAt(8, 5), kBlue);
    EXPECT_EQ(image.PixelAt(0, 0), kBlue);
}

TEST(Painter, AlphaModeBlendsShapesButCopyIgnoresAlpha)
{
    for (drawing_mode mode : {B_OP_COPY, B_OP_ALPHA}) {
        kit::ImageSurface image(1, 1);
        kit::Painter painter(image);
        painter.SetHighColor(kWhite);
        painter.FillRect(BRect(0, 0, 0, 0));
        painter.SetDrawingMode(mode);
        painter.SetHighColor(make_color(0, 0, 0, 64));
        painter.FillRect(BRect(0, 0, 0, 0));
        // Black at alpha 64 leaves 255 × (255 - 64) / 255 = 191 of the white.
        uint8 expected = mode == B_OP_COPY ? 0 : 191;
        EXPECT_NEAR(image.PixelAt(0, 0).red, expected, 2) << mode;
    }
}
