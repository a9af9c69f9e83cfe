#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// The per-user table of programs that start applications by signature: one file
// per signature in $XDG_CONFIG_HOME/kit/launchers/, holding the signature and the
// absolute path of the program. The roster launches only programs found there.
status_t register_launcher(const char* signature, const char* programPath);
// The registered program of the signature, or an empty path.
std::string find_launcher(const char* signature);

// Starts a program without a shell, its arguments passed as they are. A program
// name without a slash is looked up on PATH. The process id goes to team.
status_t start_program(const std::string& program, const std::vector<std::string>& args,
    team_id* team);

// Hands the arguments to the desktop's opener, xdg-open, and waits a moment for
// its verdict: an opener that ends at once with a failure (no browser or other
// application for the file on this machine) is B_LAUNCH_FAILED_NO_PREFERRED_APP,
// one that ends well or is still busy after the moment (it runs the application
// in its place) counts as done.
status_t start_opener(const std::vector<std::string>& args, team_id* team);

} // namespace kit
