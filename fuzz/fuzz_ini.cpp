// Loads arbitrary bytes as an INI file with a line length taken from the first
// byte, reads every section's keys, values and comments into buffers of exactly
// n+1 bytes, and writes the file back.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <interface/GraphicsDefs.h>
#include <support/MallocIO.h>
#include <support/List.h>

#include "framework/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int n = data[0] % 2 == 0 ? 2048 : 1 + data[0] / 2;
    BMallocIO stream;
    stream.Write(data + 1, size - 1);
    TIniFile ini(&stream, n);

    BList sections;
    ini.EnumSections(&sections);
    std::vector<char> buffer(size_t(n) + 1);
    for (int32 s = 0; s < sections.CountItems(); s++) {
        ini.ChangeSection(static_cast<const char*>(sections.ItemAt(s)));
        while (ini.ReadComment(buffer.data())) {
        }
        BList keys;
        ini.EnumKeys(&keys);
        for (int32 k = 0; k < keys.CountItems(); k++) {
            const char* key = static_cast<const char*>(keys.ItemAt(k));
            bool flag = false;
            int32 number = 0;
            int64 wide = 0;
            float real = 0;
            rgb_color colour;
            ini.ReadValue(key, buffer.data());
            ini.ReadValue(key, &flag);
            ini.ReadValue(key, &number);
            ini.ReadValue(key, &wide);
            ini.ReadValue(key, &real);
            ini.ReadValue(key, &colour);
        }
    }
    ini.Flush(true);
    return 0;
}
