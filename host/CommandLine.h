#pragma once

#include <string>
#include <vector>

// What the player was asked on its command line: options first or among the
// songs, "--" ending the options so that a song may begin with "-".
struct CommandLine {
    enum Action { kRun, kHelp, kVersion, kError };

    Action action = kRun;
    bool demo = false;
    bool newInstance = false;
    std::vector<std::string> songs;
    std::string error;  // for kError: what was wrong, for standard error

    static CommandLine Parse(int argc, const char* const* argv);
};

// The text of --help: usage, options and the environment the player reads.
std::string orbeat_usage();
