#pragma once

#include <interface/Rect.h>
#include <list>
#include <support/SupportDefs.h>
#include <string>
#include <vector>

class BWindow;

namespace test {

class RunningHost;

// What a user walks through with the editor in the host: a song of their own
// with Shift-JIS CR-LF lyrics beside it, and the editor add-on in a folder of
// its own with a second language file. Shared by the walks on the headless
// display and on X11.
namespace walk {

// The window of the lyrics beside the song, and of those in the user's own
// lyrics folder.
constexpr const char* kBesideTitle = "Walk Song.txt - Vorlane Editor";
constexpr const char* kElsewhereTitle = "Walk Lyrics.txt - Vorlane Editor";
constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";

// The lyrics as the user wrote them, one UTF-8 string per line.
const std::vector<std::string>& lyrics_lines();

// The file's bytes: each line in Shift-JIS, each ended by CR-LF.
std::string lyrics_bytes(const std::vector<std::string>& lines);

// Writes the song into the user's music folder; its path.
std::string write_song();
// The lyrics file beside the song, and the one in the user's lyrics folder.
std::string lyrics_beside();
std::string lyrics_elsewhere();
// Writes the lyrics in Shift-JIS with CR-LF to path; the path.
std::string write_lyrics(const std::string& path);

// A copy of the editor add-on with English and Japanese language files beside
// it; its path.
std::string private_editor();
// Stores in the preferences shared with the Displayer that the language is that
// file beside the add-on, as the Displayer's preferences window does.
void choose_language_file(const std::string& addOn, const std::string& file);

std::string to_sjis(const std::string& utf8);
std::string file_bytes(const std::string& path);

// The milliseconds of the extended tag that leads a line, or -1.
int32 extended_tag_ms(const std::string& line);

// The playback position of the host's song.
int32 position(RunningHost& host);

// What the user sees of the editor window and its document.
struct Seen {
    std::vector<std::string> menus;
    std::string markedMode;
    std::string status;
    std::string title;
    BRect frame;
    std::list<std::string> lines;
    std::vector<std::string> history;

    std::vector<std::string> Lines() const { return {lines.begin(), lines.end()}; }
};
Seen look_at(BWindow* editor);

// The text of the tool tip that shows, or "" when none does.
std::string open_tip_text();

} // namespace walk
} // namespace test
