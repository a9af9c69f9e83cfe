/*
 * Keeps one small text file per running application, named after its process id, so that the
 * processes of a user can find each other. An application's entry is written by add and deleted by
 * remove; running reads the folder back and drops whatever no longer matches a living process with
 * a published port. Nothing is cached in memory: the files are the only shared state, and each
 * call works out the folder again.
 */
#include "app/private/AppRegistry.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <storage/Entry.h>
#include <support/NamedPorts.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/private/RemotePorts.h"
#include "support/private/RuntimeFolder.h"

namespace kit::app_registry {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntrySize = 4096;

// Empty when no safe folder can be had.
fs::path folder()
{
    std::string base = kernel::runtime_folder();
    fs::path path = fs::path(base) / "kit-applications";
    // Without the test of base, an empty one would give the relative path "kit-applications",
    // inside whatever the working directory happens to be.
    return !base.empty() && kernel::make_private_folder(path) ? path : fs::path();
}

bool parse_id(const std::string& text, int32* value)
{
    // INT32_MAX has ten digits, so longer text cannot fit and atoll never overflows: "9999999999"
    // passes here and fails the comparison below. A sign or a space fails the digit test.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    long long parsed = std::atoll(text.c_str());
    if (parsed > INT32_MAX)
        return false;
    *value = int32(parsed);
    return true;
}

// The file is outside input: anything malformed is no entry at all.
bool read_entry(const fs::path& file, Entry* entry)
{
    std::error_code error;
    // A failed size query yields the largest uintmax_t value, so it is refused here too.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxEntrySize)
        return false;
    std::ifstream in(file);
    std::string team, thread, port;
    if (!std::getline(in, entry->signature) || !std::getline(in, team) || !std::getline(in, thread)
        || !std::getline(in, port))
        return false;
    // The file name must equal the team line, so a file named 412 that states team 413 is no
    // entry. This also rules out the temporary files of add.
    return !entry->signature.empty() && parse_id(team, &entry->team) && parse_id(thread, &entry->thread)
        && parse_id(port, &entry->port) && file.filename() == team;
}

bool process_exists(team_id team)
{
    // Signal 0 delivers nothing and only checks the target; EPERM still proves that the process
    // exists. Zero and negative ids would address process groups, hence the first test.
    return team > 0 && (kill(team, 0) == 0 || errno == EPERM);
}

} // namespace

status_t add(const Entry& entry)
{
    std::error_code error;
    fs::path dir = folder();
    if (dir.empty())
        return B_PERMISSION_DENIED;
    // Written as ".412.new" for team 412 and then renamed, so that a reader finds the old entry or
    // the new one, never half of one.
    std::string hidden(1, '.');
    hidden.append(std::to_string(entry.team)).append(".new");
    fs::path temporary = dir / hidden;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << entry.signature << '\n' << entry.team << '\n' << entry.thread << '\n' << entry.port << '\n';
        if (!out)
            return B_IO_ERROR;
    }
    fs::rename(temporary, dir / std::to_string(entry.team), error);
    return error ? B_IO_ERROR : B_OK;
}

void remove(team_id team)
{
    std::error_code error;
    fs::path dir = folder();
    if (!dir.empty())
        fs::remove(dir / std::to_string(team), error);
}

std::vector<Entry> running()
{
    std::vector<Entry> entries;
    std::error_code error;
    fs::path dir = folder();
    if (dir.empty())
        return entries;
    fs::directory_iterator listing(dir, error);
    if (error)
        return entries;
    std::vector<std::string> names = list_named_ports("kit:");
    std::set<std::string> published(names.begin(), names.end());
    for (const fs::directory_entry& file : listing) {
        Entry entry;
        if (!read_entry(file.path(), &entry))
            continue;
        // Only the file of a dead process is deleted. A living process whose port is not published
        // is merely left out of the result.
        if (!process_exists(entry.team)) {
            fs::remove(file.path(), error);
            continue;
        }
        if (published.count(remote::port_name(entry.team, entry.port)) != 0)
            entries.push_back(entry);
    }
    // Directory order is unspecified; sorting by team gives callers a stable order.
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.team < b.team; });
    return entries;
}

status_t program_ref(team_id team, entry_ref* ref)
{
    std::error_code error;
    fs::path program = fs::read_symlink(fs::path("/proc") / std::to_string(team) / "exe", error);
    if (error)
        return B_ENTRY_NOT_FOUND;
    return get_ref_for_path(program.c_str(), ref);
}

} // namespace kit::app_registry
