#pragma once

#include <interface/Font.h>
#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>
#include <interface/render/DrawingState.h>

class BBitmap;
typedef struct _cairo cairo_t;

namespace kit {

class ImageSurface;

// Draws into an image, and knows nothing else: no views, no windows. Coordinates
// are the caller's, moved by the origin; rectangles are inclusive, so a
// rectangle from 0 to 9 covers ten pixels. Shapes are drawn without smoothing,
// pixel for pixel, as the drawing calls name them.
class Painter {
public:
    explicit Painter(ImageSurface& target);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Where the caller's 0, 0 lies in the image.
    void SetOrigin(BPoint origin) { fOrigin = origin; }
    BPoint Origin() const { return fOrigin; }
    // Limits drawing to a rectangle in image coordinates; an invalid one hides
    // everything.
    void SetClip(BRect imageRect);
    void ClearClip();

    // The state drawing calls use: the painter's own, or one it is handed (a
    // view's), which it then reads and changes in place until handed another.
    void UseState(DrawingStateStack& state) { fState = &state; }
    void UseOwnState() { fState = &fOwnState; }
    const DrawingState& State() const { return fState->Current(); }
    void Save() { fState->Save(); }
    void Restore() { fState->Restore(); }

    void SetHighColor(rgb_color color) { fState->Current().high = color; }
    void SetLowColor(rgb_color color) { fState->Current().low = color; }
    void SetDrawingMode(drawing_mode mode) { fState->Current().mode = mode; }
    void SetBlendingMode(source_alpha source, alpha_function function);
    void SetPenSize(float size) { fState->Current().penSize = size; }
    rgb_color HighColor() const { return State().high; }
    rgb_color LowColor() const { return State().low; }

    // Fills a rectangle of the image (origin and state aside) with a colour.
    void FillColor(BRect imageRect, rgb_color color);
    void FillRect(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, const pattern& stroke = B_SOLID_HIGH);
    void StrokeLine(BPoint start, BPoint end, const pattern& stroke = B_SOLID_HIGH);
    void FillEllipse(BRect rect, const pattern& fill = B_SOLID_HIGH);
    void StrokeEllipse(BRect rect, const pattern& stroke = B_SOLID_HIGH);
    void FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& fill = B_SOLID_HIGH);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
        const pattern& stroke = B_SOLID_HIGH);
    void InvertRect(BRect rect);
    // Text in the high colour, its baseline at the point's y.
    // Returns how far the pen moves (see TextEngine::Draw).
    float DrawString(const char* text, int32 length, BPoint baseline, const BFont& font);
    // The source part of the bitmap, scaled into the destination rectangle.
    void DrawBitmap(const BBitmap& bitmap, BRect source, BRect destination);

private:
    // The image pixels an inclusive rectangle covers: x, y, width, height.
    struct PixelBox {
        double x, y, width, height;
    };
    PixelBox Cover(BRect rect) const;
    void SetSource(const pattern& fill);
    void PathRoundRect(const PixelBox& box, double rx, double ry);

    float PenSize() const { return State().penSize < 1 ? 1 : State().penSize; }

    cairo_t* fCairo;
    // The target's pixels per unit.
    float fScale = 1;
    BPoint fOrigin;
    DrawingStateStack fOwnState;
    DrawingStateStack* fState = &fOwnState;
};

} // namespace kit
