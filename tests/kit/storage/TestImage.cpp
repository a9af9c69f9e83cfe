/*
 * Checks the list of loaded images: that it follows loading and unloading, gives canonical file
 * paths, and does not resolve them again while nothing changed. To count resolutions the program
 * defines its own realpath, which passes each call on to the C library. The counter is shared by
 * all tests, so a test sets it to zero just before the part it measures.
 */
#include <storage/Image.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Resolving a path goes through here, so that a test can count how often the
// images' files are looked at.
namespace {
// Atomic because realpath may be called from any thread.
std::atomic<int> sResolved{0};
}

// A definition in the program is found before the C library's, so calls from shared libraries land
// here too.
extern "C" char* realpath(const char* path, char* resolved)
{
    using Resolve = char* (*)(const char*, char*);
    // RTLD_NEXT skips this definition and finds the following one; a plain call would recurse for
    // ever. The lookup is done once.
    static const auto next = reinterpret_cast<Resolve>(dlsym(RTLD_NEXT, "realpath"));
    sResolved++;
    return next(path, resolved);
}

namespace {

std::vector<image_info> all_images()
{
    std::vector<image_info> images;
    // The cookie holds the walk's place: it starts at 0 and is left to the call to advance.
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK)
        images.push_back(info);
    return images;
}

bool lists(const std::vector<image_info>& images, image_id id, image_type type)
{
    for (const image_info& info : images) {
        if (info.id == id)
            return info.type == type;
    }
    return false;
}

} // namespace

TEST(Images, WalkingAnUnchangedSetLooksAtNoFileAgain)
{
    // This first walk may resolve paths, so it has to come before the counter is reset.
    const std::vector<image_info> first = all_images();
    ASSERT_GT(first.size(), 2u);
    EXPECT_EQ(first[0].type, B_APP_IMAGE);

    sResolved = 0;
    for (int walk = 0; walk < 3; walk++) {
        std::vector<image_info> again = all_images();
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < again.size(); i++)
            EXPECT_STREQ(again[i].name, first[i].name);
    }
    EXPECT_EQ(sResolved, 0);
}

TEST(Images, TheListFollowsLoadingAndUnloading)
{
    const size_t before = all_images().size();
    image_id addOn = load_add_on(TEST_ADDON_PATH);
    ASSERT_GT(addOn, 0);
    std::vector<image_info> loaded = all_images();
    EXPECT_EQ(loaded.size(), before + 1);
    EXPECT_TRUE(lists(loaded, addOn, B_ADD_ON_IMAGE));

    ASSERT_EQ(unload_add_on(addOn), B_OK);
    std::vector<image_info> unloaded = all_images();
    EXPECT_EQ(unloaded.size(), before);
    EXPECT_FALSE(lists(unloaded, addOn, B_ADD_ON_IMAGE));
}

namespace {

std::string resolved(const char* path)
{
    char* canonical = realpath(path, nullptr);
    std::string result = canonical != nullptr ? canonical : "";
    std::free(canonical);
    return result;
}

bool copy_file(const char* from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    // Inserting a stream buffer fails if no character was copied, so an empty source also counts
    // as a failure.
    out << in.rdbuf();
    return in.good() && out.good();
}

} // namespace

TEST(Images, NamesAreTheFilesCanonicalPaths)
{
    // An add-on loaded through a linked folder and a linked name, the link's
    // target named relative to it, and one named by a whole path.
    char folder[] = "/tmp/kit_images_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string real = std::string(folder) + "/real";
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    ASSERT_TRUE(copy_file(TEST_ADDON_PATH, real + "/addon.so"));
    ASSERT_EQ(symlink("addon.so", (real + "/alias.so").c_str()), 0);
    // From /link/whole.so the way leads through the linked folder, the whole path to alias.so, and
    // then the relative addon.so.
    ASSERT_EQ(symlink((real + "/alias.so").c_str(), (real + "/whole.so").c_str()), 0);
    ASSERT_EQ(symlink(real.c_str(), (std::string(folder) + "/link").c_str()), 0);

    for (const char* name : {"/link/alias.so", "/link/whole.so"}) {
        image_id addOn = load_add_on((std::string(folder) + name).c_str());
        ASSERT_GT(addOn, 0) << name;
        image_info info;
        ASSERT_EQ(get_image_info(addOn, &info), B_OK);
        EXPECT_EQ(info.name, resolved((real + "/addon.so").c_str())) << name;
        struct stat status;
        ASSERT_EQ(stat(info.name, &status), 0);
        EXPECT_EQ(info.device, status.st_dev);
        EXPECT_EQ(info.node, status.st_ino);
        for (const image_info& image : all_images())
            EXPECT_EQ(image.name, resolved(image.name));
        // Unloaded before the next name, which leads to the same file, so that each name gets its
        // own load.
        EXPECT_EQ(unload_add_on(addOn), B_OK);
    }
    // The folder comes last because remove refuses one that is not empty; for a link it takes the
    // link and not its target.
    for (const char* name : {"/link", "/real/whole.so", "/real/alias.so", "/real/addon.so", "/real"})
        remove((std::string(folder) + name).c_str());
    rmdir(folder);
}
