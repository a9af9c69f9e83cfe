#include <interface/GraphicsDefs.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32 kGrays = 32;
constexpr int32 kCubeSide = 6;
constexpr uint8 kLevels[kCubeSide] = {0, 51, 102, 152, 203, 255};

uint8 gray_level(int32 i)
{
    return uint8(i * 255 / (kGrays - 1));
}

// The nearest of the cube's levels to value, the lower one on a tie.
int32 nearest_level(int32 value)
{
    int32 best = 0;
    for (int32 i = 1; i < kCubeSide; i++) {
        if (std::abs(kLevels[i] - value) < std::abs(kLevels[best] - value))
            best = i;
    }
    return best;
}

int32 median(int32 a, int32 b, int32 c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The colour's nearest entry by the sum of the channels' differences, the
// lowest index on a tie. The sum is separable over the cube, so its nearest
// entry takes each channel's nearest level; over the gray ramp the sum falls
// until the channels' median and rises after it, so one of the two grays
// around the median is nearest. The grays come before the cube, and the white
// filler entries after it repeat the cube's white, so they never win.
uint8 nearest_entry(int32 r, int32 g, int32 b)
{
    int32 lr = nearest_level(r), lg = nearest_level(g), lb = nearest_level(b);
    int32 cubeDistance = std::abs(kLevels[lr] - r) + std::abs(kLevels[lg] - g)
        + std::abs(kLevels[lb] - b);
    int32 below = median(r, g, b) * (kGrays - 1) / 255;
    int32 gray = below;
    int32 grayDistance = 1 << 30;
    for (int32 i = below; i <= std::min(below + 1, kGrays - 1); i++) {
        int32 v = gray_level(i);
        int32 d = std::abs(v - r) + std::abs(v - g) + std::abs(v - b);
        if (d < grayDistance) {
            grayDistance = d;
            gray = i;
        }
    }
    if (grayDistance <= cubeDistance)
        return uint8(gray);
    return uint8(kGrays + (lr * kCubeSide + lg) * kCubeSide + lb);
}

// The palette of CMAP8 bitmaps: a gray ramp from black to white, a 6 × 6 × 6 cube
// of colours, and the transparent entry at 255.
color_map build_palette()
{
    color_map map{};
    map.id = 0;
    int32 index = 0;
    for (int32 i = 0; i < kGrays; i++)
        map.color_list[index++] = make_color(gray_level(i), gray_level(i), gray_level(i));
    for (int32 r = 0; r < kCubeSide; r++)
        for (int32 g = 0; g < kCubeSide; g++)
            for (int32 b = 0; b < kCubeSide; b++)
                map.color_list[index++] = make_color(kLevels[r], kLevels[g], kLevels[b]);
    while (index < 255)
        map.color_list[index++] = make_color(255, 255, 255);
    map.color_list[255] = B_TRANSPARENT_COLOR;

    for (int32 i = 0; i < 256; i++)
        map.inversion_map[i] = uint8(255 - i);
    for (int32 c = 0; c < 32768; c++) {
        map.index_map[c] = nearest_entry(((c >> 10) & 31) * 255 / 31,
            ((c >> 5) & 31) * 255 / 31, (c & 31) * 255 / 31);
    }
    return map;
}

} // namespace

const color_map* system_colors()
{
    static const color_map sPalette = build_palette();
    return &sPalette;
}
