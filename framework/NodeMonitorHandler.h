#pragma once

#include <app/Handler.h>

// Turns the node-monitor messages it receives into messages of its own code,
// posted to its looper itself; attribute changes are dropped.
class TNodeMonitorHandler : public BHandler {
public:
    explicit TNodeMonitorHandler(uint32 code);
    ~TNodeMonitorHandler() override = default;

    void MessageReceived(BMessage* message) override;

private:
    uint32 fCode;
};
