/*
 * Remembers which language file was loaded and when it was last modified, and compares both with
 * the current preference to tell whether to load again.
 */
#include "core/AppPrivacy.h"

#include <storage/Entry.h>
#include <sys/stat.h>

#include "core/Pref.h"
#include "core/VorlaneShared.h"

TAppPrivacy* gAppPrivacy = nullptr;

bool TAppPrivacy::ShouldBeLanguageChanged() const
{
    return fLLTFPath != gPref->langFile || fLLTFModTime != ModificationTime(gPref->langFile);
}

void TAppPrivacy::UpdateLanguageInfos()
{
    fLLTFPath = gPref->langFile;
    fLLTFModTime = ModificationTime(fLLTFPath);
}

int64 TAppPrivacy::ModificationTime(const std::string& path)
{
    struct stat st = {};
    BEntry entry(path.c_str(), false);
    // An empty path or failed stat gives 0.
    if (path.empty() || entry.GetStat(&st) != B_OK)
        return 0;
    return int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
