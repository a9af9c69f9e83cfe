/*
 * Hosts one lyrics document that two edit views share, with one of them at a time in the scroll
 * view, and runs the file, playback and recovery work around it. Menu commands, timer ticks and
 * drops arrive in MessageReceived, which passes them to methods that change the document or the
 * player and then rebuild the status line. A timer made on attaching posts the refresh message,
 * and the refresh plans how long the timer waits next. Requests that would replace the document
 * ask AskSave first, which can chain the request to a save so that it resumes once the file is
 * written. fLyricsInfo ties the document to its file; a reference without a name there means no
 * file yet.
 */
#include "editor/VorlaneEView.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <app/AppDefs.h>
#include <app/Messenger.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/NodeInfo.h>
#include <storage/Path.h>
#include <interface/InterfaceDefs.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <string>
#include <interface/MenuItem.h>
#include <storage/EntryRef.h>
#include <support/Errors.h>

#include "editor/DocumentTagEdit.h"
#include "editor/FreeEditView.h"
#include "editor/RecoveryFolder.h"
#include "editor/LineTagEdit.h"
#include "editor/PlaybackControl.h"
#include "editor/TagInputView.h"
#include "editor/WaveformStrip.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/NextMsg.h"
#include "framework/TVLMix.h"
#include "framework/TVLString.h"
#include "framework/ui/Alerts.h"
#include "lyrics/LyricsName.h"
#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsWriter.h"
#include "lyrics/TimeTag.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/OrbeatLookup.h"
#include "player/OrbeatSongEntry.h"
#include "core/CommonPrefs.h"
#include "core/AppConstants.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"
#include "songtags/SongTags.h"

namespace {

// In microseconds, so a tenth of a second. It goes to the front end; the view's own refresh runs
// on gPref->timerInterval.
constexpr bigtime_t kPlayerPollInterval = 100000;
// The edit views leave room for the scroll view's bars and the status bar.
constexpr float kEditRightMargin = 14;
constexpr float kEditBottomMargin = 28;
constexpr float kStatusBarHeight = 14;
// A shown edit view fills the scroll view inside its border and bars.
constexpr float kScrollInset = 18;

// The size the edit views start with; bounds ending at 599 and 399 give a frame ending at 585 and
// 371. SetMode later fits the shown view to the scroll view instead.
BRect edit_view_frame(BRect bounds)
{
    return BRect(0, 0, bounds.right - kEditRightMargin, bounds.bottom - kEditBottomMargin);
}

// While an open blocks the window's thread, the timer all but stops so that its
// messages do not pile up.
constexpr bigtime_t kBlockedTimerInterval = 100000000;

std::string lang(const std::string& key)
{
    return gLLT->Text(key.c_str());
}

// A button label with its accelerator letter in the user's format.
std::string button(const char* key, const char* letter)
{
    std::string format;
    gIAP->GetString("AccKeyFormat", &format);
    return tovali::merge_accelerator_key(format, letter, lang(key));
}

// The path of ref, or where its file was last seen when its folder has moved
// or gone.
std::string full_path(const entry_ref& ref)
{
    BEntry entry(&ref);
    BPath path(&entry);
    // Path() is null when the entry cannot be resolved. Then the last known path is tried, then
    // the bare leaf name, and a reference that was never set gives an empty string, so callers can
    // put the result into a message without a test.
    if (path.Path() != nullptr)
        return path.Path();
    std::string looked;
    if (kit::last_known_path(ref, &looked))
        return looked;
    return ref.name != nullptr ? ref.name : "";
}

// The largest file taken for lyrics: far beyond any song's, well within memory.
constexpr off_t kMaxLyricsSize = off_t(256) << 20;

// The answer of the restore question that restores; 0 discards.
constexpr int32 kRestore = 1;

// A lyrics file holds no zero byte; one that does (an image, an archive, text
// in an encoding the editor does not read) is not opened as lyrics.
bool is_text_file(BFile* file, off_t size)
{
    if (size > kMaxLyricsSize)
        return false;
    char buffer[65536];
    ssize_t read = 0;
    // Read answers 0 at the end of the file and a negative code on an error, so the test after the
    // loop accepts a file read through to its end and refuses one that failed midway. An empty
    // file passes.
    while ((read = file->Read(buffer, sizeof buffer)) > 0) {
        if (std::memchr(buffer, 0, size_t(read)) != nullptr)
            return false;
    }
    return read == 0;
}

std::string quoted_leaf(const entry_ref& ref)
{
    return std::string("\"") + (ref.name != nullptr ? ref.name : "") + "\"";
}

} // namespace

// Both edit views get the address of the same document, so neither holds a copy that must be kept
// in step. The tag-input view starts as the scroll view's target; the free-edit view stays outside
// the window until SetMode makes it the target.
TVorlaneEView::TVorlaneEView(BRect frame)
    : TTVLView(frame, "VorlaneEditorView", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS),
      fRecovery(&fDocument, TRecoveryFolder::DefaultPath()),
      fFrontEnd(false, kPlayerPollInterval),
      fPeaksFeed(&fFrontEnd),
      fPlayback(&fFrontEnd, &fDocument)
{
    fDocument.SetListener(&fRecovery);
    fDocument.AddClient(this);
    fRefreshSchedule.AddSource(&fPlayback);
    BRect editFrame = edit_view_frame(Bounds());
    fTagInputView = std::make_unique<TTagInputView>(editFrame, &fFrontEnd, &fDocument);
    fFreeEditView = std::make_unique<TFreeEditView>(editFrame, &fDocument);
    fCurEditView = fTagInputView.get();
    fCurEditIntf = fTagInputView.get();
    fScrollView = new BScrollView("ScrlView", fTagInputView.get(), B_FOLLOW_ALL,
        B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS, true, true, B_FANCY_BORDER);
    AddChild(fScrollView);
    BRect bounds = Bounds();
    fStatusBar = new BStringView(BRect(0, bounds.bottom - (kStatusBarHeight - 1),
        bounds.right - kEditRightMargin, bounds.bottom + 1), "StatusBar", "",
        B_FOLLOW_LEFT | B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
    AddChild(fStatusBar);
    // The strip sits between the list and the status bar.
    float stripBottom = bounds.bottom - kStatusBarHeight;
    // A BRect includes both its edges, hence the + 1: a strip 40 high whose bottom is at 385
    // starts at 346.
    fStrip = new TWaveformStrip(BRect(0, stripBottom - TWaveformStrip::kHeight + 1, bounds.right,
        stripBottom), &fDocument, &fFrontEnd, &fPeaksFeed);
    AddChild(fStrip);
    fRefreshSchedule.AddSource(fStrip);
    fTagInputView->SetOnsets(&fPeaksFeed.Onsets());
    fFrontEnd.Start();
}

TVorlaneEView::~TVorlaneEView()
{
    // The shown edit view leaves the scroll view, which would delete it as a
    // child; this view owns both.
    fScrollView->SetTarget(nullptr);
    fDocument.RemoveClient(this);
    // The strip leaves the document before the document goes with this view's
    // members.
    fRefreshSchedule.RemoveSource(fStrip);
    // A child still attached would be deleted by BView's destructor, which runs after the members
    // of this class are gone. RemoveChild hands ownership back, so the delete is needed.
    RemoveChild(fStrip);
    delete fStrip;
}

void TVorlaneEView::AttachedToWindow()
{
    TTVLView::AttachedToWindow();
    // Interim values: SetMode below writes the status line, which reads both fields, before
    // CreateNewLyrics takes them from the preferences.
    fLyricsInfo.crType = kCRTypeLF;
    fLyricsInfo.encoding = kEncodingUTF8;
    SetMode(gExitState->mode);
    CreateNewLyrics();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
    SetWinTitle();
    BMessage refresh(kMsgRefreshPlayerInfo);
    // Made without a count, the runner repeats until DetachedFromWindow resets it. The interval
    // given here is just the first; ScheduleRefresh moves it after a refresh.
    fRefreshTimer = std::make_unique<BMessageRunner>(BMessenger(this), &refresh,
        gPref->timerInterval);
    // The player's notices of a change of its state refresh at once.
    fFrontEnd.Receiver()->NotifyNewInfo(BMessenger(this), kMsgRefreshPlayerInfo);
}

void TVorlaneEView::AllAttached()
{
    TTVLView::AllAttached();
    // The edit views are in the window only now, ready for the focus.
    fCurEditView->MakeFocus();
    fStatusBar->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    fStatusBar->Invalidate();
}

void TVorlaneEView::DetachedFromWindow()
{
    // Notices and timer both aim at this view, so both end before it leaves the window. From here
    // on fRefreshTimer is null again, which ScheduleRefresh, LinesReplaced and RefsReceived test
    // for.
    fFrontEnd.Receiver()->NotifyNewInfo(BMessenger(), 0);
    fRefreshTimer.reset();
    TTVLView::DetachedFromWindow();
}

void TVorlaneEView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgNewLyrics:
        MItemNewClicked();
        break;
    case kMsgOpenCurLyrics:
        MItemOpenCurLyricsClicked();
        break;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case B_SIMPLE_DATA:
        if (!SimpleData(message))
            TTVLView::MessageReceived(message);
        break;
    case kMsgSave:
        // The message goes along because a request to carry out after the save may be chained
        // inside it.
        MItemSaveClicked(message);
        break;
    case B_SAVE_REQUESTED:
        SaveRequested(message);
        break;
    case kMsgConvertTags:
        MItemCvtTag(message);
        break;
    case kMsgDeleteAllTags:
        MItemDelAllTimeTagClicked();
        break;
    case kMsgSetMode:
        MItemModeClicked(message);
        break;
    case kMsgRefreshPlayerInfo:
        RefreshOrbeatInfoRqtd();
        break;
    case TWaveformStrip::kMsgPeaksAnswered:
        // The answer may bring the next question nearer than the refresh
        // planned while it was awaited.
        ShowPlayback();
        ScheduleRefresh();
        break;
    case kMsgStatusBarText:
        SetStatBarStrRqtd(message);
        break;
    case kMsgDefaultStatusBar:
        ExpDefaultStatBarRqtd();
        break;
    case kMsgAppearanceChanged:
        PrefAppearanceChanged();
        break;
    case kMsgLanguageChanged:
        LanguageChanged();
        break;
    case kMsgFineTimeTagInput:
        FineTimeTagRqtd(message);
        break;
    case kMsgUndo:
        UndoRqtd();
        break;
    case kMsgRedo:
        RedoRqtd();
        break;
    case kMsgOfferRecovery:
        OfferRecovery();
        break;
    case B_PASTE:
        // Edit -> Paste: the shown edit view pastes in its own way.
        Window()->PostMessage(B_PASTE, fCurEditView);
        break;
    case kMsgSaveToSong:
        MItemSaveToSongClicked();
        break;
    case kMsgOpenSongLyrics:
        OpenSongLyrics();
        break;
    case kMsgPlayPause:
    case kMsgStopPlaying:
    case kMsgSeekBy:
    case kMsgReplayLine:
    case kMsgChangeRate:
        PlaybackRqtd(message);
        break;
    case kMsgToggleStrip:
    case kMsgToggleSnap:
    case kMsgSetSnapWindow:
        StripSettingsRqtd(message);
        break;
    default:
        TTVLView::MessageReceived(message);
        break;
    }
}

void TVorlaneEView::SetStatBarStr(const char* text)
{
    // Copied before fStatusText is assigned, since ShowPlayback passes a pointer into fStatusText
    // itself. Null and an empty string differ: null records that there is no status text, so a
    // later rebuild adds none.
    std::string given = text != nullptr ? text : "";
    fHasStatusText = text != nullptr;
    fStatusText = std::move(given);
    // The symbol keys are built from the stored numbers, so an encoding of 2 looks up
    // StatBarSymbol_Encoding_2. The playback text and then the status text follow, each set off by
    // three spaces, and one that is missing leaves no gap.
    std::string line = " [" + fCurEditIntf->StatBarSymbol() + "] "
        + lang("StatBarSymbol_Encoding_" + std::to_string(fLyricsInfo.encoding)) + " <"
        + lang("StatBarSymbol_CR_Type_" + std::to_string(fLyricsInfo.crType)) + ">";
    if (!fPlaybackText.empty())
        line += "   " + fPlaybackText;
    if (fHasStatusText)
        line += "   " + fStatusText;
    fStatusBar->SetText(line.c_str());
    // Draws at once instead of with the next update, so the text is visible even if the window's
    // thread goes on to longer work.
    if (Window() != nullptr)
        Window()->UpdateIfNeeded();
}

void TVorlaneEView::SetWinTitle()
{
    if (Window() == nullptr)
        return;
    std::string name = fLyricsInfo.ref.name == nullptr ? lang("New_Lyrics")
                                                       : std::string(fLyricsInfo.ref.name);
    Window()->SetTitle((name + " - " + gAppName).c_str());
}

status_t TVorlaneEView::SetMode(long mode)
{
    // A stored mode outside the four (a damaged state file) shows extended
    // tag input, the first mode.
    if (mode != kModeTagInputStd && mode != kModeFreeEdit && mode != kModeWordTiming)
        mode = kModeTagInputExt;
    if (mode == kModeFreeEdit) {
        // The two pointers name the same object, once as a view and once as an editor, and must
        // change together: focus and paste go through the first, lines and status text through the
        // second.
        fCurEditView = fFreeEditView.get();
        fCurEditIntf = fFreeEditView.get();
    } else {
        fCurEditView = fTagInputView.get();
        fCurEditIntf = fTagInputView.get();
    }
    // The target is set before the focus, because a view takes the focus only once it is in a
    // window, and the edit view gets there as a child of the scroll view.
    fScrollView->SetTarget(fCurEditView);
    BRect scrollBounds = fScrollView->Bounds();
    fCurEditView->ResizeTo(scrollBounds.right - kScrollInset, scrollBounds.bottom - kScrollInset);
    fCurEditView->MakeFocus();
    fCurEditIntf->SetMode(mode);
    // Called after fCurEditView has changed, since the strip is hidden for the free-edit view and
    // the scroll view takes up the room.
    LayOutStrip();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
    if (Window() != nullptr) {
        // The window is told the mode really taken, which differs from the one asked for when that
        // was outside the four.
        BMessage changed(kMsgModeChanged);
        changed.AddInt32("Mode", int32(mode));
        Window()->PostMessage(&changed);
    }
    return B_OK;
}

void TVorlaneEView::CreateNewLyrics()
{
    // The file is forgotten first, so that the document's clients hear of the
    // new content as the content of no file.
    fLyricsInfo.ref = entry_ref();
    fLyricsInfo.crType = gPref->writeCRType;
    fLyricsInfo.encoding = gPref->writeEncoding;
    fDocument.Load(TLineVector{""});
    fCurEditIntf->SetCurLine(0);
    RestartRecovery(fLyricsInfo);
}

void TVorlaneEView::MItemModeClicked(BMessage* message)
{
    int32 mode = 0;
    if (message->FindInt32("Mode", &mode) != B_OK)
        return;
    // Both views show the one document, with its flag: only the current line
    // is carried across.
    long line = std::min(std::max(fCurEditIntf->CurLine(), 0L), long(fDocument.CountLines()) - 1);
    SetMode(mode);
    fCurEditIntf->SetCurLine(line);
}

void TVorlaneEView::RefreshOrbeatInfoRqtd()
{
    // Comes first because the song's path, the sung line, the play head and the next delay are
    // worked out below from the front end's state.
    fFrontEnd.RefreshInfo();
    UpdateSongTagsState();
    if (fPeaksFeed.Refresh(fStrip))
        fStrip->PeaksChanged();
    ShowPlayback();
    // After the status bar, which draws at once: the strip's columns draw
    // with the next update on their own.
    fStrip->PlayHeadAt(fFrontEnd.Clock().HeardAt(system_time()));
    NoteControls();
    ScheduleRefresh();
}

void TVorlaneEView::ScheduleRefresh()
{
    if (fRefreshTimer == nullptr)
        return;
    bigtime_t now = system_time();
    // The earlier of two needs wins, but a question for peaks never brings the delay below
    // timerInterval, even when overdue. With an interval of 50000 and a schedule of 400000, peaks
    // due in 120000 give 120000, and peaks due in 10000 give 50000. B_INFINITE_TIMEOUT means there
    // is nothing to ask, so the schedule's delay stands.
    bigtime_t delay = fRefreshSchedule.Delay(fFrontEnd, now, gPref->timerInterval);
    bigtime_t peaks = fPeaksFeed.NextAsk(now);
    if (peaks != B_INFINITE_TIMEOUT)
        delay = std::min(delay, std::max(gPref->timerInterval, peaks - now));
    fRefreshTimer->SetInterval(delay);
}

// An edit during playback can move the next change of the sung line nearer than the delay already
// planned, so the next refresh comes after one base interval and plans anew. The null test matters
// because AttachedToWindow loads the first document before it makes the timer.
void TVorlaneEView::LinesReplaced(int32 /*first*/, int32 /*removed*/, int32 /*inserted*/)
{
    if (fRefreshTimer != nullptr && fFrontEnd.Clock().state == kOrbeatPlaying)
        fRefreshTimer->SetInterval(gPref->timerInterval);
}

void TVorlaneEView::LayOutStrip()
{
    bool shown = gExitState->showStrip && fCurEditView != fFreeEditView.get();
    // Show and Hide calls nest in a BView: two Hides need two Shows. fStripShown remembers the
    // last state so that calling this again with nothing changed does not upset that count.
    if (shown != fStripShown) {
        fStripShown = shown;
        if (shown)
            fStrip->Show();
        else
            fStrip->Hide();
    }
    // Just the height changes: the scroll view reaches down to the row above the strip or, with
    // the strip hidden, to one pixel past the status bar's top. In a very low window the height
    // stops at 0 instead of turning negative.
    BRect frame = fScrollView->Frame();
    float bottom = shown ? fStrip->Frame().top - 1 : fStatusBar->Frame().top + 1;
    fScrollView->ResizeTo(frame.Width(), std::max(0.0f, bottom - frame.top));
}

void TVorlaneEView::StripSettingsRqtd(BMessage* message)
{
    int32 window = 0;
    switch (message->what) {
    case kMsgToggleStrip:
        gExitState->showStrip = !gExitState->showStrip;
        LayOutStrip();
        break;
    case kMsgToggleSnap:
        gExitState->snapToOnsets = !gExitState->snapToOnsets;
        break;
    case kMsgSetSnapWindow:
        // A missing, zero, negative or too large window leaves by return, so the stored value
        // stays and no change is announced. The other two cases flip a setting and reach the
        // notice below, which goes out after the new value is stored.
        if (message->FindInt32("Window", &window) != B_OK || window <= 0
            || window > TExitState::kMaxSnapWindow)
            return;
        gExitState->snapWindow = window;
        break;
    }
    Window()->PostMessage(kMsgStripSettingsChanged);
}

// The playing song whose tags can take this document, or an empty string. For /m/a.mp3 a document
// /m/a.lrc or /m/a.txt qualifies and /m/b.lrc does not; a document without a file goes with
// whichever song is playing. A song of a kind TSongTags does not handle gives an empty string too.
std::string TVorlaneEView::TaggableSong() const
{
    std::string song = PlayingSongPath();
    if (song.empty())
        return "";
    if (fLyricsInfo.ref.name != nullptr) {
        std::string document = full_path(fLyricsInfo.ref);
        if (document != reext(song, "lrc") && document != reext(song, "txt"))
            return "";
    }
    return TSongTags::KindOf(song) == TSongTags::Kind::None ? "" : song;
}

void TVorlaneEView::UpdateSongTagsState()
{
    // The reference stands for the document's file without a look at the disk
    // at every poll.
    const entry_ref& ref = fLyricsInfo.ref;
    // The answer depends on the song and the document's file, so both form the key, such as
    // "/m/a.mp3", a line break, then "3:512/a.lrc". While the key stays the same, TaggableSong and
    // its path lookups are skipped. fSongTagsKnown makes sure that the first call posts a state
    // whatever the key.
    std::string key = PlayingSongPath() + '\n' + std::to_string(ref.device) + ':'
        + std::to_string(ref.directory) + '/' + (ref.name != nullptr ? ref.name : "");
    if (fSongTagsKnown && key == fSongTagsKey)
        return;
    fSongTagsKey = key;
    fSongTagsKnown = true;
    BMessage state(kMsgSongTagsState);
    state.AddBool("Enabled", !TaggableSong().empty());
    Window()->PostMessage(&state);
}

void TVorlaneEView::MItemSaveToSongClicked()
{
    // Asked again here, as the song may have changed since the menu item was enabled.
    std::string song = TaggableSong();
    if (song.empty())
        return;
    // The lines go out as they stand, saved to the file or not. The modified flag and the recovery
    // data stay untouched, because the document's own file has not been written.
    status_t status = TSongTags::WriteLyrics(song, fDocument.Lines().ToVector());
    if (status == B_OK) {
        SetStatBarStr(lang("StatBarStr_Saved_To_Song").c_str());
        return;
    }
    std::string text = lang("Err_Cannot_Save_To_Song") + song + "\n\n" + kit::status_text(status);
    tovali::show_msg(lang("Alert_Caption").c_str(), text.c_str(),
        button("Button_Understand", "U").c_str(), B_WARNING_ALERT);
}

void TVorlaneEView::PlaybackRqtd(BMessage* message)
{
    int32 value = 0;
    switch (message->what) {
    case kMsgPlayPause:
        fPlayback.PlayPause();
        break;
    case kMsgStopPlaying:
        fPlayback.Stop();
        break;
    case kMsgSeekBy:
        if (message->FindInt32("Delta", &value) == B_OK)
            fPlayback.SeekBy(value);
        break;
    case kMsgReplayLine:
        fPlayback.ReplayFrom(int32(fCurEditIntf->CurLine()));
        break;
    case kMsgChangeRate:
        if (message->FindInt32("Step", &value) == B_OK)
            fPlayback.ChangeRate(value);
        break;
    }
    // What the player now does shows at once, not at the next refresh.
    fFrontEnd.UpdateInfo();
    NoteControls();
}

void TVorlaneEView::ShowPlayback()
{
    fTagInputView->SetSungLine(fPlayback.SungLine());
    std::string text = fPlayback.PlaybackText().Compose(*gLLT);
    std::string building = fPeaksFeed.StatusText().Compose(*gLLT);
    if (!building.empty())
        text += (text.empty() ? "" : "   ") + building;
    // Ends most refreshes here when nothing has changed, which spares the status bar a redraw.
    // Otherwise the line is rebuilt with the status text it already had, or with null where there
    // was none.
    if (text == fPlaybackText)
        return;
    fPlaybackText = text;
    SetStatBarStr(fHasStatusText ? fStatusText.c_str() : nullptr);
}

void TVorlaneEView::NoteControls()
{
    bool taken = fPlayback.ControlsTaken();
    // Without a window the remembered value stays as it was, so the change is still noticed and
    // announced by a later call.
    if (taken == fControlsTaken || Window() == nullptr)
        return;
    fControlsTaken = taken;
    Window()->PostMessage(kMsgControlsChanged);
}

void TVorlaneEView::SetStatBarStrRqtd(BMessage* message)
{
    const char* text = nullptr;
    if (message->FindString("StatBarStr", &text) == B_OK)
        SetStatBarStr(text);
}

void TVorlaneEView::ExpDefaultStatBarRqtd()
{
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
}

void TVorlaneEView::PrefAppearanceChanged()
{
    fCurEditIntf->SetAppearance();
}

void TVorlaneEView::LanguageChanged()
{
    // With no file, the title holds the translated name for new lyrics, so it has to be built
    // again too.
    SetWinTitle();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
}

template <typename Operation>
void TVorlaneEView::ChangeAllLines(TStepKind kind, Operation operation)
{
    std::list<std::string> lines;
    fDocument.GetLines(&lines);
    long line = fCurEditIntf->CurLine();
    TTagEditResult result = operation(&lines);
    TLineVector changed;
    changed.reserve(lines.size());
    for (std::string& text : lines)
        changed.push_back(std::move(text));
    fDocument.Change(kind, int32(std::max(line, 0L)), 0, fDocument.CountLines(), std::move(changed));
    fCurEditIntf->SetCurLine(line);
    fCurEditIntf->SetModified(true);
    SetStatBarStr(result.status.Compose(*gLLT).c_str());
}

void TVorlaneEView::UndoRqtd()
{
    TJournalStep step;
    if (fDocument.Undo(&step))
        ShowStep("StatBarStr_Undone", step);
}

void TVorlaneEView::RedoRqtd()
{
    TJournalStep step;
    if (fDocument.Redo(&step))
        ShowStep("StatBarStr_Redone", step);
}

void TVorlaneEView::ShowStep(const char* done, const TJournalStep& step)
{
    // Indexed by the numeric value of TStepKind, so the names must stand in the order of that
    // enum. A new kind needs its name at the same place: a list shorter than kStepKindCount would
    // compile and leave null pointers at its end.
    static const char* const kNames[kStepKindCount] = {"StepName_Stamp", "StepName_Nudge",
        "StepName_Remove_Tag", "StepName_Shift", "StepName_Convert", "StepName_Delete_All",
        "StepName_Typing", "StepName_Deleting", "StepName_Cut", "StepName_Paste", "StepName_Drop",
        "StepName_Replace_All", "StepName_Word_Stamp", "StepName_Word_Nudge",
        "StepName_Remove_Word_Tags", "StepName_Retime"};
    int32 line = std::clamp(step.Line(), 0, std::max(fDocument.CountLines() - 1, 0));
    fCurEditIntf->SetCurLine(line);
    TLangText text;
    text.Key(done).Key(kNames[uint8(step.Kind())]).Key("StatBarStr_Step_Line")
        .Number(int64(line) + 1);
    SetStatBarStr(text.Compose(*gLLT).c_str());
}

void TVorlaneEView::FineTimeTagRqtd(BMessage* message)
{
    const char* typed = nullptr;
    if (message->FindString("_SmplIptData", &typed) != B_OK)
        return;
    int32 amount = parse_shift_amount(typed);
    char separator = tag_separator_char(gExitState->tagSeparator);
    ChangeAllLines(TStepKind::Shift,
        [amount, separator](TLines* lines) { return shift_all_tags(lines, amount, separator); });
}

void TVorlaneEView::MItemCvtTag(BMessage* message)
{
    bool toExtended = false;
    if (message->FindBool("CvtTagS2E", &toExtended) != B_OK)
        return;
    if (!AskYesNo(convert_question(toExtended).Compose(*gLLT)))
        return;
    char separator = tag_separator_char(gExitState->tagSeparator);
    ChangeAllLines(TStepKind::Convert, [toExtended, separator](TLines* lines) {
        return convert_all_tags(lines, toExtended, separator);
    });
}

void TVorlaneEView::MItemDelAllTimeTagClicked()
{
    if (!AskYesNo(lang("Ask_Del_All_Time_Tag")))
        return;
    ChangeAllLines(TStepKind::DeleteAll, [](TLines* lines) { return delete_all_tags(lines); });
}

bool TVorlaneEView::AskYesNo(const std::string& question)
{
    std::string no = button("Button_No", "N"), yes = button("Button_Yes", "Y");
    // Buttons count from 0, so 1 is Yes. Another answer, such as a negative one for an alert left
    // unanswered, counts as No.
    return tovali::show_alert(lang("Alert_Caption").c_str(), question.c_str(), no.c_str(),
               yes.c_str(), nullptr, -1, B_INFO_ALERT) == 1;
}

// Answers whether the caller may replace the document now: true when it is unmodified or the user
// drops the changes. On false the caller must stop at once. If the user chose to save, next comes
// back by itself after a successful save, and this call then finds the document unmodified and
// lets it through.
bool TVorlaneEView::AskSave(const BMessage& next, const BHandler* target)
{
    if (!fCurEditIntf->IsModified())
        return true;
    std::string name = fLyricsInfo.ref.name == nullptr ? lang("New_Lyrics")
                                                       : quoted_leaf(fLyricsInfo.ref);
    std::string question = name + lang("Ask_Save");
    std::string cancel = lang("Button_Cancel"), no = button("Button_No", "N"),
                yes = button("Button_Yes", "Y");
    int32 answer = tovali::show_alert(lang("Alert_Caption").c_str(), question.c_str(),
        cancel.c_str(), no.c_str(), yes.c_str(), 0, B_INFO_ALERT);
    if (answer == 1) {
        // The user drops the changes: they are not offered again.
        RestartRecovery(fLyricsInfo);
        return true;
    }
    // The third button, Yes. The save is posted and not called, so the caller first returns. The
    // request to resume travels inside it, and also survives the detour through kMsgSaveAs when
    // the document has no file.
    if (answer == 2) {
        BMessage save(kMsgSave);
        tovali::add_next_msg(&save, next, target);
        Window()->PostMessage(&save, this);
    }
    return false;
}

void TVorlaneEView::MItemNewClicked()
{
    if (!AskSave(BMessage(kMsgNewLyrics), this))
        return;
    CreateNewLyrics();
    SetWinTitle();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
}

void TVorlaneEView::MItemSaveClicked(BMessage* message)
{
    if (fLyricsInfo.ref.name == nullptr) {
        // The same message is sent on under another code, not a fresh one, so that a request
        // chained in it is kept.
        message->what = kMsgSaveAs;
        Window()->PostMessage(message);
        return;
    }
    // A failed save keeps the document open and modified: what was chained on
    // it (opening another file, quitting) must not go ahead.
    if (SaveLyrics(fLyricsInfo, message) != B_OK)
        return;
    SetStatBarStr(lang("StatBarStr_Saved_Lyrics").c_str());
    tovali::invoke_next_msg(message);
}

void TVorlaneEView::SaveRequested(BMessage* message)
{
    TLyricsInfo info;
    if (!tovali::get_save_ref(message, &info.ref))
        return;
    // A request without these fields falls back to LF and UTF-8, not to the values of the open
    // document.
    info.crType = message->FindInt32("CRType", &info.crType) == B_OK ? info.crType : kCRTypeLF;
    info.encoding = message->FindInt32("Encoding", &info.encoding) == B_OK ? info.encoding
                                                                           : kEncodingUTF8;
    int32 separator = gExitState->tagSeparator;
    // Stored before SaveLyrics, which reads the separator from gExitState. A value other than the
    // two known ones leaves the earlier choice.
    if (message->FindInt32("TagSeparator", &separator) == B_OK
        && (separator == kTagSeparatorColon || separator == kTagSeparatorDot))
        gExitState->tagSeparator = separator;
    // fLyricsInfo changes only after success, so a failed save leaves the document tied to its
    // former file. No request is passed on, so a failure here is reported without the offer to
    // save elsewhere.
    if (SaveLyrics(info) != B_OK)
        return;
    fLyricsInfo = info;
    SendAddHistoryRqtd();
    SetWinTitle();
    SetStatBarStr(lang("StatBarStr_Saved_Lyrics").c_str());
    tovali::invoke_next_msg(message);
}

// Works on a copy of the lines: sets the separators, encodes, writes, and only then brings the
// document and its flag up to date. A cancelled or failed save thus leaves the document as it was.
// The info may name a file that fLyricsInfo does not hold yet, as in a save under a new name.
status_t TVorlaneEView::SaveLyrics(const TLyricsInfo& info, const BMessage* request)
{
    std::list<std::string> lines;
    fDocument.GetLines(&lines);
    // The lines the user changed take the chosen separator; the others keep
    // their bytes.
    char separator = tag_separator_char(gExitState->tagSeparator);
    int32 first = -1, last = -1, index = 0;
    for (std::string& line : lines) {
        if (fDocument.IsTouched(index) && set_head_separator(&line, separator)) {
            first = first < 0 ? index : first;
            last = index;
        }
        index++;
    }
    size_t substitutes = 0;
    const std::string bytes = encode_lyrics(lines, info.crType, info.encoding, &substitutes);
    // Asked before the file is touched, while backing out still costs nothing.
    if (substitutes > 0 && !AskSaveSubstitutes(substitutes))
        return B_CANCELED;
    status_t status = write_encoded_lyrics(bytes, info);
    if (status != B_OK) {
        ReportSaveFailure(info, status, request);
        return status;
    }
    // The document takes over the separators just written, as a single step, so that it matches
    // the file.
    if (first >= 0) {
        auto from = std::next(lines.begin(), first);
        TLineVector written(from, std::next(from, last - first + 1));
        fDocument.Change(TStepKind::Convert, first, first, last - first + 1, std::move(written));
    }
    // Follows the change above, which would otherwise leave a document that has just been saved
    // marked as modified. Recovery then starts afresh from the saved state and the file in info.
    fCurEditIntf->SetModified(false);
    RestartRecovery(info);
    return B_OK;
}

bool TVorlaneEView::AskSaveSubstitutes(size_t count)
{
    std::string question = lang("Ask_Save_Substitutes_1") + std::to_string(count)
        + lang("Ask_Save_Substitutes_2");
    std::string cancel = lang("Button_Cancel"), save = button("Button_Save_Anyway", "S");
    return tovali::show_alert(lang("Alert_Caption").c_str(), question.c_str(), cancel.c_str(),
               save.c_str(), nullptr, 0, B_WARNING_ALERT) == 1;
}

void TVorlaneEView::ReportSaveFailure(const TLyricsInfo& info, status_t status,
    const BMessage* request)
{
    std::string text = lang("Err_Cannot_Save_Lyrics") + full_path(info.ref) + "\n\n"
        + kit::status_text(status);
    // A file whose folder cannot be found any more can still go elsewhere.
    if (status != B_ENTRY_NOT_FOUND || request == nullptr) {
        tovali::show_msg(lang("Alert_Caption").c_str(), text.c_str(),
            button("Button_Understand", "U").c_str(), B_WARNING_ALERT);
        return;
    }
    std::string cancel = lang("Button_Cancel"), saveAs = button("Button_Save_As", "A");
    if (tovali::show_alert(lang("Alert_Caption").c_str(), text.c_str(), cancel.c_str(),
            saveAs.c_str(), nullptr, 0, B_WARNING_ALERT) != 1)
        return;
    BMessage again(kMsgSaveAs);
    // What waited for the save, such as opening another file, moves to the new request and still
    // runs if that one succeeds.
    tovali::copy_next_msg(&again, *request);
    Window()->PostMessage(&again);
}

status_t TVorlaneEView::SetLyricsMimeType(BFile* file)
{
    BNodeInfo info(file);
    char type[B_MIME_TYPE_LENGTH];
    // A type the file already has is kept; text/plain goes to a file without one.
    if (info.GetType(type) == B_OK)
        return B_OK;
    return info.SetType("text/plain");
}

void TVorlaneEView::SendAddHistoryRqtd()
{
    BMessage add(kMsgAddHistory);
    add.AddRef("refs", &fLyricsInfo.ref);
    Window()->PostMessage(&add);
}

void TVorlaneEView::SendRemoveHistoryRqtd(const entry_ref& ref)
{
    BMessage remove(kMsgRemoveHistory);
    remove.AddRef("refs", &ref);
    Window()->PostMessage(&remove);
}

void TVorlaneEView::MItemOpenCurLyricsClicked()
{
    fRefreshTimer->SetInterval(kBlockedTimerInterval);
    OrbeatSongEntry entry;
    entry_ref ref;
    if (get_current_song_entry(&fFrontEnd, &entry)) {
        std::string lyrics = lyrics_fname(entry.filename);
        // OfferSongLyrics answers true when it has dealt with the request. Otherwise the lyrics
        // file beside the song is opened, whether or not it exists: a reference needs just the
        // folder, and OpenRef offers to create a missing file.
        if (!OfferSongLyrics(entry.filename, lyrics)
            && get_ref_for_path(lyrics.c_str(), &ref) == B_OK) {
            BMessage open(B_REFS_RECEIVED);
            open.AddRef("refs", &ref);
            Window()->PostMessage(&open, this);
        }
    }
    fRefreshTimer->SetInterval(gPref->timerInterval);
}

// True means the user chose the lyrics in the song's tags, not that they were opened:
// OpenSongLyrics can still stop at its own question about unsaved changes.
bool TVorlaneEView::OfferSongLyrics(const std::string& song, const std::string& lyricsPath)
{
    std::vector<std::string> lines;
    // A lyrics file beside the song goes before the tags. The link is not followed, so one whose
    // target is gone still counts as there. The lines read here just show that the tags hold
    // lyrics; OpenSongLyrics reads them again.
    if (BEntry(lyricsPath.c_str(), false).Exists() || !TSongTags::ReadLyrics(song, &lines))
        return false;
    std::string leaf = song.substr(song.rfind('/') + 1);
    // No: the file beside the song is offered to be made, as without tags.
    if (!AskYesNo(lang("Ask_Open_Song_Lyrics_1") + "\"" + leaf + "\"" + lang("Ask_Open_Song_Lyrics_2")))
        return false;
    OpenSongLyrics();
    return true;
}

void TVorlaneEView::OpenSongLyrics()
{
    OrbeatSongEntry entry;
    std::vector<std::string> lines;
    entry_ref ref;
    // Whatever can fail comes before AskSave, so the user is not asked about unsaved changes for
    // an opening that cannot happen. The reference names the lyrics file beside the song, which
    // need not exist: it is where a later save goes.
    if (!get_current_song_entry(&fFrontEnd, &entry)
        || !TSongTags::ReadLyrics(entry.filename, &lines)
        || get_ref_for_path(lyrics_fname(entry.filename).c_str(), &ref) != B_OK)
        return;
    if (!AskSave(BMessage(kMsgOpenSongLyrics), this))
        return;
    fLyricsInfo.ref = ref;
    fLyricsInfo.crType = gPref->writeCRType;
    fLyricsInfo.encoding = gPref->writeEncoding;
    fDocument.Load(std::move(lines));
    fCurEditIntf->SetCurLine(0);
    RestartRecovery(fLyricsInfo);
    // Nothing of it is in a file yet: leaving it asks to save it.
    fCurEditIntf->SetModified(true);
    SetWinTitle();
    SetStatBarStr(lang("StatBarStr_Song_Lyrics_Opened").c_str());
}

void TVorlaneEView::RefsReceived(BMessage* message)
{
    entry_ref ref;
    // One document is open at a time, so the first reference is taken and others in the message
    // are ignored.
    if (message->FindRef("refs", &ref) != B_OK)
        return;
    if (fRefreshTimer != nullptr)
        fRefreshTimer->SetInterval(kBlockedTimerInterval);
    // A chained message runs only when the file was really opened; a declined question or a failed
    // load ends the chain here. The normal timer interval comes back either way.
    if (OpenRef(message, ref))
        tovali::invoke_next_msg(message);
    if (fRefreshTimer != nullptr)
        fRefreshTimer->SetInterval(gPref->timerInterval);
}

// Asks its questions first, then loads into local variables, and replaces the open document last.
// A false answer at any point leaves the text that is open unchanged.
bool TVorlaneEView::OpenRef(BMessage* message, const entry_ref& ref)
{
    // Control held while a history item is chosen asks to remove it. Ctrl is
    // also the shortcut key here, so an opening the view asks for itself
    // (Ctrl+L), a drop, or an item chosen through its own shortcut
    // (Ctrl+Shift+digit) opens.
    void* source = nullptr;
    bool byShortcut = false;
    message->FindBool(kMenuShortcutField, &byShortcut);
    const bool fromMenuItem = message->FindPointer("source", &source) == B_OK && source != nullptr
        && !byShortcut;
    if (!message->IsSourceRemote() && fromMenuItem && (modifiers() & B_CONTROL_KEY) != 0) {
        std::string question = lang("Ask_Del_One_MRUF_1") + quoted_leaf(ref)
            + lang("Ask_Del_One_MRUF_2");
        if (AskYesNo(question))
            SendRemoveHistoryRqtd(ref);
        return false;
    }
    if (!AskSave(*message, Window()))
        return false;
    BEntry entry(&ref);
    if (!entry.Exists()) {
        std::string question = lang("Ask_Create_New_1") + full_path(ref) + lang("Ask_Create_New_2");
        if (!AskYesNo(question)) {
            SendRemoveHistoryRqtd(ref);
            return false;
        }
        // Created empty, so the code below finds a size of 0 and treats it as a new document that
        // already has a file.
        BFile created(&ref, B_READ_WRITE | B_CREATE_FILE);
        SetLyricsMimeType(&created);
    }
    TLineStore lines;
    int32 crType = kCRTypeLF, encoding = kEncodingUTF8;
    bool unexplained = false;
    off_t size = 0;
    BFile file(&ref, B_READ_ONLY);
    // A link opens the file it names, as the file itself would.
    if (!BEntry(&ref, true).IsFile() || file.GetSize(&size) != B_OK || !is_text_file(&file, size)
        || !load_lyrics(ref, &lines, &crType, &encoding, gPref->readEncoding, &unexplained)) {
        std::string text = lang("Err_Cannot_Load_Lyrics") + full_path(ref);
        tovali::show_msg(lang("Alert_Caption").c_str(), text.c_str(),
            button("Button_Understand", "U").c_str(), B_WARNING_ALERT);
        return false;
    }
    if (size == 0) {
        // An empty file has no line breaks or encoding to detect, so the preferred ones for
        // writing apply. CreateNewLyrics forgets the file and restarts recovery without a path,
        // which is why the reference is put back and recovery restarted once more.
        CreateNewLyrics();
        fLyricsInfo.ref = ref;
        RestartRecovery(fLyricsInfo);
    } else {
        fLyricsInfo.crType = crType;
        fLyricsInfo.encoding = encoding;
        fLyricsInfo.ref = ref;
        fDocument.Load(std::move(lines));
        fCurEditIntf->SetCurLine(0);
        RestartRecovery(fLyricsInfo);
    }
    SendAddHistoryRqtd();
    SetWinTitle();
    SetStatBarStr(unexplained ? lang("StatBarStr_Unexplained_Bytes").c_str()
                              : fCurEditIntf->DefaultStatBarStr().c_str());
    return true;
}

bool TVorlaneEView::SimpleData(BMessage* message)
{
    entry_ref ref;
    // Takes drops that come from another program and carry a file; for the rest the false answer
    // lets MessageReceived pass the message to the base class.
    if (!message->WasDropped() || !message->IsSourceRemote()
        || message->FindRef("refs", &ref) != B_OK)
        return false;
    // A dropped folder, or a file gone by the time the drop arrives, is no
    // document: it neither asks to save the open one nor offers to create it.
    if (!BEntry(&ref, true).IsFile())
        return false;
    // The drop becomes an ordinary open request in place, keeping its references, and goes through
    // the window.
    message->what = B_REFS_RECEIVED;
    Window()->PostMessage(message);
    return true;
}

void TVorlaneEView::RestartRecovery(const TLyricsInfo& info)
{
    // An empty path stands for a document without a file; AskRestore and Restore read it the same
    // way.
    std::string path = info.ref.name != nullptr ? tovali::path_for_ref(info.ref) : "";
    fRecovery.Restart({path, info.crType, info.encoding});
}

void TVorlaneEView::OfferRecovery()
{
    TRecoveryFolder folder(TRecoveryFolder::DefaultPath());
    folder.RemoveLeftTemporaries();
    // Restoring replaces the document, so nothing is offered once the user has begun to change it.
    // The files stay for a later start.
    if (fDocument.IsModified())
        return;
    for (TLeftRecovery& left : folder.Left()) {
        TRecoveryFile content;
        // A file without a whole header or step holds nothing to restore.
        if (!left.Read(&content) || content.Events().empty()) {
            left.Remove();
            continue;
        }
        int32 answer = AskRestore(content.Origin(), left.LastChange());
        // Unanswered (the program quits meanwhile), the changes stay for the
        // next start.
        if (answer < 0)
            return;
        if (answer == kRestore)
            Restore(content);
        // Comes after Restore, so the left file goes only once its changes are in the document. A
        // discarded file is removed too and the loop moves on to the next one; after a restore it
        // ends, and the remaining files wait.
        left.Remove();
        if (answer == kRestore)
            return;
    }
}

int32 TVorlaneEView::AskRestore(const TRecoveryOrigin& origin, time_t lastChange)
{
    // The part after the last slash, so /m/a.lrc is shown as "a.lrc". Without a slash, rfind gives
    // npos, npos + 1 wraps to 0, and the whole path is shown.
    std::string name = origin.path.empty()
        ? lang("New_Lyrics")
        : "\"" + origin.path.substr(origin.path.rfind('/') + 1) + "\"";
    char when[64] = "";
    struct tm local;
    // If the time cannot be converted, the text stays empty and the question is asked without a
    // date.
    if (localtime_r(&lastChange, &local) != nullptr)
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    std::string question = lang("Ask_Restore_1") + name + lang("Ask_Restore_2") + when
        + lang("Ask_Restore_3");
    std::string discard = button("Button_Discard", "D"), restore = button("Button_Restore", "R");
    return tovali::show_alert(lang("Alert_Caption").c_str(), question.c_str(), discard.c_str(),
        restore.c_str(), nullptr, -1, B_INFO_ALERT);
}

void TVorlaneEView::Restore(const TRecoveryFile& content)
{
    TRecoveryOrigin origin = content.Origin();
    TLyricsInfo info;
    info.crType = origin.crType;
    info.encoding = origin.encoding;
    // The changes go onto their file only while it holds the text they began
    // from; otherwise they make a new document.
    std::list<std::string> lines;
    int32 crType = kCRTypeLF, encoding = kEncodingUTF8;
    bool unexplained = false;
    entry_ref ref;
    if (!origin.path.empty() && get_ref_for_path(origin.path.c_str(), &ref) == B_OK
        && BEntry(&ref, true).IsFile()
        && load_lyrics(ref, &lines, &crType, &encoding, gPref->readEncoding, &unexplained)) {
        // An empty file may load as no lines at all, whereas the document for it began with one
        // empty line. This makes the two comparable.
        if (lines.empty())
            lines.emplace_back();
        // With both ends given, std::equal compares the lengths as well, so a file that has gained
        // or lost lines does not match.
        if (std::equal(lines.begin(), lines.end(), content.Base().begin(), content.Base().end()))
            info.ref = ref;
    }
    // The recovery data must agree with fLyricsInfo: when the file no longer matches, neither
    // names it, and a save asks for a place.
    if (info.ref.name == nullptr)
        origin.path.clear();
    // The listener is off during the replay so that changes already on record are not recorded a
    // second time. Resume then gets the base text and the records of the steps that were really
    // applied.
    fDocument.SetListener(nullptr);
    size_t done = content.Replay(&fDocument);
    fDocument.SetListener(&fRecovery);
    fLyricsInfo = info;
    fRecovery.Resume(origin, content.Base(), content.Records(done));
    int32 line = done > 0 ? content.Events()[done - 1].step.Line() : 0;
    fCurEditIntf->SetCurLine(std::clamp(line, 0, std::max(fDocument.CountLines() - 1, 0)));
    if (info.ref.name != nullptr)
        SendAddHistoryRqtd();
    SetWinTitle();
    SetStatBarStr(lang("StatBarStr_Restored").c_str());
}
