#pragma once

#include <memory>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

class BButton;
class BInvoker;
class BTextView;

namespace kit {
struct AlertAnswer;
}

// A small window with an icon, a text and up to three buttons, left to right,
// the rightmost being the default (Enter). Each button may answer to a key of
// its own (SetShortcut), typed without modifiers; B_ESCAPE answers to Escape.
// It has no close box: the user answers with a button. Quit by the program
// unanswered, it answers like Escape, or with -1 when no button has Escape.
// The alert sizes itself to its text, centres itself on the screen (or on
// the window that asks, whose dialog it is), and
// deletes itself once answered.
class BAlert : public BWindow {
public:
    BAlert(const char* title, const char* text, const char* button0,
        const char* button1 = nullptr, const char* button2 = nullptr,
        button_width width = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
    ~BAlert() override;

    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;
    BButton* ButtonAt(int32 index) const;
    int32 CountButtons() const { return fButtonCount; }
    alert_type Type() const { return fType; }
    const char* Text() const;
    // The text as the alert shows it: read-only and selectable, so that the
    // user can copy it, and the caller can read it or restyle it before Go.
    BTextView* TextView() const { return fTextView; }

    // Shows the alert and waits for the answer: the index of the button. The
    // calling thread waits; when it is a window's, that window goes on
    // drawing while its input waits for the answer.
    int32 Go();
    // Shows the alert and returns at once; the invoker's message goes out with
    // "which" (the index) once the alert is answered. The alert owns the invoker.
    status_t Go(BInvoker* invoker);

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void Build(const char* text, const char* labels[3], button_width width);
    void ShowOver(BWindow* caller);
    void Answer(int32 index);
    int32 AnswerUnasked();
    void ShowWaiting(const std::shared_ptr<kit::AlertAnswer>& answer);
    int32 EscapeIndex() const;

    alert_type fType;
    BTextView* fTextView = nullptr;
    BButton* fButtons[3] = {nullptr, nullptr, nullptr};
    char fShortcuts[3] = {0, 0, 0};
    int32 fButtonCount = 0;
    std::shared_ptr<kit::AlertAnswer> fAnswer;
    std::unique_ptr<BInvoker> fInvoker;
};

namespace kit {

// The alert shown last that still waits for its answer, or null; for the test
// harness, from any thread.
BAlert* last_waiting_alert();

// While a program ends without asking (on a signal, or when its display has
// gone), no alert waits for the user: those waiting are answered, and those
// shown meanwhile answer at once, as when the program quits them (like Escape,
// or -1). Calls nest; each begin takes one end.
void begin_unasked_alerts();
void end_unasked_alerts();

// Begins at construction and ends at destruction.
class UnaskedAlerts {
public:
    UnaskedAlerts() { begin_unasked_alerts(); }
    ~UnaskedAlerts() { end_unasked_alerts(); }
    UnaskedAlerts(const UnaskedAlerts&) = delete;
    UnaskedAlerts& operator=(const UnaskedAlerts&) = delete;
};

} // namespace kit
