#include <app/Message.h>
#include <cstdlib>
#include <cstring>

#include "framework/MRUF.h"
#include "core/ExitState.h"
#include "core/Pref.h"

// An archive file's bytes read into every record that keeps one: whatever the
// message holds, the records stay whole (the font family within its field) and
// archive again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage archive;
    if (archive.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
        return 0;
    TPref pref;
    pref.Unarchive(archive);
    if (std::memchr(pref.fontFamily, '\0', sizeof pref.fontFamily) == nullptr)
        std::abort();
    TExitState exitState;
    exitState.Unarchive(archive);
    TMRUF history;
    history.Unarchive(archive);
    if (history.CountMRUFs() > history.MaxMRUF())
        std::abort();

    BMessage again;
    pref.Archive(&again);
    exitState.Archive(&again);
    history.Archive(&again);
    return 0;
}
