#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>

namespace bench {

// What the kernel counts for every thread of a process: each context switch is
// a wake-up of its thread, whether it slept by itself or was put aside.
struct ThreadUsage {
    uint64_t switches = 0;
    uint64_t runNanoseconds = 0;
};

inline uint64_t status_field(const std::filesystem::path& status, const std::string& name)
{
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0)
            return std::strtoull(line.c_str() + name.size(), nullptr, 10);
    }
    return 0;
}

inline ThreadUsage usage_of(pid_t pid)
{
    ThreadUsage usage;
    std::error_code error;
    for (const auto& task :
        std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        usage.switches += status_field(task.path() / "status", "voluntary_ctxt_switches:");
        usage.switches += status_field(task.path() / "status", "nonvoluntary_ctxt_switches:");
        std::ifstream schedstat(task.path() / "schedstat");
        uint64_t running = 0;
        schedstat >> running;
        usage.runNanoseconds += running;
    }
    return usage;
}

} // namespace bench
