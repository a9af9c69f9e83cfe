// Reads the resources of arbitrary bytes taken for a program or add-on file:
// whatever the headers and the section claim, nothing is read outside the file
// and every resource handed out lies inside what was read.
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include <storage/File.h>
#include <storage/Resources.h>

namespace {

// The bytes live in a memory file, reached by its descriptor's path, so that
// nothing is left on disk however the run ends.
int scratch_descriptor()
{
    static const int descriptor = memfd_create("fuzz_resources", MFD_CLOEXEC);
    return descriptor;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int descriptor = scratch_descriptor();
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0
        || pwrite(descriptor, data, size, 0) != ssize_t(size))
        return 0;
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    BFile file(path.c_str(), B_READ_ONLY);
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
        if (bytes == nullptr || length > size || loaded != length)
            std::abort();
        // Copying reads every byte, which the address sanitizer checks.
        std::string copy(static_cast<const char*>(bytes), loaded);
        if (copy.size() != length)
            std::abort();
    }
    return 0;
}
