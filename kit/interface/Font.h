#pragma once

#include <interface/GraphicsDefs.h>

constexpr int32 B_FONT_FAMILY_LENGTH = 63;
constexpr int32 B_FONT_STYLE_LENGTH = 63;
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Vertical metrics of a font, in pixels: above the baseline, below it, and the
// extra space between lines.
struct font_height {
    float ascent = 0;
    float descent = 0;
    float leading = 0;
};

enum {
    B_ITALIC_FACE = 0x01,
    B_UNDERSCORE_FACE = 0x02,
    B_NEGATIVE_FACE = 0x04,
    B_OUTLINED_FACE = 0x08,
    B_STRIKEOUT_FACE = 0x10,
    B_BOLD_FACE = 0x20,
    B_REGULAR_FACE = 0x40,
};

// Font flags: how text is smoothed.
enum {
    B_DISABLE_ANTIALIASING = 0x01,
    B_FORCE_ANTIALIASING = 0x02,
};

// Which properties BView::SetFont takes from the font it is given.
enum {
    B_FONT_FAMILY_AND_STYLE = 0x0001,
    B_FONT_SIZE = 0x0002,
    B_FONT_SHEAR = 0x0004,
    B_FONT_ROTATION = 0x0008,
    B_FONT_SPACING = 0x0010,
    B_FONT_ENCODING = 0x0020,
    B_FONT_FACE = 0x0040,
    B_FONT_FLAGS = 0x0080,
    B_FONT_ALL = 0x00FF,
};

// A font: family, style (and the face bits it stands for), size in points (one
// point is one pixel on this display) and flags. Families the system does not
// have fall back per character to one that has the glyph, so Japanese text always
// shows.
class BFont {
public:
    BFont();
    BFont(const BFont* font);

    status_t SetFamilyAndStyle(const char* family, const char* style);
    status_t SetFamilyAndFace(const char* family, uint16 face);
    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    const char* Family() const { return fFamily; }
    const char* Style() const { return fStyle; }

    void SetSize(float size);
    float Size() const { return fSize; }
    void SetFace(uint16 face);
    uint16 Face() const { return fFace; }
    void SetFlags(uint32 flags) { fFlags = flags; }
    uint32 Flags() const { return fFlags; }

    void GetHeight(font_height* height) const;
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;

    // Copies the properties named by mask (B_FONT_*) from another font.
    void CopyProperties(const BFont& from, uint32 mask);

    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

private:
    void SetStyleFromFace();

    font_family fFamily;
    font_style fStyle;
    float fSize = 12.0f;
    uint16 fFace = B_REGULAR_FACE;
    uint32 fFlags = 0;
};

// The font families installed, in name order: their number, and one by index
// (B_BAD_INDEX past the end).
int32 count_font_families();
status_t get_font_family(int32 index, font_family* name);

// The installed family that shows text set in family: family itself when it
// is installed, else the desktop's interface font.
status_t get_used_font_family(const char* family, font_family* used);

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
