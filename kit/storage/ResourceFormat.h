#pragma once

#include <cstddef>
#include <cstdint>

// The layout of the resources section of a program or add-on file, written by
// the build's resource packer and read by BResources. All numbers are 32-bit
// little-endian; offsets count from the start of the section.
//
//   header: magic (8 bytes), resource count, zero
//   entries: type code, id, name offset, name length, data offset, data length
//   then the names (without NUL) and the data bytes
namespace kit::resource_format {

constexpr char kSectionName[] = ".kit_resources";
constexpr char kMagic[] = "KITRES01";
constexpr size_t kMagicLength = 8;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 24;
constexpr size_t kMaxSectionSize = 256u << 20;

} // namespace kit::resource_format
