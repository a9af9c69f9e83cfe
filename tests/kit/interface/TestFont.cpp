/*
 * Checks how fonts measure and draw text, using widths and metrics from BFont and pixels from
 * offscreen pictures. draw_text renders black text on white into an image of fixed size, and
 * count_gray and count_ink reduce that image to numbers that can be bounded or compared. Where
 * exact agreement matters, two such images are compared pixel by pixel, so no stored reference
 * picture is needed. The last tests cover texts too long to shape in one go, and measuring on two
 * threads at once. The results depend on the fonts installed on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <interface/Font.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);

// The white fill has to come first, because count_ink takes whatever is not white for ink. The
// baseline at y 28 leaves 11 rows below it for descenders, and text running past x 299 is cut off
// by the image.
std::unique_ptr<kit::ImageSurface> draw_text(const BFont& font, const char* text)
{
    auto image = std::make_unique<kit::ImageSurface>(300, 40);
    kit::Painter painter(*image);
    painter.SetHighColor(kWhite);
    painter.FillRect(image->Bounds());
    painter.SetHighColor(make_color(0, 0, 0));
    painter.DrawString(text, int32(std::strlen(text)), BPoint(2, 28), font);
    return image;
}

// Pixels that are neither the background nor the ink: the smoothed edges.
int32 count_gray(const kit::ImageSurface& image)
{
    int32 gray = 0;
    for (int32 y = 0; y < image.Height(); y++)
        for (int32 x = 0; x < image.Width(); x++) {
            // Red alone is enough for black text on white: 0 is full ink, 255 is background, and a
            // value such as 128 is a smoothed edge.
            uint8 r = image.PixelAt(x, y).red;
            gray += r != 0 && r != 255;
        }
    return gray;
}

int32 count_ink(const kit::ImageSurface& image)
{
    int32 ink = 0;
    for (int32 y = 0; y < image.Height(); y++)
        for (int32 x = 0; x < image.Width(); x++)
            ink += image.PixelAt(x, y) != kWhite;
    return ink;
}

} // namespace

TEST(Font, FamilyStyleFaceAndSize)
{
    BFont font(be_plain_font);
    font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
    font.SetSize(16);
    font_family family;
    font_style style;
    font.GetFamilyAndStyle(&family, &style);
    EXPECT_STREQ(family, "Haru");
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);
    EXPECT_EQ(font.Size(), 16);

    // A null family leaves the family as it is and changes the style alone.
    font.SetFamilyAndStyle(nullptr, "Bold");
    EXPECT_EQ(font.Face(), B_BOLD_FACE);
    EXPECT_STREQ(font.Family(), "Haru");

    // A name longer than the limit is cut to B_FONT_FAMILY_LENGTH bytes, not refused.
    std::string longName(200, 'x');
    font.SetFamilyAndFace(longName.c_str(), B_REGULAR_FACE);
    EXPECT_EQ(std::strlen(font.Family()), size_t(B_FONT_FAMILY_LENGTH));
}

TEST(Font, MetricsAndWidthsFollowSizeAndText)
{
    BFont small(be_plain_font), large(be_plain_font);
    small.SetSize(10);
    large.SetSize(20);
    font_height smallHeight, largeHeight;
    small.GetHeight(&smallHeight);
    large.GetHeight(&largeHeight);
    EXPECT_GT(smallHeight.ascent, 5);
    EXPECT_GT(smallHeight.descent, 0);
    EXPECT_GE(smallHeight.leading, 0);
    // The size doubles, but 1.7 is asked for instead of 2 so that rounded metrics still pass.
    EXPECT_GT(largeHeight.ascent, smallHeight.ascent * 1.7f);

    EXPECT_EQ(small.StringWidth(""), 0);
    EXPECT_EQ(small.StringWidth(nullptr), 0);
    EXPECT_GT(small.StringWidth("WW"), small.StringWidth("W"));
    EXPECT_GT(large.StringWidth("W"), small.StringWidth("W") * 1.7f);
    EXPECT_LT(small.StringWidth("WWW", 1), small.StringWidth("WWW"));
}

// Each byte that is not part of a well-formed sequence shows as one mark, as
// in the text view.
TEST(Font, BytesThatAreNoUtf8ShowAsTheReplacementMark)
{
    BFont font(be_plain_font);
    // 0xff can start no UTF-8 sequence, C0 AF is an overlong form that counts as two bad bytes,
    // and E3 81 is a three-byte character missing its last byte. The space after \xff also ends
    // the escape, which would otherwise swallow the b as a hex digit.
    struct Case {
        const char* damaged;
        const char* shown;
    } const cases[] = {
        {"a\xff b", "a\xEF\xBF\xBD b"},
        {"\xc0\xaf!", "\xEF\xBF\xBD\xEF\xBF\xBD!"},
        {"cut \xe3\x81", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Equal widths do not prove equal glyphs, so the pixels are compared as well.
        EXPECT_EQ(font.StringWidth(c.damaged), font.StringWidth(c.shown));
        auto damaged = draw_text(font, c.damaged);
        auto shown = draw_text(font, c.shown);
        int32 differing = 0;
        for (int32 y = 0; y < shown->Height(); y++)
            for (int32 x = 0; x < shown->Width(); x++)
                differing += damaged->PixelAt(x, y) != shown->PixelAt(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Font, JapaneseShowsInAFamilyThatDoesNotExist)
{
    BFont font(be_plain_font);
    font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
    font.SetSize(20);
    // Two full-width characters at size 20 take about 40, so 30 is a cautious lower bound.
    EXPECT_GT(font.StringWidth("歌詞"), 20 * 1.5f);
    auto drawn = draw_text(font, "歌詞");
    EXPECT_GT(count_ink(*drawn), 60);

    // The glyphs are a Japanese font's, not the boxes drawn for missing ones.
    bool sameAsAJapaneseFont = false;
    // One match is enough, since the test leaves open which of these fonts the fallback picks.
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"}) {
        BFont japanese(font);
        japanese.SetFamilyAndFace(family, B_REGULAR_FACE);
        auto reference = draw_text(japanese, "歌詞");
        bool same = true;
        for (int32 y = 0; y < drawn->Height() && same; y++)
            for (int32 x = 0; x < drawn->Width() && same; x++)
                same = drawn->PixelAt(x, y) == reference->PixelAt(x, y);
        sameAsAJapaneseFont = sameAsAJapaneseFont || same;
    }
    EXPECT_TRUE(sameAsAJapaneseFont);
}

TEST(Font, ForcedAndDisabledAntiAliasingDifferInPixels)
{
    BFont smooth(be_plain_font), sharp(be_plain_font);
    smooth.SetSize(18);
    sharp.SetSize(18);
    smooth.SetFlags(B_FORCE_ANTIALIASING);
    sharp.SetFlags(B_DISABLE_ANTIALIASING);
    const char* text = "歌詞 [01:23:45] Aa";
    auto smoothImage = draw_text(smooth, text);
    auto sharpImage = draw_text(sharp, text);
    EXPECT_GT(count_gray(*smoothImage), 50);
    EXPECT_EQ(count_gray(*sharpImage), 0);
    // Without this check, an image with no text at all would pass the test for zero gray pixels.
    EXPECT_GT(count_ink(*sharpImage), 50);
}

TEST(Font, ShapedTextIsReusedAndDrawnWhereItCrossesTheClip)
{
    BFont font(be_plain_font);
    font.SetSize(20);
    const char* text = "歌詞 [01:23:45] lyrics";
    float width = font.StringWidth(text);
    auto before = draw_text(font, text);
    // More texts than are kept shaped: the first is shaped again when it comes back.
    for (int32 i = 0; i < 1500; i++)
        font.StringWidth(std::to_string(i).c_str());
    EXPECT_EQ(font.StringWidth(text), width);
    auto after = draw_text(font, text);
    EXPECT_EQ(count_ink(*after), count_ink(*before));

    // Only the end of the text lies inside the clip: that part is drawn.
    kit::ImageSurface image(300, 40);
    kit::Painter painter(image);
    painter.SetHighColor(kWhite);
    painter.FillRect(image.Bounds());
    // The clip is set after the white fill. Set earlier, it would leave the left half unfilled,
    // and those pixels could count as ink below.
    painter.SetClip(BRect(150, 0, 299, 39));
    painter.SetHighColor(make_color(0, 0, 0));
    painter.DrawString(text, int32(std::strlen(text)), BPoint(2, 28), font);
    EXPECT_GT(count_ink(image), 0);
    int32 leftInk = 0;
    for (int32 y = 0; y < 40; y++)
        for (int32 x = 0; x < 150; x++)
            leftInk += image.PixelAt(x, y) != kWhite;
    EXPECT_EQ(leftInk, 0);
}

TEST(Font, ListsTheInstalledFamiliesInOrder)
{
    int32 count = count_font_families();
    ASSERT_GT(count, 0);
    std::vector<std::string> names;
    font_family family;
    for (int32 i = 0; i < count; i++) {
        ASSERT_EQ(get_font_family(i, &family), B_OK);
        names.emplace_back(family);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
    // Valid indices run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(get_font_family(count, &family), B_BAD_INDEX);
    EXPECT_EQ(get_font_family(-1, &family), B_BAD_INDEX);
}

// A text too long to shape whole is measured in pieces and drawn only as far as
// the clip reaches: what shows is what its start alone shows.
TEST(Font, AVeryLongTextIsMeasuredInPiecesAndDrawnAsFarAsItShows)
{
    BFont font(be_plain_font);
    font.SetSize(20);
    const std::string words = "lyrics 歌 that never end ";
    std::string line;
    for (int32 i = 0; i < 4000; i++)
        line += words;
    // The line is 4000 repeats of 26 bytes, 104000 in all. The tolerance of 40 allows each repeat
    // to be off by 0.01 where pieces join.
    EXPECT_NEAR(font.StringWidth(line.c_str(), int32(line.size())), 4000 * font.StringWidth(words.c_str()),
        4000 * 0.01);

    // Two repeats take 52 bytes and "lyrics " 7 more, so the cut leaves one byte of the third 歌.
    // The images can match because the text has passed the right edge before that point.
    const std::string start = line.substr(0, 60);
    auto alone = draw_text(font, start.c_str());
    auto whole = draw_text(font, line.c_str());
    int32 differing = 0;
    for (int32 y = 0; y < 40; y++)
        for (int32 x = 0; x < 300; x++)
            differing += alone->PixelAt(x, y) != whole->PixelAt(x, y);
    EXPECT_EQ(differing, 0);

    kit::ImageSurface image(300, 40);
    kit::Painter painter(image);
    // The image is not filled here, as only the returned advance is checked. The upper bound adds
    // two stretches of 1024 bytes to the clip's width, about a fiftieth of the whole line.
    const float advance = painter.DrawString(line.data(), int32(line.size()), BPoint(2, 28), font);
    EXPECT_GT(advance, 300) << "the pen moves past the clip";
    EXPECT_LT(advance, 300 + 2 * font.StringWidth(line.c_str(), 1024)) << "it was not measured whole";
}

// Threads shape with their own contexts: a long measurement on one holds up
// no other.
TEST(Font, MeasuringALongTextHoldsUpNoOtherThread)
{
    std::string line;
    while (line.size() < 8 * 1024 * 1024)
        line += "lyrics 歌 that never end ";
    BFont font(be_plain_font);
    // Measured before the other thread starts, so the loop has a value to compare with.
    const float shortWidth = font.StringWidth("歌詞");
    std::atomic<bool> done{false};
    std::thread measuring([&] {
        font.StringWidth(line.c_str(), int32(line.size()));
        done = true;
    });
    int32 meanwhile = 0;
    while (!done) {
        EXPECT_EQ(font.StringWidth("歌詞"), shortWidth);
        // A round counts only if the long measurement is still running after the short one
        // returned. Had the short call waited for it, done would usually be set by now and the
        // count would stay near zero.
        meanwhile += !done;
    }
    // The thread uses line, font and done by reference and must be joined before they go. An
    // ASSERT between its start and this line could return early and destroy a joinable thread,
    // which ends the program.
    measuring.join();
    EXPECT_GT(meanwhile, 10) << "this thread waited for the other's measurement";
}
