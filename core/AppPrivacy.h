#pragma once

#include <string>
#include <support/SupportDefs.h>

// Which language file the editor last loaded, and that file's modification time,
// so that a change notice reloads only when the choice or the file changed.
class TAppPrivacy {
public:
    // True when "LLTF" names another file than the one loaded, or that file's
    // modification time (links not followed) is not the one stored.
    bool ShouldBeLanguageChanged() const;
    // Stores "LLTF" and its file's current modification time.
    void UpdateLanguageInfos();

    const std::string& LanguagePath() const { return fLLTFPath; }

private:
    // Nanoseconds rather than the platform's seconds, so that an edit within
    // the second of the last load is still noticed.
    static int64 ModificationTime(const std::string& path);

    int64 fLLTFModTime = 0;
    std::string fLLTFPath;
};

extern TAppPrivacy* gAppPrivacy;
