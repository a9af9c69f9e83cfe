/*
 * Finds other processes' ports by connecting to each socket file in the port folder and reading
 * its hello. The names are collected and sorted before the first connection, so visits follow name
 * order and removing files does not disturb the directory listing.
 */
#include "support/private/PortScan.h"

#include <algorithm>
#include <dirent.h>
#include <unistd.h>

namespace kit::kernel {

namespace {

std::vector<std::string> socket_files(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return names;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".port") == 0
            && !port_socket::is_own_socket(name))
            names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

void scan_published_ports(const std::function<bool(const PublishedPort&)>& visit)
{
    std::string folder = port_socket::folder();
    if (folder.empty())
        return;
    for (const std::string& name : socket_files(folder)) {
        PublishedPort port{folder + "/" + name, {}};
        bool stale = false;
        int socket = port_socket::connect_to(port.path, &port.hello, &stale);
        if (socket < 0) {
            // The file is removed when connect_to reports it stale and maker_may_run rules its
            // maker out; otherwise it is skipped and kept.
            if (stale && !port_socket::maker_may_run(name))
                unlink(port.path.c_str());
            continue;
        }
        close(socket);
        if (!visit(port))
            return;
    }
}

} // namespace kit::kernel
