#include "host/OrbeatWindow.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>

#include "host/OrbeatCommands.h"
#include "host/PlayerStatus.h"
#include "host/PlayerView.h"

OrbeatWindow::OrbeatWindow()
    : BWindow(BRect(40, 40, 459, 339), "Orbeat", B_TITLED_WINDOW, 0),
      fView(new PlayerView(Bounds()))
{
    AddChild(fView);
    fView->MakeFocus(true);
}

void OrbeatWindow::MessageReceived(BMessage* message)
{
    if (message->what != kCmdStatus) {
        BWindow::MessageReceived(message);
        return;
    }
    PlayerStatus status;
    status.Unarchive(*message);
    std::string title = "Orbeat";
    if (!status.song.empty())
        title += " - " + status.song;
    if (title != Title())
        SetTitle(title.c_str());
    fView->SetStatus(status);
}

bool OrbeatWindow::QuitRequested()
{
    be_app->PostMessage(B_QUIT_REQUESTED);
    return false;
}
