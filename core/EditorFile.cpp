#include "core/EditorFile.h"

#include <cstring>
#include <storage/Image.h>

std::string find_image_path(const char* fragment)
{
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        if (strstr(info.name, fragment) != nullptr)
            return info.name;
    }
    return "";
}

std::string vorlane_editor_fname()
{
    // The add-on's file stays where it is while the add-on is loaded, and walking
    // the images of a process with many libraries is slow, so the walk is made
    // once per load.
    static const std::string siPath = find_image_path("gen_VorlaneE");
    return siPath;
}
