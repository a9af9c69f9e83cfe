// Loads arbitrary bytes as a language file over the built-in language's line
// length and looks up every key it gave.
#include <cstddef>
#include <cstdint>
#include <support/MemoryIO.h>

#include "framework/IniFile.h"
#include "framework/LLT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMemoryIO stream(data, size);
    TIniFile ini(&stream, 2048);
    TLLT table;
    if (table.Load(&ini) != B_OK)
        return 0;
    for (const auto& [key, text] : *table.TextMap()) {
        if (table.Text(key.c_str()) != text.c_str())
            __builtin_trap();
    }
    return 0;
}
