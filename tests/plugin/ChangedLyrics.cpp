#include "ChangedLyrics.h"

#include <fstream>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "editor/EditViewInterface.h"
#include "editor/VorlaneEView.h"
#include "plugin/VorlaneEWin.h"

namespace harness = kit::harness;

namespace test {

ChangedLyrics::ChangedLyrics()
{
    std::ofstream(path, std::ios::binary) << kText;
    window = harness::find_window("Orbeat Demo.txt - Vorlane Editor", 20000000);
    if (window == nullptr)
        return;
    harness::drop_refs(window, BPoint(100, 120), {path});
    window = harness::find_window(kTitle, 5000000);
    if (window == nullptr)
        return;
    // The window's queue keeps the order of what follows; a machine slowed
    // down enough (the thread sanitizer) keeps the playing editor from ever
    // being idle, so this wait is only for pace.
    harness::wait_for_idle();
    harness::press_key(window, ' ');
    // The stamp asks the player for its position first, which a loaded
    // machine may take a while to answer.
    changed = eventually([&] { return Modified(); }, std::chrono::seconds(20));
}

bool ChangedLyrics::Modified() const
{
    auto* editor = dynamic_cast<TVorlaneEWin*>(window);
    if (editor == nullptr || !editor->Lock())
        return false;
    bool modified = editor->EditorView()->CurrentEditView()->IsModified();
    editor->Unlock();
    return modified;
}

testing::AssertionResult ChangedLyrics::SavedStamped() const
{
    std::string saved = read_file(path);
    if (saved.rfind('[', 0) == 0 && saved.find(std::string("]") + kText) != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "saved: " << saved;
}

} // namespace test
