/*
 * Plays the user for tests: it turns calls about a BWindow into input on the headless display, and
 * reads back what windows presented. Input goes through native_of to find the display's side of
 * the window, then to the display, which passes it on. Functions that look at windows or images
 * hold the display's lock while they do. Sending does not wait for the window to react, so a test
 * calls wait_for_idle before it checks a result; drag_window is the exception that waits by
 * itself.
 */
#include <interface/display/headless/Harness.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/private/Idle.h"
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <interface/display/KeyCodes.h>
#include <interface/display/headless/HeadlessDisplay.h>
#include <interface/display/headless/HeadlessWindow.h>
#include <support/OS.h>

namespace kit::harness {

namespace {

using Kind = DisplayEvent::Kind;

// Ends the process when another display runs, since no call here could do its work without the
// headless one.
HeadlessDisplay& headless()
{
    // Makes sure the display exists before anything asks for it.
    display();
    HeadlessDisplay* running = HeadlessDisplay::Running();
    if (running == nullptr) {
        std::fprintf(stderr, "The test harness needs the headless display (KIT_DISPLAY=headless).\n");
        std::abort();
    }
    return *running;
}

// Gives null for a null window and for one whose native side is not a HeadlessWindow, which the
// functions that read images check before use.
HeadlessWindow* native_of(BWindow* window)
{
    return window != nullptr ? dynamic_cast<HeadlessWindow*>(window->Native()) : nullptr;
}

// The first code point of UTF-8 text.
int32 first_code_point(const char* text)
{
    const uint8* p = reinterpret_cast<const uint8*>(text);
    if (p[0] < 0x80)
        return p[0];
    // The lead byte tells how many bytes follow, and the mask drops its length bits. For 0xc3
    // 0xa9, extra is 1, the mask 0x1f leaves 3, and (3 << 6) | 0x29 gives 0xe9. The loop stops at
    // a terminator, so a sequence cut short does not read past the text.
    int32 extra = p[0] >= 0xf0 ? 3 : p[0] >= 0xe0 ? 2 : 1;
    int32 value = p[0] & (0x3f >> extra);
    for (int32 i = 1; i <= extra && p[i] != 0; i++)
        value = (value << 6) | (p[i] & 0x3f);
    return value;
}

void send_key(BWindow* window, Kind kind, int32 character, uint32 modifiers)
{
    // The bytes keep the character as typed while the raw character and key code are those of the
    // unshifted letter: 'A' sends "A", 'a' and 0x3c. The modifiers are passed as given, so a
    // capital does not add shift.
    int32 raw = character < 128 ? std::tolower(character) : character;
    std::string bytes = utf8_of(uint32(character));
    headless().SendKey(native_of(window), kind, bytes, raw, key_code_for_char(raw), modifiers);
}

} // namespace

status_t wait_for_idle(bigtime_t timeout)
{
    return kit::wait_for_idle(timeout);
}

// The result is a snapshot: the lock is released on return, and the list does not keep its windows
// alive.
std::vector<BWindow*> windows()
{
    HeadlessDisplay& display = headless();
    std::lock_guard<std::mutex> lock(display.Lock());
    std::vector<BWindow*> found;
    for (HeadlessWindow* window : display.Windows())
        if (BWindow* owner = dynamic_cast<BWindow*>(window->Client()))
            found.push_back(owner);
    return found;
}

// Looks at least once, even with a timeout of zero, then every 2 ms until the deadline. The inner
// block drops the lock before each sleep, so that other threads can create or retitle windows in
// the meantime. The first window with the title wins.
BWindow* find_window(const char* title, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        {
            HeadlessDisplay& display = headless();
            std::lock_guard<std::mutex> lock(display.Lock());
            for (HeadlessWindow* window : display.Windows())
                if (window->Title() == title)
                    return dynamic_cast<BWindow*>(window->Client());
        }
        if (system_time() >= deadline)
            return nullptr;
        snooze(2000);
    }
}

BWindow* active_window()
{
    HeadlessDisplay& display = headless();
    std::lock_guard<std::mutex> lock(display.Lock());
    HeadlessWindow* active = display.ActiveWindow();
    return active != nullptr ? dynamic_cast<BWindow*>(active->Client()) : nullptr;
}

void key_down(BWindow* window, int32 character, uint32 modifiers)
{
    send_key(window, Kind::KeyDown, character, modifiers);
}

void key_up(BWindow* window, int32 character, uint32 modifiers)
{
    send_key(window, Kind::KeyUp, character, modifiers);
}

void press_key(BWindow* window, int32 character, uint32 modifiers)
{
    key_down(window, character, modifiers);
    key_up(window, character, modifiers);
}

void press_key(BWindow* window, const char* utf8Character, uint32 modifiers)
{
    if (utf8Character != nullptr && utf8Character[0] != '\0')
        press_key(window, first_code_point(utf8Character), modifiers);
}

void press_function_key(BWindow* window, int32 functionKey, uint32 modifiers)
{
    // Function keys share the one byte B_FUNCTION_KEY, so only the key code tells them apart.
    std::string bytes(1, char(B_FUNCTION_KEY));
    HeadlessWindow* native = native_of(window);
    headless().SendKey(native, Kind::KeyDown, bytes, B_FUNCTION_KEY, functionKey, modifiers);
    headless().SendKey(native, Kind::KeyUp, bytes, B_FUNCTION_KEY, functionKey, modifiers);
}

void type_text(BWindow* window, const char* utf8Text)
{
    for (const char* p = utf8Text; p != nullptr && *p != '\0';) {
        int32 character = first_code_point(p);
        press_key(window, character, 0);
        // Encoding the character again gives the number of bytes it took in valid UTF-8, two for
        // 0xe9, and so the start of the next one.
        p += utf8_of(uint32(character)).size();
    }
}

void set_modifiers(uint32 modifiers)
{
    headless().SetModifiers(modifiers);
}

void mouse_down(BWindow* window, BPoint where, uint32 buttons)
{
    headless().SendPointer(native_of(window), Kind::MouseDown, where, buttons);
}

void mouse_move(BWindow* window, BPoint where, uint32 buttons)
{
    headless().SendPointer(native_of(window), Kind::MouseMoved, where, buttons);
}

void mouse_up(BWindow* window, BPoint where, uint32 buttonsLeft)
{
    headless().SendPointer(native_of(window), Kind::MouseUp, where, buttonsLeft);
}

void click(BWindow* window, BPoint where, uint32 buttons)
{
    mouse_down(window, where, buttons);
    mouse_up(window, where, 0);
}

void close_window(BWindow* window)
{
    DisplayEvent event;
    event.kind = Kind::CloseRequested;
    event.when = system_time();
    headless().SendWindowEvent(native_of(window), event);
}

void move_window(BWindow* window, BPoint leftTop)
{
    headless().UserMoveTo(native_of(window), leftTop);
}

void drag_window(BWindow* window, BPoint leftTop)
{
    headless().SetButtons(B_PRIMARY_MOUSE_BUTTON);
    move_window(window, leftTop);
    // The move must be handled while the button still counts as held; releasing it at once could
    // make the window see a plain move instead of a drag.
    wait_for_idle();
    headless().SetButtons(0);
}

void move_window_to_workspaces(BWindow* window, uint32 workspaces)
{
    headless().UserSetWorkspaces(native_of(window), workspaces);
}

void resize_window(BWindow* window, float width, float height)
{
    headless().UserResizeTo(native_of(window), width, height);
}

void set_screen_frame(BRect frame)
{
    headless().SetScreenFrame(frame);
}

rgb_color pixel_at(BWindow* window, BPoint where)
{
    HeadlessDisplay& display = headless();
    HeadlessWindow* native = native_of(window);
    std::lock_guard<std::mutex> lock(display.Lock());
    // Transparent black stands for "no image yet" as well as for a window without a headless side.
    if (native == nullptr || native->Image() == nullptr)
        return make_color(0, 0, 0, 0);
    return native->Image()->PixelAt(int32(where.x), int32(where.y));
}

std::unique_ptr<BBitmap> window_bitmap(BWindow* window)
{
    HeadlessDisplay& display = headless();
    HeadlessWindow* native = native_of(window);
    std::lock_guard<std::mutex> lock(display.Lock());
    if (native == nullptr || native->Image() == nullptr)
        return nullptr;
    const ImageSurface& image = *native->Image();
    // A BRect includes its right and bottom edges, so an image 100 pixels wide needs a right edge
    // of 99.
    auto bitmap = std::make_unique<BBitmap>(
        BRect(0, 0, float(image.Width() - 1), float(image.Height() - 1)), B_RGBA32);
    uint8* to = static_cast<uint8*>(bitmap->Bits());
    const uint8* from = image.Data();
    for (int32 y = 0; y < image.Height(); y++) {
        // Copied row by row because the bitmap and the image may pad their rows differently. Each
        // pixel takes four bytes.
        std::memcpy(to + y * bitmap->BytesPerRow(), from + y * image.Stride(),
            size_t(image.Width()) * 4);
        // The fourth byte is alpha; setting it to 255 makes the bitmap opaque whatever the image
        // held there.
        for (int32 x = 0; x < image.Width(); x++)
            to[y * bitmap->BytesPerRow() + x * 4 + 3] = 255;
    }
    return bitmap;
}

status_t save_png(BWindow* window, const char* path)
{
    HeadlessDisplay& display = headless();
    HeadlessWindow* native = native_of(window);
    std::lock_guard<std::mutex> lock(display.Lock());
    if (native == nullptr || native->Image() == nullptr || path == nullptr)
        return B_BAD_VALUE;
    // The lock is held until the file is written, so the image stays in place throughout.
    return native->Image()->WritePng(path);
}

// Useful as a difference: read it before and after an action to learn whether the window presented
// again. Zero also stands for a window without a headless side.
int64 present_count(BWindow* window)
{
    HeadlessDisplay& display = headless();
    HeadlessWindow* native = native_of(window);
    std::lock_guard<std::mutex> lock(display.Lock());
    return native != nullptr ? native->PresentCount() : 0;
}

} // namespace kit::harness
