#include "host/OrbeatApplication.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <interface/Alert.h>
#include <interface/Font.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <utility>

#include "host/FrontEndHandler.h"
#include "host/OrbeatCommands.h"
#include "host/OrbeatWindow.h"
#include "host/PlayerStatus.h"
#include "host/PlaylistHandler.h"
#include "host/SongFile.h"
#include "player/OrbeatProtocol.h"
#include "player/PeakFile.h"

namespace {

// The first text measured in a process loads the system's font configuration,
// which takes about as long as making the pipeline; measuring one on a thread
// of its own has both done by the time the window lays out its labels.
void load_fonts()
{
    BFont font(be_plain_font);
    font.StringWidth("Orbeat");
}

} // namespace

OrbeatApplication::OrbeatApplication()
    : BApplication(kOrbeatSignature),
      fFontLoader(load_fonts),
      fFrontEnd(std::make_unique<FrontEndHandler>(this, &fPeaks)),
      fPlaylistHandler(std::make_unique<PlaylistHandler>(&fPlaylist))
{
    AddHandler(fFrontEnd.get());
    AddHandler(fPlaylistHandler.get());
    fPlayback.Watch(BMessenger(this), kCmdSongEnded, kCmdSongReady);
}

OrbeatApplication::~OrbeatApplication()
{
    fFontLoader.join();
    fPlugins.UnloadAll();
    RemoveHandler(fFrontEnd.get());
    RemoveHandler(fPlaylistHandler.get());
}

void OrbeatApplication::SetAddOns(const std::vector<std::string>& paths)
{
    fAddOnPaths = paths;
    // The flag, not the list's size, decides: an empty list given here loads no add-ons at all.
    fAddOnsGiven = true;
}

bool OrbeatApplication::AddSong(const std::string& path)
{
    std::string problem = song_file::problem(path);
    if (!problem.empty()) {
        Report(path, problem);
        return false;
    }
    fPlaylist.Add(path);
    return true;
}

void OrbeatApplication::Report(const std::string& path, const std::string& problem)
{
    fprintf(stderr, "orbeat: %s %s\n", path.c_str(), problem.c_str());
    fNotice = "\"" + path.substr(path.rfind('/') + 1) + "\" " + problem;
}

void OrbeatApplication::ReadyToRun()
{
    fWindow = new OrbeatWindow();
    fWindow.load()->Show();
    // The add-ons first: their windows build on their own threads while the
    // pipeline prerolls the song on its own; this thread is free meanwhile to
    // answer the add-ons' clients.
    LoadAddOns();
    if (fPlaylist.Count() > 0) {
        fPlaylist.SetCurrent(0);
        if (fPlayOnStart)
            PlayEntry(0);
        else if (!fPlayback.Open(fPlaylist.At(0)->path))
            Report(fPlaylist.At(0)->path, "cannot be played");
    }
    SendStatus();
}

void OrbeatApplication::LoadAddOns()
{
    if (fAddOnsGiven) {
        for (const std::string& path : fAddOnPaths)
            fPlugins.Load(path);
        return;
    }
    for (const std::string& folder : orbeat_addon_folders())
        fPlugins.LoadFolder(folder);
}

void OrbeatApplication::MessageReceived(BMessage* message)
{
    int32 index = -1;
    int32 delta = 0;
    switch (message->what) {
    case kOrbeatHello:
        HelloReceived(message);
        break;
    case kCmdPlayPause:
        PlayPause();
        break;
    case kCmdStop:
        StopPlaying();
        break;
    case kCmdNext:
        Step(1);
        break;
    case kCmdPrevious:
        Step(-1);
        break;
    case kCmdSelect:
        if (message->FindInt32("index", &index) == B_OK)
            PlayEntry(index);
        break;
    case kCmdSeek:
        if (message->FindInt32("delta", &delta) == B_OK)
            SeekTo(std::max(0, fPlayback.Position() + delta));
        break;
    case kCmdPluginInit:
        if (message->FindInt32("index", &index) == B_OK)
            fPlugins.Init(index);
        break;
    case kCmdPluginAbout:
        if (message->FindInt32("index", &index) == B_OK)
            fPlugins.About(index);
        break;
    case kCmdPluginPrefs:
        if (message->FindInt32("index", &index) == B_OK)
            fPlugins.Prefs(index);
        break;
    case kCmdPluginUnload:
        if (message->FindInt32("index", &index) == B_OK && fPlugins.Unload(index))
            SendStatus();
        break;
    case kCmdSongEnded:
        SongEnded(message);
        break;
    case kCmdSongReady:
        SongReady();
        break;
    case kCmdQuit:
        UserQuitRequested();
        break;
    case kHostQuitRequested:
        AddOnQuitRequested();
        break;
    case kCmdQuitAnswered:
        QuitAnswered(message);
        break;
    case kCmdActivate:
        if (OrbeatWindow* window = fWindow) {
            if (window->Lock()) {
                window->Activate();
                window->Unlock();
            }
        }
        break;
    default:
        BApplication::MessageReceived(message);
    }
}

void OrbeatApplication::RefsReceived(BMessage* message)
{
    entry_ref ref;
    bool wasEmpty = fPlaylist.Count() == 0;
    for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
        BPath path(&ref);
        if (path.InitCheck() == B_OK)
            AddSong(path.Path());
    }
    if (wasEmpty && fPlaylist.Count() > 0)
        PlayEntry(0);
    SendStatus();
}

// While the add-ons ask the user, the player goes on playing and its window
// stays in use; the user's second request meanwhile is the same one.
void OrbeatApplication::UserQuitRequested()
{
    if (fQuitQuestion.IsOpen())
        return;
    std::vector<BMessenger> targets = fPlugins.QuitTargets();
    if (targets.empty())
        PostMessage(B_QUIT_REQUESTED);
    else
        fQuitQuestion.Ask(targets, BMessenger(this));
}

// An add-on that kept the player running to save first asks again once it has
// saved; its request may come before the verdict it answered is in, and then
// the add-ons are asked again after that verdict.
void OrbeatApplication::AddOnQuitRequested()
{
    if (fQuitQuestion.IsOpen())
        fAskAgain = true;
    else
        UserQuitRequested();
}

void OrbeatApplication::QuitAnswered(BMessage* message)
{
    if (!fQuitQuestion.IsOpen())
        return;
    fQuitQuestion.Close();
    bool quit = false;
    message->FindBool(kQuitAnswerField, &quit);
    bool again = std::exchange(fAskAgain, false);
    if (quit)
        PostMessage(B_QUIT_REQUESTED);
    else if (again)
        UserQuitRequested();
}

bool OrbeatApplication::QuitRequested()
{
    // Nothing is asked from here on: a window that waits for the user's answer
    // could be neither closed nor unloaded, so every alert is answered as its
    // Escape would answer it (a save question: Cancel).
    kit::UnaskedAlerts unasked;
    // The add-ons go first: their windows and filters sit on this application
    // and on the main window, which must outlive them.
    fPlugins.UnloadAll();
    fPeaks.Stop();
    // A question still open ends with its add-on gone.
    fQuitQuestion.Close();
    OrbeatWindow* window = fWindow.exchange(nullptr);
    if (window != nullptr && window->Lock())
        window->Quit();
    return BApplication::QuitRequested();
}

BHandler* OrbeatApplication::ResolveSpecifier(BMessage* message, int32 index,
    BMessage* specifier, int32 what, const char* property)
{
    if (property != nullptr && strcmp(property, kOrbeatPlaylistProperty) == 0
        && what == B_DIRECT_SPECIFIER) {
        // This specifier is used up here; the playlist handler resolves from the next one.
        message->PopSpecifier();
        return fPlaylistHandler.get();
    }
    return BApplication::ResolveSpecifier(message, index, specifier, what, property);
}

bool OrbeatApplication::PlayEntry(int32 index)
{
    Playlist::Entry* entry = fPlaylist.At(index);
    if (entry == nullptr)
        return false;
    fClicks.Abandon();
    fPlaylist.SetCurrent(index);
    // The file may have changed since it joined the list; a pipe put in its
    // place would hold playback, and the whole player with it, in its open.
    std::string problem = song_file::problem(entry->path);
    bool playing = problem.empty() && fPlayback.Open(entry->path) && fPlayback.Play();
    if (playing) {
        entry->played = true;
        entry->time = fPlayback.Length();
    } else {
        fPlayback.Stop();
        Report(entry->path, problem.empty() ? "cannot be played" : problem);
    }
    SendStatus();
    return playing;
}

bool OrbeatApplication::PlayPause()
{
    bool done = false;
    if (fPlayback.CurrentState() == Playback::kPlaying)
        done = fPlayback.Pause();
    else if (!fPlayback.Path().empty())
        done = fPlayback.Play();
    else
        return PlayEntry(0);
    SendStatus();
    return done;
}

void OrbeatApplication::StopPlaying()
{
    fPlayback.Stop();
    SendStatus();
}

bool OrbeatApplication::SeekTo(int32 milliseconds)
{
    bool done = fPlayback.Seek(milliseconds);
    SendStatus();
    return done;
}

bool OrbeatApplication::SetRate(double rate)
{
    bool done = fPlayback.SetRate(rate);
    SendStatus();
    return done;
}

bool OrbeatApplication::StartClicks(std::vector<int32>* times)
{
    bool started = fClicks.Start(
        fPlayback, std::filesystem::path(PeakFile::CacheFolder()).parent_path(), times);
    SendStatus();
    return started;
}

void OrbeatApplication::EndClicks()
{
    fClicks.End(fPlayback);
    SendStatus();
}

void OrbeatApplication::HelloReceived(BMessage* message)
{
    if (!fAnswering)
        return;
    BMessage reply(kOrbeatHello);
    reply.AddMessenger(kOrbeatMessengerField, BMessenger(fFrontEnd.get(), this));
    if (message->SendReply(&reply, static_cast<BHandler*>(nullptr), 100000) == B_OK)
        fFrontEnd->Subscribe(message->ReturnAddress());
}

void OrbeatApplication::Step(int32 delta)
{
    int32 count = fPlaylist.Count();
    if (count == 0)
        return;
    // C++ keeps the sign of a remainder: from entry 0 of 5, -1 % 5 is -1, plus 5 is 4, the last
    // entry.
    PlayEntry(((fPlaylist.Current() + delta) % count + count) % count);
}

void OrbeatApplication::SongEnded(BMessage* message)
{
    // The end of the clicks is no end of the user's song.
    if (fClicks.Active()) {
        fPlayback.PollEnded();
        SendStatus();
        return;
    }
    // A song that fails before it is ready was never played.
    bool failed = false;
    message->FindBool(Playback::kFailedField, &failed);
    Playlist::Entry* entry = fPlaylist.At(fPlaylist.Current());
    if (failed && entry != nullptr && entry->path == fPlayback.Path()) {
        entry->played = false;
        Report(entry->path, "cannot be played");
    }
    if (fPlayback.PollEnded() && fPlaylist.Current() + 1 < fPlaylist.Count())
        Step(1);
    SendStatus();
}

// The song's length is known from here on, and the clients learn it with the
// position that now runs. Its peaks are decoded from here on, so that their
// decode does not compete with the song's own start.
void OrbeatApplication::SongReady()
{
    Playlist::Entry* entry = fPlaylist.At(fPlaylist.Current());
    if (entry != nullptr && entry->played && entry->path == fPlayback.Path())
        entry->time = fPlayback.Length();
    if (!fClicks.Active())
        fPeaks.Start(fPlayback.Path());
    SendStatus();
}

// Every change of what the player does or holds: the window shows it and the
// clients learn of it, so that neither needs to ask in between.
void OrbeatApplication::SendStatus()
{
    fFrontEnd->StateChanged();
    OrbeatWindow* window = fWindow;
    if (window == nullptr)
        return;
    PlayerStatus status;
    for (int32 i = 0; i < fPlaylist.Count(); i++)
        status.titles.push_back(fPlaylist.At(i)->title);
    for (int32 i = 0; i < fPlugins.Count(); i++) {
        status.plugins.push_back(fPlugins.NameAt(i));
        status.descriptions.push_back(fPlugins.DescriptionAt(i));
    }
    if (const Playlist::Entry* entry = fPlaylist.At(fPlaylist.Current()))
        status.song = entry->title;
    status.notice = fNotice;
    status.current = fPlaylist.Current();
    status.state = int32(fPlayback.CurrentState());
    status.position = fPlayback.Position();
    status.when = system_time();
    status.length = fPlayback.Length();
    BMessage message(kCmdStatus);
    status.Archive(&message);
    BMessenger(window).SendMessage(&message, static_cast<BHandler*>(nullptr), 0);
}
