#include <storage/Image.h>

#include "support/private/NeverDestroyed.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <climits>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace {

// The dynamic loader fills in an image's entry, its name among it, on the thread
// that loads it, and hands the entries to dl_iterate_phdr's callbacks under a
// lock of its own that the thread sanitizer cannot see. While a callback reads
// them the sanitizer is told not to look: a report from inside the callback,
// which holds the loader's lock, would also wait for that lock to symbolize.
class LoaderEntryRead {
public:
#if defined(__SANITIZE_THREAD__)
    LoaderEntryRead() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
    ~LoaderEntryRead() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#endif
};

struct AddOn {
    void* handle;
    uintptr_t base;
    int32 loads;
};

// Image ids by the load address of their image, and the add-ons loaded through
// load_add_on with how often each was loaded.
struct Registry {
    std::mutex lock;
    std::map<uintptr_t, image_id> ids;
    std::map<image_id, AddOn> addOns;
    image_id nextId = 1;

    image_id IdFor(uintptr_t base)
    {
        auto found = ids.find(base);
        if (found != ids.end())
            return found->second;
        image_id id = nextId++;
        ids.emplace(base, id);
        return id;
    }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::string canonical(const char* path)
{
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return "";
    std::string result = resolved;
    std::free(resolved);
    return result;
}

struct LoadedImage {
    image_info info;
    uintptr_t base;
};

// Finds the files of the images of one walk. Most images lie in a few folders,
// so each folder is resolved once and each file is then followed through links
// within its folder: a look or two per image, where resolving every path whole
// would look at every part of it.
class ImageFiles {
public:
    // The canonical path of path's file and its status; false when there is none.
    bool Resolve(const char* path, std::string* resolved, struct stat* status)
    {
        const char* slash = std::strrchr(path, '/');
        if (path[0] != '/' || !IsFileName(slash + 1))
            return ResolveWhole(path, resolved, status);
        const std::string& folder = Folder(std::string(path, size_t(slash - path)));
        if (folder.empty())
            return false;
        std::string leaf = slash + 1;
        for (int hop = 0; hop < kMostHops; hop++) {
            std::string candidate = (folder == "/" ? "" : folder) + "/" + leaf;
            if (lstat(candidate.c_str(), status) != 0)
                return false;
            if (!S_ISLNK(status->st_mode)) {
                *resolved = candidate;
                return true;
            }
            char target[PATH_MAX];
            ssize_t length = readlink(candidate.c_str(), target, sizeof target - 1);
            if (length <= 0)
                return false;
            leaf.assign(target, size_t(length));
            if (!IsFileName(leaf.c_str()))
                return ResolveWhole(candidate.c_str(), resolved, status);
        }
        return false;
    }

private:
    // As many links as the system follows in one path.
    static constexpr int kMostHops = 40;

    // A name within a folder, which no link resolution can take elsewhere.
    static bool IsFileName(const char* name)
    {
        return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0
            && std::strcmp(name, "..") != 0;
    }

    static bool ResolveWhole(const char* path, std::string* resolved, struct stat* status)
    {
        *resolved = canonical(path);
        return !resolved->empty() && stat(resolved->c_str(), status) == 0;
    }

    const std::string& Folder(const std::string& folder)
    {
        auto found = fFolders.find(folder);
        if (found == fFolders.end())
            found = fFolders.emplace(folder, canonical(folder.empty() ? "/" : folder.c_str())).first;
        return found->second;
    }

    std::map<std::string, std::string> fFolders;
};

struct Collection {
    std::vector<LoadedImage> images;
    ImageFiles files;
};

int collect(struct dl_phdr_info* phdr, size_t, void* data)
{
    [[maybe_unused]] LoaderEntryRead reading;
    auto* collection = static_cast<Collection*>(data);
    std::vector<LoadedImage>* images = &collection->images;
    bool program = images->empty() && phdr->dlpi_name[0] == '\0';
    std::string path;
    struct stat st;
    // Images without a file of their own (the kernel's vDSO) are left out.
    if (!collection->files.Resolve(program ? "/proc/self/exe" : phdr->dlpi_name, &path, &st)
        || path.size() >= sizeof(image_info::name))
        return 0;
    LoadedImage image = {};
    image_info& info = image.info;
    image.base = phdr->dlpi_addr;
    info.type = program ? B_APP_IMAGE : B_LIBRARY_IMAGE;
    std::memcpy(info.name, path.c_str(), path.size() + 1);
    info.device = st.st_dev;
    info.node = st.st_ino;
    for (int i = 0; i < phdr->dlpi_phnum; i++) {
        const ElfW(Phdr)& segment = phdr->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        void* start = reinterpret_cast<void*>(phdr->dlpi_addr + segment.p_vaddr);
        if ((segment.p_flags & PF_X) != 0 && info.text == nullptr) {
            info.text = start;
            info.text_size = int32(segment.p_memsz);
        } else if ((segment.p_flags & PF_W) != 0 && info.data == nullptr) {
            info.data = start;
            info.data_size = int32(segment.p_memsz);
        }
    }
    info.sequence = int32(images->size());
    info.init_order = info.sequence;
    images->push_back(image);
    return 0;
}

// How often the dynamic loader added and removed images: a change of either is
// a change of the loaded set.
struct LoadCounters {
    unsigned long long adds = 0;
    unsigned long long subs = 0;
    bool known = false;

    bool operator==(const LoadCounters&) const = default;
};

int read_counters(struct dl_phdr_info* phdr, size_t size, void* data)
{
    [[maybe_unused]] LoaderEntryRead reading;
    auto* counters = static_cast<LoadCounters*>(data);
    if (size >= offsetof(struct dl_phdr_info, dlpi_subs) + sizeof(phdr->dlpi_subs))
        *counters = LoadCounters{phdr->dlpi_adds, phdr->dlpi_subs, true};
    // The first image carries the counters; the rest need not be visited.
    return 1;
}

// The images of the loaded set as last collected; collecting resolves and looks
// up every image's file, so it happens once per change of the set.
struct ImageCache {
    std::mutex lock;
    LoadCounters counters;
    std::vector<LoadedImage> images;

    // Collects the images again when the loaded set has changed; the caller holds
    // lock. Callers copy out only the image they ask for, since each image's
    // information is large.
    void Refresh()
    {
        // The counters are read before collecting: a change in between only makes
        // the next call collect again.
        LoadCounters now;
        dl_iterate_phdr(read_counters, &now);
        if (!now.known || !(now == counters)) {
            Collection collection;
            dl_iterate_phdr(collect, &collection);
            images = std::move(collection.images);
            counters = now;
        }
    }
};

ImageCache& image_cache()
{
    static kit::NeverDestroyed<ImageCache> siCache;
    return *siCache;
}

// The information of an image with its id, and its type when it is an add-on.
void label(const LoadedImage& image, image_info* info)
{
    *info = image.info;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    info->id = r.IdFor(image.base);
    if (r.addOns.count(info->id) != 0)
        info->type = B_ADD_ON_IMAGE;
}

// The image at index in the process's list of images; false past its end.
bool image_at(size_t index, image_info* info)
{
    ImageCache& cache = image_cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.Refresh();
    if (index >= cache.images.size())
        return false;
    label(cache.images[index], info);
    return true;
}

// The image with the id; ids are given in the order of the list.
bool image_with_id(image_id id, image_info* info)
{
    ImageCache& cache = image_cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.Refresh();
    for (const LoadedImage& image : cache.images) {
        label(image, info);
        if (info->id == id)
            return true;
    }
    return false;
}

bool is_elf_file(const char* path)
{
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char magic[4];
    bool elf = read(descriptor, magic, sizeof(magic)) == 4 && std::memcmp(magic, "\177ELF", 4) == 0;
    close(descriptor);
    return elf;
}

uintptr_t base_of(void* handle)
{
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return 0;
    return map->l_addr;
}

bool symbol_matches(void* address, int32 symbolType)
{
    if (symbolType == B_SYMBOL_TYPE_ANY)
        return true;
    Dl_info where;
    void* entry = nullptr;
    if (dladdr1(address, &where, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr)
        return false;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    int kind = ELF64_ST_TYPE(symbol->st_info);
    if (symbolType == B_SYMBOL_TYPE_TEXT)
        return kind == STT_FUNC || kind == STT_GNU_IFUNC;
    if (symbolType == B_SYMBOL_TYPE_DATA)
        return kind == STT_OBJECT || kind == STT_TLS || kind == STT_COMMON;
    return false;
}

} // namespace

status_t get_next_image_info(team_id team, int32* cookie, image_info* info)
{
    if (cookie == nullptr || info == nullptr || *cookie < 0)
        return B_BAD_VALUE;
    if (team != 0 && team != team_id(getpid()))
        return B_BAD_TEAM_ID;
    if (!image_at(size_t(*cookie), info))
        return B_BAD_VALUE;
    ++*cookie;
    return B_OK;
}

status_t get_image_info(image_id image, image_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    image_info found;
    if (!image_with_id(image, &found))
        return B_BAD_IMAGE_ID;
    *info = found;
    return B_OK;
}

image_id load_add_on(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    struct stat st;
    if (stat(path, &st) != 0)
        return B_ENTRY_NOT_FOUND;
    if (!S_ISREG(st.st_mode) || !is_elf_file(path))
        return B_NOT_AN_EXECUTABLE;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return B_MISSING_LIBRARY;
    uintptr_t base = base_of(handle);
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    image_id id = r.IdFor(base);
    auto found = r.addOns.find(id);
    if (found != r.addOns.end()) {
        // dlopen counted this load; the one handle is closed once per load.
        found->second.loads++;
        return id;
    }
    r.addOns.emplace(id, AddOn{handle, base, 1});
    return id;
}

status_t unload_add_on(image_id image)
{
    void* handle;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto found = r.addOns.find(image);
        if (found == r.addOns.end())
            return B_BAD_IMAGE_ID;
        handle = found->second.handle;
        if (--found->second.loads == 0) {
            r.ids.erase(found->second.base);
            r.addOns.erase(found);
        }
    }
    return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
    if (name == nullptr || location == nullptr)
        return B_BAD_VALUE;
    // The lock keeps the add-on loaded while its symbol is looked up.
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.addOns.find(image);
    if (found == r.addOns.end())
        return B_BAD_IMAGE_ID;
    void* address = dlsym(found->second.handle, name);
    if (address == nullptr || !symbol_matches(address, symbolType))
        return B_MISSING_SYMBOL;
    *location = address;
    return B_OK;
}
