#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

inline ThreadUsage task_usage(const std::filesystem::path& task)
{
    ThreadUsage usage;
    usage.switches = status_field(task / "status", "voluntary_ctxt_switches:")
        + status_field(task / "status", "nonvoluntary_ctxt_switches:");
    std::ifstream schedstat(task / "schedstat");
    schedstat >> usage.runNanoseconds;
    return usage;
}

// The counts of each thread of the process by its name, threads of one name
// added together.
inline std::map<std::string, ThreadUsage> usage_by_thread(pid_t pid)
{
    std::map<std::string, ThreadUsage> usage;
    std::error_code error;
    for (const auto& task :
        std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        ThreadUsage one = task_usage(task.path());
        usage[name].switches += one.switches;
        usage[name].runNanoseconds += one.runNanoseconds;
    }
    return usage;
}

inline ThreadUsage usage_of(pid_t pid)
{
    ThreadUsage usage;
    for (const auto& [name, one] : usage_by_thread(pid)) {
        usage.switches += one.switches;
        usage.runNanoseconds += one.runNanoseconds;
    }
    return usage;
}

} // namespace bench
