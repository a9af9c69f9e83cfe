/*
 * Builds the files of a walk below the test's temporary folder and takes stock of what the editor
 * then shows. private_editor returns the add-on's path, from which choose_language_file finds the
 * language folder, so it comes first. look_at gathers the window's state under one lock, with
 * history_of and with marked_in from EditorWindowSupport.cpp. Failed conversions and saves are
 * reported as test failures, while a window without the expected views gives an empty result.
 */
#include "EditorWalk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <iconv.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <iterator>
#include <regex>
#include <sstream>
#include <storage/Entry.h>

#include "EditorWindowSupport.h"
#include "common/TempHome.h"
#include "editor/EditViewInterface.h"
#include "editor/VorlaneEView.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneEWin.h"
#include "core/Pref.h"

namespace fs = std::filesystem;

namespace test::walk {

namespace {

// The user's home, where the file panels start.
std::string home()
{
    return temp_root() + "/home";
}

// Reads the menus directly, so the caller holds the window's lock, as look_at does.
std::vector<std::string> history_of(BMenuBar* bar)
{
    std::vector<std::string> labels;
    BMenu* file = bar->SubmenuAt(0);
    // The history is the File menu's one sub-menu.
    BMenu* history = nullptr;
    for (int32 i = 0; file != nullptr && history == nullptr && i < file->CountItems(); i++)
        history = file->SubmenuAt(i);
    for (int32 i = 0; history != nullptr && i < history->CountItems(); i++)
        labels.push_back(history->ItemAt(i)->Label());
    return labels;
}

// The English file with the texts a user sees first put into Japanese.
std::string japanese_language(const std::string& english)
{
    // The first of each pair is a regular expression: the last one takes the rest of its line,
    // whatever the English text is. A text that does not match stays English.
    const std::pair<const char*, const char*> kTexts[] = {
        {"Language = English", "Language = 日本語"},
        {"Menu_File = File", "Menu_File = ファイル"},
        {"Menu_Edit = Edit", "Menu_Edit = 編集"},
        {"Menu_Mode = Mode", "Menu_Mode = モード"},
        {"Menu_Playback = Playback", "Menu_Playback = 再生"},
        {"Menu_Tool = Tools", "Menu_Tool = ツール"},
        {"Menu_Help = Help", "Menu_Help = ヘルプ"},
        {"MItem_Save = Save", "MItem_Save = 上書き保存"},
        {"Default_StatBarStr_Tag_Input = [^\n]*",
            "Default_StatBarStr_Tag_Input = スペースでタイムタグを打つ"},
    };
    std::string text = english;
    for (const auto& [from, to] : kTexts)
        text = std::regex_replace(text, std::regex(from), to);
    return text;
}

} // namespace

const std::vector<std::string>& lyrics_lines()
{
    // An untagged line, an extended tag, a standard tag and an empty line are all among them;
    // extended_tag_ms gives 3000 for the second and -1 for the fourth.
    static const std::vector<std::string> kLines = {
        "はじめの行です",
        "[00:03:00]二番目の行です",
        "三番目はここから",
        "[00:09]四番目は標準の時間タグ",
        "",
        "おしまいの行",
    };
    return kLines;
}

std::string to_sjis(const std::string& utf8)
{
    iconv_t converter = iconv_open("SHIFT_JIS", "UTF-8");
    // Shift-JIS needs at most two bytes for a character and UTF-8 at least one, so the buffer
    // cannot run out. For 行, three bytes in, it holds 10; two are written, outLeft is 8 and the
    // resize below leaves 2.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    size_t done = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    // iconv stops at a character it cannot convert; the test then fails and the text before it is
    // returned.
    EXPECT_NE(done, size_t(-1)) << utf8;
    out.resize(out.size() - outLeft);
    return out;
}

std::string lyrics_bytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += to_sjis(line) + "\r\n";
    return bytes;
}

// Same folder and name as the song of write_song, with .txt for .wav.
std::string lyrics_beside()
{
    return home() + "/Music/Walk Song.txt";
}

std::string lyrics_elsewhere()
{
    return home() + "/Lyrics/Walk Lyrics.txt";
}

std::string write_song()
{
    fs::create_directories(home() + "/Music");
    std::string song = home() + "/Music/Walk Song.wav";
    // Without overwrite_existing a second call would throw on the file already there.
    fs::copy_file(RunningHost::DemoSong(), song, fs::copy_options::overwrite_existing);
    return song;
}

std::string write_lyrics(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << lyrics_bytes(lyrics_lines());
    return path;
}

// test::private_editor fills the same folder but writes no Japanese file; inside this namespace
// the plain name means this one.
std::string private_editor()
{
    fs::path built = fs::path(editor_addon()).parent_path();
    fs::path folder = temp_root() + "/addon";
    fs::create_directories(folder / "Language");
    fs::copy_file(editor_addon(), folder / "gen_VorlaneE.so", fs::copy_options::overwrite_existing);
    std::string english = file_bytes((built / "Language/English.llt").string());
    std::ofstream(folder / "Language/English.llt", std::ios::binary) << english;
    std::ofstream(folder / "Language/Japanese.llt", std::ios::binary) << japanese_language(english);
    return (folder / "gen_VorlaneE.so").string();
}

void choose_language_file(const std::string& addOn, const std::string& file)
{
    TPref prefs;
    // file is a bare name such as Japanese.llt; the other preferences are saved with their
    // defaults.
    prefs.langFile = (fs::path(addOn).parent_path() / "Language" / file).string();
    fs::path shared = temp_root() + "/config/TOVALI/Shared";
    fs::create_directories(shared);
    EXPECT_TRUE(prefs.Save(BEntry((shared / "VorlaneShared_Prefs.arc").c_str())));
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int32 extended_tag_ms(const std::string& line)
{
    std::smatch tag;
    // Two digits each for minutes, seconds and hundredths: [01:02:34] gives (1 * 60 + 2) * 1000 +
    // 34 * 10 = 62340.
    if (!std::regex_search(line, tag, std::regex("^\\[(\\d\\d):(\\d\\d):(\\d\\d)\\]")))
        return -1;
    return (std::stoi(tag[1]) * 60 + std::stoi(tag[2])) * 1000 + std::stoi(tag[3]) * 10;
}

int32 position(RunningHost& host)
{
    int32 now = -1;
    host.OnAppThread([&] { now = host.App()->GetPlayback().Position(); });
    return now;
}

Seen look_at(BWindow* editor)
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    Seen seen;
    auto* bar = dynamic_cast<BMenuBar*>(kit::harness::find_view(editor, "MenuBar"));
    auto* status = dynamic_cast<BStringView*>(kit::harness::find_view(editor, "StatusBar"));
    auto* window = dynamic_cast<TVorlaneEWin*>(editor);
    if (bar == nullptr || status == nullptr || window == nullptr || !editor->Lock())
        return seen;
    for (int32 i = 0; i < bar->CountItems(); i++)
        seen.menus.push_back(bar->ItemAt(i)->Label());
    // The mode menu is taken by its place, third in the bar; marked_in does not check for null, so
    // it must be there.
    seen.markedMode = marked_in(bar->SubmenuAt(2));
    seen.status = status->Text();
    seen.title = editor->Title();
    seen.frame = editor->Frame();
    window->EditorView()->CurrentEditView()->GetLines(&seen.lines);
    seen.history = history_of(bar);
    editor->Unlock();
    return seen;
}

std::string open_tip_text()
{
    BWindow* tip = kit::harness::find_window("TlTipWin_");
    if (tip == nullptr || !tip->Lock())
        return "";
    auto* text = dynamic_cast<BStringView*>(tip->ChildAt(0));
    std::string shown = text != nullptr ? text->Text() : "";
    tip->Unlock();
    return shown;
}

} // namespace test::walk
