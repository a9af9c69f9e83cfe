/*
 * Hides the About window on OK or Cancel and keeps the references it is given, without deleting
 * them.
 */
#include "framework/ui/TVLAboutView.h"

#include <app/Message.h>
#include <interface/Window.h>

#include "framework/ui/SimpleInputView.h"

TTVLAboutView::TTVLAboutView(BRect frame)
    : TTVLDlgView(frame, "AboutView", B_FOLLOW_NONE, B_WILL_DRAW)
{
    // Replaces the panel colour set by the base constructor.
    SetViewColor(216, 216, 216, 255);
}

void TTVLAboutView::MessageReceived(BMessage* message)
{
    if (message->what == kSimpleInputOK || message->what == kSimpleInputCancel) {
        ButtonOKClicked();
        return;
    }
    BView::MessageReceived(message);
}

status_t TTVLAboutView::SetIAPRef(tovali::TInterAppPrefs* prefs)
{
    fPrefs = prefs;
    return B_OK;
}

status_t TTVLAboutView::SetLLTRef(TLLT* table)
{
    fLLT = table;
    return B_OK;
}

void TTVLAboutView::ButtonOKClicked()
{
    // Hiding keeps the window and this view, so they can be shown again.
    if (Window() != nullptr)
        Window()->Hide();
}
