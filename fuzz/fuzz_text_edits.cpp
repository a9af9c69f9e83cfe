// Runs a script of inserts and removals of arbitrary bytes (not always UTF-8)
// on a text buffer and its wrapped layout, and after each step checks that the
// paragraphs and rows kept up to date match the ones made afresh from the text,
// and that every offset the buffer hands out lies on a character boundary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <interface/text/TextBuffer.h>
#include <interface/text/TextLayout.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void check_matches_fresh(const kit::TextBuffer& buffer, const kit::TextLayout& layout, float width)
{
    kit::TextBuffer fresh;
    fresh.SetText(buffer.Text().data(), buffer.Length());
    check(fresh.CountParagraphs() == buffer.CountParagraphs());
    for (int32 p = 0; p < fresh.CountParagraphs(); p++)
        check(fresh.ParagraphStart(p) == buffer.ParagraphStart(p));
    kit::TextLayout freshLayout(fresh);
    freshLayout.SetWrap(true, width);
    freshLayout.Rebuild();
    check(freshLayout.CountRows() == layout.CountRows());
    for (int32 row = 0; row < layout.CountRows(); row++) {
        check(freshLayout.RowStart(row) == layout.RowStart(row));
        check(layout.RowOf(layout.RowStart(row)) == row || layout.RowStart(row) == layout.RowEnd(row));
    }
}

void check_boundaries(const kit::TextBuffer& buffer, int32 offset)
{
    int32 start = buffer.CharStart(offset);
    check(buffer.CharStart(start) == start);
    check(buffer.CharStart(buffer.NextChar(start)) == buffer.NextChar(start));
    check(buffer.CharStart(buffer.PreviousChar(start)) == buffer.PreviousChar(start));
    int32 wordStart = 0, wordEnd = 0;
    buffer.FindWord(offset, &wordStart, &wordEnd);
    check(wordStart <= wordEnd && buffer.CharStart(wordStart) == wordStart);
    check(buffer.CharStart(wordEnd) == wordEnd);
    check(buffer.NextWordEnd(offset) >= start && buffer.PreviousWordStart(offset) <= start);
}

} // namespace

// Measuring text loads fontconfig, which keeps its configuration and caches
// for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    float width = float(data[0]);
    kit::TextBuffer buffer;
    kit::TextLayout layout(buffer);
    layout.SetWrap(true, width);
    layout.Rebuild();
    for (size_t at = 1; at + 2 < size;) {
        uint8 op = data[at], where = data[at + 1], count = data[at + 2];
        at += 3;
        int32 offset = buffer.Length() > 0 ? where % (buffer.Length() + 1) : 0;
        if (op % 2 == 0) {
            size_t length = std::min(size_t(count % 16), size - at);
            std::string text(reinterpret_cast<const char*>(data + at), length);
            at += length;
            int32 start = buffer.CharStart(offset);
            int32 paragraph = buffer.ParagraphOf(start);
            int32 added = int32(std::count(text.begin(), text.end(), '\n'));
            buffer.Insert(start, text.data(), int32(text.size()));
            if (!text.empty())
                layout.ParagraphsReplaced(paragraph, 1, added + 1);
        } else {
            int32 from = buffer.CharStart(offset), to = buffer.CharEnd(offset + count % 8);
            int32 first = buffer.ParagraphOf(from), last = buffer.ParagraphOf(to);
            buffer.Remove(from, to);
            if (to > from)
                layout.ParagraphsReplaced(first, last - first + 1, 1);
        }
        check_matches_fresh(buffer, layout, width);
        check_boundaries(buffer, where % (buffer.Length() + 1));
    }
    return 0;
}
