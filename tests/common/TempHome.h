#pragma once

#include <string>

namespace test {

// A fresh folder under the system's temporary directory that this test process
// uses as HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR, so that tests never see the
// user's own settings or each other's ports. Removed when the process ends.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Root() const { return fRoot; }

private:
    std::string fRoot;
};

// The folder of this process's TempHome.
const std::string& temp_root();

// The path of the running test program, for tests that start a second process.
const std::string& self_path();

} // namespace test
