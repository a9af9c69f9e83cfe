#include <cstring>
#include <map>
#include <storage/Image.h>
#include <string>

#include "framework/LLT.h"

// One fresh process of the startup benchmark: "empty LIBRARY" loads a library
// with nothing in it; "addon ADDON" loads the add-on, finds its language files
// in the folder "Language" beside it and the built-in language, and loads the
// first of them, as the add-on does when the host starts it.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    if (load_add_on(argv[2]) < 0)
        return 3;
    if (std::strcmp(argv[1], "empty") == 0)
        return 0;
    std::string folder = argv[2];
    folder = folder.substr(0, folder.rfind('/')) + "/Language";
    std::map<std::string, std::string> languages;
    tovali::get_lang_files(folder.c_str(), &languages);
    if (languages.size() < 2)
        return 4;
    TLLT table;
    return table.Load(languages.begin()->second.c_str()) == B_OK ? 0 : 5;
}
