#include "displayer/DisplayerLanguage.h"

#include <storage/File.h>
#include <storage/Resources.h>

#include "framework/LLT.h"
#include "core/EditorFile.h"
#include "core/Language.h"

namespace {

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
    return addon_folder(displayer_fname()) + "Language";
}

std::string language_file_name(const std::string& langFile)
{
    return langFile.substr(langFile.rfind('/') + 1);
}

std::map<std::string, std::string> displayer_languages()
{
    // The editor's language files are offered too: a language only the editor
    // has still relabels the editor, and the Displayer shows it in English.
    std::map<std::string, std::string> files;
    tovali::get_lang_files(displayer_language_folder().c_str(), &files);
    std::string editor = find_image_path("gen_VorlaneE");
    if (!editor.empty())
        tovali::get_lang_files((addon_folder(editor) + "Language").c_str(), &files);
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
