#pragma once

#include <string>
#include <vector>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <harness/Harness.h>

namespace test {

// A text view that writes down every call of its change hooks, as
// "insert 3 abc" and "delete 0 2", before passing them on.
class HookedTextView : public BTextView {
public:
    HookedTextView(BRect frame, bool wrap = true)
        : BTextView(frame, "text", frame.OffsetToCopy(0, 0), B_FOLLOW_ALL,
            B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS)
    {
        SetWordWrap(wrap);
    }

    std::vector<std::string> hooks;

protected:
    void InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
    {
        hooks.push_back("insert " + std::to_string(offset) + " " + std::string(text, size_t(length)));
        BTextView::InsertText(text, length, offset, runs);
    }
    void DeleteText(int32 from, int32 to) override
    {
        hooks.push_back("delete " + std::to_string(from) + " " + std::to_string(to));
        BTextView::DeleteText(from, to);
    }
};

// A shown window holding one focused text view; the test reads the view with
// the window locked through the helpers.
class TextWindow {
public:
    explicit TextWindow(const char* title, BRect viewFrame = BRect(0, 0, 299, 199), bool wrap = true)
    {
        fWindow = new BWindow(BRect(100, 100, 100 + viewFrame.right, 100 + viewFrame.bottom), title,
            B_TITLED_WINDOW, 0);
        view = new HookedTextView(viewFrame, wrap);
        fWindow->AddChild(view);
        fWindow->Show();
        kit::harness::wait_for_idle();
        fWindow->Lock();
        view->MakeFocus();
        fWindow->Unlock();
    }
    ~TextWindow()
    {
        if (fWindow->Lock())
            fWindow->Quit();
    }

    BWindow* window() const { return fWindow; }

    // Runs f with the window locked, after everything pending was handled.
    template <typename F> auto Locked(F f)
    {
        kit::harness::wait_for_idle();
        fWindow->Lock();
        struct Unlock {
            BWindow* w;
            ~Unlock() { w->Unlock(); }
        } unlock{fWindow};
        return f(view);
    }

    std::string Text()
    {
        return Locked([](BTextView* v) { return std::string(v->Text()); });
    }
    std::pair<int32, int32> Selection()
    {
        return Locked([](BTextView* v) {
            int32 start = 0, end = 0;
            v->GetSelection(&start, &end);
            return std::make_pair(start, end);
        });
    }
    std::string Selected()
    {
        auto [start, end] = Selection();
        return Text().substr(size_t(start), size_t(end - start));
    }
    void SetText(const char* text)
    {
        Locked([&](BTextView* v) {
            v->SetText(text);
            return 0;
        });
    }
    void Select(int32 start, int32 end)
    {
        Locked([&](BTextView* v) {
            v->Select(start, end);
            return 0;
        });
    }

    HookedTextView* view;

private:
    BWindow* fWindow;
};

} // namespace test
