#include <cstdlib>
#include <string_view>

#include "editor/LyricsDocument.h"
#include "editor/RecoveryFile.h"

// A recovery file as the editor finds it at start: whatever it holds, reading
// it ends, its replay ends, and what the replay did undoes back to its base.
namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TRecoveryFile content;
    if (!content.Read(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    TLyricsDocument document;
    size_t done = content.Replay(&document);
    check(done <= content.Events().size());
    check(content.Records(done).size() <= size);
    TRecoveryFile again;
    std::string bytes;
    TRecoveryFile::AppendHeader(&bytes, content.Origin(), content.Base());
    bytes.append(content.Records(done));
    check(again.Read(bytes) && again.Events().size() == done);
    TLyricsDocument replayed;
    check(again.Replay(&replayed) == done && replayed.Lines() == document.Lines());
    return 0;
}
