#pragma once

#include <map>
#include <mutex>
#include <string>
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
// lock.
class TextEngine {
public:
    static TextEngine& Instance();

    font_height Metrics(const BFont& font);
    float Width(const BFont& font, const char* text, int32 length);
    // Draws text with its baseline at y, starting at x, in the context's current
    // source colour.
    void Draw(cairo_t* cr, const BFont& font, const char* text, int32 length, double x, double y);

    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

private:
    friend class NeverDestroyed<TextEngine>;
    TextEngine();
    ~TextEngine();

    PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length, bool smooth);
    static std::string Describe(const BFont& font);

    std::mutex fLock;
    PangoContext* fSmooth = nullptr;
    PangoContext* fSharp = nullptr;
    std::map<std::string, font_height> fMetrics;
};

} // namespace kit
