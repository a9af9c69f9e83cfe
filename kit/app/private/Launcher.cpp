/*
 * Keeps an on-disk table of programs by signature and starts child processes. The table is written
 * by register_launcher and read afresh on each find_launcher, with no copy in memory. Both start
 * functions go through spawn, and each child must then be waited for exactly once: by a detached
 * thread, or by the polling in start_opener when the opener ends early.
 */
#include "app/private/Launcher.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to the spawn calls so that a child inherits this process's environment.
extern char** environ;

namespace kit {

namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kMaxLauncherFileSize = 8192;

fs::path launcher_folder()
{
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of .config under HOME; without HOME
    // that becomes /.config/kit/launchers.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return fs::path(config) / "kit" / "launchers";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / ".config" / "kit" / "launchers";
}

// A file name made of the signature's bytes in hexadecimal: whatever the
// signature holds, it names one file inside the folder.
std::string file_name_for(const std::string& signature)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string name;
    // Unsigned, so that bytes above 0x7f still give an index from 0 to 15. "a/b" becomes "612f62":
    // no slash reaches the path.
    for (unsigned char c : signature) {
        name += kDigits[c >> 4];
        name += kDigits[c & 0x0f];
    }
    return name;
}

bool read_launcher(const fs::path& file, std::string* signature, std::string* program)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxLauncherFileSize)
        return false;
    std::ifstream in(file);
    return std::getline(in, *signature) && std::getline(in, *program);
}

// Checked when registering and again when looking up, since the program may have gone in between.
// Directories can pass the X_OK test, hence the regular file test.
bool runnable(const std::string& program)
{
    std::error_code error;
    fs::path path(program);
    return path.is_absolute() && fs::is_regular_file(path, error) && access(program.c_str(), X_OK) == 0;
}

} // namespace

status_t register_launcher(const char* signature, const char* programPath)
{
    // The file holds one value per line, so a newline in either would shift what read_launcher
    // reads. The null tests must come first, as a std::string cannot be built from null.
    if (signature == nullptr || signature[0] == '\0' || programPath == nullptr
        || std::string(signature).find('\n') != std::string::npos
        || std::string(programPath).find('\n') != std::string::npos || !runnable(programPath))
        return B_BAD_VALUE;
    std::error_code error;
    fs::path folder = launcher_folder();
    // A failure here is not tested on its own: the file below then cannot be opened, which ends in
    // B_IO_ERROR.
    fs::create_directories(folder, error);
    std::ofstream out(folder / file_name_for(signature), std::ios::trunc);
    out << signature << '\n' << programPath << '\n';
    return out ? B_OK : B_IO_ERROR;
}

std::string find_launcher(const char* signature)
{
    if (signature == nullptr)
        return {};
    std::error_code error;
    fs::directory_iterator listing(launcher_folder(), error);
    if (error)
        return {};
    // The signature inside the file decides, not the file's name. An entry whose program is no
    // longer runnable is passed over and the search goes on.
    for (const fs::directory_entry& file : listing) {
        std::string registered, program;
        if (read_launcher(file.path(), &registered, &program) && registered == signature
            && runnable(program))
            return program;
    }
    return {};
}

namespace {

// Long enough for an opener to find that nothing can open the file, short
// enough not to hold the window that asked.
constexpr auto kOpenerVerdictTime = std::chrono::seconds(2);

// Returns the child's process id, or -1. The program itself becomes argv[0]; words must be
// complete before pointers into it are taken, because growing the vector would move its strings.
pid_t spawn(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // These calls return an error number rather than setting errno, so anything but 0 is a
    // failure.
    int failed = program.find('/') == std::string::npos
        ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
        : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    return failed != 0 ? -1 : pid;
}

// Reaped in the background, so that a program that ends leaves no zombie.
void reap_later(pid_t pid)
{
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

} // namespace

status_t start_program(const std::string& program, const std::vector<std::string>& args,
    team_id* team)
{
    pid_t pid = spawn(program, args);
    if (pid < 0)
        return B_LAUNCH_FAILED_EXECUTABLE;
    // The exit status is discarded there, so B_OK means that the program was started, not that it
    // ran well.
    reap_later(pid);
    if (team != nullptr)
        *team = pid;
    return B_OK;
}

status_t start_opener(const std::vector<std::string>& args, team_id* team)
{
    pid_t pid = spawn("xdg-open", args);
    if (pid < 0)
        return B_LAUNCH_FAILED_NO_PREFERRED_APP;
    // Set before the verdict, so the caller gets the id even when the opener then fails.
    if (team != nullptr)
        *team = pid;
    auto deadline = std::chrono::steady_clock::now() + kOpenerVerdictTime;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Gives 0 while the opener runs and its id once it has ended. That call also reaps it, so
        // the return below needs no reap_later.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? B_OK
                                                                 : B_LAUNCH_FAILED_NO_PREFERRED_APP;
        // The status cannot be had, for example because SIGCHLD is ignored and the system reaped
        // the child itself; without a verdict the start counts as done.
        if (done < 0)
            return B_OK;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running at the deadline, so the wait that reaps it moves to the background.
    reap_later(pid);
    return B_OK;
}

} // namespace kit
