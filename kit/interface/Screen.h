#pragma once

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

struct screen_id {
    int32 id;
};
constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BWindow;

// The screen a window is on; there is one, the main screen.
class BScreen {
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
    explicit BScreen(BWindow* window);

    // False also once the display's connection has gone.
    bool IsValid() const;
    status_t SetToNext() { return B_ERROR; }
    BRect Frame() const;
    color_space ColorSpace() const { return B_RGB32; }
    screen_id ID() const { return B_MAIN_SCREEN_ID; }

private:
    bool fValid;
};
