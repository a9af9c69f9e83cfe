#include <interface/Alert.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/private/Idle.h>
#include <interface/Button.h>
#include <interface/Invoker.h>
#include <interface/Screen.h>
#include <interface/StylePainter.h>
#include <interface/TextView.h>

namespace kit {

// What the thread waiting in Go learns, kept apart from the alert, which is
// gone by the time the waiting thread reads it.
struct AlertAnswer {
    sem_id answered = -1;
    std::atomic<int32> which{-1};
    std::atomic<bool> given{false};
};

namespace {

// The alerts shown and not answered yet, in the order they were shown. An
// alert joins once it is whole and shown, and leaves as it is answered.
struct WaitingAlerts {
    std::mutex lock;
    std::vector<BAlert*> alerts;
    // The begins of unasked alerts not ended yet.
    int32 unasked = 0;
};

WaitingAlerts& waiting()
{
    static WaitingAlerts sWaiting;
    return sWaiting;
}

bool unasked()
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    return waiting().unasked > 0;
}

// A shown alert joins, unless it has been answered meanwhile (and may be gone:
// only its answer is read); false, and the alert not waiting, while alerts go
// unasked.
bool start_waiting(BAlert* alert, const AlertAnswer& answer)
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    if (waiting().unasked > 0)
        return false;
    if (!answer.given)
        waiting().alerts.push_back(alert);
    return true;
}

void stop_waiting(BAlert* alert)
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    std::erase(waiting().alerts, alert);
}

} // namespace

BAlert* last_waiting_alert()
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    return waiting().alerts.empty() ? nullptr : waiting().alerts.back();
}

void begin_unasked_alerts()
{
    std::vector<BMessenger> open;
    {
        std::lock_guard<std::mutex> guard(waiting().lock);
        waiting().unasked++;
        for (BAlert* alert : waiting().alerts)
            open.push_back(BMessenger(alert));
    }
    // Through messengers, since an alert answered meanwhile is gone; one not
    // running yet takes the request as its loop starts.
    for (const BMessenger& alert : open)
        alert.SendMessage(B_QUIT_REQUESTED);
}

void end_unasked_alerts()
{
    std::lock_guard<std::mutex> guard(waiting().lock);
    if (waiting().unasked > 0)
        waiting().unasked--;
}

constexpr uint32 kButtonPressed = 'ALTB';
constexpr float kMargin = 12;
constexpr float kIconSize = 32;
constexpr float kButtonGap = 8;

namespace {

// The alert's face behind its text and buttons: the icon of its type.
class AlertView : public BView {
public:
    AlertView(BRect frame, alert_type type)
        : BView(frame, "alert view", B_FOLLOW_ALL, B_WILL_DRAW), fType(type)
    {
        SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    }

    void Draw(BRect) override
    {
        StylePainter::AlertIcon(*this, BRect(kMargin, kMargin, kMargin + kIconSize - 1,
            kMargin + kIconSize - 1), fType);
    }

    static float TextLeft(alert_type type)
    {
        return type == B_EMPTY_ALERT ? kMargin : 2 * kMargin + kIconSize;
    }

private:
    alert_type fType;
};

// The alert's text: read-only, selectable, wrapped to the width given, at
// spaces where it can and between characters where it must (Japanese text has
// no spaces).
BTextView* make_text_view(const char* text, float left, float width)
{
    BRect frame(left, kMargin, left + width - 1, kMargin + 1);
    auto* view = new BTextView(frame, "alert text", BRect(0, 0, width - 1, 1),
        B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    view->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    rgb_color color = ui_color(B_PANEL_TEXT_COLOR);
    view->SetFontAndColor(be_plain_font, B_FONT_ALL, &color);
    view->SetWordWrap(true);
    view->SetText(text);
    view->MakeEditable(false);
    view->MakeSelectable(true);
    float height = view->TextHeight(0, view->CountLines() - 1);
    view->ResizeTo(width - 1, height - 1);
    view->SetTextRect(BRect(0, 0, width - 1, height - 1));
    return view;
}

} // namespace

} // namespace kit

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
    const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, 309, 99), title, B_MODAL_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
          B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_CLOSABLE),
      fType(type),
      fAnswer(std::make_shared<kit::AlertAnswer>())
{
    const char* labels[3] = {button0, button1, button2};
    Build(text != nullptr ? text : "", labels, width);
}

BAlert::~BAlert()
{
    Answer(EscapeIndex());
}

void BAlert::Build(const char* text, const char* labels[3], button_width widthMode)
{
    std::vector<BButton*> buttons;
    float widest = 0;
    for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
        auto* message = new BMessage(kit::kButtonPressed);
        message->AddInt32("which", i);
        auto* button = new BButton(BRect(0, 0, 1, 1), "_button_", labels[i], message,
            B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
        float width = 0, height = 0;
        button->GetPreferredSize(&width, &height);
        widest = std::max(widest, width);
        button->ResizeTo(width, height);
        buttons.push_back(button);
        fButtons[i] = button;
        fButtonCount++;
    }
    if (widthMode == B_WIDTH_FROM_WIDEST) {
        for (BButton* button : buttons)
            button->ResizeTo(widest, button->Bounds().Height());
    }
    float buttonsWidth = 0, buttonHeight = 0;
    for (BButton* button : buttons) {
        buttonsWidth += button->Bounds().Width() + 1 + kit::kButtonGap;
        buttonHeight = std::max(buttonHeight, button->Bounds().Height() + 1);
    }
    float textLeft = kit::AlertView::TextLeft(fType);
    float width = std::max(310.0f, buttonsWidth + textLeft);
    fTextView = kit::make_text_view(text, textLeft, width - textLeft - kit::kMargin);
    float textHeight = fTextView->Bounds().Height() + 1;
    float height = kit::kMargin + std::max(textHeight, fType == B_EMPTY_ALERT ? 0 : kit::kIconSize) + kit::kMargin
        + buttonHeight + kit::kMargin;
    BRect screen = BScreen().Frame();
    BRect frame(0, 0, width - 1, height - 1);
    frame.OffsetTo(std::floor(screen.left + (screen.Width() - frame.Width()) / 2),
        std::floor(screen.top + (screen.Height() - frame.Height()) / 3));
    MoveTo(frame.LeftTop());
    ResizeTo(frame.Width(), frame.Height());

    auto* view = new kit::AlertView(Bounds(), fType);
    AddChild(view);
    view->AddChild(fTextView);
    float right = Bounds().right - kit::kMargin;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        BButton* button = *it;
        float w = button->Bounds().Width();
        button->MoveTo(right - w, Bounds().bottom - kit::kMargin - button->Bounds().Height());
        right -= w + 1 + kit::kButtonGap;
        button->SetTarget(this);
        view->AddChild(button);
    }
    if (!buttons.empty())
        buttons.back()->MakeDefault(true);
}

const char* BAlert::Text() const
{
    return fTextView->Text();
}

void BAlert::SetShortcut(int32 index, char key)
{
    if (index >= 0 && index < fButtonCount)
        fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fShortcuts[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}

// An alert quit by the program before the user answered answers as Escape
// would, or with -1 where no button answers to Escape: never with a button the
// user did not choose, such as the Yes of a question without a Cancel.
int32 BAlert::EscapeIndex() const
{
    for (int32 i = 0; i < fButtonCount; i++) {
        if (fShortcuts[i] == B_ESCAPE)
            return i;
    }
    return -1;
}

int32 BAlert::Go()
{
    if (kit::unasked())
        return AnswerUnasked();
    std::shared_ptr<kit::AlertAnswer> answer = fAnswer;
    answer->answered = create_sem(0, "alert answered");
    BLooper* looper = BLooper::LooperForThread(find_thread(nullptr));
    auto* caller = dynamic_cast<BWindow*>(looper);
    ShowOver(caller);
    ShowWaiting(answer);
    // A looper that waits for the user is not busy: the message it is
    // handling stops counting until the answer comes.
    if (looper != nullptr)
        kit::idle_done(1);
    // Only the caller's own drawing goes on while it waits; its input stays
    // queued until the answer is given.
    while (acquire_sem_etc(answer->answered, 1, B_RELATIVE_TIMEOUT, 50000) == B_TIMED_OUT) {
        if (caller != nullptr)
            caller->UpdateIfNeeded();
    }
    if (looper != nullptr)
        kit::idle_add(1);
    delete_sem(answer->answered);
    return answer->which.load();
}

status_t BAlert::Go(BInvoker* invoker)
{
    fInvoker.reset(invoker);
    if (kit::unasked()) {
        AnswerUnasked();
        return B_OK;
    }
    ShowOver(dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr))));
    ShowWaiting(fAnswer);
    return B_OK;
}

// Shown first and then among the waiting alerts, so that whoever finds it
// there can answer it; the alert may be answered and gone right after Show.
void BAlert::ShowWaiting(const std::shared_ptr<kit::AlertAnswer>& answer)
{
    BMessenger self(this);
    Show();
    if (!kit::start_waiting(this, *answer))
        self.SendMessage(B_QUIT_REQUESTED);
}

// Answered as when quit by the program, and gone without having shown.
int32 BAlert::AnswerUnasked()
{
    int32 which = EscapeIndex();
    Answer(which);
    if (Lock())
        Quit();
    return which;
}

// An alert is a dialog of the window that asks (or, asked from elsewhere, of
// the window the user works in), in the middle of it as far as the screen
// allows; with neither it stays in the middle of the screen.
void BAlert::ShowOver(BWindow* caller)
{
    BRect owner;
    if (caller != nullptr) {
        SetTransientFor(caller);
        owner = caller->Frame();
    } else if (!BecomeDialogOfActiveWindow(&owner)) {
        return;
    }
    BRect screen = BScreen().Frame();
    BRect frame = Frame();
    float left = std::floor(owner.left + (owner.Width() - frame.Width()) / 2);
    float top = std::floor(owner.top + (owner.Height() - frame.Height()) / 3);
    left = std::clamp(left, screen.left, std::max(screen.left, screen.right - frame.Width()));
    top = std::clamp(top, screen.top, std::max(screen.top, screen.bottom - frame.Height()));
    MoveTo(left, top);
}

void BAlert::Answer(int32 index)
{
    if (fAnswer->given.exchange(true))
        return;
    kit::stop_waiting(this);
    if (fInvoker && fInvoker->Message() != nullptr) {
        BMessage copy(*fInvoker->Message());
        copy.AddInt32("which", index);
        fInvoker->Invoke(&copy);
    }
    fAnswer->which = index;
    if (fAnswer->answered >= 0)
        release_sem(fAnswer->answered);
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN) {
        const char* bytes = "";
        int32 held = 0;
        message->FindString("bytes", &bytes);
        message->FindInt32("modifiers", &held);
        bool plain = (held & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0;
        for (int32 i = 0; plain && bytes[0] != '\0' && bytes[1] == '\0' && i < fButtonCount; i++) {
            char key = fShortcuts[i];
            if (key != 0 && std::tolower(uint8(key)) == std::tolower(uint8(bytes[0]))) {
                fButtons[i]->KeyDown(" ", 1);
                return;
            }
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message)
{
    if (message->what != kit::kButtonPressed) {
        BWindow::MessageReceived(message);
        return;
    }
    int32 which = -1;
    message->FindInt32("which", &which);
    Answer(which);
    PostMessage(B_QUIT_REQUESTED);
}

bool BAlert::QuitRequested()
{
    Answer(EscapeIndex());
    return true;
}
