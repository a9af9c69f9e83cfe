/*
 * Draws the last status it was given and turns keys and clicks into commands posted to the
 * application. Nothing here changes the playback or the playlist: the effect of a command shows
 * once a later SetStatus brings a new copy. Only the chosen row belongs to the view itself.
 * Drawing and hit testing take their places from the same frame methods and row constants, so a
 * change to the layout has to keep Draw and MouseDown in step.
 */
#include "host/PlayerView.h"

#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Application.h>
#include <cstdio>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "host/OrbeatCommands.h"

namespace {

constexpr int32 kSeekStep = 5000;
constexpr float kMargin = 8;
constexpr float kButtonWidth = 50;

const rgb_color kBackground = {236, 236, 236, 255};
const rgb_color kText = {20, 20, 20, 255};
const rgb_color kCurrentRow = {190, 210, 240, 255};
const rgb_color kChosenFrame = {60, 90, 160, 255};
const rgb_color kBar = {80, 140, 80, 255};
const rgb_color kButton = {210, 210, 210, 255};

// Part seconds are dropped and minutes run on past the hour: 3725000 ms gives "62:05".
std::string format_time(int32 ms)
{
    char text[16];
    snprintf(text, sizeof(text), "%d:%02d", int(ms / 60000), int(ms / 1000 % 60));
    return text;
}

// The numbers are those of Playback::State; any other value reads as stopped.
const char* state_label(int32 state)
{
    switch (state) {
    case 1:
        return "Playing";
    case 2:
        return "Paused";
    default:
        return "Stopped";
    }
}

} // namespace

PlayerView::PlayerView(BRect frame)
    : BView(frame, "PlayerView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE)
{
    SetViewColor(kBackground);
}

void PlayerView::SetStatus(const PlayerStatus& status)
{
    fStatus = status;
    // A shorter list can leave the choice past its end, so it falls back to the first row.
    if (fChosen >= int32(fStatus.titles.size()))
        fChosen = 0;
    Invalidate();
}

void PlayerView::Draw(BRect)
{
    DrawTransport();
    DrawPlaylist();
    DrawPlugins();
}

void PlayerView::DrawTransport()
{
    BRect frame = TransportFrame();
    SetHighColor(kText);
    std::string line = std::string(state_label(fStatus.state)) + "  "
        + format_time(fStatus.position) + " / " + format_time(fStatus.length) + "  "
        + fStatus.song;
    DrawString(line.c_str(), BPoint(frame.left, frame.top + 14));
    BRect bar(frame.left, frame.top + 22, frame.right, frame.top + 30);
    StrokeRect(bar);
    // An unknown length is 0, so this also keeps the division below from dividing by zero.
    if (fStatus.length > 0) {
        float done = bar.Width() * float(fStatus.position) / float(fStatus.length);
        SetHighColor(kBar);
        FillRect(BRect(bar.left + 1, bar.top + 1, bar.left + 1 + done, bar.bottom - 1));
    }
}

void PlayerView::DrawPlaylist()
{
    float top = TransportFrame().bottom + kMargin;
    for (int32 i = 0; i < int32(fStatus.titles.size()); i++) {
        // A BRect includes both its edges, hence the 1 taken off: the first row covers 55 to 72
        // and the next starts at 73.
        BRect row(kMargin, top + i * kRowHeight, Bounds().right - kMargin,
            top + (i + 1) * kRowHeight - 1);
        // The fill comes first, so that the frame and the text stay visible on top of it.
        if (i == fStatus.current) {
            SetHighColor(kCurrentRow);
            FillRect(row);
        }
        if (i == fChosen && IsFocus()) {
            SetHighColor(kChosenFrame);
            StrokeRect(row);
        }
        SetHighColor(kText);
        std::string text = std::to_string(i + 1) + ". " + fStatus.titles[size_t(i)];
        DrawString(text.c_str(), BPoint(row.left + 4, row.bottom - 4));
    }
}

void PlayerView::DrawPlugins()
{
    for (int32 i = 0; i < int32(fStatus.plugins.size()); i++) {
        BRect row = PluginRow(i);
        SetHighColor(kText);
        DrawString(fStatus.plugins[size_t(i)].c_str(), BPoint(row.left, row.bottom - 4));
        for (BRect button : {AboutButton(i), PrefsButton(i)}) {
            SetHighColor(kButton);
            FillRect(button);
            SetHighColor(kText);
            StrokeRect(button);
        }
        // Drawn after the loop, since the button fills would cover the labels.
        DrawString("About", BPoint(AboutButton(i).left + 6, row.bottom - 4));
        DrawString("Prefs", BPoint(PrefsButton(i).left + 6, row.bottom - 4));
    }
}

void PlayerView::KeyDown(const char* bytes, int32 numBytes)
{
    // A character of several bytes is no command here and goes to the base class.
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    int32 count = int32(fStatus.titles.size());
    switch (bytes[0]) {
    case B_SPACE:
        Send(kCmdPlayPause);
        break;
    case 's':
        Send(kCmdStop);
        break;
    case 'n':
        Send(kCmdNext);
        break;
    case 'p':
        Send(kCmdPrevious);
        break;
    case B_LEFT_ARROW:
        Send(kCmdSeek, "delta", -kSeekStep);
        break;
    case B_RIGHT_ARROW:
        Send(kCmdSeek, "delta", kSeekStep);
        break;
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        if (count > 0) {
            // Going up adds count - 1 so that the remainder is never taken of a negative number.
            // With 5 rows, Up from row 0 gives 4 % 5 = 4, and Down from row 4 gives 5 % 5 = 0. The
            // check on count avoids a remainder by zero.
            fChosen = (fChosen + (bytes[0] == B_UP_ARROW ? count - 1 : 1)) % count;
            Invalidate();
        }
        break;
    case B_ENTER:
        Send(kCmdSelect, "index", fChosen);
        break;
    default:
        BView::KeyDown(bytes, numBytes);
    }
}

void PlayerView::MouseDown(BPoint where)
{
    // The keys reach this view only while it has the focus.
    MakeFocus(true);
    // The buttons are tested before the rows because the add-on rows are drawn last: in a low
    // window they cover playlist rows, and the click belongs to what is on top.
    for (int32 i = 0; i < int32(fStatus.plugins.size()); i++) {
        if (AboutButton(i).Contains(where)) {
            Send(kCmdPluginAbout, "index", i);
            return;
        }
        if (PrefsButton(i).Contains(where)) {
            Send(kCmdPluginPrefs, "index", i);
            return;
        }
    }
    float top = TransportFrame().bottom + kMargin;
    int32 row = int32((where.y - top) / kRowHeight);
    // The conversion to int32 rounds towards zero, so a point 10 pixels above the list would also
    // give row 0; the test against top rules that out.
    if (where.y >= top && row < int32(fStatus.titles.size())) {
        fChosen = row;
        Send(kCmdSelect, "index", row);
    }
}

BRect PlayerView::TransportFrame() const
{
    return BRect(kMargin, kMargin, Bounds().right - kMargin, kMargin + kTransportHeight - 1);
}

BRect PlayerView::PluginRow(int32 index) const
{
    // The rows are stacked upwards from the bottom edge, the last add-on lowest, with 2 pixels
    // between them. With two add-ons and a bottom of 299, index 1 covers 274 to 291 and index 0
    // covers 254 to 271.
    int32 fromBottom = int32(fStatus.plugins.size()) - index;
    float bottom = Bounds().bottom - kMargin - (fromBottom - 1) * (kRowHeight + 2);
    return BRect(kMargin, bottom - kRowHeight + 1, Bounds().right - kMargin, bottom);
}

BRect PlayerView::AboutButton(int32 index) const
{
    BRect row = PluginRow(index);
    // Both buttons are measured from the row's right edge. For a right edge of 392, About spans
    // 288 to 337 and Prefs 342 to 392.
    return BRect(row.right - 2 * kButtonWidth - 4, row.top, row.right - kButtonWidth - 5,
        row.bottom);
}

BRect PlayerView::PrefsButton(int32 index) const
{
    BRect row = PluginRow(index);
    return BRect(row.right - kButtonWidth, row.top, row.right, row.bottom);
}

void PlayerView::Send(uint32 command, const char* field, int32 value)
{
    BMessage message(command);
    // Without a field name the command goes out with no data, and value is ignored.
    if (field != nullptr)
        message.AddInt32(field, value);
    be_app->PostMessage(&message);
}
