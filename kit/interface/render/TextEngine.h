#pragma once

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include <interface/Font.h>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace kit {

// All text layout of the kit: measuring (on a spare context, so that fonts can
// be measured before any window exists) and drawing into a Cairo context.
// Pango is not safe to share between threads, so each thread shapes with
// contexts and a cache of its own: a window that shapes a long text holds up
// no other window. Shaping a line is the costly part, so the shaped layout of a
// text in a font is kept for as long as it is in use: it goes when neither
// changes for a while (least recently used first).
//
// A text longer than kLongText bytes is never shaped whole: it is taken in
// pieces of about kPiece bytes, and drawing shapes only the pieces up to the
// right edge of the clip.
class TextEngine {
public:
    static constexpr int32 kLongText = 4096;
    static constexpr int32 kPiece = 1024;

    static TextEngine& Instance();

    font_height Metrics(const BFont& font);
    float Width(const BFont& font, const char* text, int32 length);
    // Draws text with its baseline at y, starting at x, in the context's current
    // source colour; text that falls wholly outside the context's clip is not
    // drawn at all. Returns how far the pen moves: the text's width, or, for a
    // long text that reaches past the clip's right edge, the width of the part
    // measured up to a little past it.
    float Draw(cairo_t* cr, const BFont& font, const char* text, int32 length, double x, double y);
    // The font families the system knows, sorted by name.
    std::vector<std::string> Families();
    // The family that shows text of a family: itself when it is installed,
    // else the desktop's interface font (fontconfig's sans-serif).
    static std::string UsedFamily(const std::string& family);

    TextEngine() = default;
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

private:
    // A layout shaped once, with what drawing and measuring read from it.
    struct Shaped {
        PangoLayout* layout;
        double baseline;
        // Ink extents relative to the layout's top left, and the logical width.
        double inkX, inkY, inkWidth, inkHeight;
        float width;
    };
    struct CacheEntry {
        std::string key;
        Shaped shaped;
    };
    // What one thread shapes with.
    class Shaper {
    public:
        Shaper();
        ~Shaper();
        Shaper(const Shaper&) = delete;
        Shaper& operator=(const Shaper&) = delete;

        font_height Metrics(const BFont& font);
        const Shaped& ShapedText(const BFont& font, const char* text, int32 length, bool smooth);
        // Draws a text no longer than kLongText; returns its width.
        float DrawShort(cairo_t* cr, const BFont& font, const char* text, int32 length, double x,
            double y);
        std::vector<std::string> Families();

    private:
        PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length, bool smooth);

        static constexpr size_t kCachedLayouts = 1024;

        PangoContext* fSmooth = nullptr;
        PangoContext* fSharp = nullptr;
        std::map<std::string, font_height> fMetrics;
        // Most recently used first.
        std::list<CacheEntry> fLayouts;
        std::unordered_map<std::string, std::list<CacheEntry>::iterator> fLayoutIndex;
    };

    static Shaper& ThisThreadsShaper();
    static std::string Describe(const BFont& font);
    // The length of the piece of a long text that starts at text: about kPiece
    // bytes, ending after a space where one is near, and never inside a character.
    static int32 PieceLength(const char* text, int32 length);
};

} // namespace kit
