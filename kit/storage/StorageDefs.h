#pragma once

#include <fcntl.h>
#include <support/SupportDefs.h>

constexpr int32 B_FILE_NAME_LENGTH = 256;
constexpr int32 B_PATH_NAME_LENGTH = 1024;
constexpr int32 B_ATTR_NAME_LENGTH = 256;

// Open modes of BFile and BNode-derived objects: an access mode and flags.
enum : uint32 {
    B_READ_ONLY = 0x0000,
    B_WRITE_ONLY = 0x0001,
    B_READ_WRITE = 0x0002,
    B_FAIL_IF_EXISTS = 0x0100,
    B_CREATE_FILE = 0x0200,
    B_ERASE_FILE = 0x0400,
    B_OPEN_AT_END = 0x0800,
};

// Kinds of nodes, for the calls that look for one.
enum node_flavor {
    B_FILE_NODE = 0x01,
    B_SYMLINK_NODE = 0x02,
    B_DIRECTORY_NODE = 0x04,
    B_ANY_NODE = 0x07,
};
