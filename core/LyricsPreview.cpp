/*
 * Writes a document's lines into messages, whole or as one replaced run, and applies such messages
 * to a held copy. The builders and Apply share the field names below, so both sides must change
 * together. A replacement is accepted only for the path already held and within the lines held, so
 * a whole message has to come before it. A replacement that does not fit drops the copy, and the
 * next whole message fills it again.
 */
#include "core/LyricsPreview.h"

#include <app/Message.h>

#include "core/MessageCodes.h"
#include "lyrics/LineStore.h"

namespace {

constexpr const char* kPathField = "Path";
constexpr const char* kFirstField = "First";
constexpr const char* kRemovedField = "Removed";
constexpr const char* kLineField = "Line";
constexpr const char* kWholeField = "Whole";

// Lines needs only an index and items that convert to std::string, which lets the vector and
// TLineStore share this code. The range is not checked, so the caller keeps from + count within
// the lines.
template <typename Lines>
void add_lines(BMessage* message, const Lines& lines, int32 from, int32 count)
{
    for (int32 i = from; i < from + count; i++)
        message->AddString(kLineField, std::string(lines[size_t(i)]).c_str());
}

template <typename Lines>
BMessage whole(const std::string& path, const Lines& lines)
{
    BMessage message(kMsgPreviewLines);
    message.AddString(kPathField, path.c_str());
    message.AddBool(kWholeField, true);
    add_lines(&message, lines, 0, int32(lines.size()));
    return message;
}

template <typename Lines>
BMessage replaced(const std::string& path, int32 first, int32 removed, const Lines& lines,
    int32 from, int32 count)
{
    BMessage message(kMsgPreviewLines);
    message.AddString(kPathField, path.c_str());
    message.AddInt32(kFirstField, first);
    message.AddInt32(kRemovedField, removed);
    add_lines(&message, lines, from, count);
    return message;
}

} // namespace

BMessage TLyricsPreview::Whole(const std::string& path, const std::vector<std::string>& lines)
{
    return whole(path, lines);
}

BMessage TLyricsPreview::Whole(const std::string& path, const TLineStore& lines)
{
    return whole(path, lines);
}

BMessage TLyricsPreview::Replaced(const std::string& path, int32 first, int32 removed,
    const std::vector<std::string>& lines, int32 from, int32 count)
{
    return replaced(path, first, removed, lines, from, count);
}

BMessage TLyricsPreview::Replaced(const std::string& path, int32 first, int32 removed,
    const TLineStore& lines, int32 from, int32 count)
{
    return replaced(path, first, removed, lines, from, count);
}

BMessage TLyricsPreview::Ended(const std::string& path)
{
    BMessage message(kMsgPreviewEnded);
    message.AddString(kPathField, path.c_str());
    return message;
}

bool TLyricsPreview::Apply(const BMessage& message)
{
    const char* path = nullptr;
    if (message.FindString(kPathField, &path) != B_OK || path[0] == '\0') {
        Clear();
        return false;
    }
    // The end of some other file leaves the held lines alone and still counts as fitting.
    if (message.what == kMsgPreviewEnded) {
        if (fPath == path)
            Clear();
        return true;
    }
    std::vector<std::string> inserted;
    const char* line = nullptr;
    for (int32 i = 0; message.FindString(kLineField, i, &line) == B_OK; i++)
        inserted.push_back(line);
    bool whole = false;
    message.FindBool(kWholeField, &whole);
    if (whole) {
        fPath = path;
        fLines = std::move(inserted);
        return true;
    }
    int32 first = 0, removed = 0;
    // The sum is taken in size_t, as two large int32 values would overflow. With 5 lines held,
    // first 5 and removed 0 passes and appends, while first 4 and removed 2 fails.
    if (fPath != path || message.FindInt32(kFirstField, &first) != B_OK
        || message.FindInt32(kRemovedField, &removed) != B_OK || first < 0 || removed < 0
        || size_t(first) + size_t(removed) > fLines.size()) {
        Clear();
        return false;
    }
    // erase returns the place after the removed run, which is where the new lines go. From A B C
    // D, first 1 and removed 2 leave A D, and inserting X before D gives A X D.
    auto at = fLines.erase(fLines.begin() + first, fLines.begin() + first + removed);
    fLines.insert(at, inserted.begin(), inserted.end());
    return true;
}

void TLyricsPreview::Clear()
{
    fPath.clear();
    fLines.clear();
}
