#pragma once

#include <vector>
#include <interface/View.h>

#include "editor/LyricsDocumentClient.h"
#include "editor/RefreshSource.h"
#include "editor/StripTimeline.h"

class Orbeat_FrontEnd;
class TLyricsDocument;
class TSongPeaksFeed;

// The strip under the list in the tag-input modes: a stretch of the playing
// song's waveform around the play head, with a mark for each line's stamp
// (numbered), smaller marks for word stamps, ticks where sounds start, and
// the play head. A click seeks there; dragging a line's mark retimes the line
// as one step; the wheel shows more or less time. While a song plays only the
// play head's columns are drawn again, until the stretch turns a page.
class TWaveformStrip : public BView, public TLyricsDocumentClient, public TRefreshSource {
public:
    TWaveformStrip(BRect frame, TLyricsDocument* document, Orbeat_FrontEnd* player,
        TSongPeaksFeed* peaks);
    ~TWaveformStrip() override;

    // Sent to the parent after each answer of the player about the peaks, so
    // that the status bar shows how far the player is, or that it is done.
    static constexpr uint32 kMsgPeaksAnswered = 'wvpa';

    // The song time heard now, at each refresh of the player's record.
    void PlayHeadAt(int32 head);
    // The peaks changed (a new song, or its peaks arrived).
    void PeaksChanged();
    // While shown, the song time at which the play head enters its next column.
    int32 NextChange(int32 heard) const override;

    const TStripTimeline& Timeline() const { return fTimeline; }
    bool HasPeaks() const;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;
    void Show() override;

    void LinesReplaced(int32 first, int32 removed, int32 inserted) override;

    static constexpr float kHeight = 48;
    // A press this near a line's mark takes the mark.
    static constexpr float kGrabDistance = 4;
    // Moved less than this, a press on a mark is a click.
    static constexpr float kDragThreshold = 3;
    // One notch of the wheel zooms by this factor.
    static constexpr double kZoomStep = 1.25;

    // What the strip draws in: the background, the waveform, where sounds
    // start, word stamps, line stamps, a line's mark being dragged and the
    // play head.
    static constexpr rgb_color kBackgroundColour = {28, 32, 38, 255};
    static constexpr rgb_color kWaveColour = {96, 164, 224, 255};
    static constexpr rgb_color kOnsetColour = {214, 120, 230, 255};
    static constexpr rgb_color kWordMarkColour = {140, 214, 140, 255};
    static constexpr rgb_color kLineMarkColour = {250, 200, 60, 255};
    static constexpr rgb_color kDraggedColour = {255, 255, 255, 255};
    static constexpr rgb_color kHeadColour = {240, 64, 64, 255};
    // The row of line numbers above the waveform, and the ticks of onsets
    // under it and of word stamps along the bottom.
    static constexpr float kLabelRow = 11;
    static constexpr float kOnsetTick = 5;
    static constexpr float kWordTick = 8;

private:
    bool Shown() const;
    void DrawWaveform(int32 first, int32 last, float top, float bottom);
    void DrawOnsets(int32 first, int32 last, float top);
    void DrawWordMarks(float left, float right, float bottom);
    void DrawLineMarks(float left, float right, float bottom);
    void DrawMark(float x, int32 line, float bottom);
    void InvalidateColumn(float x);
    // The line times, -1 for a line without a tag; read anew when stale.
    const std::vector<int32>& LineTimes();
    // The line whose mark is nearest x within kGrabDistance; -1 for none.
    int32 MarkAt(float x);
    void Retime(int32 line, int32 time);
    void SeekTo(float x);

    TLyricsDocument* fDocument;
    Orbeat_FrontEnd* fPlayer;
    TSongPeaksFeed* fPeaks;
    TStripTimeline fTimeline;
    int32 fHead = 0;
    std::vector<int32> fLineTimes;
    bool fTimesStale = true;
    // A press, and the mark it took (-1 for none) while it is held.
    bool fPressed = false;
    float fPressX = 0;
    int32 fGrabbed = -1;
    int32 fGrabbedTime = 0;
    bool fDragging = false;
    int32 fDragTime = 0;
};
