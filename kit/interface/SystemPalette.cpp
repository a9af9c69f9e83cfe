/*
 * Builds one 256-entry colour table, with a nearest-entry lookup for 15-bit colours, and hands out
 * a pointer to that shared table.
 */
#include <interface/GraphicsDefs.h>

#include <cstdlib>

namespace {

// The palette of CMAP8 bitmaps: a gray ramp from black to white, a 6 × 6 × 6 cube
// of colours, and the transparent entry at 255.
color_map build_palette()
{
    color_map map{};
    map.id = 0;
    int32 index = 0;
    // The ramp takes entries 0 to 31 and the cube's 216 colours take 32 to 247, which leaves 248
    // to 254 to be padded with white.
    for (int32 i = 0; i < 32; i++) {
        uint8 gray = uint8(i * 255 / 31);
        map.color_list[index++] = make_color(gray, gray, gray);
    }
    static const uint8 kLevels[6] = {0, 51, 102, 152, 203, 255};
    for (int32 r = 0; r < 6; r++)
        for (int32 g = 0; g < 6; g++)
            for (int32 b = 0; b < 6; b++)
                map.color_list[index++] = make_color(kLevels[r], kLevels[g], kLevels[b]);
    while (index < 255)
        map.color_list[index++] = make_color(255, 255, 255);
    map.color_list[255] = B_TRANSPARENT_COLOR;

    for (int32 i = 0; i < 256; i++)
        map.inversion_map[i] = uint8(255 - i);
    for (int32 c = 0; c < 32768; c++) {
        // Five bits per channel are stretched to eight: 31 becomes 255 and 16 becomes 131.
        int32 r = ((c >> 10) & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31, b = (c & 31) * 255 / 31;
        int32 best = 0, bestDistance = 1 << 30;
        // Stopping at 254 keeps the transparent entry from being matched. On a tie the lowest
        // index wins.
        for (int32 i = 0; i < 255; i++) {
            const rgb_color& p = map.color_list[i];
            int32 d = std::abs(p.red - r) + std::abs(p.green - g) + std::abs(p.blue - b);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        map.index_map[c] = uint8(best);
    }
    return map;
}

} // namespace

const color_map* system_colors()
{
    static const color_map sPalette = build_palette();
    return &sPalette;
}
