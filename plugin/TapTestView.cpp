/*
 * Runs one tap test at a time as a chain of messages on the window's thread. Begin clears the last
 * test and starts a repeating tick. StartWhenConnected takes the ticks until the player client is
 * connected or the deadline passes, then asks for the clicks and gives their times to the tally.
 * From then on Space goes from KeyDown to Tapped, and the last tap ends the clicks and shows the
 * result. fClicking tells whether started clicks still have to be ended; the last tap, a cancel
 * and the destructor go through EndClicks, which looks at it.
 */
#include "plugin/TapTestView.h"

#include <app/Message.h>
#include <app/MessageRunner.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "editor/LangText.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/TVLString.h"
#include "framework/ui/ControlHelpers.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/Orbeat_FrontEnd.h"
#include "core/CommonPrefs.h"
#include "core/Language.h"
#include "core/OutputOffsets.h"

namespace {

constexpr uint32 kMsgKeep = 'tpkp';
constexpr uint32 kMsgCancel = 'tpcn';
constexpr uint32 kMsgConnectTick = 'tpwt';

constexpr float kWidth = 440;
constexpr float kHeight = 120;
constexpr float kMargin = 10;
constexpr float kButtonGap = 10;
// How often the view looks whether its client has met the player, and for how
// long before it says that the player does not answer.
constexpr bigtime_t kConnectTick = 20000;
// In microseconds: one look every 20 ms for 3 s makes about 150 ticks at most.
constexpr bigtime_t kConnectTimeout = 3000000;

std::string signed_text(int32 value)
{
    // 35 becomes "+35"; -12 brings its own sign and 0 gets none.
    return (value > 0 ? "+" : "") + std::to_string(value);
}

std::string accelerator_format()
{
    std::string format;
    if (gIAP != nullptr)
        gIAP->GetString("AccKeyFormat", &format);
    return format;
}

} // namespace

TTapTestView::TTapTestView(BRect frame)
    : TTVLDlgView(frame, "TapTestView", B_FOLLOW_NONE, B_WILL_DRAW),
      fHint(new BStringView(BRect(kMargin, 10, kWidth - kMargin, 28), "StrViewHint", "")),
      fCount(new BStringView(BRect(kMargin, 34, kWidth - kMargin, 52), "StrViewCount", "")),
      fResult(new BStringView(BRect(kMargin, 58, kWidth - kMargin, 76), "StrViewResult", "")),
      fCancel(new BButton(BRect(0, 86, 80, 110), "ButtonCancel", "", new BMessage(kMsgCancel),
          B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM)),
      fKeep(new BButton(BRect(0, 86, 80, 110), "ButtonKeep", "", new BMessage(kMsgKeep),
          B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM))
{
    ResizeTo(kWidth, kHeight);
    for (BView* child : {static_cast<BView*>(fHint), static_cast<BView*>(fCount),
             static_cast<BView*>(fResult), static_cast<BView*>(fCancel),
             static_cast<BView*>(fKeep)})
        AddChild(child);
}

TTapTestView::~TTapTestView()
{
    // A window closed at the add-on's end still gives the user's song back.
    EndClicks();
}

void TTapTestView::AttachedToWindow()
{
    TTVLDlgView::AttachedToWindow();
    // Set here and not in the constructor, because a target view needs a looper and this one has
    // it only once it is in a window.
    fCancel->SetTarget(this);
    fKeep->SetTarget(this);
}

void TTapTestView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgKeep:
        ButtonKeepClicked();
        break;
    case kMsgCancel:
        ButtonCancelClicked();
        break;
    case kMsgConnectTick:
        StartWhenConnected();
        break;
    default:
        TTVLDlgView::MessageReceived(message);
    }
}

void TTapTestView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && bytes[0] == ' ') {
        bigtime_t when = system_time();
        // The key message carries the time of the press, so a tap that waited in the window's
        // queue is not measured late. The present time serves when there is no current message.
        if (BMessage* key = Window()->CurrentMessage())
            key->FindInt64("when", &when);
        Tapped(when);
        return;
    }
    TTVLDlgView::KeyDown(bytes, numBytes);
}

void TTapTestView::ShortCutDown(int32 rawChar, int32 key)
{
    if (rawChar == B_ESCAPE)
        tovali::click_button(fCancel);
    else
        TTVLDlgView::ShortCutDown(rawChar, key);
}

void TTapTestView::Begin()
{
    SetLabels();
    // ButtonKeepClicked asks only whether the tally is done, so a finished tally left here could
    // be kept again while the new test is still waiting.
    fTally = TTapTally();
    fKeep->SetEnabled(false);
    fKeep->MakeDefault(false);
    ShowText(fHint, gLLT->Text("Tap_Win_Waiting"));
    ShowText(fCount, "");
    ShowText(fResult, "");
    // The client of the window's first test stays for the next ones.
    if (fPlayer == nullptr) {
        fPlayer = std::make_unique<Orbeat_FrontEnd>(false, 100000);
        fPlayer->Start();
    }
    fWaitEnd = system_time() + kConnectTimeout;
    BMessage tick(kMsgConnectTick);
    // Made without a count, the runner ticks until it is deleted, which StartWhenConnected and
    // ButtonCancelClicked do by resetting fWait.
    fWait = std::make_unique<BMessageRunner>(BMessenger(this), &tick, kConnectTick);
}

void TTapTestView::SetLabels()
{
    std::string format = accelerator_format();
    fCancel->SetLabel(
        tovali::merge_accelerator_key(format, "C", gLLT->Text("Button_Cancel")).c_str());
    fKeep->SetLabel(tovali::merge_accelerator_key(format, "K", gLLT->Text("Button_Keep")).c_str());
    tovali::adjust_button_width(fCancel);
    tovali::adjust_button_width(fKeep);
    // Placed from the right, so both widths have to be final first. With the view 440 wide and
    // both buttons 80 wide, right is 430, Keep starts at 350 and Cancel at 260.
    float right = Bounds().right - kMargin;
    fKeep->MoveTo(right - fKeep->Bounds().Width(), fKeep->Frame().top);
    fCancel->MoveTo(fKeep->Frame().left - kButtonGap - fCancel->Bounds().Width(),
        fCancel->Frame().top);
}

void TTapTestView::StartWhenConnected()
{
    bool connected = fPlayer->Receiver()->IsConnected();
    if (!connected && system_time() < fWaitEnd)
        return;
    // Reached once connected or once the deadline has passed; the ticks stop either way. After a
    // failure the window stays up with its message, and a new test begins when it is hidden and
    // shown again.
    fWait.reset();
    std::vector<int32> clicks;
    if (!connected || fPlayer->StartClicks(&clicks) != B_OK) {
        ShowText(fHint, gLLT->Text("Tap_Win_No_Clicks"));
        return;
    }
    // Set only after StartClicks has succeeded, so that EndClicks never ends clicks that were not
    // started.
    fClicking = true;
    fTally = TTapTally(clicks);
    ShowText(fHint, gLLT->Text("Tap_Win_Hint"));
    ShowCount();
}

void TTapTestView::Tapped(bigtime_t when)
{
    // Space does nothing while the test is waiting, after a failed start or once the tally is
    // full.
    if (!fClicking || fTally.Done())
        return;
    fTally.Add(fPlayer->HeardAt(when));
    ShowCount();
    if (fTally.Done()) {
        // The twelfth tap gets here; the first two are dropped, so the result rests on the other
        // ten.
        EndClicks();
        ShowResult();
    }
}

void TTapTestView::ShowCount()
{
    ShowText(fCount, TLangText()
                         .Key("Tap_Win_Taps_1")
                         .Number(fTally.Count())
                         .Key("Tap_Win_Taps_2")
                         .Number(TTapTally::kTaps)
                         .Compose(*gLLT));
}

void TTapTestView::ShowResult()
{
    ShowText(fResult, TLangText()
                          .Key("Tap_Win_Result_1")
                          .Literal(signed_text(fTally.Median()))
                          .Key("Tap_Win_Result_2")
                          .Number(fTally.Spread())
                          .Key("Tap_Win_Result_3")
                          .Compose(*gLLT));
    fKeep->SetEnabled(true);
    fKeep->MakeDefault(true);
}

void TTapTestView::ButtonKeepClicked()
{
    if (!fTally.Done())
        return;
    // The median goes under the name the output has at the time of the click. When it cannot be
    // stored, the window stays open, so the user can press Keep again.
    if (!TOutputOffsets::Keep(fPlayer->OutputName(), fTally.Median())) {
        ShowText(fHint, gLLT->Text("Tap_Win_Not_Kept"));
        return;
    }
    Window()->Hide();
}

void TTapTestView::ButtonCancelClicked()
{
    fWait.reset();
    EndClicks();
    // Hide calls on a BWindow add up, and a second one would need a second Show to undo it.
    if (!Window()->IsHidden())
        Window()->Hide();
}

void TTapTestView::EndClicks()
{
    if (!fClicking)
        return;
    // Cleared before the call, so that a later cancel or the destructor finds nothing left to end.
    fClicking = false;
    fPlayer->EndClicks();
}

void TTapTestView::ShowText(BStringView* view, const std::string& text)
{
    view->SetText(text.c_str());
}
