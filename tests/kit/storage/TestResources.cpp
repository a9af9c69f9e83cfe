/*
 * Checks loading add-ons, finding them in the image list and reading the resources packed into
 * their files. The main test walks the whole path: load, look up the file name by image id, open
 * that file as resources, compare the contents with their sources, then fetch symbols and unload.
 * The others feed in files without resources, deliberately damaged copies of the add-on, and
 * manifests for the external packer program.
 */
#include <storage/Resources.h>

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include <storage/File.h>
#include <storage/Image.h>

#include "StorageFixture.h"

extern char** environ;

using ResourcesTest = StorageTest;

namespace {

std::string canonical(const char* path)
{
    // Given a null buffer, realpath allocates the result, so it must be freed here. A path that
    // can't be resolved becomes an empty string.
    char* resolved = realpath(path, nullptr);
    std::string result = resolved != nullptr ? resolved : "";
    free(resolved);
    return result;
}

std::string as_string(const void* data, size_t size)
{
    // The marker keeps a missing resource apart from one that exists but holds no bytes.
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : "<none>";
}

status_t resources_of(const std::string& path, BResources* resources)
{
    // The file object ends with this function while callers go on reading, so the resources must
    // not depend on it staying open.
    BFile file(path.c_str(), B_READ_ONLY);
    return resources->SetTo(&file);
}

// Runs the packer and waits for it. The result is its exit code, or -1 when it could not be
// started or was ended by a signal, so a crash can't pass for the expected code 1.
int run_packer(const std::string& manifest, const std::string& output)
{
    const char* argv[] = {RESOURCE_PACKER_PATH, manifest.c_str(), output.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(ResourcesTest, AnAddOnIsFoundByImageInfoAndItsResourcesRead)
{
    image_id addOn = load_add_on(TEST_ADDON_PATH);
    ASSERT_GT(addOn, 0);
    // Loading the same file again returns the same id but counts as a second load. One unload
    // leaves the image usable; the unload at the end of the test is the one that makes the id
    // invalid.
    EXPECT_EQ(load_add_on(TEST_ADDON_PATH), addOn);
    EXPECT_EQ(unload_add_on(addOn), B_OK);

    image_info info;
    // The cookie carries the position from call to call and starts at 0. The first image is
    // expected to be the program itself.
    int32 cookie = 0;
    ASSERT_EQ(get_next_image_info(0, &cookie, &info), B_OK);
    EXPECT_EQ(info.type, B_APP_IMAGE);
    EXPECT_EQ(std::string(info.name), canonical(test::self_path().c_str()));
    std::string found;
    // The first image has already been fetched, so the loop examines before it advances.
    do {
        if (info.id == addOn) {
            EXPECT_EQ(info.type, B_ADD_ON_IMAGE);
            found = info.name;
        }
    } while (get_next_image_info(0, &cookie, &info) == B_OK);
    ASSERT_EQ(found, canonical(TEST_ADDON_PATH));

    BResources resources;
    ASSERT_EQ(resources_of(found, &resources), B_OK);
    EXPECT_EQ(resources.CountResources(), 4);
    size_t size = 0;
    const void* text = resources.LoadResource(B_STRING_TYPE, 3000, &size);
    EXPECT_EQ(as_string(text, size), ReadFile(TEST_ADDON_SOURCES "/builtin.llt"));
    const void* image = resources.LoadResource(B_RAW_TYPE, "TBSave", &size);
    EXPECT_EQ(as_string(image, size), ReadFile(TEST_ADDON_SOURCES "/save.png"));
    EXPECT_TRUE(resources.HasResource(B_RAW_TYPE, 1000));
    EXPECT_TRUE(resources.HasResource(B_RAW_TYPE, "TBOpen"));
    EXPECT_TRUE(resources.HasResource(B_RAW_TYPE, -5));
    // The type is part of the key: id 1000 exists as raw data but not as a string.
    EXPECT_FALSE(resources.HasResource(B_STRING_TYPE, 1000));
    EXPECT_FALSE(resources.HasResource(B_STRING_TYPE, ""));
    EXPECT_EQ(resources.LoadResource(B_RAW_TYPE, 1002, &size), nullptr);
    const char* name = nullptr;
    ASSERT_TRUE(resources.GetResourceInfo(B_RAW_TYPE, 1001, &name, &size));
    EXPECT_STREQ(name, "TBSave");
    int32 id = 0;
    ASSERT_TRUE(resources.GetResourceInfo(B_RAW_TYPE, "Empty", &id, &size));
    EXPECT_EQ(id, -5);
    // An empty resource is still found and reports its id; only its size is 0.
    EXPECT_EQ(size, 0u);

    void* function = nullptr;
    ASSERT_EQ(get_image_symbol(addOn, "test_addon_answer", B_SYMBOL_TYPE_TEXT, &function), B_OK);
    EXPECT_EQ(reinterpret_cast<int (*)()>(function)(), 42);
    void* value = nullptr;
    ASSERT_EQ(get_image_symbol(addOn, "test_addon_value", B_SYMBOL_TYPE_DATA, &value), B_OK);
    EXPECT_EQ(*static_cast<int*>(value), 7);
    // Asking for a data symbol as text counts as a missing symbol, not as a different error.
    EXPECT_EQ(get_image_symbol(addOn, "test_addon_value", B_SYMBOL_TYPE_TEXT, &value),
        B_MISSING_SYMBOL);
    EXPECT_EQ(get_image_symbol(addOn, "no_such_symbol", B_SYMBOL_TYPE_ANY, &value),
        B_MISSING_SYMBOL);
    EXPECT_EQ(unload_add_on(addOn), B_OK);
    EXPECT_EQ(unload_add_on(addOn), B_BAD_IMAGE_ID);
}

TEST_F(ResourcesTest, AddOnLoadingReportsWhatWentWrong)
{
    WriteFile(At("text.so"), "not a shared object");
    EXPECT_EQ(load_add_on(At("missing.so").c_str()), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(load_add_on(At("text.so").c_str()), B_NOT_AN_EXECUTABLE);
    EXPECT_EQ(load_add_on(fRoot.c_str()), B_NOT_AN_EXECUTABLE);
    image_info info;
    int32 cookie = 0;
    EXPECT_EQ(get_next_image_info(getpid() + 100000, &cookie, &info), B_BAD_TEAM_ID);
    // A cookie far beyond the number of images ends the walk with B_BAD_VALUE.
    cookie = 1 << 30;
    EXPECT_EQ(get_next_image_info(0, &cookie, &info), B_BAD_VALUE);
}

TEST_F(ResourcesTest, FilesWithoutResourcesHaveNone)
{
    BResources resources;
    // A valid program without a resource section is no error and just has a count of 0, while a
    // file that isn't a program gives B_BAD_DATA.
    EXPECT_EQ(resources_of(test::self_path(), &resources), B_OK);
    EXPECT_EQ(resources.CountResources(), 0);
    WriteFile(At("text"), "plain text, not a program");
    EXPECT_EQ(resources_of(At("text"), &resources), B_BAD_DATA);
    EXPECT_EQ(resources.LoadResource(B_STRING_TYPE, 3000, nullptr), nullptr);
    // The file fails to open, and SetTo rejects the uninitialised file object rather than passing
    // on the open error.
    EXPECT_EQ(resources_of(At("missing"), &resources), B_BAD_VALUE);
    BFile writeOnly(At("text").c_str(), B_WRITE_ONLY);
    EXPECT_EQ(resources.SetTo(&writeOnly), B_BAD_VALUE);
}

TEST_F(ResourcesTest, DamagedFilesHaveNoResourcesAndNothingCrashes)
{
    const std::string original = ReadFile(TEST_ADDON_PATH);
    // The table is located by its magic, and the damages below are placed relative to it. Without
    // this check a missing magic would make those offsets meaningless.
    size_t table = original.find("KITRES01");
    ASSERT_NE(table, std::string::npos);
    auto put32 = [](std::string* bytes, size_t at, uint32 value) {
        std::memcpy(&(*bytes)[at], &value, sizeof(value));
    };
    struct Damage {
        const char* name;
        std::function<void(std::string*)> apply;
    };
    // Offsets 0x28, 0x3A and 0x3E are fields of the 64-bit ELF header. In the table, the count
    // follows the 8-byte magic and entries of 24 bytes start at 16. The repeated key copies the
    // first 8 bytes of entry 0, at table + 16, over those of entry 1, at table + 40. Cutting to 40
    // bytes ends the file just before the header field at 0x28.
    const std::vector<Damage> damages = {
        {"section headers past the end", [&](std::string* b) { put32(b, 0x28, 0x7FFFFFF0); }},
        {"wrong header entry size", [&](std::string* b) { (*b)[0x3A] = 0x10; }},
        {"name table index out of range", [&](std::string* b) { (*b)[0x3E] = char(0xF0); }},
        {"resource count too large", [&](std::string* b) { put32(b, table + 8, 0xFFFFFFFF); }},
        {"data past the section", [&](std::string* b) { put32(b, table + 16 + 20, 0x7FFFFFFF); }},
        {"name past the section", [&](std::string* b) { put32(b, table + 16 + 8, 0xFFFFFFF0); }},
        {"magic changed", [&](std::string* b) { (*b)[table] = 'X'; }},
        {"a type and id repeated",
            [&](std::string* b) { b->replace(table + 16 + 24, 8, b->substr(table + 16, 8)); }},
        {"cut inside the header", [&](std::string* b) { b->resize(40); }},
        {"cut before the section headers", [&](std::string* b) { b->resize(b->size() / 2); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from an intact copy, so that a failure points to one cause.
        std::string bytes = original;
        damage.apply(&bytes);
        WriteFile(At("damaged.so"), bytes);
        BResources resources;
        EXPECT_EQ(resources_of(At("damaged.so"), &resources), B_BAD_DATA);
        EXPECT_EQ(resources.CountResources(), 0);
        EXPECT_EQ(resources.LoadResource(B_STRING_TYPE, 3000, nullptr), nullptr);
    }
}

TEST_F(ResourcesTest, ThePackerRefusesBadManifests)
{
    WriteFile(At("data.bin"), "bytes");
    struct Case {
        const char* name;
        const char* manifest;
        int exitCode;
    };
    // A manifest line has four fields: type, id, name or "-", and file. The good case comes with a
    // comment and an empty line, which are skipped. The id 4294967296 is 2 to the power of 32, one
    // more than 32 bits can hold.
    const Case cases[] = {
        {"good", "# comment\n\nCSTR 1 - data.bin\nRAWT 2 Two data.bin\n", 0},
        {"short type", "CST 1 - data.bin\n", 1},
        {"id not a number", "CSTR one - data.bin\n", 1},
        {"id too large", "CSTR 4294967296 - data.bin\n", 1},
        {"missing field", "CSTR 1 data.bin\n", 1},
        {"extra field", "CSTR 1 - data.bin more\n", 1},
        {"missing file", "CSTR 1 - nothing.bin\n", 1},
        {"same id twice", "CSTR 1 - data.bin\nCSTR 1 - data.bin\n", 1},
        {"same name twice", "RAWT 1 A data.bin\nRAWT 2 A data.bin\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(At("manifest.txt"), c.manifest);
        EXPECT_EQ(run_packer(At("manifest.txt"), At("out.pack")), c.exitCode);
    }
}
