/*
 * Makes a control whose completed press flips its value and then invokes; drawing and sizing go to
 * the painter's shared choice routines.
 */
#include <interface/CheckBox.h>

#include <cmath>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace {

const bool sRegistered = kit::register_archivable("BCheckBox", &BCheckBox::Instantiate) == B_OK;

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::BCheckBox(BMessage* archive) : BControl(archive) {}

BCheckBox::~BCheckBox() = default;

BArchivable* BCheckBox::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BCheckBox>(from, "BCheckBox");
}

void BCheckBox::Draw(BRect)
{
    // Only B_CONTROL_ON draws a tick; another value, such as 2, looks cleared.
    kit::StylePainter::DrawChoice(*this, false, Value() == B_CONTROL_ON, IsPressedInside());
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
    kit::StylePainter::ChoiceSize(*this, width, height);
}

void BCheckBox::Clicked()
{
    // A value other than B_CONTROL_ON turns on, so 2 becomes 1. Setting it before Invoke puts the
    // new value in "be:value".
    SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
}
