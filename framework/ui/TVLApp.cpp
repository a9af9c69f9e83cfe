/*
 * Routes three menu commands to hooks that do nothing until overridden, and leaves other messages
 * to BApplication.
 */
#include "framework/ui/TVLApp.h"

#include <app/Message.h>

void TTVLApp::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kTVLUserInfoCommand:
        MItemUserInfoClicked();
        break;
    case kTVLHelpCommand:
        MItemHelpClicked();
        break;
    case kTVLAuthorWebCommand:
        MItemAuthorWebClicked();
        break;
    default:
        BApplication::MessageReceived(message);
    }
}
