#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One resource of a manifest line "TYPE ID NAME FILE" with the file's bytes.
struct ManifestResource {
    uint32_t type;
    int32_t id;
    std::string name; // empty for "-"
    std::string bytes;
};

// Reads a resource manifest: one resource per line, "#" starting a comment
// line, files relative to the manifest's folder. On failure, *error says where
// and why.
bool read_manifest(const std::string& path, std::vector<ManifestResource>* resources,
    std::string* error);
