/*
 * Shapes, measures and draws text with Pango, and remembers the results. The public calls pass to
 * a Shaper that belongs to the calling thread; it finds a layout in its cache or has MakeLayout
 * build one, with the family chosen by UsedFamily. Measuring and drawing go through the same
 * cache. Long texts are cut by PieceLength and handled piece by piece, each piece starting where
 * the width of the last one ended. Only the table of family names is shared between threads,
 * behind a lock.
 */
#include <interface/render/TextEngine.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <pango/pangocairo.h>

namespace kit {

namespace {

// The caller owns the returned context and must unref it. A new font map is made for each context
// instead of using Pango's default one.
PangoContext* make_context(cairo_antialias_t antialias)
{
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    // The context keeps its own reference to the map.
    g_object_unref(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    // With hinting and rounding off, glyph advances stay fractional, so widths scale evenly with
    // the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Han characters share code points between languages; the language tag steers which font and
    // shapes they get.
    pango_context_set_language(context, pango_language_from_string("ja"));
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

bool is_smooth(const BFont& font)
{
    return (font.Flags() & B_DISABLE_ANTIALIASING) == 0;
}

} // namespace

std::vector<std::string> TextEngine::Families()
{
    return ThisThreadsShaper().Families();
}

std::vector<std::string> TextEngine::Shaper::Families()
{
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(fSmooth), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++)
        names.emplace_back(pango_font_family_get_name(families[i]));
    // Only the array is the caller's to free; the families in it belong to the font map.
    g_free(families);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The desktop's interface font, as fontconfig names it.
std::string interface_family()
{
    // Stays as the answer when fontconfig finds no match or the match has no family name.
    std::string family = "DejaVu Sans";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        // The name points into the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
            family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

} // namespace

// Fontconfig would put some near match in place of a family it does not
// have; the desktop's own interface font is what a user expects instead.
// Each family is looked up once for the process.
std::string TextEngine::UsedFamily(const std::string& family)
{
    static std::mutex sLock;
    static std::map<std::string, std::string> sUsed;
    {
        // The lock is not held during the lookup below, so listing fonts holds up no other thread.
        // Two threads may then look up the same family at once; each stores its answer, and the
        // later one stays.
        std::lock_guard<std::mutex> lock(sLock);
        auto found = sUsed.find(family);
        if (found != sUsed.end())
            return found->second;
    }
    std::vector<std::string> installed = ThisThreadsShaper().Families();
    // Names are compared without regard to ASCII case, and a match returns the caller's own
    // spelling.
    bool has = std::any_of(installed.begin(), installed.end(),
        [&](const std::string& name) { return g_ascii_strcasecmp(name.c_str(), family.c_str()) == 0; });
    std::string used = has ? family : interface_family();
    std::lock_guard<std::mutex> lock(sLock);
    sUsed[family] = used;
    return used;
}

TextEngine& TextEngine::Instance()
{
    static TextEngine sInstance;
    return sInstance;
}

// Built on a thread's first use and destroyed when the thread ends, so the reference must not be
// handed to another thread.
TextEngine::Shaper& TextEngine::ThisThreadsShaper()
{
    thread_local Shaper tShaper;
    return tShaper;
}

TextEngine::Shaper::Shaper()
    : fSmooth(make_context(CAIRO_ANTIALIAS_GRAY)), fSharp(make_context(CAIRO_ANTIALIAS_NONE))
{
}

// Each cache entry owns one reference to its layout, which Shaped holds as a plain pointer, so it
// has to be released by hand here and on eviction.
TextEngine::Shaper::~Shaper()
{
    for (CacheEntry& entry : fLayouts)
        g_object_unref(entry.shaped.layout);
    g_object_unref(fSmooth);
    g_object_unref(fSharp);
}

// The cache key of a font: face 0 at size 12 ends in |0|1094713344. Whatever MakeLayout takes from
// the font must be in here, or fonts that differ would share a layout; smoothing is added by
// ShapedText.
std::string TextEngine::Describe(const BFont& font)
{
    std::string description = font.Family();
    description += '|';
    description += std::to_string(font.Face());
    description += '|';
    // The size's bits, not its decimal form: this runs for every measurement.
    description += std::to_string(std::bit_cast<uint32_t>(font.Size()));
    return description;
}

// Returns a new layout that the caller must unref. With null text it is left empty, which is
// enough for Metrics.
PangoLayout* TextEngine::Shaper::MakeLayout(const BFont& font, const char* text, int32 length, bool smooth)
{
    PangoLayout* layout = pango_layout_new(smooth ? fSmooth : fSharp);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, UsedFamily(font.Family()).c_str());
    pango_font_description_set_weight(description,
        (font.Face() & B_BOLD_FACE) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description,
        (font.Face() & B_ITALIC_FACE) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units rather than points, counted in Pango's 1024ths: size 12
    // is passed as 12288.
    pango_font_description_set_absolute_size(description, font.Size() * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // Line breaks in the text do not start a new line, so a layout is one paragraph.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (text != nullptr && g_utf8_validate(text, length, nullptr)) {
        pango_layout_set_text(layout, text, length);
    } else if (text != nullptr) {
        // Bytes that are no UTF-8 (a damaged file's) show as U+FFFD, one mark
        // a byte, as the text view shows them.
        gchar* valid = g_utf8_make_valid(text, length);
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
    }
    return layout;
}

font_height TextEngine::Metrics(const BFont& font)
{
    return ThisThreadsShaper().Metrics(font);
}

font_height TextEngine::Shaper::Metrics(const BFont& font)
{
    std::string key = Describe(font);
    auto found = fMetrics.find(key);
    if (found != fMetrics.end())
        return found->second;

    // Made only for the font description it carries, so that metrics use the same family, weight
    // and size as drawn text.
    PangoLayout* layout = MakeLayout(font, nullptr, 0, true);
    PangoFontMetrics* metrics = pango_context_get_metrics(fSmooth,
        pango_layout_get_font_description(layout), pango_language_from_string("ja"));
    font_height height;
    height.ascent = float(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    height.descent = float(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    float lineHeight = float(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    // Leading is what the line height leaves over: 16 with ascent 12 and descent 3 gives 1. Pango
    // reports height 0 when it does not know it, and the limit then keeps leading at 0.
    height.leading = std::max(0.0f, lineHeight - height.ascent - height.descent);
    pango_font_metrics_unref(metrics);
    g_object_unref(layout);
    fMetrics.emplace(key, height);
    return height;
}

// The reference points into the cache and lasts until the entry is evicted, so read it before
// shaping many other texts.
const TextEngine::Shaped& TextEngine::Shaper::ShapedText(const BFont& font, const char* text,
    int32 length, bool smooth)
{
    std::string key = Describe(font);
    key += smooth ? "|s|" : "|h|";
    key.append(text, size_t(length));
    auto found = fLayoutIndex.find(key);
    if (found != fLayoutIndex.end()) {
        // Moves the entry to the front without copying it; the iterator in the index stays valid.
        fLayouts.splice(fLayouts.begin(), fLayouts, found->second);
        return found->second->shaped;
    }
    PangoLayout* layout = MakeLayout(font, text, length, smooth);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    Shaped shaped{layout, double(pango_layout_get_baseline(layout)) / PANGO_SCALE,
        double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE,
        double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE,
        float(logical.width) / PANGO_SCALE};
    if (fLayouts.size() >= kCachedLayouts) {
        CacheEntry& oldest = fLayouts.back();
        g_object_unref(oldest.shaped.layout);
        // The key lives in the list entry, so the index is cleaned before the entry is removed.
        fLayoutIndex.erase(oldest.key);
        fLayouts.pop_back();
    }
    fLayouts.push_front(CacheEntry{key, shaped});
    fLayoutIndex.emplace(std::move(key), fLayouts.begin());
    return fLayouts.front().shaped;
}

// The result is above 0 for any text that is not empty, which keeps the loops in Width and Draw
// moving.
int32 TextEngine::PieceLength(const char* text, int32 length)
{
    if (length <= kPiece)
        return length;
    int32 end = kPiece;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where one
    // starts.
    while (end > 0 && (uint8_t(text[end]) & 0xc0) == 0x80)
        end--;
    // Nothing but continuation bytes: this is no valid text, and a full piece is taken so as not
    // to return 0.
    if (end == 0)
        return kPiece;
    // A break after a space keeps the words on both sides of the seam whole.
    for (int32 at = end; at > end - 64 && at > 0; at--) {
        if (text[at - 1] == ' ')
            return at;
    }
    return end;
}

// Measures with the smooth context whatever the font's flags say. A long text is the sum of its
// pieces: 5000 ASCII bytes without spaces make four of 1024 and one of 904.
float TextEngine::Width(const BFont& font, const char* text, int32 length)
{
    Shaper& shaper = ThisThreadsShaper();
    if (length <= kLongText)
        return shaper.ShapedText(font, text, length, true).width;
    float width = 0;
    for (int32 done = 0, piece = 0; done < length; done += piece) {
        piece = PieceLength(text + done, length - done);
        width += shaper.ShapedText(font, text + done, piece, true).width;
    }
    return width;
}

float TextEngine::Draw(cairo_t* cr, const BFont& font, const char* text, int32 length, double x,
    double y)
{
    Shaper& shaper = ThisThreadsShaper();
    if (length <= kLongText)
        return shaper.DrawShort(cr, font, text, length, x, y);
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    double at = x;
    // Pieces left of the clip are still shaped, as their widths say where the next one starts;
    // DrawShort skips painting them.
    for (int32 done = 0, piece = 0; done < length && at <= clipRight; done += piece) {
        piece = PieceLength(text + done, length - done);
        at += shaper.DrawShort(cr, font, text + done, piece, at, y);
    }
    return float(at - x);
}

float TextEngine::Shaper::DrawShort(cairo_t* cr, const BFont& font, const char* text, int32 length,
    double x, double y)
{
    bool smooth = is_smooth(font);
    const Shaped& shaped = ShapedText(font, text, length, smooth);
    // Pango draws from the layout's top left, so the baseline is taken off: y 20 with baseline 11
    // starts at 9.
    double top = y - shaped.baseline;
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    // Anti-aliased edges may reach a pixel past the ink.
    double left = x + shaped.inkX - 1, right = x + shaped.inkX + shaped.inkWidth + 1;
    double inkTop = top + shaped.inkY - 1, inkBottom = top + shaped.inkY + shaped.inkHeight + 1;
    // The width is returned even when nothing is painted, because Draw adds it to its position.
    if (right <= clipLeft || left >= clipRight || inkBottom <= clipTop || inkTop >= clipBottom)
        return shaped.width;
    cairo_save(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // The same settings make_context gives the layout's context, so drawing agrees with shaping;
    // the save and restore around them keep the caller's options.
    cairo_font_options_set_antialias(options, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_move_to(cr, x, top);
    pango_cairo_show_layout(cr, shaped.layout);
    cairo_restore(cr);
    return shaped.width;
}

} // namespace kit
