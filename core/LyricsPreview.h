#pragma once

#include <string>
#include <support/SupportDefs.h>
#include <vector>

class BMessage;
class TLineStore;

// The lines the editor has open, as the Displayer holds them from the
// editor's messages: which file they belong to, and what they are now, saved
// or not.
//   kMsgPreviewLines: "Path" (string), "First" and "Removed" (int32) and the
//   inserted lines "Line" (strings); "Whole" (bool) replaces every line.
//   kMsgPreviewEnded: "Path"; the editor no longer has that file open.
class TLyricsPreview {
public:
    static BMessage Whole(const std::string& path, const std::vector<std::string>& lines);
    static BMessage Whole(const std::string& path, const TLineStore& lines);
    static BMessage Replaced(const std::string& path, int32 first, int32 removed,
        const std::vector<std::string>& lines, int32 from, int32 count);
    static BMessage Replaced(const std::string& path, int32 first, int32 removed,
        const TLineStore& lines, int32 from, int32 count);
    static BMessage Ended(const std::string& path);

    // Takes in one of the messages above; false (and nothing held any more)
    // when it does not fit what is held, as after a message lost on the way.
    bool Apply(const BMessage& message);

    bool IsActive() const { return !fPath.empty(); }
    const std::string& Path() const { return fPath; }
    const std::vector<std::string>& Lines() const { return fLines; }

private:
    void Clear();

    std::string fPath;
    std::vector<std::string> fLines;
};
