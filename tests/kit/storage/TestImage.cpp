#include <storage/Image.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Resolving a path goes through here, so that a test can count how often the
// images' files are looked at.
namespace {
std::atomic<int> sResolved{0};
}

extern "C" char* realpath(const char* path, char* resolved)
{
    using Resolve = char* (*)(const char*, char*);
    static const auto next = reinterpret_cast<Resolve>(dlsym(RTLD_NEXT, "realpath"));
    sResolved++;
    return next(path, resolved);
}

namespace {

std::vector<image_info> all_images()
{
    std::vector<image_info> images;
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
