#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The platform's fixed-width integers. "long" in the system's interfaces is the
// platform's 32-bit long, so it is spelled int32 here.
typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

// Identifiers of kernel objects. Each kind counts up from 1 in its own registry.
typedef int32 thread_id;
typedef int32 sem_id;
typedef int32 port_id;
typedef int32 team_id;
typedef int32 image_id;

#include "support/Errors.h"
#include "support/TypeConstants.h"

// Four-character codes, first character in the highest byte.
constexpr uint32 four_char_code(const char (&code)[5])
{
    return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16)
        | (uint32(uint8(code[2])) << 8) | uint32(uint8(code[3]));
}

constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// The character that stands in for one that cannot be shown or converted. The
// key of the same code arrives in "bytes" like the other special keys.
enum { B_SUBSTITUTE = 0x1a };
