#pragma once

#include <app/Application.h>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "host/ClickSession.h"
#include "host/PeakBuilder.h"
#include "host/Playback.h"
#include "host/Playlist.h"
#include "host/PluginHost.h"
#include "host/QuitQuestion.h"

class FrontEndHandler;
class OrbeatWindow;
class PlaylistHandler;

// The host player: a playlist, real playback, its main window, the player
// protocol for its add-ons' clients, and the add-ons themselves. Add-ons are
// loaded when the loop starts and unloaded before the window goes at quit.
// A quit the user asks for (kCmdQuit from the window, or kHostQuitRequested
// from an add-on that saved first) asks the add-ons first; B_QUIT_REQUESTED
// (a signal, a lost display) quits without asking.
class OrbeatApplication : public BApplication {
public:
    OrbeatApplication();
    ~OrbeatApplication() override;

    void ReadyToRun() override;
    void MessageReceived(BMessage* message) override;
    void RefsReceived(BMessage* message) override;
    bool QuitRequested() override;
    BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
        const char* property) override;

    // Adds a song to the playlist; one that cannot be played (missing, not a
    // regular file, not a song) is refused, reported on standard error and in the
    // window, and false. Before Run, or on the application's thread.
    bool AddSong(const std::string& path);
    // Call before Run: whether the first song plays at once.
    void SetPlayOnStart(bool play) { fPlayOnStart = play; }
    // Add-ons to load at start instead of those of the add-on folders.
    void SetAddOns(const std::vector<std::string>& paths);
    // For tests: a silent player does not answer the hello.
    void SetAnswering(bool answering) { fAnswering = answering; }
    // For tests: a player without controls answers them as unknown requests,
    // as an older player does.
    void SetControlsKnown(bool known) { fControlsKnown = known; }
    bool ControlsKnown() const { return fControlsKnown; }

    // On the application's thread (or with it locked).
    Playlist& GetPlaylist() { return fPlaylist; }
    Playback& GetPlayback() { return fPlayback; }
    PluginHost& Plugins() { return fPlugins; }
    // Readable from any thread: the window exists from the loop's start to quit.
    OrbeatWindow* MainWindow() const { return fWindow; }
    bool PlayEntry(int32 index);
    // The player's controls, for its window and for its add-ons' clients; each
    // shows the new state in the window.
    bool PlayPause();
    void StopPlaying();
    bool SeekTo(int32 milliseconds);
    bool SetRate(double rate);
    // The editor's tap test: the click track in place of the song, its clicks'
    // song times in times; then the song put back where it was.
    bool StartClicks(std::vector<int32>* times);
    void EndClicks();
    // Whether the add-ons are being asked before a quit the user asked for.
    bool IsAskingToQuit() const { return fQuitQuestion.IsOpen(); }

private:
    void HelloReceived(BMessage* message);
    void UserQuitRequested();
    void AddOnQuitRequested();
    void QuitAnswered(BMessage* message);
    void Report(const std::string& path, const std::string& problem);
    void LoadAddOns();
    void Step(int32 delta);
    void SongEnded(BMessage* message);
    void SongReady();
    void SendStatus();

    // Started first, so that the fonts load while the pipeline is made.
    std::thread fFontLoader;
    Playlist fPlaylist;
    Playback fPlayback;
    PeakBuilder fPeaks;
    ClickSession fClicks;
    PluginHost fPlugins;
    std::unique_ptr<FrontEndHandler> fFrontEnd;
    std::unique_ptr<PlaylistHandler> fPlaylistHandler;
    std::atomic<OrbeatWindow*> fWindow{nullptr};
    QuitQuestion fQuitQuestion;
    bool fAskAgain = false;
    std::vector<std::string> fAddOnPaths;
    std::string fNotice;
    bool fAddOnsGiven = false;
    bool fPlayOnStart = false;
    bool fAnswering = true;
    bool fControlsKnown = true;
};
