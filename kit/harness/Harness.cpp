/*
 * Turns simple test calls into display events and hands them to the headless display under the
 * target window's display client. Keys pass through send_char and send_key and pointer actions
 * through send_pointer, all ending in send; drops go straight to deliver_drop instead. Sending an
 * event does not wait for its effect, so a test calls wait_for_idle before it looks at state or
 * pixels. The reading functions visit the display's windows or its stored image inside a callback
 * and copy out what they need.
 */
#include <harness/Harness.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/private/Idle.h"
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <interface/display/DisplayBackend.h>
#include <interface/display/KeyCodes.h>
#include <interface/display/headless/HeadlessControl.h>
#include <interface/private/DropDelivery.h>
#include <interface/private/DropMessages.h>
#include <interface/private/WindowLink.h>
#include <interface/render/ImageSurface.h>
#include <support/OS.h>

namespace kit::harness {

namespace {

using Kind = DisplayEvent::Kind;

HeadlessControl& headless()
{
    // Makes sure the display exists before anything asks for it.
    display();
    // Null means that the process runs on another display, where no input can be injected, so the
    // run stops here with a message instead of failing later.
    HeadlessControl* running = HeadlessControl::Running();
    if (running == nullptr) {
        std::fprintf(stderr, "The test harness needs the headless display (KIT_DISPLAY=headless).\n");
        std::abort();
    }
    return *running;
}

DisplayClient* client_of(BWindow* window)
{
    return WindowLink::Of(window);
}

BWindow* window_of(DisplayClient* client)
{
    // Clients that are not window links give null, and windows() leaves them out.
    auto* link = dynamic_cast<WindowLink*>(client);
    return link != nullptr ? link->Window() : nullptr;
}

// Events go to the window's display client, looked up once: an event may quit
// the window (a key that answers an alert), so the events that follow it must
// not touch the window again. The display ignores a client that is gone.
void send(DisplayClient* client, DisplayEvent event)
{
    headless().Send(client, event);
}

void send(BWindow* window, DisplayEvent event)
{
    send(client_of(window), event);
}

// The first code point of UTF-8 text.
int32 first_code_point(const char* text)
{
    const uint8* p = reinterpret_cast<const uint8*>(text);
    if (p[0] < 0x80)
        return p[0];
    // The lead byte tells how many bytes follow, and the mask keeps its value bits. For C3 A9,
    // extra is 1, the mask is 1F and the value starts as 3; adding the low six bits of A9 gives 3
    // * 64 + 41 = 233.
    int32 extra = p[0] >= 0xf0 ? 3 : p[0] >= 0xe0 ? 2 : 1;
    int32 value = p[0] & (0x3f >> extra);
    // The check for 0 stops at the end of text cut off inside a character, so nothing past the
    // terminator is read.
    for (int32 i = 1; i <= extra && p[i] != 0; i++)
        value = (value << 6) | (p[i] & 0x3f);
    return value;
}

void send_key(DisplayClient* client, Kind kind, const std::string& bytes, int32 rawChar, int32 key,
    uint32 modifiers)
{
    DisplayEvent event;
    event.kind = kind;
    event.bytes = bytes;
    event.rawChar = rawChar;
    event.key = key;
    event.modifiers = modifiers;
    send(client, event);
}

void send_char(DisplayClient* client, Kind kind, int32 character, uint32 modifiers)
{
    // The raw character is the one without Shift: 'A' is sent with the bytes "A" but raw 'a', and
    // so with the same key code as 'a'. The modifiers go as given; an upper-case letter does not
    // add Shift. Only ASCII is lowered, because tolower depends on the locale and takes a limited
    // range.
    int32 raw = character < 128 ? std::tolower(character) : character;
    send_key(client, kind, utf8_of(uint32(character)), raw, key_code_for_char(raw), modifiers);
}

void send_pointer(DisplayClient* client, Kind kind, BPoint where, uint32 buttons)
{
    DisplayEvent event;
    event.kind = kind;
    event.where = where;
    event.buttons = buttons;
    send(client, event);
}

} // namespace

status_t wait_for_idle(bigtime_t timeout)
{
    // The qualifier matters: without it this function would call itself.
    return kit::wait_for_idle(timeout);
}

const char* display_name()
{
    return display().Name();
}

std::vector<BWindow*> windows()
{
    std::vector<BWindow*> found;
    headless().VisitWindows([&](DisplayClient* client, const std::string&, bool) {
        if (BWindow* window = window_of(client))
            found.push_back(window);
    });
    return found;
}

BWindow* find_window(const char* title, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        BWindow* found = nullptr;
        headless().VisitWindows([&](DisplayClient* client, const std::string& shown, bool) {
            // The first window with the title is kept when several share it.
            if (found == nullptr && shown == title)
                found = window_of(client);
        });
        // Checked after the visit, so a timeout of 0 still makes one search.
        if (found != nullptr || system_time() >= deadline)
            return found;
        snooze(2000);
    }
}

BWindow* active_window()
{
    BWindow* found = nullptr;
    headless().VisitWindows([&](DisplayClient* client, const std::string&, bool active) {
        if (active)
            found = window_of(client);
    });
    return found;
}

void key_down(BWindow* window, int32 character, uint32 modifiers)
{
    send_char(client_of(window), Kind::KeyDown, character, modifiers);
}

void key_up(BWindow* window, int32 character, uint32 modifiers)
{
    send_char(client_of(window), Kind::KeyUp, character, modifiers);
}

void press_key(BWindow* window, int32 character, uint32 modifiers)
{
    DisplayClient* client = client_of(window);
    send_char(client, Kind::KeyDown, character, modifiers);
    send_char(client, Kind::KeyUp, character, modifiers);
}

void press_key(BWindow* window, const char* utf8Character, uint32 modifiers)
{
    // Only the first character of the text is pressed; null or empty text sends nothing.
    if (utf8Character != nullptr && utf8Character[0] != '\0')
        press_key(window, first_code_point(utf8Character), modifiers);
}

void press_function_key(BWindow* window, int32 functionKey, uint32 modifiers)
{
    // The function keys share this one character, in the bytes and as raw character; the key code
    // alone tells them apart.
    std::string bytes(1, char(B_FUNCTION_KEY));
    DisplayClient* client = client_of(window);
    send_key(client, Kind::KeyDown, bytes, B_FUNCTION_KEY, functionKey, modifiers);
    send_key(client, Kind::KeyUp, bytes, B_FUNCTION_KEY, functionKey, modifiers);
}

void type_text(BWindow* window, const char* utf8Text)
{
    DisplayClient* client = client_of(window);
    for (const char* p = utf8Text; p != nullptr && *p != '\0';) {
        int32 character = first_code_point(p);
        send_char(client, Kind::KeyDown, character, 0);
        send_char(client, Kind::KeyUp, character, 0);
        // Moves on by the length of the character when encoded again, 2 for the 233 above. This
        // matches the bytes read as long as the text is well-formed UTF-8.
        p += utf8_of(uint32(character)).size();
    }
}

void set_modifiers(uint32 modifiers)
{
    headless().SetModifiers(modifiers);
}

void mouse_down(BWindow* window, BPoint where, uint32 buttons)
{
    send_pointer(client_of(window), Kind::MouseDown, where, buttons);
}

void mouse_move(BWindow* window, BPoint where, uint32 buttons)
{
    send_pointer(client_of(window), Kind::MouseMoved, where, buttons);
}

void mouse_up(BWindow* window, BPoint where, uint32 buttonsLeft)
{
    send_pointer(client_of(window), Kind::MouseUp, where, buttonsLeft);
}

void click(BWindow* window, BPoint where, uint32 buttons)
{
    DisplayClient* client = client_of(window);
    send_pointer(client, Kind::MouseDown, where, buttons);
    send_pointer(client, Kind::MouseUp, where, 0);
}

void scroll_wheel(BWindow* window, BPoint where, float deltaY, float deltaX)
{
    DisplayEvent event;
    event.kind = Kind::WheelChanged;
    event.where = where;
    event.wheelX = deltaX;
    event.wheelY = deltaY;
    send(window, event);
}

void drop_refs(BWindow* window, BPoint where, const std::vector<std::string>& paths, bool remote)
{
    // The drop point is passed in screen coordinates: (10, 20) in a window at (100, 50) becomes
    // (110, 70). The frame is read from the window itself, so the window must still exist.
    deliver_drop(window, refs_drop_message(paths), where + window->Frame().LeftTop(),
        remote ? DropSource::OtherApplication : DropSource::ThisApplication);
}

void drop_text(BWindow* window, BPoint where, const std::string& text, bool remote)
{
    deliver_drop(window, text_drop_message(text), where + window->Frame().LeftTop(),
        remote ? DropSource::OtherApplication : DropSource::ThisApplication);
}

void close_window(BWindow* window)
{
    DisplayEvent event;
    event.kind = Kind::CloseRequested;
    send(window, event);
}

void move_window(BWindow* window, BPoint leftTop)
{
    DisplayEvent event;
    event.kind = Kind::WindowMoved;
    // Only the corner carries meaning here; the rectangle has no size to tell, as a move leaves
    // the size alone.
    event.frame = BRect(leftTop, leftTop);
    send(window, event);
}

void drag_window(BWindow* window, BPoint leftTop)
{
    // The button state is set on the display, not sent as a press, and must last until the move is
    // handled: cleared before the wait, it could be gone when the window looks. It is cleared even
    // when the wait times out, so later input does not start with a held button.
    headless().SetButtons(B_PRIMARY_MOUSE_BUTTON);
    move_window(window, leftTop);
    wait_for_idle();
    headless().SetButtons(0);
}

void move_window_to_workspaces(BWindow* window, uint32 workspaces)
{
    DisplayEvent event;
    event.kind = Kind::WorkspacesChanged;
    event.workspaces = workspaces;
    send(window, event);
}

void resize_window(BWindow* window, float width, float height)
{
    DisplayEvent event;
    event.kind = Kind::WindowResized;
    // A BRect includes both edges, so a width of 99 stands for 100 pixels across.
    event.frame = BRect(0, 0, width, height);
    send(window, event);
}

void set_screen_frame(BRect frame)
{
    headless().SetScreenFrame(frame);
}

rgb_color pixel_at(BWindow* window, BPoint where)
{
    // This transparent black is the result when the display has no image to hand to the callback.
    // Fractions of the point are cut off, so x 10.9 reads column 10.
    rgb_color pixel = make_color(0, 0, 0, 0);
    headless().ReadImage(client_of(window), [&](const ImageSurface& image) {
        pixel = image.PixelAt(int32(where.x), int32(where.y));
    });
    return pixel;
}

std::unique_ptr<BBitmap> window_bitmap(BWindow* window)
{
    std::unique_ptr<BBitmap> bitmap;
    headless().ReadImage(client_of(window), [&](const ImageSurface& image) {
        // The last column and row are included in the bounds: an image 640 wide gives 0 to 639.
        // The bitmap is made inside the callback because the size is known only there; without an
        // image the result stays null.
        bitmap = std::make_unique<BBitmap>(
            BRect(0, 0, float(image.Width() - 1), float(image.Height() - 1)), B_RGBA32);
        uint8* to = static_cast<uint8*>(bitmap->Bits());
        const uint8* from = image.Data();
        for (int32 y = 0; y < image.Height(); y++) {
            // Rows are copied one at a time because the two images may pad their rows differently.
            uint8* row = to + y * bitmap->BytesPerRow();
            std::memcpy(row, from + y * image.Stride(), size_t(image.Width()) * 4);
            // The fourth byte of each pixel is alpha; setting it to 255 makes the bitmap opaque
            // whatever the window's image held there.
            for (int32 x = 0; x < image.Width(); x++)
                row[x * 4 + 3] = 255;
        }
    });
    return bitmap;
}

status_t save_png(BWindow* window, const char* path)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    // Stands as the result when the callback is not run; otherwise the status of the writing
    // replaces it.
    status_t status = B_BAD_VALUE;
    headless().ReadImage(client_of(window),
        [&](const ImageSurface& image) { status = image.WritePng(path); });
    return status;
}

int64 present_count(BWindow* window)
{
    return headless().PresentCount(client_of(window));
}

} // namespace kit::harness
