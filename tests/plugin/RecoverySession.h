#pragma once

#include <cstddef>
#include <string>

// The stamping and typing sessions of the recovery tests, run as child
// processes of the test program ("recovery-session", "recovery-restore";
// their arguments are described where they are registered), and what the
// tests read of them.
namespace test {

constexpr const char* kRecoveryFixture = "[00:01:00]one\ntwo\n[00:03:00]three\nfour\n";
constexpr const char* kRecoveryTitle = "song.lrc - Vorlane Editor";

// The lyrics file of the sessions; a child has the test's home, not its own.
std::string fixture_path();
// The recovery files in the editor's recovery folder.
size_t count_recovery_files();
// A folder of the test's temporary home for the logs of one run.
std::string run_folder(const std::string& name);
// The number a log file holds; -1 when it holds none.
int read_number(const std::string& path);

} // namespace test
