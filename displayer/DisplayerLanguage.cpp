#include "displayer/DisplayerLanguage.h"

#include <storage/File.h>
#include <storage/Resources.h>

#include "framework/LLT.h"
#include "plugin/core/EditorFile.h"

namespace {

constexpr int32 kBuiltInLanguageId = 3000;
constexpr int32 kEnglishId = 3001;

void load_resource(int32 id, TLLT* table)
{
    BFile file(displayer_fname().c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return;
    BResources resources(&file);
    table->Load(&resources, id);
}

} // namespace

std::string displayer_fname()
{
    // The add-on's file stays where it is while the add-on is loaded.
    static const std::string siPath = find_image_path("gen_VorlaneD");
    return siPath;
}

std::string displayer_language_folder()
{
    std::string addOn = displayer_fname();
    size_t slash = addOn.rfind('/');
    return (slash == std::string::npos ? std::string() : addOn.substr(0, slash + 1)) + "Language";
}

std::string language_file_name(const std::string& langFile)
{
    return langFile.substr(langFile.rfind('/') + 1);
}

std::map<std::string, std::string> displayer_languages()
{
    std::map<std::string, std::string> files;
    tovali::get_lang_files(displayer_language_folder().c_str(), &files);
    std::map<std::string, std::string> choices;
    for (const auto& [name, path] : files)
        choices[name] = language_file_name(path);
    return choices;
}

TLLT load_displayer_language(const std::string& langFile)
{
    TLLT table;
    load_resource(kEnglishId, &table);
    std::string name = language_file_name(langFile);
    if (name.empty()) {
        load_resource(kBuiltInLanguageId, &table);
        return table;
    }
    TLLT file = table;
    if (file.Load((displayer_language_folder() + "/" + name).c_str()) == B_OK)
        table = file;
    return table;
}
