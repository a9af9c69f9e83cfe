#pragma once

#include <vector>
#include <interface/Font.h>
#include <interface/GraphicsDefs.h>

namespace kit {

// What drawing calls draw with: colours, mode, pen and font.
struct DrawingState {
    rgb_color high = make_color(0, 0, 0);
    rgb_color low = make_color(255, 255, 255);
    drawing_mode mode = B_OP_COPY;
    source_alpha sourceAlpha = B_PIXEL_ALPHA;
    alpha_function alphaFunction = B_ALPHA_OVERLAY;
    // As set; drawing uses at least one pixel.
    float penSize = 1;
    BPoint pen;
    BFont font;
};

// A drawing state and the states saved below it. A view keeps one for as long
// as it lives; a painter draws with whichever it is handed, and has one of its
// own for drawing that belongs to no view.
class DrawingStateStack {
public:
    DrawingState& Current() { return fCurrent; }
    const DrawingState& Current() const { return fCurrent; }
    void Save() { fSaved.push_back(fCurrent); }
    // Back to the state last saved; nothing when none is.
    void Restore()
    {
        if (fSaved.empty())
            return;
        fCurrent = fSaved.back();
        fSaved.pop_back();
    }

private:
    DrawingState fCurrent;
    std::vector<DrawingState> fSaved;
};

} // namespace kit
