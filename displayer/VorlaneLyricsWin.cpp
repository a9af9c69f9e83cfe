#include "displayer/VorlaneLyricsWin.h"

#include <app/Message.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <list>
#include <storage/Entry.h>
#include <system_error>

#include "displayer/VorlaneLyricsView.h"
#include "lyrics/LyricsName.h"
#include "lyrics/LyricsReader.h"
#include "player/Orbeat_FrontEnd.h"

namespace {

constexpr uint32 kMsgTick = 'Dltk';

std::filesystem::file_time_type written_at(const std::string& path)
{
    std::error_code error;
    auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type {} : time;
}

} // namespace

TVorlaneLyricsWin::TVorlaneLyricsWin(const TPref& prefs)
    : BWindow(BRect(40, 40, 440, 300), "Lyrics", B_TITLED_WINDOW, 0), fPrefs(prefs),
      fView(new TVorlaneLyricsView(Bounds())),
      fPlayer(std::make_unique<Orbeat_FrontEnd>(true, prefs.timerInterval))
{
    AddChild(fView);
    fView->SetPrefs(prefs);
    fView->SetNotice("No song is playing.");
    fPlayer->Start();
    BMessage tick(kMsgTick);
    fTimer = std::make_unique<BMessageRunner>(BMessenger(this), &tick,
        prefs.timerInterval > 0 ? prefs.timerInterval : 25000);
}

TVorlaneLyricsWin::~TVorlaneLyricsWin() = default;

void TVorlaneLyricsWin::SetPrefs(const TPref& prefs)
{
    fPrefs = prefs;
    fView->SetPrefs(prefs);
}

void TVorlaneLyricsWin::MessageReceived(BMessage* message)
{
    if (message->what == kMsgTick)
        Tick();
    else
        BWindow::MessageReceived(message);
}

bool TVorlaneLyricsWin::QuitRequested()
{
    // The communication manager holds the window until the add-on goes away.
    if (!IsHidden())
        Hide();
    return false;
}

void TVorlaneLyricsWin::Tick()
{
    fPlayer->UpdateInfo();
    const std::string& song = fPlayer->CurrentPath();
    if (song.empty())
        return;
    std::string lyrics = lyrics_fname(song.c_str());
    if (lyrics != fLyricsPath || written_at(lyrics) != fLyricsTime)
        Reload(lyrics);
    fView->SetPosition(fPlayer->Info().position);
}

void TVorlaneLyricsWin::Reload(const std::string& lyricsPath)
{
    fLyricsPath = lyricsPath;
    fLyricsTime = written_at(lyricsPath);
    BEntry entry(lyricsPath.c_str());
    entry_ref ref;
    std::list<std::string> lines;
    int32 crType = 0, encoding = 0;
    if (entry.GetRef(&ref) == B_OK
        && load_lyrics(ref, &lines, &crType, &encoding, fPrefs.readEncoding))
        fView->SetLyrics(lines);
    else
        fView->SetNotice("Cannot read the lyrics: " + lyricsPath);
}
