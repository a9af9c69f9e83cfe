/*
 * Finds the add-on's file by searching this process's loaded images for a path containing
 * "gen_VorlaneE"; the result is empty when none matches.
 */
#include "plugin/EditorFile.h"

#include <cstring>
#include <storage/Image.h>

std::string vorlane_editor_fname()
{
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        if (strstr(info.name, "gen_VorlaneE") != nullptr)
            return info.name;
    }
    return "";
}
