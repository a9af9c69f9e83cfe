#pragma once

#include <interface/Font.h>
#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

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

    void SetHighColor(rgb_color color) { fHigh = color; }
    void SetLowColor(rgb_color color) { fLow = color; }
    void SetDrawingMode(drawing_mode mode) { fMode = mode; }
    void SetBlendingMode(source_alpha source, alpha_function function);
    void SetPenSize(float size) { fPenSize = size < 1 ? 1 : size; }
    rgb_color HighColor() const { return fHigh; }
    rgb_color LowColor() const { return fLow; }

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
    void DrawString(const char* text, int32 length, BPoint baseline, const BFont& font);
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

    cairo_t* fCairo;
    BPoint fOrigin;
    rgb_color fHigh = make_color(0, 0, 0);
    rgb_color fLow = make_color(255, 255, 255);
    drawing_mode fMode = B_OP_COPY;
    source_alpha fSourceAlpha = B_PIXEL_ALPHA;
    alpha_function fAlphaFunction = B_ALPHA_OVERLAY;
    float fPenSize = 1;
};

} // namespace kit
