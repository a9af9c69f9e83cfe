/*
 * Runs load_lyrics, write_lyrics and lyrics_fname on real files below the test's temporary root
 * and compares raw bytes, statuses and folder contents. The helpers prepare a file, turn its path
 * into an entry_ref or TLyricsInfo for the calls under test, then read the result back by other
 * means than the lyrics code. Each test uses file names of its own, so none depends on what
 * another left behind.
 */
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <storage/Node.h>
#include <storage/NodeInfo.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/TempHome.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsName.h"
#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsWriter.h"

namespace {

using Lines = std::list<std::string>;

std::string in_home(const std::string& name)
{
    return test::temp_root() + "/" + name;
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the path again. Existing content is truncated.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that can't be opened also gives "",
    // so an empty result alone does not prove that the file exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

entry_ref ref_for(const std::string& path)
{
    entry_ref ref;
    // A ref needs the folder to exist but not the file itself, which lets tests ask for missing
    // files. This is EXPECT because a fatal ASSERT can't be used in a function that returns a
    // value.
    EXPECT_EQ(BEntry(path.c_str()).GetRef(&ref), B_OK) << path;
    return ref;
}

TLyricsInfo info_for(const std::string& path, int32 crType, int32 encoding)
{
    TLyricsInfo info;
    info.crType = crType;
    info.encoding = encoding;
    info.ref = ref_for(path);
    return info;
}

std::string type_of(const std::string& path)
{
    BNode node(path.c_str());
    char type[B_MIME_TYPE_LENGTH] = "";
    // No file, or a file without a type, gives "".
    if (BNodeInfo(&node).GetType(type) != B_OK)
        return "";
    return type;
}

bool set_type(const std::string& path, const char* type)
{
    BNode node(path.c_str());
    return BNodeInfo(&node).SetType(type) == B_OK;
}

// Names come in readdir order, which is unspecified, so compare the whole vector only when one
// entry is expected.
std::vector<std::string> folder_entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

TEST(LoadLyrics, ReadsTheWholeFile)
{
    const std::string path = in_home("song.txt");
    write_bytes(path, "[00:01:00]\x89\xCC\x8E\x8C\r\nline two\r\n");
    Lines lines{"stale"};
    int32 crType = -1;
    int32 encoding = -1;
    ASSERT_TRUE(load_lyrics(ref_for(path), &lines, &crType, &encoding, 4));
    // The four Shift-JIS bytes come back as six bytes of UTF-8. The call passed 4 as its encoding,
    // and the loader reports 1, the one it found; crType 1 stands for CR LF.
    EXPECT_EQ(lines, (Lines{"[00:01:00]\xE6\xAD\x8C\xE8\xA9\x9E", "line two"}));
    EXPECT_EQ(crType, 1);
    EXPECT_EQ(encoding, 1);

    // An empty file is a success: the two lines and the values 1 and 1 from the load above must be
    // replaced by no lines, 0 and 0.
    write_bytes(path, "");
    ASSERT_TRUE(load_lyrics(ref_for(path), &lines, &crType, &encoding, 4));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(crType, 0);
    EXPECT_EQ(encoding, 0);
}

TEST(LoadLyrics, AFileThatCannotBeOpenedChangesNothing)
{
    // Both paths have a valid ref because their parent exists, so it is the load that has to fail:
    // one names nothing, the other a directory.
    mkdir(in_home("folder").c_str(), 0777);
    for (const std::string& path : {in_home("missing.txt"), in_home("folder")}) {
        Lines lines{"kept"};
        int32 crType = 9;
        int32 encoding = 9;
        entry_ref ref = ref_for(path);
        EXPECT_FALSE(load_lyrics(ref, &lines, &crType, &encoding, 4)) << path;
        EXPECT_EQ(lines, Lines{"kept"});
        EXPECT_EQ(crType, 9);
        EXPECT_EQ(encoding, 9);
    }
}

TEST(WriteLyrics, WritesExactlyTheDocumentsBytes)
{
    const std::string path = in_home("new.lrc");
    // The old content is longer than the new, so a write that did not shorten the file would leave
    // a tail behind.
    write_bytes(path, "old content that is longer than the new one\n");
    ASSERT_EQ(write_lyrics({"a", "b"}, info_for(path, 1, 0)), B_OK);
    EXPECT_EQ(file_bytes(path), "a\r\nb\r\n");
    ASSERT_EQ(write_lyrics({}, info_for(path, 1, 0)), B_OK);
    EXPECT_EQ(file_bytes(path), "");
    // One empty line is not the same document as no lines: it writes a single line feed, while the
    // empty list above writes no bytes.
    ASSERT_EQ(write_lyrics({""}, info_for(path, 0, 0)), B_OK);
    EXPECT_EQ(file_bytes(path), "\n");
}

TEST(WriteLyrics, CreatesAMissingFileTypedAsPlainText)
{
    const std::string path = in_home("created.lrc");
    TLyricsInfo info;
    info.crType = 0;
    info.encoding = 1;
    ASSERT_EQ(BEntry(path.c_str()).GetRef(&info.ref), B_OK);
    // The lines are UTF-8 in memory and encoding 1 turns them back into Shift-JIS: six bytes
    // become four, plus the line feed for crType 0.
    ASSERT_EQ(write_lyrics({"\xE6\xAD\x8C\xE8\xA9\x9E"}, info), B_OK);
    EXPECT_EQ(file_bytes(path), "\x89\xCC\x8E\x8C\n");
    if (!set_type(in_home("probe"), "text/plain") && !set_type(path, "text/plain"))
        GTEST_SKIP() << "this file system keeps no types";
    EXPECT_EQ(type_of(path), "text/plain");
}

TEST(WriteLyrics, KeepsTheFilesTypeAndPermissions)
{
    const std::string path = in_home("typed.lrc");
    write_bytes(path, "old\n");
    // 0640 is not what a new file gets under the usual umask, so a writer that replaces the file
    // without copying its mode is noticed.
    chmod(path.c_str(), 0640);
    // Not every file system stores types; the type is compared below only if it could be set here.
    bool typed = set_type(path, "text/x-lyrics");
    ASSERT_EQ(write_lyrics({"new"}, info_for(path, 0, 0)), B_OK);
    EXPECT_EQ(file_bytes(path), "new\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    if (typed) {
        EXPECT_EQ(type_of(path), "text/x-lyrics");
    }
}

TEST(WriteLyrics, WritesThroughALinkToItsFile)
{
    const std::string target = in_home("real.lrc");
    const std::string link = in_home("link.lrc");
    write_bytes(target, "old\n");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(write_lyrics({"new"}, info_for(link, 0, 0)), B_OK);
    EXPECT_EQ(file_bytes(target), "new\n");
    struct stat info;
    // lstat looks at the link itself. If the writer had put a new file in the link's place, the
    // target would still read "old" and this would report a regular file.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(WriteLyrics, AFailedWriteReportsItAndLeavesEverythingAsItWas)
{
    const std::string folder = in_home("songs");
    mkdir(folder.c_str(), 0777);
    const std::string blocker = folder + "/song.lrc";
    mkdir(blocker.c_str(), 0777);
    // A directory with something in it can be neither opened for writing nor replaced by renaming
    // a file over it, so the write has to fail.
    write_bytes(blocker + "/inside", "keep");

    EXPECT_NE(write_lyrics({"a"}, info_for(blocker, 0, 0)), B_OK);
    EXPECT_EQ(file_bytes(blocker + "/inside"), "keep");
    // The single entry also shows that no temporary file stays behind after the failure.
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"song.lrc"});

    TLyricsInfo nowhere;
    nowhere.ref = entry_ref(0, 0, "gone.lrc");
    EXPECT_NE(write_lyrics({"a"}, nowhere), B_OK);
}

TEST(LyricsFile, LoadingAndSavingAgainGivesTheSameBytes)
{
    const std::string path = in_home("round.lrc");
    // Mixes JIS escapes, an empty line and both tag forms. Saving uses the crType and encoding
    // that loading reported, so a wrong guess in either would change the bytes.
    const std::string bytes = "[00:01]\x1B$B2N;l\x1B(B\n\n[00:02:50]x\n";
    write_bytes(path, bytes);
    Lines lines;
    int32 crType = -1;
    int32 encoding = -1;
    ASSERT_TRUE(load_lyrics(ref_for(path), &lines, &crType, &encoding, 4));
    ASSERT_EQ(write_lyrics(lines, info_for(path, crType, encoding)), B_OK);
    EXPECT_EQ(file_bytes(path), bytes);
}

TEST(LyricsFname, PrefersAnExistingLrcBesideTheSong)
{
    const std::string music = in_home("music");
    // The dot in this folder's name must not pass for the start of an extension: cutting
    // "music.old/Song" at its last dot would give "music.txt" instead of "music.old/Song.txt".
    const std::string old = in_home("music.old");
    mkdir(music.c_str(), 0777);
    mkdir(old.c_str(), 0777);
    EXPECT_EQ(lyrics_fname((music + "/Song.mp3").c_str()), music + "/Song.txt");
    EXPECT_EQ(lyrics_fname((music + "/Song").c_str()), music + "/Song.txt");
    EXPECT_EQ(lyrics_fname((old + "/Song").c_str()), old + "/Song.txt");

    // Existence is enough: these .lrc files are empty, yet from here on they win over .txt.
    write_bytes(music + "/Song.lrc", "");
    write_bytes(old + "/Song.lrc", "");
    EXPECT_EQ(lyrics_fname((music + "/Song.mp3").c_str()), music + "/Song.lrc");
    EXPECT_EQ(lyrics_fname((music + "/Song").c_str()), music + "/Song.lrc");
    EXPECT_EQ(lyrics_fname((old + "/Song").c_str()), old + "/Song.lrc");

    // A link counts as an entry even when what it names is gone.
    ASSERT_EQ(symlink("/nowhere", (music + "/Dangling.lrc").c_str()), 0);
    EXPECT_EQ(lyrics_fname((music + "/Dangling.ogg").c_str()), music + "/Dangling.lrc");
    EXPECT_EQ(lyrics_fname(nullptr), ".txt");
}

} // namespace
