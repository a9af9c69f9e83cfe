#include "displayer/VorlaneLyricsWin.h"

#include <app/Message.h>
#include <algorithm>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <list>
#include <nodemonitor/NodeMonitor.h>
#include <storage/Entry.h>
#include <support/OS.h>

#include "displayer/VorlaneLyricsView.h"
#include "framework/NodeMonitorHandler.h"
#include "lyrics/LyricsName.h"
#include "lyrics/LyricsReader.h"
#include "core/MessageCodes.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/Orbeat_FrontEnd.h"

namespace {

constexpr uint32 kMsgTick = 'Dltk';
constexpr uint32 kMsgLyricsNodeChanged = 'Dlnm';
constexpr bigtime_t kDefaultInterval = 25000;

bigtime_t interval_of(const TPref& prefs)
{
    return prefs.timerInterval > 0 ? prefs.timerInterval : kDefaultInterval;
}

std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string leaf_of(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

bool names(const BMessage& message, const char* field, const std::string& name)
{
    const char* value = nullptr;
    return message.FindString(field, &value) == B_OK && name == value;
}

} // namespace

TVorlaneLyricsWin::TVorlaneLyricsWin(const TPref& prefs, const TLLT& texts,
    const TLyricsPreview& preview)
    : BWindow(BRect(40, 40, 440, 300), "", B_TITLED_WINDOW, 0), fPrefs(prefs), fTexts(texts),
      fPreview(preview),
      fView(new TVorlaneLyricsView(Bounds())),
      fPlayer(std::make_unique<Orbeat_FrontEnd>(false, prefs.timerInterval)),
      fWatcher(std::make_unique<TNodeMonitorHandler>(kMsgLyricsNodeChanged))
{
    AddChild(fView);
    AddHandler(fWatcher.get());
    fView->SetPrefs(prefs);
    SetLanguage(texts);
    fPlayer->Start();
    BMessage tick(kMsgTick);
    fTimer = std::make_unique<BMessageRunner>(BMessenger(this), &tick, interval_of(prefs));
    fPlayer->Receiver()->NotifyNewInfo(BMessenger(this), kMsgTick);
}

TVorlaneLyricsWin::~TVorlaneLyricsWin()
{
    fPlayer->Receiver()->NotifyNewInfo(BMessenger(), 0);
    fTimer.reset();
    stop_watching(fWatcher.get(), this);
    RemoveHandler(fWatcher.get());
}

void TVorlaneLyricsWin::SetPrefs(const TPref& prefs)
{
    bool reread = prefs.readEncoding != fPrefs.readEncoding;
    if (interval_of(prefs) != interval_of(fPrefs))
        fTimer->SetInterval(interval_of(prefs));
    fPrefs = prefs;
    fView->SetPrefs(prefs);
    if (reread)
        Reload();
}

void TVorlaneLyricsWin::SetLanguage(const TLLT& texts)
{
    fTexts = texts;
    SetTitle(fTexts.Text("LyricsWin_Title"));
    if (!fLyricsShown)
        ShowNotice();
}

void TVorlaneLyricsWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgTick:
        Tick();
        break;
    case kMsgLyricsNodeChanged:
        LyricsNodeChanged(*message);
        break;
    case kMsgPreviewLines:
    case kMsgPreviewEnded:
        PreviewChanged(*message);
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

bool TVorlaneLyricsWin::QuitRequested()
{
    // The communication manager holds the window until the add-on goes away.
    if (!IsHidden())
        Hide();
    return false;
}

// Each tick carries the song's position on from the player's last answer; the
// player tells of every change of its state by itself, so the client asks it
// again only now and then.
void TVorlaneLyricsWin::Tick()
{
    fPlayer->RefreshInfo();
    if (fPlayer->CurrentPath() != fSong) {
        fSong = fPlayer->CurrentPath();
        fLyricsPath = fSong.empty() ? std::string() : lyrics_fname(fSong.c_str());
        Reload();
    }
    if (fPreviewChanged)
        ShowLyrics();
    if (fLyricsShown)
        fView->SetPosition(Position());
    ScheduleTick();
}

void TVorlaneLyricsWin::ScheduleTick()
{
    bigtime_t now = system_time();
    bigtime_t next = std::min(fPlayer->NextAsk(), now + Orbeat_FrontEnd::kResyncInterval);
    const PlaybackClock& clock = fPlayer->Clock();
    if (clock.state == kOrbeatPlaying && !clock.known) {
        next = now;
    } else if (clock.state == kOrbeatPlaying && fLyricsShown) {
        int32 heard = clock.HeardAt(now);
        int32 change = fView->NextChange(heard);
        if (change > heard)
            next = std::min(next, clock.WhenHeard(change));
    }
    fTimer->SetInterval(std::max(interval_of(fPrefs), next - now));
}

// The song time the user hears now, as the editor marks the line being sung.
int32 TVorlaneLyricsWin::Position() const
{
    const PlaybackClock& clock = fPlayer->Clock();
    return clock.known ? clock.HeardAt(system_time()) : fPlayer->Info().position;
}

void TVorlaneLyricsWin::Reload()
{
    Watch();
    ShowLyrics();
}

void TVorlaneLyricsWin::PreviewChanged(const BMessage& message)
{
    bool shown = fPreview.IsActive() && fPreview.Path() == fLyricsPath;
    fPreview.Apply(message);
    // The first change of a burst brings the next tick near.
    if ((shown || (fPreview.IsActive() && fPreview.Path() == fLyricsPath)) && !fPreviewChanged) {
        fPreviewChanged = true;
        fTimer->SetInterval(interval_of(fPrefs));
    }
}

void TVorlaneLyricsWin::ShowLyrics()
{
    fLyricsShown = false;
    fPreviewChanged = false;
    if (!fSong.empty() && fPreview.IsActive() && fPreview.Path() == fLyricsPath) {
        fView->SetLyrics(fPreview.Lines());
        fView->SetPosition(Position());
        fLyricsShown = true;
        return;
    }
    BEntry entry(fLyricsPath.c_str());
    entry_ref ref;
    std::list<std::string> lines;
    int32 crType = 0, encoding = 0;
    if (!fSong.empty() && entry.GetRef(&ref) == B_OK
        && load_lyrics(ref, &lines, &crType, &encoding, fPrefs.readEncoding)) {
        fView->SetLyrics(lines);
        fView->SetPosition(Position());
        fLyricsShown = true;
    } else {
        ShowNotice();
    }
}

void TVorlaneLyricsWin::ShowNotice()
{
    if (fSong.empty())
        fView->SetNotice(fTexts.Text("Lyrics_No_Song"));
    else
        // The file's name fits on the one line where a whole path may not.
        fView->SetNotice(fTexts.Text("Lyrics_Cannot_Read") + leaf_of(fLyricsPath));
}

// The folder is watched for the file coming, going and being replaced (a safe
// save renames a new file onto it), the file itself for being written in place.
void TVorlaneLyricsWin::Watch()
{
    stop_watching(fWatcher.get(), this);
    fLyricsNode = node_ref();
    if (fLyricsPath.empty())
        return;
    node_ref folder;
    if (BEntry(folder_of(fLyricsPath).c_str()).GetNodeRef(&folder) == B_OK)
        watch_node(&folder, B_WATCH_DIRECTORY, fWatcher.get(), this);
    if (BEntry(fLyricsPath.c_str(), false).GetNodeRef(&fLyricsNode) == B_OK)
        watch_node(&fLyricsNode, B_WATCH_STAT, fWatcher.get(), this);
}

void TVorlaneLyricsWin::LyricsNodeChanged(const BMessage& message)
{
    if (fSong.empty())
        return;
    // A change in the folder may also make the other of the song's two lyrics
    // names the one to show.
    std::string now = lyrics_fname(fSong.c_str());
    std::string leaf = leaf_of(fLyricsPath);
    int64 node = 0;
    bool ours = now != fLyricsPath || names(message, "name", leaf)
        || names(message, "from name", leaf)
        || (message.FindInt64("node", &node) == B_OK && fLyricsNode.node != 0
            && ino_t(node) == fLyricsNode.node);
    if (!ours)
        return;
    fLyricsPath = now;
    Reload();
    ScheduleTick();
}
