/*
 * Draws a stretch of the song as a waveform with onset ticks, word and line marks and the play
 * head, and turns mouse presses on it into seeks or retimed lines. fTimeline converts between
 * pixels and song times for the drawing, the hit test and the drag alike, so the three agree. Line
 * times are cached: LinesReplaced updates them while the strip shows and otherwise marks them
 * stale, and LineTimes rereads the document when they are needed. A dropped mark is written to the
 * document, not to the cache.
 */
#include "editor/WaveformStrip.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Window.h>

#include "editor/LangText.h"
#include "editor/LineTagEdit.h"
#include "editor/LyricsDocument.h"
#include "editor/OnsetSnap.h"
#include "editor/SongPeaksFeed.h"
#include "framework/LLT.h"
#include "lyrics/LyricsTiming.h"
#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"
#include "player/OrbeatProtocol.h"
#include "player/Orbeat_FrontEnd.h"
#include "core/ExitState.h"
#include "core/VorlaneShared.h"
#include "core/Language.h"
#include "core/MessageCodes.h"

namespace {

constexpr rgb_color kCentre = {62, 70, 80, 255};
constexpr float kLabelSize = 9;
// A label is at most this wide per digit, for what a column's redraw covers.
constexpr float kDigitWidth = 7;
// Word tags follow their line's tag; lines that start this long before the
// stretch may still have words in it.
constexpr int32 kWordLookBack = 60000;

char chosen_separator()
{
    return tag_separator_char(gExitState != nullptr ? gExitState->tagSeparator : 0);
}

// The line index counts from 0 but the label shows it from 1, so index 99 is measured as "100":
// three digits, 7 * 3 + 3 = 24 pixels.
float label_width(int32 line)
{
    return kDigitWidth * float(std::to_string(line + 1).size()) + 3;
}

} // namespace

// The three pointers are kept but not owned. The document must outlive the strip, because the
// destructor still calls it to leave its client list.
TWaveformStrip::TWaveformStrip(BRect frame, TLyricsDocument* document, Orbeat_FrontEnd* player,
    TSongPeaksFeed* peaks)
    : BView(frame, "WaveformStrip", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
          B_WILL_DRAW | B_FRAME_EVENTS),
      fDocument(document),
      fPlayer(player),
      fPeaks(peaks)
{
    SetViewColor(kBackgroundColour);
    BFont font(*be_plain_font);
    font.SetSize(kLabelSize);
    SetFont(&font);
    // BRect::Width is right minus left, one less than the pixel columns covered: a frame from 0 to
    // 799 has 800 columns.
    fTimeline.SetWidth(frame.Width() + 1);
    fDocument->AddClient(this);
}

TWaveformStrip::~TWaveformStrip()
{
    fDocument->RemoveClient(this);
}

bool TWaveformStrip::HasPeaks() const
{
    return fPeaks->HasPeaks();
}

bool TWaveformStrip::Shown() const
{
    return Window() != nullptr && !IsHidden();
}

void TWaveformStrip::Show()
{
    // While hidden it followed nothing: it starts again where the head is.
    fTimeline.Follow(fHead);
    BView::Show();
    Invalidate();
}

void TWaveformStrip::FrameResized(float width, float height)
{
    BView::FrameResized(width, height);
    fTimeline.SetWidth(width + 1);
    Invalidate();
}

// Replaces the cached times of the removed lines with those of the inserted ones, so that entry i
// stays the time of line i. The new lines are read from the document by their new indexes, so the
// document must already hold the change when this is called.
void TWaveformStrip::LinesReplaced(int32 first, int32 removed, int32 inserted)
{
    // The last test keeps the erase below within the cache; when the counts don't fit, the times
    // are dropped and read again later.
    if (!Shown() || fTimesStale || size_t(first + removed) > fLineTimes.size()) {
        // Read anew once it shows; a hidden strip keeps nothing of the lines.
        fTimesStale = true;
        fLineTimes = {};
        return;
    }
    auto from = fLineTimes.begin() + first;
    fLineTimes.erase(from, from + removed);
    std::vector<int32> times;
    times.reserve(size_t(inserted));
    for (int32 i = first; i < first + inserted; i++)
        times.push_back(line_tag_time(fDocument->LineAt(i)));
    fLineTimes.insert(fLineTimes.begin() + first, times.begin(), times.end());
    Invalidate();
}

// Read the cache through here, since fLineTimes is empty while stale. A time below 0 means that
// the line gets no mark and can't be grabbed.
const std::vector<int32>& TWaveformStrip::LineTimes()
{
    if (fTimesStale) {
        fLineTimes.clear();
        fLineTimes.reserve(size_t(fDocument->CountLines()));
        for (std::string_view line : fDocument->Lines())
            fLineTimes.push_back(line_tag_time(line));
        fTimesStale = false;
    }
    return fLineTimes;
}

// A hidden strip only stores the head, which Show then picks up. A visible one redraws whole if
// the stretch moved, two narrow columns if the head reached another pixel, and nothing otherwise.
void TWaveformStrip::PlayHeadAt(int32 head)
{
    if (head == fHead)
        return;
    // Worked out before fHead and the stretch change, as this is the column where the head was
    // last drawn and has to be erased.
    float before = fTimeline.XOf(fHead);
    fHead = head;
    if (!Shown())
        return;
    // While the user holds a press the stretch stays where it is, so that a
    // dragged mark stays under the pointer.
    if (!fPressed && fTimeline.Follow(head)) {
        Invalidate();
        return;
    }
    float now = fTimeline.XOf(head);
    if (std::floor(now) == std::floor(before))
        return;
    InvalidateColumn(before);
    InvalidateColumn(now);
}

// Gives the song time at which the head enters the next pixel column. At 10 ms a pixel from time
// 0, a head at 1234 lies at x 123.4, so the answer is the time of column 124, which is 1240.
int32 TWaveformStrip::NextChange(int32 heard) const
{
    if (!Shown())
        return kNoChange;
    int32 next = fTimeline.TimeAt(std::floor(fTimeline.XOf(heard)) + 1);
    // Rounding could give back the time heard or an earlier one; the result must lie ahead of it.
    return std::max(next, heard + 1);
}

void TWaveformStrip::PeaksChanged()
{
    if (Shown())
        Invalidate();
}

void TWaveformStrip::InvalidateColumn(float x)
{
    float column = std::floor(x);
    // The redrawn area reaches one pixel to either side, so column -1 still touches column 0 and
    // the column at Width still touches the last one.
    if (column < -1 || column > fTimeline.Width())
        return;
    Invalidate(BRect(column - 1, 0, column + 1, Bounds().bottom));
}

// Later layers cover earlier ones, so the order puts line marks over word marks and the head over
// everything.
void TWaveformStrip::Draw(BRect updateRect)
{
    BRect bounds = Bounds();
    SetHighColor(kBackgroundColour);
    FillRect(updateRect);
    int32 first = std::max(0, int32(std::floor(updateRect.left)));
    int32 last = std::min(int32(fTimeline.Width()) - 1, int32(std::ceil(updateRect.right)));
    float top = kLabelRow + 1;
    float mid = std::floor((top + bounds.bottom) / 2);
    SetHighColor(kCentre);
    FillRect(BRect(updateRect.left, mid, updateRect.right, mid));
    if (fPeaks->HasPeaks()) {
        DrawWaveform(first, last, top, bounds.bottom);
        DrawOnsets(first, last, top);
    }
    DrawWordMarks(updateRect.left, updateRect.right, bounds.bottom);
    DrawLineMarks(updateRect.left, updateRect.right, bounds.bottom);
    float head = std::floor(fTimeline.XOf(fHead));
    if (head >= updateRect.left - 1 && head <= updateRect.right + 1) {
        SetHighColor(kHeadColour);
        FillRect(BRect(head, 0, head, bounds.bottom));
    }
}

// Draws one bar per pixel column, from the lowest to the highest peak of the intervals it spans.
// The count comes from mins alone, so maxs must be at least as long.
void TWaveformStrip::DrawWaveform(int32 first, int32 last, float top, float bottom)
{
    const SongPeaks& peaks = fPeaks->Peaks();
    const int32 count = int32(peaks.mins.size());
    const float mid = std::floor((top + bottom) / 2);
    const float half = (bottom - top) / 2;
    SetHighColor(kWaveColour);
    for (int32 x = first; x <= last; x++) {
        int32 from = fTimeline.TimeAt(float(x));
        int32 to = fTimeline.TimeAt(float(x + 1));
        if (to <= 0)
            continue;
        int32 begin = std::max(0, from) / SongPeaks::kIntervalMs;
        // Zoomed in far enough, a column is shorter than one interval and both divisions give the
        // same index; it then still shows that one interval.
        int32 end = std::max(begin + 1, to / SongPeaks::kIntervalMs);
        if (begin >= count)
            break;
        end = std::min(end, count);
        int8 low = peaks.mins[size_t(begin)], high = peaks.maxs[size_t(begin)];
        for (int32 i = begin + 1; i < end; i++) {
            low = std::min(low, peaks.mins[size_t(i)]);
            high = std::max(high, peaks.maxs[size_t(i)]);
        }
        // Y grows downwards, so highs are subtracted from the middle. With half at 40, a high of
        // 127 reaches 40 pixels up and a low of -64 reaches 21 down, after rounding outwards.
        FillRect(BRect(float(x), std::floor(mid - high * half / 127), float(x),
            std::ceil(mid - low * half / 127)));
    }
}

void TWaveformStrip::DrawOnsets(int32 first, int32 last, float top)
{
    const std::vector<int32>& onsets = fPeaks->Onsets();
    int32 from = fTimeline.TimeAt(float(first));
    int32 to = fTimeline.TimeAt(float(last + 1));
    SetHighColor(kOnsetColour);
    // The binary search needs the onsets in ascending order. The range is half open: an onset
    // exactly at the end belongs to the next column.
    for (auto at = std::lower_bound(onsets.begin(), onsets.end(), from);
         at != onsets.end() && *at < to; ++at) {
        float x = std::floor(fTimeline.XOf(*at));
        FillRect(BRect(x, top, x, top + kOnsetTick - 1));
    }
}

void TWaveformStrip::DrawWordMarks(float left, float right, float bottom)
{
    const std::vector<int32>& times = LineTimes();
    // With the stretch starting at 90000, lines tagged from 30000 on are searched for words. Only
    // line times are cached, so the text of these lines is parsed at each draw.
    const int32 from = fTimeline.Start() - kWordLookBack;
    SetHighColor(kWordMarkColour);
    for (size_t line = 0; line < times.size(); line++) {
        if (times[line] < from || times[line] > fTimeline.End())
            continue;
        for (const TWordTag& tag : word_tags(std::string(fDocument->LineAt(int32(line))))) {
            float x = std::floor(fTimeline.XOf(tag.time));
            if (x >= left && x <= right)
                FillRect(BRect(x, bottom - kWordTick + 1, x, bottom));
        }
    }
}

void TWaveformStrip::DrawLineMarks(float left, float right, float bottom)
{
    const std::vector<int32>& times = LineTimes();
    for (size_t line = 0; line < times.size(); line++) {
        // The dragged line is left out here and drawn last at its drag time, so it doesn't show
        // twice and lies over the other marks.
        if (times[line] < 0 || (fDragging && int32(line) == fGrabbed))
            continue;
        float x = std::floor(fTimeline.XOf(times[line]));
        // The label stands to the right of its mark, so a mark left of the redrawn area may still
        // have digits inside it.
        if (x + label_width(int32(line)) < left || x > right)
            continue;
        SetHighColor(kLineMarkColour);
        DrawMark(x, int32(line), bottom);
    }
    if (fDragging) {
        SetHighColor(kDraggedColour);
        DrawMark(std::floor(fTimeline.XOf(fDragTime)), fGrabbed, bottom);
    }
}

void TWaveformStrip::DrawMark(float x, int32 line, float bottom)
{
    FillRect(BRect(x, 0, x, bottom));
    DrawString(std::to_string(line + 1).c_str(), BPoint(x + 2, kLabelRow - 2));
}

// Returns the line whose mark is nearest to x within kGrabDistance pixels, or -1. Of marks equally
// near, such as lines with the same time, the first line wins.
int32 TWaveformStrip::MarkAt(float x)
{
    const std::vector<int32>& times = LineTimes();
    int32 found = -1;
    float nearest = kGrabDistance + 1;
    for (size_t line = 0; line < times.size(); line++) {
        if (times[line] < 0)
            continue;
        float distance = std::fabs(std::floor(fTimeline.XOf(times[line])) - x);
        if (distance < nearest) {
            nearest = distance;
            found = int32(line);
        }
    }
    return found;
}

// Only notes what was pressed; whether this is a seek or a drag is settled by later movement.
// While fPressed is set, PlayHeadAt doesn't scroll the stretch.
void TWaveformStrip::MouseDown(BPoint where)
{
    fPressed = true;
    fPressX = where.x;
    fGrabbed = MarkAt(std::floor(where.x));
    fGrabbedTime = fGrabbed >= 0 ? LineTimes()[size_t(fGrabbed)] : 0;
    fDragging = false;
    // Keeps pointer events coming until the release even outside the view, without a backlog of
    // old positions.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

void TWaveformStrip::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fPressed || fGrabbed < 0)
        return;
    float moved = where.x - fPressX;
    // The threshold only guards the start of a drag; after that the mark can also be moved back
    // close to where it was.
    if (!fDragging && std::fabs(moved) < kDragThreshold)
        return;
    fDragging = true;
    // The distance from the press is added to the line's old time, so the mark doesn't jump to the
    // pointer. At 20 ms a pixel, 30 pixels left takes 5000 to 4400.
    fDragTime = std::clamp(fGrabbedTime + int32(std::lround(moved * fTimeline.Scale())), 0,
        kMaxTagTime);
    Invalidate();
}

void TWaveformStrip::MouseUp(BPoint where)
{
    if (!fPressed)
        return;
    fPressed = false;
    if (fDragging) {
        MouseMoved(where, B_INSIDE_VIEW, nullptr);
        fDragging = false;
        Retime(fGrabbed, fDragTime);
        Invalidate();
    } else {
        // A press that never became a drag seeks, even when it hit a mark.
        SeekTo(where.x);
    }
    fGrabbed = -1;
}

// The line was picked at the press, so it is checked again against the document as it is now.
// Nothing changes if it is gone or has no time tag.
void TWaveformStrip::Retime(int32 line, int32 time)
{
    if (line < 0 || line >= fDocument->CountLines())
        return;
    std::string text(fDocument->LineAt(line));
    int32 old = 0;
    bool extended = true;
    if (!time_tag_to_time(text, &old, &extended))
        return;
    TOnsetSnap snap = snap_stamp(&fPeaks->Onsets(), time);
    // The old tag's extended setting is passed on, and the time written is the one snap_stamp
    // returned, which may differ from where the mark was dropped.
    put_head_tag(&text, snap.time, extended, chosen_separator());
    // Copied for the status text before the line is moved into the document: "[01:02.34]la" gives
    // "[01:02.34]".
    std::string tag = text.substr(0, text.find(']') + 1);
    fDocument->Change(TStepKind::Retime, line, line, 1, {std::move(text)});
    TLangText status;
    status.Key("StatBarStr_Retimed_1").Number(int64(line) + 1).Key("StatBarStr_Retimed_2")
        .Literal(tag);
    add_snap_text(&status, snap);
    BMessage message(kMsgStatusBarText);
    message.AddString("StatBarStr", status.Compose(*gLLT).c_str());
    Window()->PostMessage(&message);
}

void TWaveformStrip::SeekTo(float x)
{
    int32 time = std::max(0, fTimeline.TimeAt(x));
    int32 length = fPlayer->Info().length;
    // Only a length above 0 limits the seek; limiting to 0 would send each click to the start.
    if (length > 0)
        time = std::min(time, length);
    fPlayer->SeekTo(time);
}

void TWaveformStrip::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case B_MOUSE_WHEEL_CHANGED: {
        float delta = 0;
        BPoint where(fTimeline.Width() / 2, 0);
        message->FindFloat("be:wheel_delta_y", &delta);
        message->FindPoint("where", &where);
        // The step is an exponent, so a notch one way and a notch back multiply to 1.
        if (delta != 0 && fTimeline.Zoom(std::pow(kZoomStep, delta), where.x))
            Invalidate();
        break;
    }
    // A player that doesn't know the peaks request answers with B_MESSAGE_NOT_UNDERSTOOD, so that
    // counts as an answer too.
    case B_MESSAGE_NOT_UNDERSTOOD:
    case kOrbeatPeaksRequest:
        if (fPeaks->AnswerReceived(*message))
            PeaksChanged();
        // The parent is told of either outcome, not just of new peaks.
        if (Parent() != nullptr)
            Looper()->PostMessage(kMsgPeaksAnswered, Parent());
        break;
    default:
        BView::MessageReceived(message);
        break;
    }
}
