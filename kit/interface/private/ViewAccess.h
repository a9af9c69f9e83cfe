#pragma once

#include <interface/View.h>

namespace kit {

// Draws a view tree into an image with no window around it, as the window does
// for its own tree: for pixel tests and benchmarks of drawing alone.
struct ViewAccess {
    static void DrawTree(BView& root, Painter& painter, BRect dirty)
    {
        root.DrawTree(painter, dirty);
    }
};

} // namespace kit
