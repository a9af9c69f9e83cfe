#pragma once

#include <ctime>
#include <memory>

#include "editor/EditViewInterface.h"
#include "editor/PlaybackControl.h"
#include "editor/LyricsDocument.h"
#include "editor/RecoveryJournal.h"
#include "editor/RefreshSchedule.h"
#include "editor/SongPeaksFeed.h"
#include "framework/ui/TVLView.h"
#include "lyrics/LyricsInfo.h"
#include "player/Orbeat_FrontEnd.h"

class BFile;
class BHandler;
class BMessageRunner;
class BScrollView;
class BStringView;
class TFreeEditView;
class TTagInputView;
class TWaveformStrip;

// Document commands the main window passes to the editor view, and what the
// editor view tells its window.
enum : uint32 {
    kMsgNewLyrics = '_new',
    kMsgSetMode = 'mode',
    kMsgRefreshPlayerInfo = 'rcir',
    kMsgModeChanged = 'umcr',
    kMsgOpenCurLyrics = 'opcl',
    kMsgSave = '_sav',
    kMsgSaveAs = '_sva',
    kMsgAddHistory = '_ahr',
    kMsgRemoveHistory = '_rhr',
    kMsgConvertTags = 'cvtt',
    kMsgDeleteAllTags = 'datt',
    kMsgUndo = 'Sund',
    kMsgRedo = 'Sred',
    kMsgOfferRecovery = 'Orcv',
    kMsgSaveToSong = 'Sstg',
    kMsgOpenSongLyrics = 'Sosl',
    // To the window: "Enabled" (bool), whether the song can take the document
    // into its tags.
    kMsgSongTagsState = 'Sste',
    // The player's controls, from the Playback menu.
    kMsgPlayPause = 'pbpp',
    kMsgStopPlaying = 'pbst',
    kMsgSeekBy = 'pbsk',      // "Delta": milliseconds from the song time heard
    kMsgReplayLine = 'pbrl',  // from before the current line's tag
    kMsgChangeRate = 'pbrt',  // "Step": -1 slower, 1 faster, 0 the normal speed
    // To the window: whether the player takes the controls may have changed.
    kMsgControlsChanged = 'pbcs',
    // The waveform strip and snapping, from the View and Tools menus.
    kMsgToggleStrip = 'Swvs',
    kMsgToggleSnap = 'Ssnp',
    kMsgSetSnapWindow = 'Ssnw',  // "Window": milliseconds either side
    // To the window: the strip or snapping settings changed.
    kMsgStripSettingsChanged = 'Swvc',
};

// The editor window's controller: it owns the open document, shows it in the
// edit view of the current mode inside a scroll view, keeps the status bar and
// the window title, and polls the player for the tag-input view.
class TVorlaneEView : public TTVLView, private TLyricsDocumentClient {
public:
    explicit TVorlaneEView(BRect frame);
    ~TVorlaneEView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void DetachedFromWindow() override;

    TLyricsInfo CurrentLyricsInfo() const { return fLyricsInfo; }
    // Shows the mode, encoding and line-end marks, then text when not null.
    void SetStatBarStr(const char* text);
    void SetWinTitle();
    // Shows the edit view of the mode; the document is not carried across.
    status_t SetMode(long mode);
    void CreateNewLyrics();

    // Whether the caller may go on: true when nothing is to be saved or the user
    // drops the changes; false when the user cancels or the document is being
    // saved, after which next goes to target once the save has succeeded.
    bool AskSave(const BMessage& next, const BHandler* target);
    // Writes the document's lines to info's file; on success the document is
    // no longer modified. Characters the encoding cannot hold are written only
    // when the user says so. A failure is shown to the user, naming the file
    // and the reason; when the file's folder is gone the user may save under
    // another name, which carries on what request chains.
    status_t SaveLyrics(const TLyricsInfo& info, const BMessage* request = nullptr);
    // Types a file that has no type yet as plain text.
    status_t SetLyricsMimeType(BFile* file);
    void SendAddHistoryRqtd();
    void SendRemoveHistoryRqtd(const entry_ref& ref);

    // The file of the song now playing, as the player client heard it last;
    // empty until the player has told it.
    std::string PlayingSongPath() const { return fFrontEnd.CurrentPath(); }
    // The playback position the player client heard last, in milliseconds.
    int32 PlayerPosition() const { return fFrontEnd.Info().position; }
    // The player client, which can tell another looper when the song is known.
    Orbeat_FrontEnd& PlayerClient() { return fFrontEnd; }

    // The open document, which both edit views show.
    TLyricsDocument& Document() { return fDocument; }

    // False once the player has answered that it knows no controls.
    bool PlayerTakesControls() const { return fPlayback.ControlsTaken(); }

    // The edit view now shown, through its interface.
    TEditViewInterface* CurrentEditView() const { return fCurEditIntf; }

private:
    void MItemNewClicked();
    void MItemOpenCurLyricsClicked();
    void RefsReceived(BMessage* message);
    // Opens the file of ref, asking first where the Part's questions apply;
    // false when the operation ended before the document was replaced.
    bool OpenRef(BMessage* message, const entry_ref& ref);
    bool SimpleData(BMessage* message);
    void MItemSaveClicked(BMessage* message);
    // The song now playing when the document is its lyrics (or has no file
    // yet) and the song's file can hold lyrics in its tags; empty otherwise.
    std::string TaggableSong() const;
    void MItemSaveToSongClicked();
    // Tells the window, when the song or the document's file has changed,
    // whether saving into the song's tags can be chosen.
    void UpdateSongTagsState();
    // Offers the lyrics the playing song carries in its tags when no lyrics
    // file is beside it; true when the question was asked.
    bool OfferSongLyrics(const std::string& song, const std::string& lyricsPath);
    void OpenSongLyrics();
    bool AskSaveSubstitutes(size_t count);
    void ReportSaveFailure(const TLyricsInfo& info, status_t status, const BMessage* request);
    void SaveRequested(BMessage* message);
    void MItemCvtTag(BMessage* message);
    void MItemDelAllTimeTagClicked();
    // The whole-document frame: lines out, changed, back in as one step at
    // the same line.
    template <typename Operation>
    void ChangeAllLines(TStepKind kind, Operation operation);
    // Undo and Redo: the selection goes to the line of the step, and the
    // status bar says what it was.
    void UndoRqtd();
    void RedoRqtd();
    void ShowStep(const char* done, const TJournalStep& step);
    // A No/Yes question; true for Yes.
    bool AskYesNo(const std::string& question);
    void MItemModeClicked(BMessage* message);
    void RefreshOrbeatInfoRqtd();
    void SetStatBarStrRqtd(BMessage* message);
    void ExpDefaultStatBarRqtd();
    void PrefAppearanceChanged();
    void LanguageChanged();
    void FineTimeTagRqtd(BMessage* message);
    // Offers the unsaved changes that editors which ended without saving
    // left, the ones changed last first, until one is restored.
    void OfferRecovery();
    // The button chosen: 0 Discard, 1 Restore; -1 when left unanswered.
    int32 AskRestore(const TRecoveryOrigin& origin, time_t lastChange);
    void Restore(const TRecoveryFile& content);
    // The document now matches info's file, or is new: its recovery file goes.
    void RestartRecovery(const TLyricsInfo& info);
    // The Playback menu's commands.
    void PlaybackRqtd(BMessage* message);
    // The status bar's playback part and the sung line, at each refresh.
    void ShowPlayback();
    // Tells the window when the player has turned out to take no controls.
    void NoteControls();
    // The next refresh at the moment the schedule gives.
    void ScheduleRefresh();
    // A change of the lines may move the next tag: the next refresh comes
    // soon and looks again.
    void LinesReplaced(int32 first, int32 removed, int32 inserted) override;
    // Shows the strip under the list when the user wants it and the mode has
    // the list, and gives the list the rest.
    void LayOutStrip();
    void StripSettingsRqtd(BMessage* message);

    // First, so that it outlives the edit views that show it.
    TLyricsDocument fDocument;
    // Sees every step of the document before the edit views show it.
    TRecoveryJournal fRecovery;
    std::unique_ptr<BMessageRunner> fRefreshTimer;
    BScrollView* fScrollView;
    BStringView* fStatusBar;
    BView* fCurEditView;
    Orbeat_FrontEnd fFrontEnd;
    TSongPeaksFeed fPeaksFeed;
    TWaveformStrip* fStrip;
    bool fStripShown = true;
    TEditViewInterface* fCurEditIntf;
    std::unique_ptr<TFreeEditView> fFreeEditView;
    TLyricsInfo fLyricsInfo;
    std::unique_ptr<TTagInputView> fTagInputView;
    // What the window was last told of saving into the song's tags, for the
    // song and the document's file of the time.
    std::string fSongTagsKey;
    bool fSongTagsKnown = false;
    TPlaybackControl fPlayback;
    TRefreshSchedule fRefreshSchedule;
    // What the status bar shows after its marks: the playback part while a
    // song plays, then the last text it was given (none when null).
    std::string fPlaybackText;
    std::string fStatusText;
    bool fHasStatusText = false;
    bool fControlsTaken = true;
};
