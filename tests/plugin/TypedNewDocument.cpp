/*
 * Drives the editor by keystrokes into an unsaved state and through the save question and save
 * panel, letting the windows go idle before the caller looks at the result.
 */
#include "TypedNewDocument.h"

#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>

namespace harness = kit::harness;

namespace test {

TypedNewDocument::TypedNewDocument()
{
    // Free edit comes first, since the letters are meant as text.
    editor.Key('e', B_COMMAND_KEY);
    harness::type_text(editor.window, "typed");
    EXPECT_EQ(harness::wait_for_idle(), B_OK);
}

testing::AssertionResult TypedNewDocument::SaveInPanel(const std::string& name) const
{
    if (harness::find_alert() == nullptr)
        return testing::AssertionFailure() << "no save question";
    if (harness::answer_alert('y') != B_OK)
        return testing::AssertionFailure() << "the question took no answer";
    BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    if (panel == nullptr)
        return testing::AssertionFailure() << "no save panel";
    if (!name.empty())
        harness::type_text(panel, name.c_str());
    // An empty name has typed nothing, so Escape leaves the panel; otherwise Enter confirms what
    // was typed.
    harness::press_key(panel, name.empty() ? B_ESCAPE : B_ENTER);
    if (harness::wait_for_idle() != B_OK)
        return testing::AssertionFailure() << "the panel's answer was not handled";
    return testing::AssertionSuccess();
}

} // namespace test
