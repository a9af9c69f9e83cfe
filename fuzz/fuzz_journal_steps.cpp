#include <cstdlib>
#include <string_view>

#include "editor/LyricsDocument.h"

// Step records as a recovery file holds them, replayed onto a small document.
// A record that reads must either fit the lines or leave them alone; whatever
// was replayed, undoing it all gives back the start, and redoing it all the end.
namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TLineVector start{"[00:01:00]one", "", "two", "[ti:Title]"};
    TLyricsDocument document;
    document.Load(TLineVector(start));
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TJournalStep step;
    size_t used = 0;
    while (TJournalStep::Deserialise(bytes, &step, &used)) {
        check(used > 0 && used <= bytes.size());
        bytes.remove_prefix(used);
        TLineVector before = document.Lines().ToVector();
        if (!document.ApplyStep(step))
            check(document.Lines() == before);
    }
    TLineVector end = document.Lines().ToVector();
    while (document.Undo(&step)) {
    }
    check(document.Lines() == start);
    while (document.Redo(&step)) {
    }
    check(document.Lines() == end);
    return 0;
}
