/*
 * Loads and saves the shared preferences file and sorts changed keys by the notice that announces
 * them. A save lays the changes over the stored preferences, then puts the resulting keys into the
 * message read from the file, so stored fields that TPref does not archive are kept. The splitting
 * works on the change message alone and needs no file.
 */
#include "displayer/SharedPrefsFile.h"

#include <cstring>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <string>

#include "framework/SafeFile.h"
#include "framework/TVLMix.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

namespace {

bool shared_entry(BEntry* file)
{
    return tovali::get_entry(kSharedPrefsFile, file, tovali::BASE_DIR_SETTINGS, kSharedFolder);
}

// The file's message as stored, or an empty one when it is missing or damaged.
BMessage read_stored(const BEntry& entry)
{
    BMessage stored;
    BFile file(&entry, B_READ_ONLY);
    off_t size = 0;
    if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK || size <= 0)
        return stored;
    std::string flat(size_t(size), '\0');
    // A short read counts as damage too, and MakeEmpty drops whatever a failed Unflatten may have
    // left behind.
    if (file.ReadAt(0, flat.data(), flat.size()) != ssize_t(flat.size())
        || stored.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK)
        stored.MakeEmpty();
    return stored;
}

// Copies a field with all its items, keeping type and order. It returns false when the source
// lacks the field.
bool replace_field(BMessage* into, const BMessage& from, const char* name)
{
    type_code type = 0;
    int32 count = 0;
    bool fixed = true;
    if (from.GetInfo(name, &type, &count) != B_OK || from.GetInfo(name, &type, &fixed) != B_OK)
        return false;
    // AddData appends to an existing field, so without the removal the old value would stay first
    // and be the one found.
    into->RemoveName(name);
    for (int32 i = 0; i < count; i++) {
        const void* data = nullptr;
        ssize_t size = 0;
        if (from.FindData(name, type, i, &data, &size) != B_OK
            || into->AddData(name, type, data, size, fixed) != B_OK)
            return false;
    }
    return true;
}

} // namespace

bool load_shared_prefs(TPref* prefs)
{
    BEntry file;
    return shared_entry(&file) && prefs->Load(file);
}

bool save_shared_prefs(const BMessage& changed)
{
    BEntry entry;
    if (!shared_entry(&entry))
        return false;
    TPref prefs;
    // Neither result is checked. Without a readable file the defaults serve as the base, and a
    // change with only some keys makes Unarchive return false although it was applied.
    prefs.Load(entry);
    prefs.Unarchive(changed);
    BMessage keys;
    if (!prefs.Archive(&keys))
        return false;
    BMessage stored = read_stored(entry);
    char* name = nullptr;
    type_code type = 0;
    // Walks the fields by index, whatever their type, until GetInfo finds no more.
    for (int32 i = 0; keys.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        if (!replace_field(&stored, keys, name))
            return false;
    }
    ssize_t size = stored.FlattenedSize();
    if (size < 0)
        return false;
    std::string flat(size_t(size), '\0');
    BPath path;
    // The file is replaced only after flattening and the path lookup have succeeded.
    return stored.Flatten(flat.data(), size) == B_OK && entry.GetPath(&path) == B_OK
        && tovali::replace_state_file(path.Path(), flat) == B_OK;
}

uint32 notice_for_key(const char* key)
{
    static const struct {
        const char* key;
        uint32 notice;
    } kNotices[] = {
        {"LLTF", kMsgLanguageChanged}, {"SoTp", kMsgStayOnTopChanged},
        {"STlB", kMsgToolBarChanged}, {"REnc", kMsgEncodingChanged},
        {"WEnc", kMsgEncodingChanged}, {"WCRT", kMsgCRTypeChanged},
        {"MTmI", kMsgRefreshIntervalChanged}, {"TmDf", kMsgTimeOffsetChanged},
        {"AAli", kMsgAppearanceChanged}, {"UAFr", kMsgAppearanceChanged},
        {"UBGI", kMsgAppearanceChanged}, {"FntF", kMsgAppearanceChanged},
        {"ImgA", kMsgAppearanceChanged}, {"FntS", kMsgAppearanceChanged},
        {"ABCl", kMsgAppearanceChanged}, {"AFCl", kMsgAppearanceChanged},
        {"ALCl", kMsgAppearanceChanged}, {"BGCl", kMsgAppearanceChanged},
        {"LyCl", kMsgAppearanceChanged}, {"BGIF", kMsgAppearanceChanged},
    };
    for (const auto& entry : kNotices) {
        if (std::strcmp(entry.key, key) == 0)
            return entry.notice;
    }
    // 0 stands for a key without a notice, such as "FntL" or "DbBf", and split_by_notice leaves
    // such keys out.
    return 0;
}

std::vector<BMessage> split_by_notice(const BMessage& changed)
{
    std::vector<BMessage> notices;
    char* name = nullptr;
    type_code type = 0;
    for (int32 i = 0; changed.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        uint32 code = notice_for_key(name);
        if (code == 0)
            continue;
        // Looks for a message that already has this code, so each notice occurs once. Changes to
        // "FntS", "TmDf" and "BGCl" give two messages: appearance with two fields, then time
        // offset with one.
        auto it = notices.begin();
        while (it != notices.end() && it->what != code)
            ++it;
        // emplace may move the vector's storage, so the iterator it returns replaces the old one.
        if (it == notices.end())
            it = notices.emplace(notices.end(), code);
        replace_field(&*it, changed, name);
    }
    return notices;
}
