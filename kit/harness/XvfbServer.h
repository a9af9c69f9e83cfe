#pragma once

#include <string>
#include <sys/types.h>

namespace kit::harness {

// An Xvfb of the calling test's (or benchmark's) own on a free display number, with DISPLAY set to it;
// ended when the object goes.
class XvfbServer {
public:
    // A screen of width x height pixels at dots per inch, as a high-density
    // screen tells its resolution.
    XvfbServer(int width = 1024, int height = 768, int dpi = 96);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool IsRunning() const { return fPid > 0 && !fDisplay.empty(); }
    const std::string& DisplayName() const { return fDisplay; }

private:
    pid_t fPid = -1;
    std::string fDisplay;
};

// Runs a program without a shell and waits for it; its exit code, or -1.
int run_program(const char* const argv[]);

} // namespace kit::harness
