#include "common/ChildProcess.h"

#include "common/TempHome.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test {

namespace {

std::map<std::string, ChildBody>& registry()
{
    static std::map<std::string, ChildBody> siBodies;
    return siBodies;
}

} // namespace

ChildRegistration::ChildRegistration(const std::string& name, ChildBody body)
{
    registry()[name] = std::move(body);
}

pid_t start_child(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<std::string> words = {self_path(), "--child", name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, self_path().c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int wait_child(pid_t pid, int timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

int run_child(const std::string& name, int argc, char** argv)
{
    auto found = registry().find(name);
    if (found == registry().end()) {
        std::fprintf(stderr, "no child body named %s\n", name.c_str());
        return 127;
    }
    return found->second(argc, argv);
}

} // namespace test
