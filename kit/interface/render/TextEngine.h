#pragma once

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include <interface/Font.h>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace kit {

template <typename T>
class NeverDestroyed;

// All text layout of the kit: measuring (on a spare context of its own, so that
// fonts can be measured before any window exists) and drawing into a Cairo
// context. Pango is not safe to share between threads, so every call holds one
// lock. Shaping a line is the costly part, so the shaped layout of a text in a
// font is kept for as long as it is in use: it goes when neither changes for a
// while (least recently used first).
class TextEngine {
public:
    static TextEngine& Instance();

    font_height Metrics(const BFont& font);
    float Width(const BFont& font, const char* text, int32 length);
    // Draws text with its baseline at y, starting at x, in the context's current
    // source colour; text that falls wholly outside the context's clip is not
    // drawn at all.
    void Draw(cairo_t* cr, const BFont& font, const char* text, int32 length, double x, double y);
    // The font families the system knows, sorted by name.
    std::vector<std::string> Families();
    // The family that shows text of a family: itself when it is installed,
    // else the desktop's interface font (fontconfig's sans-serif).
    std::string UsedFamily(const std::string& family);

    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

private:
    friend class NeverDestroyed<TextEngine>;
    TextEngine();
    ~TextEngine();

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

    PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length, bool smooth);
    const Shaped& ShapedText(const BFont& font, const char* text, int32 length, bool smooth);
    static std::string Describe(const BFont& font);
    std::vector<std::string> FamiliesLocked();
    std::string UsedFamilyLocked(const std::string& family);

    static constexpr size_t kCachedLayouts = 1024;

    std::mutex fLock;
    PangoContext* fSmooth = nullptr;
    PangoContext* fSharp = nullptr;
    std::map<std::string, font_height> fMetrics;
    std::map<std::string, std::string> fUsedFamilies;
    // Most recently used first.
    std::list<CacheEntry> fLayouts;
    std::unordered_map<std::string, std::list<CacheEntry>::iterator> fLayoutIndex;
};

} // namespace kit
