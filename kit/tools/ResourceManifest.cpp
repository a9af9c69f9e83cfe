/*
 * Turns a text manifest into a list of resources with their file contents. read_manifest takes the
 * lines in order, splits each into fields at white space, checks them, loads the file and refuses
 * repeats through two sets that live for the whole read. The first bad line ends the read with its
 * number in the message, and the resources of earlier lines stay in the vector.
 */
#include "ResourceManifest.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace {

bool read_bytes(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool parse_id(const std::string& text, int32_t* id)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // Three refusals: errno for values beyond long long, *end for trailing characters as in 12x,
    // and the range for 2147483648, one more than fits.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    *id = int32_t(value);
    return true;
}

std::string folder_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    // /a/b gives /a, /b gives / and a bare name gives the current folder.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

bool read_manifest(const std::string& path, std::vector<ManifestResource>* resources,
    std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string folder = folder_of(path);
    std::set<std::pair<uint32_t, int32_t>> ids;
    std::set<std::pair<uint32_t, std::string>> names;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::string where = path + ":" + std::to_string(number) + ": ";
        std::istringstream fields(line);
        std::string type, id, name, file, extra;
        if (!(fields >> type) || type[0] == '#')
            continue;
        ManifestResource resource;
        // Reading a fifth field must fail, so a name or path containing a space is refused.
        if (!(fields >> id >> name >> file) || (fields >> extra)) {
            *error = where + "expected TYPE ID NAME FILE";
            return false;
        }
        if (type.size() != 4) {
            *error = where + "the type must be four characters";
            return false;
        }
        if (!parse_id(id, &resource.id)) {
            *error = where + "the id must be a decimal 32-bit integer";
            return false;
        }
        // The first character goes to the top byte: ABCD becomes 0x41424344.
        resource.type = uint32_t(uint8_t(type[0])) << 24 | uint32_t(uint8_t(type[1])) << 16
            | uint32_t(uint8_t(type[2])) << 8 | uint32_t(uint8_t(type[3]));
        if (name != "-")
            resource.name = name;
        std::string filePath = file[0] == '/' ? file : folder + "/" + file;
        if (!read_bytes(filePath, &resource.bytes)) {
            *error = where + filePath + " cannot be read";
            return false;
        }
        // The type is part of the key, so one id may appear under two types.
        if (!ids.insert({resource.type, resource.id}).second) {
            *error = where + "a resource of this type and id is listed already";
            return false;
        }
        // Resources without a name are not compared, so several may share a type.
        if (!resource.name.empty() && !names.insert({resource.type, resource.name}).second) {
            *error = where + "a resource of this type and name is listed already";
            return false;
        }
        resources->push_back(std::move(resource));
    }
    return true;
}
