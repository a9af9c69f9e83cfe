/*
 * Runs named pieces of test code in a second copy of the test program. ChildRegistration fills a
 * map, start_child spawns the program with "--child" and a name, and run_child looks that name up
 * in the copy. A TempHome must be constructed before start_child, because its constructor sets
 * what self_path returns.
 */
#include "common/ChildProcess.h"

#include "common/TempHome.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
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
    // Built on first use, so registrations made during static initialization in other files find a
    // constructed map.
    static std::map<std::string, ChildBody> siBodies;
    return siBodies;
}

} // namespace

ChildRegistration::ChildRegistration(const std::string& name, ChildBody body)
{
    registry()[name] = std::move(body);
}

pid_t start_child(const std::string& name, const std::vector<std::string>& args,
    const std::string& outputPath)
{
    std::vector<std::string> words = {self_path(), "--child", name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into words, which must therefore stay unchanged until the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // File actions run in the order added: stdout is already the file when stderr is
        // duplicated from it.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, self_path().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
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
    // Reaps the killed child so that no zombie remains.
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
