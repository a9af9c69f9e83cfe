/*
 * Answers screen queries live from the display backend, storing only whether the id matched.
 */
#include <interface/Screen.h>

#include <interface/display/DisplayBackend.h>

BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id)
{
}

// The window is never read, so null works too.
BScreen::BScreen(BWindow*) : fValid(true)
{
}

bool BScreen::IsValid() const
{
    return fValid && kit::display().IsConnected();
}

BRect BScreen::Frame() const
{
    return kit::display().ScreenFrame();
}
