/*
 * Relays node monitor messages to the looper under another code and leaves other messages to
 * BHandler.
 */
#include "framework/NodeMonitorHandler.h"

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <nodemonitor/NodeMonitor.h>

TNodeMonitorHandler::TNodeMonitorHandler(uint32 code) : fCode(code) {}

void TNodeMonitorHandler::MessageReceived(BMessage* message)
{
    if (message->what != B_NODE_MONITOR) {
        BHandler::MessageReceived(message);
        return;
    }
    int32 opcode = 0;
    if (message->FindInt32("opcode", &opcode) == B_OK && opcode == B_ATTR_CHANGED)
        return;
    if (Looper() == nullptr)
        return;
    // The copy keeps the notification's fields, so the looper can still read the opcode and node
    // details.
    BMessage forward(*message);
    forward.what = fCode;
    Looper()->PostMessage(&forward, Looper());
}
