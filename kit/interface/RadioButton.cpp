/*
 * Keeps the radio buttons under one parent exclusive. A click on a button that is off goes through
 * SetValue, which turns this one on and its sibling radio buttons off, and then invokes the
 * control. Code that calls SetValue directly gets the same exclusion without the Invoke that
 * Clicked adds.
 */
#include <interface/RadioButton.h>

#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace {

const bool sRegistered
    = kit::register_archivable("BRadioButton", &BRadioButton::Instantiate) == B_OK;

} // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::BRadioButton(BMessage* archive) : BControl(archive) {}

BRadioButton::~BRadioButton() = default;

BArchivable* BRadioButton::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BRadioButton>(from, "BRadioButton");
}

void BRadioButton::SetValue(int32 value)
{
    value = value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF;
    BControl::SetValue(value);
    if (value != B_CONTROL_ON || Parent() == nullptr)
        return;
    // Each sibling is set to off, so its own SetValue returns at the check above and the calls go
    // no deeper than one level.
    for (int32 i = 0; i < Parent()->CountChildren(); i++) {
        auto* sibling = dynamic_cast<BRadioButton*>(Parent()->ChildAt(i));
        if (sibling != nullptr && sibling != this)
            sibling->SetValue(B_CONTROL_OFF);
    }
}

void BRadioButton::Draw(BRect)
{
    kit::StylePainter::DrawChoice(*this, true, Value() == B_CONTROL_ON, IsPressedInside());
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
    kit::StylePainter::ChoiceSize(*this, width, height);
}

void BRadioButton::Clicked()
{
    // A click can't turn the chosen button off, nor invoke it a second time.
    if (Value() == B_CONTROL_ON)
        return;
    SetValue(B_CONTROL_ON);
    Invoke();
}
