#include "framework/LLT.h"

#include <atomic>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Image.h>
#include <storage/Path.h>
#include <storage/Resources.h>
#include <support/MemoryIO.h>

#include "framework/IniFile.h"

namespace {

constexpr int kLineLength = 2048;
constexpr const char* kHeader = "LLT File Format 100";
constexpr const char* kMissingText = "! ERROR !";
constexpr int32 kBuiltInLanguageId = 3000;

std::atomic<TLLT::MissingKeyAlert> sMissingKeyAlert{nullptr};

// The file of the image that holds this code: the add-on when the library is
// linked into it, else the program.
std::string own_image_path()
{
    const char* code = reinterpret_cast<const char*>(&own_image_path);
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        const char* text = static_cast<const char*>(info.text);
        if (code >= text && code < text + info.text_size)
            return info.name;
    }
    return std::string();
}

// Reads a key of the current section into text; false when the key is missing.
bool read_text(TIniFile* ini, const char* key, std::string* text)
{
    std::vector<char> value(size_t(ini->LineLength()) + 1);
    if (!ini->ReadValue(key, value.data()))
        return false;
    *text = value.data();
    return true;
}

// Keys of an INI file match without regard to the case of ASCII letters.
std::string upper_case(const char* text)
{
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return result;
}

size_t hashes_before(const std::string& text, size_t position)
{
    size_t count = 0;
    while (position > count && text[position - count - 1] == '#')
        count++;
    return count;
}

} // namespace

status_t TLLT::Load(BResources* resources, int32 id)
{
    BFile ownFile;
    BResources ownResources;
    if (resources == nullptr) {
        if (ownFile.SetTo(own_image_path().c_str(), B_READ_ONLY) != B_OK
            || ownResources.SetTo(&ownFile) != B_OK)
            return B_ERROR;
        resources = &ownResources;
    }
    size_t size = 0;
    const void* data = resources->LoadResource(B_STRING_TYPE, id, &size);
    if (data == nullptr)
        return B_ERROR;
    // A string resource may carry its terminating zero; the text ends there.
    BMemoryIO stream(data, strnlen(static_cast<const char*>(data), size));
    TIniFile ini(&stream, kLineLength);
    return Load(&ini);
}

status_t TLLT::Load(const char* path)
{
    TIniFile ini(kLineLength);
    if (ini.SetTo(path, B_READ_ONLY, kLineLength) != B_OK)
        return B_ERROR;
    return Load(&ini);
}

status_t TLLT::Load(TIniFile* ini)
{
    ini->ChangeSection("Informations");
    std::string header;
    if (!read_text(ini, "Header", &header) || header != kHeader)
        return B_ERROR;
    read_text(ini, "Language", &fLanguageName);
    read_text(ini, "Writer", &fWriter);
    read_text(ini, "SpecialThanks", &fSpecialThanks);

    ini->ChangeSection("Data");
    const TIniFileSection* data = ini->FindSection("Data");
    // A key read from the file takes the value of its first match, as a lookup by
    // key would give it; gathering the first values once keeps a large file from
    // costing a search per key.
    std::unordered_map<std::string, const char*> firstValues;
    for (int i = 0; i < data->CountPairs(); i++)
        firstValues.try_emplace(upper_case(data->PairAt(i)->Key()), data->PairAt(i)->Value());
    for (int i = 0; i < data->CountPairs(); i++) {
        const char* key = data->PairAt(i)->Key();
        std::string text = firstValues[upper_case(key)];
        Decode(&text, "#n", "\n");
        Decode(&text, "#t", "\t");
        Decode(&text, "#s", " ");
        Decode(&text, "##", "#");
        fTextMap[key] = std::move(text);
    }
    ExpandReferences();
    return B_OK;
}

void TLLT::Decode(std::string* text, const char* from, const char* to)
{
    const size_t fromLength = strlen(from);
    if (fromLength == 0)
        return;
    const bool parityRule = from[0] == '#' && strcmp(from, "##") != 0;
    const size_t toLength = strlen(to);
    size_t position = text->find(from);
    while (position != std::string::npos) {
        if (parityRule && hashes_before(*text, position) % 2 != 0) {
            position = text->find(from, position + fromLength);
            continue;
        }
        text->replace(position, fromLength, to);
        position = text->find(from, position + toLength);
    }
}

void TLLT::ExpandReferences()
{
    for (auto& [key, text] : fTextMap) {
        size_t open = text.find('@');
        if (open == std::string::npos)
            continue;
        size_t close = text.find('@', open + 1);
        if (close == std::string::npos)
            continue;
        auto referred = fTextMap.find(text.substr(open + 1, close - open - 1));
        if (referred != fTextMap.end())
            text.replace(open, close - open + 1, std::string(referred->second));
    }
}

const char* TLLT::Text(const char* key) const
{
    auto found = fTextMap.find(key);
    if (found != fTextMap.end())
        return found->second.c_str();
    MissingKeyAlert alert = sMissingKeyAlert;
    if (fShowDebugInfo && alert != nullptr)
        alert(key);
    return kMissingText;
}

void TLLT::SetMissingKeyAlert(MissingKeyAlert alert)
{
    sMissingKeyAlert = alert;
}

namespace tovali {

void get_lang_files(const char* folder, std::map<std::string, std::string>* out)
{
    BDirectory directory(folder);
    BEntry entry;
    while (directory.GetNextEntry(&entry, true) == B_OK) {
        BPath path;
        if (entry.GetPath(&path) != B_OK)
            continue;
        std::string fullPath = path.Path();
        if (fullPath.size() < 3 || fullPath.compare(fullPath.size() - 3, 3, "llt") != 0)
            continue;
        // A fresh table per file, so that a file without a Language key is filed
        // under its own name rather than under the language loaded before it.
        TLLT table;
        if (table.Load(fullPath.c_str()) != B_OK)
            continue;
        std::string name = table.LanguageName();
        if (name.empty())
            name = path.Leaf();
        (*out)[name] = fullPath;
    }
    TLLT builtIn;
    if (builtIn.Load(nullptr, kBuiltInLanguageId) == B_OK)
        (*out)[builtIn.LanguageName()] = std::string();
}

} // namespace tovali
