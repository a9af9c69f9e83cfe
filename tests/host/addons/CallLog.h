#pragma once

#include <cstdio>
#include <cstdlib>

// Writes one line into the file named by ORBEAT_TEST_LOG, where the host's
// loader tests read what their add-ons were asked. Each add-on keeps its own
// copy, so that two loaded together do not share one.
static inline void note(const char* what)
{
    const char* path = getenv("ORBEAT_TEST_LOG");
    if (path == nullptr)
        return;
    if (FILE* log = fopen(path, "a")) {
        fprintf(log, "%s\n", what);
        fclose(log);
    }
}
