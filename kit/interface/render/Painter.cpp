/*
 * Turns drawing calls in the caller's coordinates into Cairo operations on one image. Shape calls
 * round their rectangle with Cover, let SetSource turn the current drawing state and pattern into
 * a Cairo operator and source, then build a path and fill or stroke it. Text goes on to
 * TextEngine, and a bitmap is first copied into a temporary Cairo image. The drawing state sits in
 * a stack that may belong to a view, so a change made here is seen by whoever shares that stack.
 * Clip, origin and scale are kept outside it.
 */
#include <interface/render/Painter.h>

#include <cairo.h>
#include <cmath>
#include <memory>
#include <interface/Bitmap.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/TextEngine.h>

namespace kit {

namespace {

// Lets a unique_ptr own a Cairo surface, so that early returns release it too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

// True when all eight rows hold the given byte. SetSource asks this to avoid building a tile for a
// plain colour.
bool is_solid(const pattern& p, uint8 value)
{
    for (uint8 row : p.data)
        if (row != value)
            return false;
    return true;
}

void set_color(cairo_t* cr, rgb_color c, double alpha)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, alpha);
}

// Modes without an operator of their own fall to OVER. What sets B_OP_ALPHA, B_OP_BLEND and
// B_OP_ERASE apart is the colour and alpha that SetSource picks.
cairo_operator_t operator_for(drawing_mode mode)
{
    switch (mode) {
    case B_OP_ADD: return CAIRO_OPERATOR_ADD;
    case B_OP_SUBTRACT: return CAIRO_OPERATOR_DIFFERENCE;
    case B_OP_MIN: return CAIRO_OPERATOR_DARKEN;
    case B_OP_MAX: return CAIRO_OPERATOR_LIGHTEN;
    // Over a white source this gives 255 minus the pixel: 200 becomes 55, and a second pass brings
    // back 200.
    case B_OP_INVERT: return CAIRO_OPERATOR_DIFFERENCE;
    default: return CAIRO_OPERATOR_OVER;
    }
}

// The bitmap as a premultiplied Cairo image: opaque in B_OP_COPY, with the
// transparent colour cut out in B_OP_OVER, with its own (or a constant) alpha in
// B_OP_ALPHA.
SurfacePtr bitmap_surface(const BBitmap& bitmap, drawing_mode mode, source_alpha source,
    uint8 constantAlpha)
{
    int32 width = bitmap.Columns(), height = bitmap.Rows();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure with an error surface, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    uint8* data = cairo_image_surface_get_data(surface.get());
    int32 stride = cairo_image_surface_get_stride(surface.get());
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    bool palette = bitmap.ColorSpace() == B_CMAP8;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            rgb_color c = bitmap.PixelAt(x, y);
            // A palette bitmap marks transparency by an index in its raw bits, other formats by a
            // colour, so each needs its own test.
            bool magic = palette ? bits[y * bitmap.BytesPerRow() + x] == B_TRANSPARENT_MAGIC_CMAP8
                                 : c == B_TRANSPARENT_COLOR;
            // Modes other than B_OP_OVER and B_OP_ALPHA keep 255, so the transparent colour is
            // painted like any other there.
            uint32 alpha = 255;
            if (mode == B_OP_OVER)
                alpha = magic ? 0 : 255;
            else if (mode == B_OP_ALPHA)
                alpha = magic ? 0 : source == B_CONSTANT_ALPHA ? constantAlpha : c.alpha;
            uint8* to = data + y * stride + x * 4;
            // Colours are stored multiplied by alpha, as ARGB32 requires: blue 200 at alpha 128
            // becomes 100.
            to[0] = uint8(c.blue * alpha / 255);
            to[1] = uint8(c.green * alpha / 255);
            to[2] = uint8(c.red * alpha / 255);
            to[3] = uint8(alpha);
        }
    }
    // Cairo has to be told about bytes written directly before it uses the surface again.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace

// The context holds its own reference to the target's surface. The scale is read once, so a later
// SetScale on the image does not reach this painter.
Painter::Painter(ImageSurface& target)
    : fCairo(cairo_create(target.CairoSurface())), fScale(target.Scale())
{
    cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
    if (fScale != 1)
        cairo_scale(fCairo, fScale, fScale);
}

Painter::~Painter()
{
    cairo_destroy(fCairo);
}

// Cairo's clip can only shrink, so the old one is reset before the new one is set. A rectangle
// from 0 to -1 gives width 0, and an empty clip lets nothing through. The clip is not part of
// DrawingState: Save and Restore leave it alone.
void Painter::SetClip(BRect imageRect)
{
    cairo_reset_clip(fCairo);
    double left = std::floor(imageRect.left), top = std::floor(imageRect.top);
    double width = std::max(0.0, std::floor(imageRect.right) - left + 1);
    double height = std::max(0.0, std::floor(imageRect.bottom) - top + 1);
    cairo_rectangle(fCairo, left, top, width, height);
    cairo_clip(fCairo);
}

void Painter::ClearClip()
{
    cairo_reset_clip(fCairo);
}

void Painter::SetBlendingMode(source_alpha source, alpha_function function)
{
    fState->Current().sourceAlpha = source;
    fState->Current().alphaFunction = function;
}

// The colour's own alpha is ignored and the fill is opaque. The clip still applies.
void Painter::FillColor(BRect imageRect, rgb_color color)
{
    double left = std::floor(imageRect.left), top = std::floor(imageRect.top);
    double width = std::floor(imageRect.right) - left + 1;
    double height = std::floor(imageRect.bottom) - top + 1;
    if (width <= 0 || height <= 0)
        return;
    cairo_set_operator(fCairo, CAIRO_OPERATOR_OVER);
    set_color(fCairo, color, 1);
    cairo_rectangle(fCairo, left, top, width, height);
    cairo_fill(fCairo);
}

// Both edges are rounded down after the origin is added, then one is added because the right and
// bottom pixels belong to the rectangle: 0.6 to 9.4 covers 0 to 9, width 10. Invalid rectangles
// come out with width or height 0, which callers test before drawing.
Painter::PixelBox Painter::Cover(BRect rect) const
{
    double left = std::floor(rect.left + fOrigin.x), top = std::floor(rect.top + fOrigin.y);
    double right = std::floor(rect.right + fOrigin.x), bottom = std::floor(rect.bottom + fOrigin.y);
    return PixelBox{left, top, std::max(0.0, right - left + 1), std::max(0.0, bottom - top + 1)};
}

// Sets operator and source for the next fill or stroke. Call it before changing the transformation
// for a shape: Cairo ties a pattern to the coordinates in force when it is set, so a later call
// would stretch the tile along with the shape.
void Painter::SetSource(const pattern& fill)
{
    const DrawingState& state = State();
    drawing_mode mode = state.mode;
    rgb_color high = state.high, low = state.low;
    cairo_set_operator(fCairo, operator_for(mode));
    bool alphaMode = mode == B_OP_ALPHA;
    // This mode and B_OP_ERASE settle the source by themselves, without looking at the pattern.
    if (mode == B_OP_INVERT) {
        set_color(fCairo, make_color(255, 255, 255), 1);
        return;
    }
    if (mode == B_OP_ERASE) {
        set_color(fCairo, low, 1);
        return;
    }
    // Blending is OVER at half alpha: 200 drawn on 100 gives 150.
    double highAlpha = alphaMode ? high.alpha / 255.0 : mode == B_OP_BLEND ? 0.5 : 1;
    double lowAlpha = alphaMode ? low.alpha / 255.0 : mode == B_OP_BLEND ? 0.5 : 1;
    if (is_solid(fill, 0xff)) {
        set_color(fCairo, high, highAlpha);
        return;
    }
    if (is_solid(fill, 0x00)) {
        set_color(fCairo, low, lowAlpha);
        return;
    }
    // A mixed pattern: set bits in the high colour, clear bits in the low colour,
    // or left alone in B_OP_OVER.
    SurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
    uint8* data = cairo_image_surface_get_data(tile.get());
    int32 stride = cairo_image_surface_get_stride(tile.get());
    for (int32 y = 0; y < 8; y++) {
        for (int32 x = 0; x < 8; x++) {
            // The highest bit of a row is its leftmost pixel.
            bool set = (fill.data[y] & (0x80 >> x)) != 0;
            rgb_color c = set ? high : low;
            double a = set ? highAlpha : (mode == B_OP_OVER ? 0 : lowAlpha);
            uint8* to = data + y * stride + x * 4;
            to[0] = uint8(c.blue * a); to[1] = uint8(c.green * a); to[2] = uint8(c.red * a);
            to[3] = uint8(255 * a);
        }
    }
    cairo_surface_mark_dirty(tile.get());
    // The context keeps its own reference to the pattern, and the pattern one to the tile, so both
    // local owners may let go on return.
    std::unique_ptr<cairo_pattern_t, PatternDeleter> source(
        cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(source.get(), CAIRO_EXTEND_REPEAT);
    cairo_set_source(fCairo, source.get());
}

void Painter::FillRect(BRect rect, const pattern& fill)
{
    PixelBox box = Cover(rect);
    if (box.width <= 0 || box.height <= 0)
        return;
    SetSource(fill);
    cairo_rectangle(fCairo, box.x, box.y, box.width, box.height);
    cairo_fill(fCairo);
}

// Four filled strips, all inside the rectangle, rather than a Cairo stroke, so the edges follow
// the same rounding as FillRect.
void Painter::StrokeRect(BRect rect, const pattern& stroke)
{
    if (!rect.IsValid())
        return;
    // Rectangles include their last pixel, so a strip reaches one less than the pen size. For 0 to
    // 9 with pen 2, the top strip is 0 to 1 and the bottom one 8 to 9.
    float pen = PenSize() - 1;
    FillRect(BRect(rect.left, rect.top, rect.right, rect.top + pen), stroke);
    FillRect(BRect(rect.left, rect.bottom - pen, rect.right, rect.bottom), stroke);
    FillRect(BRect(rect.left, rect.top, rect.left + pen, rect.bottom), stroke);
    FillRect(BRect(rect.right - pen, rect.top, rect.right, rect.bottom), stroke);
}

void Painter::StrokeLine(BPoint start, BPoint end, const pattern& stroke)
{
    SetSource(stroke);
    // The half moves the line to pixel centres. From 2 to 5 with pen 1 it runs from 2.5 to 5.5,
    // and the caps stretch it to 2 and 6, which covers pixels 2 to 5.
    double x0 = std::floor(start.x + fOrigin.x) + 0.5, y0 = std::floor(start.y + fOrigin.y) + 0.5;
    double x1 = std::floor(end.x + fOrigin.x) + 0.5, y1 = std::floor(end.y + fOrigin.y) + 0.5;
    // Square caps so that both end points are drawn, as the inclusive model asks.
    cairo_set_line_cap(fCairo, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(fCairo, PenSize());
    cairo_move_to(fCairo, x0, y0);
    cairo_line_to(fCairo, x1, y1);
    cairo_stroke(fCairo);
}

// Draws a unit circle under a transformation that stretches it to fill the box.
void Painter::FillEllipse(BRect rect, const pattern& fill)
{
    PixelBox box = Cover(rect);
    if (box.width <= 0 || box.height <= 0)
        return;
    SetSource(fill);
    cairo_save(fCairo);
    cairo_translate(fCairo, box.x + box.width / 2, box.y + box.height / 2);
    cairo_scale(fCairo, box.width / 2, box.height / 2);
    cairo_arc(fCairo, 0, 0, 1, 0, 2 * M_PI);
    // Restoring brings back the transformation but keeps the path, which is already stored in its
    // final place.
    cairo_restore(fCairo);
    cairo_fill(fCairo);
}

void Painter::StrokeEllipse(BRect rect, const pattern& stroke)
{
    PixelBox box = Cover(rect);
    if (box.width <= 0 || box.height <= 0)
        return;
    SetSource(stroke);
    cairo_save(fCairo);
    cairo_translate(fCairo, box.x + box.width / 2, box.y + box.height / 2);
    // The radius shrinks by half the pen so that the outer edge stays in the box: width 10 with
    // pen 2 gives radius 4, and the stroke reaches from 3 to 5.
    cairo_scale(fCairo, (box.width - PenSize()) / 2, (box.height - PenSize()) / 2);
    cairo_arc(fCairo, 0, 0, 1, 0, 2 * M_PI);
    // Restored before stroking, since the pen would otherwise be stretched with the circle and
    // vary in width.
    cairo_restore(fCairo);
    cairo_set_line_width(fCairo, PenSize());
    cairo_stroke(fCairo);
}

// Leaves a closed path for the caller to fill or stroke. Radii are cut to half the box, so
// opposite corners meet at most and never overlap.
void Painter::PathRoundRect(const PixelBox& box, double rx, double ry)
{
    rx = std::min(rx, box.width / 2);
    ry = std::min(ry, box.height / 2);
    double left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;
    cairo_new_path(fCairo);
    auto corner = [this, rx, ry](double cx, double cy, double from) {
        cairo_save(fCairo);
        cairo_translate(fCairo, cx, cy);
        // A scale of zero cannot be inverted and would put the context into a lasting error state,
        // so a square corner uses a tiny radius.
        cairo_scale(fCairo, rx > 0 ? rx : 1e-6, ry > 0 ? ry : 1e-6);
        cairo_arc(fCairo, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(fCairo);
    };
    // Clockwise from the top right. Each arc starts with a straight line from the end of the one
    // before, which draws the sides.
    corner(right - rx, top + ry, -M_PI / 2);
    corner(right - rx, bottom - ry, 0);
    corner(left + rx, bottom - ry, M_PI / 2);
    corner(left + rx, top + ry, M_PI);
    cairo_close_path(fCairo);
}

void Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& fill)
{
    PixelBox box = Cover(rect);
    if (box.width <= 0 || box.height <= 0)
        return;
    SetSource(fill);
    PathRoundRect(box, xRadius, yRadius);
    cairo_fill(fCairo);
}

void Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& stroke)
{
    PixelBox box = Cover(rect);
    if (box.width <= 0 || box.height <= 0)
        return;
    SetSource(stroke);
    double half = PenSize() / 2;
    // The path runs half a pen inside the box: width 10 with pen 2 gives a path from 1 to 9, and
    // the stroke covers 0 to 10.
    PathRoundRect(PixelBox{box.x + half, box.y + half, box.width - PenSize(), box.height - PenSize()},
        xRadius, yRadius);
    cairo_set_line_width(fCairo, PenSize());
    cairo_stroke(fCairo);
}

// The mode is put back afterwards because the state may be a view's own and outlive this call.
void Painter::InvertRect(BRect rect)
{
    drawing_mode saved = State().mode;
    SetDrawingMode(B_OP_INVERT);
    FillRect(rect);
    SetDrawingMode(saved);
}

// The drawing mode matters only for alpha: B_OP_ALPHA uses the high colour's, other modes draw
// opaque text.
float Painter::DrawString(const char* text, int32 length, BPoint baseline, const BFont& font)
{
    if (text == nullptr || length <= 0)
        return 0;
    cairo_set_operator(fCairo, CAIRO_OPERATOR_OVER);
    const DrawingState& state = State();
    set_color(fCairo, state.high, state.mode == B_OP_ALPHA ? state.high.alpha / 255.0 : 1);
    return TextEngine::Instance().Draw(fCairo, font, text, length, baseline.x + fOrigin.x,
        baseline.y + fOrigin.y);
}

void Painter::DrawBitmap(const BBitmap& bitmap, BRect source, BRect destination)
{
    if (!bitmap.IsValid())
        return;
    BRect bounds = bitmap.Bounds();
    // Bitmap bounds need not start at 0, so the source is moved to count from the first pixel.
    source.OffsetBy(-bounds.left, -bounds.top);
    PixelBox from{std::floor(source.left), std::floor(source.top),
        std::floor(source.right) - std::floor(source.left) + 1,
        std::floor(source.bottom) - std::floor(source.top) + 1};
    PixelBox to = Cover(destination);
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    // On a dense screen a picture drawn at twice the size shows instead.
    const BBitmap* drawn = &bitmap;
    if (fScale >= 2 && bitmap.HighDensityVersion() != nullptr) {
        drawn = bitmap.HighDensityVersion();
        // The denser picture has two pixels for each one the caller named, so the source box
        // doubles while the destination stays.
        from = PixelBox{from.x * 2, from.y * 2, from.width * 2, from.height * 2};
    }
    const DrawingState& state = State();
    SurfacePtr image = bitmap_surface(*drawn, state.mode, state.sourceAlpha, state.high.alpha);
    if (!image)
        return;
    cairo_save(fCairo);
    // The paint below covers the whole clip, so this keeps parts of the bitmap outside the source
    // box from showing.
    cairo_rectangle(fCairo, to.x, to.y, to.width, to.height);
    cairo_clip(fCairo);
    cairo_translate(fCairo, to.x, to.y);
    cairo_scale(fCairo, to.width / from.width, to.height / from.height);
    cairo_set_operator(fCairo, CAIRO_OPERATOR_OVER);
    // The offset is in source pixels because the scale is already set: from 16 pixels to 32 units,
    // each source pixel covers 2.
    cairo_set_source_surface(fCairo, image.get(), -from.x, -from.y);
    cairo_pattern_set_filter(cairo_get_source(fCairo), CAIRO_FILTER_NEAREST);
    cairo_paint(fCairo);
    cairo_restore(fCairo);
}

} // namespace kit
