// Packs the resources listed in a manifest into the byte layout that BResources
// reads from the ".kit_resources" section of a program or add-on file.
//
// Usage: kit_respack MANIFEST OUTPUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <storage/ResourceFormat.h>

#include "ResourceManifest.h"

namespace {

// Least significant byte first on hosts of either byte order: 0x01020304 is written as 04 03 02
// 01.
void put32(std::string* out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(char((value >> shift) & 0xFF));
}

// Builds the header, then one entry per resource, then names and contents. Offsets count from the
// start of the packed bytes, and a first pass works them out before any content is written.
std::string pack(const std::vector<ManifestResource>& resources)
{
    using namespace kit::resource_format;
    std::string out(kMagic, kMagicLength);
    put32(&out, uint32_t(resources.size()));
    put32(&out, 0);
    // First byte after the table. Each entry is six 32-bit values, 24 bytes, and kEntrySize has to
    // agree or the offsets miss.
    size_t next = kHeaderSize + resources.size() * kEntrySize;
    for (const ManifestResource& resource : resources) {
        put32(&out, resource.type);
        put32(&out, uint32_t(resource.id));
        put32(&out, uint32_t(next));
        put32(&out, uint32_t(resource.name.size()));
        next += resource.name.size();
        put32(&out, uint32_t(next));
        put32(&out, uint32_t(resource.bytes.size()));
        next += resource.bytes.size();
    }
    // Must follow the order of the loop above, name before bytes, since the offsets were counted
    // that way.
    for (const ManifestResource& resource : resources)
        out += resource.name + resource.bytes;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST OUTPUT\n", argv[0]);
        return 2;
    }
    std::vector<ManifestResource> resources;
    std::string error;
    if (!read_manifest(argv[1], &resources, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string packed = pack(resources);
    // Tested before the output is opened, so an oversized set leaves an existing file alone.
    if (packed.size() > kit::resource_format::kMaxSectionSize) {
        std::fprintf(stderr, "%s: the resources are too large\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << packed;
    out.close();
    // close flushes the buffer, so a write that fails late still shows here.
    if (!out) {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
