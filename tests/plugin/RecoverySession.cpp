#include "RecoverySession.h"

#include <cstdlib>
#include <filesystem>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <random>

#include "EditorDriver.h"
#include "common/ChildProcess.h"
#include "common/TempHome.h"
#include "editor/RecoveryFolder.h"
#include "editor/VorlaneEView.h"
#include "host/OrbeatApplication.h"
#include "host/QuitSignals.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneEWin.h"

namespace fs = std::filesystem;

using kit::harness::answer_alert;
using kit::harness::wait_for_idle;
using test::EditorDriver;

namespace {

constexpr uint32 kCtrl = B_COMMAND_KEY;

// Written whole or not at all, so that a kill never leaves half of it.
void write_whole(const std::string& path, const std::string& bytes)
{
    test::write_file(path + ".part", bytes);
    fs::rename(path + ".part", path);
}

std::string document_text(BWindow* window)
{
    auto* editor = dynamic_cast<TVorlaneEWin*>(window);
    if (editor == nullptr || !editor->Lock())
        return "?";
    const TLineStore& lines = editor->EditorView()->Document().Lines();
    std::string text = join_lines(lines.begin(), lines.end());
    editor->Unlock();
    return text;
}

struct Key {
    int32 character;
    uint32 modifiers;
};

// A key a user stamping and typing might press next: each makes at most one
// step, so a kill comes before it, during it or after it.
Key next_key(std::mt19937& random, bool* freeEdit)
{
    static const Key kTagInput[] = {{' ', 0}, {' ', 0}, {'+', 0}, {'+', 0}, {'-', 0},
        {B_UP_ARROW, 0}, {B_UP_ARROW, 0}, {B_DOWN_ARROW, 0}, {B_DELETE, 0}, {'z', kCtrl},
        {'y', kCtrl}, {'e', kCtrl}};
    static const Key kFreeEdit[] = {{'a', 0}, {'b', 0}, {' ', 0}, {B_BACKSPACE, 0},
        {B_ENTER, 0}, {B_LEFT_ARROW, 0}, {B_DOWN_ARROW, 0}, {'z', kCtrl}, {'t', kCtrl}};
    Key key = *freeEdit ? kFreeEdit[random() % std::size(kFreeEdit)]
                        : kTagInput[random() % std::size(kTagInput)];
    if (key.modifiers == kCtrl && (key.character == 'e' || key.character == 't'))
        *freeEdit = key.character == 'e';
    return key;
}

// A stamping and typing session on the fixture: before each key the number
// of the key goes into "pending", after it the document as it shows into
// "shown-N" and the number into "done". "discard" ends it by dropping the
// changes, "hold" keeps the player running until it is made to end.
test::ChildRegistration sSession("recovery-session", [](int, char** argv) {
    const std::string log = argv[0];
    const unsigned seed = unsigned(std::stoul(argv[1]));
    const int keys = std::stoi(argv[2]);
    const std::string end = argv[3];
    test::RunningHost host({{}, {test::editor_addon()}, false});
    QuitSignals signals{BMessenger(host.App())};
    EditorDriver editor;
    editor.Drop(test::fixture_path());
    if (!editor.TitleBecomes(test::kRecoveryTitle))
        return 2;
    editor.Key('t', kCtrl);
    write_whole(log + "/shown-0", document_text(editor.window));
    write_whole(log + "/done", "0");
    std::mt19937 random(seed);
    bool freeEdit = false;
    for (int i = 1; i <= keys; i++) {
        Key key = i == 1 ? Key{' ', 0} : next_key(random, &freeEdit);
        write_whole(log + "/pending", std::to_string(i));
        editor.Key(key.character, key.modifiers);
        write_whole(log + "/shown-" + std::to_string(i), document_text(editor.window));
        write_whole(log + "/done", std::to_string(i));
    }
    if (end == "discard") {
        // The save question keeps the window busy until it is answered.
        kit::harness::press_key(editor.window, 'n', kCtrl);
        if (answer_alert('n') != B_OK || wait_for_idle() != B_OK)
            return 3;
        return 0;
    }
    write_whole(log + "/held", "");
    // Until a signal ends the player.
    return host.Ends(std::chrono::seconds(120)) ? 0 : 4;
});

// The next start: the question comes and is answered with the key given,
// Restore ('r') or Discard ('d'). After a restore the document, in the window
// of that title, goes into "restored", and the user then saves it ("save"),
// or drops it with New ("new-no") or by closing the window ("close-no").
test::ChildRegistration sRestore("recovery-restore", [](int argc, char** argv) {
    const std::string log = argv[0];
    const std::string end = argv[1];
    const char answer = argc > 2 ? argv[2][0] : 'r';
    const char* title = argc > 3 ? argv[3] : test::kRecoveryTitle;
    test::RunningHost host({{}, {test::editor_addon()}, false});
    BAlert* question = kit::harness::find_alert(20000000);
    if (question == nullptr)
        return 2;
    write_whole(log + "/question", question->Text());
    if (answer_alert(answer) != B_OK || wait_for_idle() != B_OK)
        return 3;
    EditorDriver editor(title);
    write_whole(log + "/restored", document_text(editor.window));
    write_whole(log + "/status", editor.StatusBar());
    if (answer != 'r')
        return 0;
    if (end == "save") {
        editor.Key('s', kCtrl);
    } else if (end == "new-no") {
        kit::harness::press_key(editor.window, 'n', kCtrl);
        if (answer_alert('n') != B_OK)
            return 4;
    } else {
        kit::harness::close_window(editor.window);
        if (answer_alert('n') != B_OK)
            return 4;
    }
    return wait_for_idle() == B_OK ? 0 : 5;
});

} // namespace

namespace test {

std::string fixture_path()
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/song.lrc";
}

size_t count_recovery_files()
{
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(TRecoveryFolder::DefaultPath(), error))
        count += entry.path().extension() == ".journal" ? 1 : 0;
    return count;
}

std::string run_folder(const std::string& name)
{
    std::string folder = test::temp_root() + "/" + name;
    fs::create_directories(folder);
    return folder;
}

int read_number(const std::string& path)
{
    std::string text = test::read_file(path);
    return text.empty() ? -1 : std::stoi(text);
}

} // namespace test
