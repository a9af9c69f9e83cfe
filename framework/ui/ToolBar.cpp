/*
 * Keeps its buttons in an ordered list beside the child views and places them in one row. Adding a
 * button grows the bar if needed, links the button back to the bar and moves it and its followers.
 * The list order also serves the buttons, which look up their neighbours through it.
 */
#include "framework/ui/ToolBar.h"

#include <algorithm>
#include <cstring>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "framework/ui/SeparatorButton.h"
#include "framework/ui/ToolButton.h"

namespace {

constexpr float kMargin = 3;

} // namespace

TToolBar::TToolBar(BRect frame, const char* name, uint32 resizingMode)
    : BView(frame, name, resizingMode, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

void TToolBar::SetFlat(bool flat)
{
    fFlat = flat;
    for (TToolButton* button : fItems)
        button->Invalidate();
}

void TToolBar::SetTargetForItems(BHandler* target)
{
    // Reaches only the buttons present now; later ones keep their own target.
    SetTargetForItems(BMessenger(target));
}

void TToolBar::SetTargetForItems(BMessenger target)
{
    for (TToolButton* button : fItems)
        button->SetTarget(target);
}

// On failure the button is not taken over and stays with the caller.
bool TToolBar::AddItem(TToolButton* button, int32 index)
{
    if (button == nullptr || index < 0 || index > CountItems())
        return false;
    // The height only grows: a button with bottom 21 makes the bar 21 + 6 = 27 high, and a lower
    // one added later changes nothing.
    if (button->Bounds().bottom > fTallest) {
        fTallest = button->Bounds().bottom;
        ResizeTo(Bounds().Width(), fTallest + 2 * kMargin);
    }
    fItems.insert(fItems.begin() + index, button);
    AddChild(button);
    button->SetToolBar(this);
    // Buttons before the index keep their places.
    LayOut(index);
    return true;
}

bool TToolBar::AddItem(TToolButton* button)
{
    return AddItem(button, CountItems());
}

void TToolBar::AddSeparatorItem()
{
    // The separator gets the tallest height so far, so one added before a taller button stays
    // shorter.
    AddItem(new TSeparatorButton(fTallest));
}

void TToolBar::LayOut(int32 from)
{
    // A first button starts at 3; if its right edge is 24, the next starts at 25.
    float x = from == 0 ? kMargin : fItems[from - 1]->Frame().right + 1;
    for (size_t i = size_t(from); i < fItems.size(); i++) {
        fItems[i]->MoveTo(x, kMargin);
        x = fItems[i]->Frame().right + 1;
    }
}

TToolButton* TToolBar::ItemAt(int32 index) const
{
    return index < 0 || index >= CountItems() ? nullptr : fItems[index];
}

int32 TToolBar::IndexOf(const TToolButton* button) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[i] == button)
            return i;
    }
    return -1;
}

TToolButton* TToolBar::FindItem(const char* name) const
{
    for (TToolButton* button : fItems) {
        // A null name matches nothing, and unnamed buttons are passed over.
        if (name != nullptr && button->Name() != nullptr && strcmp(button->Name(), name) == 0)
            return button;
    }
    return nullptr;
}

TToolButton* TToolBar::FindPushed(int32 from) const
{
    // A negative start searches from the first button.
    for (int32 i = std::max(from, int32(0)); i < CountItems(); i++) {
        if (fItems[i]->Value() == 1)
            return fItems[i];
    }
    return nullptr;
}

void TToolBar::AttachedToWindow()
{
    BView::AttachedToWindow();
    // The window, and so its width, is known only once attached.
    ResizeTo(Window()->Bounds().Width(), Bounds().Height());
}

void TToolBar::Draw(BRect)
{
    BRect b = Bounds();
    SetHighColor(255, 255, 255);
    StrokeLine(BPoint(b.left, b.bottom), BPoint(b.left, b.top));
    // With one point, StrokeLine continues from where the last line ended.
    StrokeLine(BPoint(b.right, b.top));
    SetHighColor(128, 128, 128);
    StrokeLine(BPoint(b.right, b.bottom));
    StrokeLine(BPoint(b.left, b.bottom));
}

void TToolBar::GetPreferredSize(float* width, float* height)
{
    // The last button's right edge already includes the left margin, so only the right one is
    // added; an empty bar gives 3.
    if (width != nullptr)
        *width = (fItems.empty() ? 0 : fItems.back()->Frame().right) + kMargin;
    if (height != nullptr)
        *height = fTallest + 2 * kMargin;
}
