#pragma once

#include <climits>
#include <support/SupportDefs.h>

enum image_type {
    B_APP_IMAGE = 1,
    B_LIBRARY_IMAGE,
    B_ADD_ON_IMAGE,
    B_SYSTEM_IMAGE,
};

// Symbol kinds of get_image_symbol.
enum {
    B_SYMBOL_TYPE_DATA = 0x1,
    B_SYMBOL_TYPE_TEXT = 0x2,
    B_SYMBOL_TYPE_ANY = 0x5,
};

// One image loaded into a process: the program itself, a shared library or an
// add-on, with the full, canonical path of its file.
struct image_info {
    image_id id;
    image_type type;
    int32 sequence;
    int32 init_order;
    void (*init_routine)();
    void (*term_routine)();
    dev_t device;
    ino_t node;
    char name[PATH_MAX];
    void* text;
    void* data;
    int32 text_size;
    int32 data_size;
    int32 api_version;
    int32 abi;
};

// Walks the images of a team in load order, the program first; team 0 is this
// process (the only one whose images can be seen). The cookie starts at 0;
// B_BAD_VALUE after the last image.
status_t get_next_image_info(team_id team, int32* cookie, image_info* info);
status_t get_image_info(image_id image, image_info* info);

// Loads an add-on (a shared object) and returns its image id, or an error code.
// Loading one that is loaded already gives the same id and must be matched by
// one more unload_add_on.
image_id load_add_on(const char* path);
status_t unload_add_on(image_id image);
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);
