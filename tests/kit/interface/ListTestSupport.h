#pragma once

#include <string>
#include <vector>
#include <app/Handler.h>
#include <app/Message.h>
#include <interface/ListItem.h>
#include <interface/ListView.h>
#include <interface/Rect.h>

namespace test {

// A row of a fixed height that writes down each time it is drawn.
class RowItem : public BListItem {
public:
    explicit RowItem(float height = 10, int* draws = nullptr) : fFixed(height), fDraws(draws) {}

    void DrawItem(BView* owner, BRect frame, bool complete) override;
    void Update(BView* owner, const BFont* font) override;

    BRect lastFrame;
    bool lastComplete = false;

private:
    float fFixed;
    int* fDraws;
};

// The messages a list view sent: their codes and "index" fields.
class MessageLog : public BHandler {
public:
    MessageLog() : BHandler("log") {}
    void MessageReceived(BMessage* message) override;

    struct Entry {
        uint32 what;
        std::vector<int32> indices;
    };
    std::vector<Entry> entries;
};

// A list view of count rows of that height, targeting a log, in a shown window.
struct ListFixture {
    ListFixture(int32 count, float rowHeight = 10, list_view_type type = B_SINGLE_SELECTION_LIST,
        BRect listFrame = BRect(0, 0, 99, 49));
    ~ListFixture();

    // Selection and invocation codes, read under the window's lock.
    std::vector<MessageLog::Entry> Sent();
    int32 Selection(int32 n = 0);

    BWindow* window;
    BListView* list;
    MessageLog* log;
    int draws = 0;
};

constexpr uint32 kSelected = 'sele';
constexpr uint32 kInvoked = 'invk';

} // namespace test
