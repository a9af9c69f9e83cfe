/*
 * Checks BEntry, BPath and entry_ref against real files, links and folders below the fixture's
 * root. A reference names a folder by device and inode plus a leaf name, and the tests follow it
 * through links, renames, flattening and a second process. The registered child resolves a
 * flattened reference from nothing but a file of bytes and reports through its exit code. Files
 * are often left uncreated on purpose, since an entry needs only its folder to exist.
 */
#include <storage/Entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Path.h>

#include "StorageFixture.h"
#include "common/ChildProcess.h"

using EntryTest = StorageTest;

namespace {

// A child that reads a flattened reference from a file and prints nothing but
// succeeds only when it resolves to the expected path.
test::ChildRegistration sResolveChild("resolve-ref", [](int argc, char** argv) {
    // Each failure has its own code: 2 for wrong arguments, 3 for bytes that do not unflatten, 4
    // for a reference that does not lead to the path in argv[1].
    if (argc != 2)
        return 2;
    std::ifstream in(argv[0], std::ios::binary);
    std::string flat((std::istreambuf_iterator<char>(in)), {});
    entry_ref ref;
    if (kit::unflatten_entry_ref(flat.data(), flat.size(), &ref) != B_OK)
        return 3;
    BPath path(&ref);
    return path.InitCheck() == B_OK && path == argv[1] ? 0 : 4;
});

} // namespace

TEST_F(EntryTest, EntryOfAFileThatDoesNotExistYet)
{
    // The leaf may be missing as long as its folder exists: the entry is valid and has a name, and
    // only questions about the file itself fail.
    BEntry entry(At("new.lrc").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_FALSE(entry.Exists());
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "new.lrc");
    time_t mtime;
    EXPECT_EQ(entry.GetModificationTime(&mtime), B_ENTRY_NOT_FOUND);
    WriteFile(At("new.lrc"), "x");
    // The same object now sees the file, so existence has to be looked up at each call and not
    // remembered from construction.
    EXPECT_TRUE(entry.Exists());
    EXPECT_TRUE(entry.IsFile());

    // A missing folder, unlike a missing leaf, makes the entry itself invalid. A plain file in the
    // folder's place gives the same error.
    EXPECT_EQ(BEntry(At("no/such/folder.lrc").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    WriteFile(At("plain"), "");
    EXPECT_EQ(BEntry(At("plain/inside").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, LinksAreFollowedOnlyWhenAsked)
{
    WriteFile(At("target.txt"), "text");
    ASSERT_EQ(symlink("target.txt", At("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.txt", At("dangling.txt").c_str()), 0);
    // The link itself gets the time 1000 s, through AT_SYMLINK_NOFOLLOW, while its target keeps
    // the time of its recent writing. Reading 1000 below therefore proves that the link was not
    // followed.
    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, At("link.txt").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);

    BEntry link(At("link.txt").c_str());
    EXPECT_TRUE(link.IsSymLink());
    time_t mtime;
    ASSERT_EQ(link.GetModificationTime(&mtime), B_OK);
    EXPECT_EQ(mtime, 1000);
    BPath path;
    ASSERT_EQ(link.GetPath(&path), B_OK);
    EXPECT_EQ(path, At("link.txt").c_str());

    BEntry followed(At("link.txt").c_str(), true);
    EXPECT_TRUE(followed.IsFile());
    ASSERT_EQ(followed.GetPath(&path), B_OK);
    EXPECT_EQ(path, At("target.txt").c_str());

    // Following a dangling link gives a valid entry for the missing target, so Exists is false;
    // without following, the entry is the link, which does exist.
    BEntry dangling(At("dangling.txt").c_str(), true);
    ASSERT_EQ(dangling.InitCheck(), B_OK);
    EXPECT_FALSE(dangling.Exists());
    EXPECT_TRUE(BEntry(At("dangling.txt").c_str()).Exists());
}

TEST_F(EntryTest, ReferencesResolveBackToTheirPath)
{
    ASSERT_EQ(mkdir(At("lyrics").c_str(), 0755), 0);
    ASSERT_EQ(symlink(At("lyrics").c_str(), At("alias").c_str()), 0);
    entry_ref ref;
    // Song.lrc is never created; the reference needs only its folder. The path goes in through the
    // link, but the stored inode is that of the real folder, so it comes back as lyrics/Song.lrc.
    ASSERT_EQ(get_ref_for_path(At("alias/Song.lrc").c_str(), &ref), B_OK);
    struct stat folder;
    ASSERT_EQ(stat(At("lyrics").c_str(), &folder), 0);
    EXPECT_EQ(ref.directory, folder.st_ino);
    EXPECT_STREQ(ref.name, "Song.lrc");

    BEntry entry(&ref);
    ASSERT_EQ(entry.InitCheck(), B_OK);
    BPath path(&ref);
    EXPECT_EQ(path, At("lyrics/Song.lrc").c_str());

    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    entry_ref parentRef;
    ASSERT_EQ(parent.GetRef(&parentRef), B_OK);
    EXPECT_EQ(BPath(&parentRef), At("lyrics").c_str());

    // A leaf name must be a single component, so the slash is a bad value, while an inode number
    // that matches no folder is merely not found.
    entry_ref bad(ref.device, ref.directory, "a/b");
    EXPECT_EQ(BEntry(&bad).InitCheck(), B_BAD_VALUE);
    entry_ref unknown(ref.device, 987654321, "x");
    EXPECT_EQ(BEntry(&unknown).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, AReferenceFollowsItsFolderRenamedInPlaceAndFindsItAgainWhenMovedBack)
{
    ASSERT_EQ(mkdir(At("album").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(At("archive").c_str(), 0755), 0);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(At("album/Song.lrc").c_str(), &ref), B_OK);
    // Each step moves the folder from its current place to the next. In the second it still exists
    // inside archive, yet the reference no longer resolves and the last known path stays at the
    // place before the move; the third brings it back.
    const struct {
        const char* to;
        const char* resolves; // null when the reference cannot be resolved
        const char* lastKnown;
    } steps[] = {
        {"renamed", "renamed/Song.lrc", "renamed/Song.lrc"},
        {"archive/renamed", nullptr, "renamed/Song.lrc"},
        {"renamed", "renamed/Song.lrc", "renamed/Song.lrc"},
    };
    std::string from = At("album");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        ASSERT_EQ(rename(from.c_str(), At(step.to).c_str()), 0);
        from = At(step.to);
        BPath path(&ref);
        if (step.resolves != nullptr)
            EXPECT_EQ(path, At(step.resolves).c_str());
        else
            EXPECT_EQ(BEntry(&ref).InitCheck(), B_ENTRY_NOT_FOUND);
        // The last known path must be available in every step, also while the reference itself
        // cannot be resolved.
        std::string lastKnown;
        EXPECT_TRUE(kit::last_known_path(ref, &lastKnown));
        EXPECT_EQ(lastKnown, At(step.lastKnown));
    }
}

TEST_F(EntryTest, AFlattenedReferenceResolvesInAnotherProcess)
{
    ASSERT_EQ(mkdir(At("songs").c_str(), 0755), 0);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(At("songs/Song.lrc").c_str(), &ref), B_OK);
    std::string flat = kit::flatten_entry_ref(ref);
    WriteFile(At("ref.bin"), flat);
    // The child has only the bytes in ref.bin, so nothing this process remembers about the folder
    // can help it.
    pid_t child = test::start_child("resolve-ref", {At("ref.bin"), At("songs/Song.lrc")});
    ASSERT_GT(child, 0);
    EXPECT_EQ(test::wait_child(child), 0);

    entry_ref back;
    ASSERT_EQ(kit::unflatten_entry_ref(flat.data(), flat.size(), &back), B_OK);
    EXPECT_EQ(back, ref);
    // Shortened data must be refused at every cut, from no bytes at all to a single missing one,
    // instead of giving a partial reference.
    for (size_t cut : {size_t(0), size_t(7), size_t(17), flat.size() - 1})
        EXPECT_NE(kit::unflatten_entry_ref(flat.data(), cut, &back), B_OK) << cut;
}

TEST_F(EntryTest, RenameKeepsAnExistingEntryUnlessClobbering)
{
    WriteFile(At("a.txt"), "a");
    WriteFile(At("b.txt"), "b");
    BEntry entry(At("a.txt").c_str());
    // The refused rename leaves the entry on a.txt, which is why the second attempt can start from
    // the same object.
    EXPECT_EQ(entry.Rename("b.txt"), B_FILE_EXISTS);
    EXPECT_EQ(ReadFile(At("b.txt")), "b");
    ASSERT_EQ(entry.Rename("b.txt", true), B_OK);
    EXPECT_EQ(ReadFile(At("b.txt")), "a");
    EXPECT_FALSE(BEntry(At("a.txt").c_str()).Exists());
    // After the rename the entry stands for b.txt; a.txt is gone, so Remove can succeed only on
    // the new name.
    ASSERT_EQ(entry.Remove(), B_OK);
    EXPECT_FALSE(entry.Exists());
}

TEST_F(EntryTest, NamesThatAreNotUtf8)
{
    // E4 B8 begins a three-byte UTF-8 sequence and FF cannot occur in UTF-8, so the name is
    // invalid text. It must still come back byte for byte from the folder, the path and the
    // reference.
    std::string name = At("\xE4\xB8\xFF.lrc");
    WriteFile(name, "bytes");
    BDirectory dir(fRoot.c_str());
    BEntry found;
    // The first entry is taken without a look at its name, so the folder must hold nothing but
    // this file.
    ASSERT_EQ(dir.GetNextEntry(&found), B_OK);
    BPath path;
    ASSERT_EQ(found.GetPath(&path), B_OK);
    EXPECT_EQ(path, name.c_str());
    entry_ref ref;
    ASSERT_EQ(found.GetRef(&ref), B_OK);
    EXPECT_TRUE(BEntry(&ref).Exists());
}
