#pragma once

#include <support/SupportDefs.h>

// A colour: red, green, blue and alpha, one byte each, in that order.
struct rgb_color {
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;

    rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
    {
        red = r; green = g; blue = b; alpha = a;
        return *this;
    }
    bool operator==(const rgb_color& other) const = default;
};

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    return rgb_color{red, green, blue, alpha};
}

// The colour that stands for "no colour": a view with it as its view colour is not
// erased before it draws, and bitmap pixels of it are skipped in B_OP_OVER.
constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
constexpr rgb_color B_TRANSPARENT_32_BIT = B_TRANSPARENT_COLOR;
constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
constexpr uint8 B_TRANSPARENT_8_BIT = B_TRANSPARENT_MAGIC_CMAP8;

enum color_space : uint32 {
    B_NO_COLOR_SPACE = 0x0000,
    B_RGB32 = 0x0008,   // bytes blue, green, red, unused
    B_RGBA32 = 0x2008,  // bytes blue, green, red, alpha
    B_CMAP8 = 0x0004,   // one byte per pixel, an index into the system palette
    B_GRAY8 = 0x0002,
};

struct color_map {
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    uint8 index_map[32768];
};

// The system palette of CMAP8 bitmaps. Index 255 is the transparent entry.
const color_map* system_colors();

enum drawing_mode : uint32 {
    B_OP_COPY,
    B_OP_OVER,
    B_OP_ERASE,
    B_OP_INVERT,
    B_OP_ADD,
    B_OP_SUBTRACT,
    B_OP_BLEND,
    B_OP_MIN,
    B_OP_MAX,
    B_OP_SELECT,
    B_OP_ALPHA,
};

enum source_alpha : uint32 {
    B_PIXEL_ALPHA = 0,
    B_CONSTANT_ALPHA,
};

enum alpha_function : uint32 {
    B_ALPHA_OVERLAY = 0,
    B_ALPHA_COMPOSITE,
};

// An 8 × 8 pattern, one bit per pixel; a set bit takes the high colour.
struct pattern {
    uint8 data[8];
    bool operator==(const pattern& other) const = default;
};

constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
