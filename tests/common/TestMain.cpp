#include "common/TempHome.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "common/ChildProcess.h"

// A test program started with "--child NAME" runs the child body registered under
// NAME instead of the tests: multi-process tests start themselves this way, with
// the environment (and so the temporary home) of the parent.
int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return test::run_child(argv[2], argc - 3, argv + 3);

    test::TempHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
