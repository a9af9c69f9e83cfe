#pragma once

#include <mutex>
#include <string>
#include <vector>
#include <app/Looper.h>
#include <app/Message.h>
#include <storage/EntryRef.h>
#include <tracker/FilePanel.h>

class BListView;

namespace test {

// A looper that keeps a copy of every message it receives.
class MessageSink : public BLooper {
public:
    MessageSink() : BLooper("panel target") { Run(); }
    void MessageReceived(BMessage* message) override;
    // Takes what arrived so far (after everything has been handled).
    std::vector<BMessage> Take();

private:
    std::mutex fLock;
    std::vector<BMessage> fMessages;
};

// A folder tree for the panels in the test's folder, numbered so that every
// test has its own:  panel-N/Songs/{a.lrc, B.lrc}, notes.txt, .hidden, .dots/
std::string make_panel_tree(int number);

// Paths that the "refs" of a message name, in order.
std::vector<std::string> ref_paths(const BMessage& message, const char* field = "refs");

// A shown panel's window, its list and where its rows are, for clicks.
struct PanelView {
    explicit PanelView(BFilePanel& panel);
    std::vector<std::string> Rows();
    BPoint RowPoint(int32 index);

    BWindow* window;
    BListView* list;
};

} // namespace test
