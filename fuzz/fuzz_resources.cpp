// Reads the resources of arbitrary bytes taken for a program or add-on file:
// whatever the headers and the section claim, nothing is read outside the file
// and every resource handed out lies inside what was read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <storage/File.h>
#include <storage/Resources.h>

namespace {

const std::string& scratch_path()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string scratch = std::string(folder != nullptr ? folder : "/tmp")
            + "/fuzz_resources." + std::to_string(getpid());
        std::atexit([] { unlink(scratch_path().c_str()); });
        return scratch;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(scratch_path().c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    BFile file(scratch_path().c_str(), B_READ_ONLY);
    BResources resources(&file);
    for (int32 index = 0; index < resources.CountResources(); index++) {
        type_code type;
        int32 id;
        const char* name;
        size_t length;
        if (!resources.GetResourceInfo(index, &type, &id, &name, &length))
            std::abort();
        size_t loaded = 0;
        const void* bytes = resources.LoadResource(type, id, &loaded);
        if (bytes == nullptr || length > size)
            std::abort();
        volatile char sink = 0;
        for (size_t i = 0; i < loaded; i++)
            sink ^= static_cast<const char*>(bytes)[i];
    }
    return 0;
}
