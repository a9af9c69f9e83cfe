#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

using ChildBody = std::function<int(int argc, char** argv)>;

// Registers a body that a second copy of this test program runs when started by
// start_child(NAME). Use at namespace scope:
//   static test::ChildRegistration sChild("name", [](int, char**) { return 0; });
class ChildRegistration {
public:
    ChildRegistration(const std::string& name, ChildBody body);
};

// Starts this test program again, without a shell, running the named body with
// the given arguments; with an output path, what the child prints (both streams)
// goes into that file. Returns the child's process id, or -1.
pid_t start_child(const std::string& name, const std::vector<std::string>& args = {},
    const std::string& outputPath = {});

// Waits for a child; returns its exit code, or -1 when it did not exit normally
// within timeoutSeconds (it is killed then).
int wait_child(pid_t pid, int timeoutSeconds = 20);

int run_child(const std::string& name, int argc, char** argv);

} // namespace test
