/*
 * Checks that the journal a document keeps on disk brings its lines and its undo steps back after
 * the editor is gone. Recorded ties a document to a TRecoveryJournal, which hears each step as the
 * document's listener and writes it to a file. TRecoveryFile reads the bytes of that file, and
 * Replay runs the events on a fresh document from the base text. TRecoveryFolder makes such files
 * and later finds the ones whose editor has ended. Each test works in a folder of its own.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "common/TempHome.h"
#include "editor/LyricsDocument.h"
#include "editor/RecoveryFolder.h"
#include "editor/RecoveryJournal.h"

namespace fs = std::filesystem;

namespace {

using Event = TJournalListener::Event;

// A file that cannot be opened gives an empty string, which TRecoveryFile::Read turns down.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A document whose journal is kept in a folder of its own, with a few steps
// of each event done on it.
struct Recorded {
    explicit Recorded(const std::string& name)
        : folder(test::temp_root() + "/" + name),
          journal(std::make_unique<TRecoveryJournal>(&document, folder))
    {
        document.Load(TLineVector{"[00:01:00]one", "two", "three"});
        document.SetListener(journal.get());
        journal->Restart({"/somewhere/song.lrc", 1, 2});
    }

    // Makes nine events: five steps applied, three undone and one redone. The two nudges of run 7
    // are two events but fold into one step, so with the typing and the delete-all undone, two
    // steps are left to undo.
    void Edit()
    {
        TJournalStep step;
        document.Change(TStepKind::Stamp, 1, 1, 1, {"[00:00:00]two"});
        document.Change(TStepKind::Nudge, 1, 1, 1, {"[00:00:01]two"}, 7);
        document.Change(TStepKind::Nudge, 1, 1, 1, {"[00:00:02]two"}, 7);
        document.Change(TStepKind::Typing, 2, 2, 1, {"three!", "four"}, 9);
        document.Undo(&step);
        document.Change(TStepKind::DeleteAll, 0, 0, 3, {"one", "two", "three"});
        document.Undo(&step);
        document.Redo(&step);
        document.Undo(&step);
    }

    // The journal is built from the document and the folder, so it is declared last: it is made
    // after them and destroyed before them.
    TLyricsDocument document;
    std::string folder;
    std::unique_ptr<TRecoveryJournal> journal;
};

} // namespace

TEST(RecoveryFile, ReplayGivesTheDocumentItsLinesAndItsJournal)
{
    Recorded recorded("replay");
    recorded.Edit();
    std::string path = recorded.journal->Path();
    ASSERT_FALSE(path.empty());

    TRecoveryFile content;
    ASSERT_TRUE(content.Read(read_bytes(path)));
    EXPECT_EQ(content.Origin(), (TRecoveryOrigin{"/somewhere/song.lrc", 1, 2}));
    EXPECT_EQ(content.Base(), (TLineVector{"[00:01:00]one", "two", "three"}));
    EXPECT_EQ(content.Events().size(), 9u);

    TLyricsDocument restored;
    EXPECT_EQ(content.Replay(&restored), 9u);
    EXPECT_EQ(restored.Lines(), recorded.document.Lines());
    EXPECT_TRUE(restored.IsModified());
    // The steps are its own again: undone one by one, as in the first one.
    TJournalStep step;
    int undone = 0;
    while (restored.Undo(&step) && recorded.document.Undo(&step)) {
        EXPECT_EQ(restored.Lines(), recorded.document.Lines());
        undone++;
    }
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(restored.Lines(), content.Base());
    EXPECT_TRUE(restored.Redo(&step));
}

TEST(RecoveryFile, StepsUndoneAfterASaveBeginAFileOfTheSavedText)
{
    Recorded recorded("saved");
    recorded.document.Change(TStepKind::Stamp, 0, 0, 1, {"[00:00:00]one"});
    recorded.document.SetModified(false);
    std::string before = recorded.journal->Path();
    recorded.journal->Restart({"/somewhere/song.lrc", 1, 2});
    EXPECT_FALSE(fs::exists(before));

    TJournalStep step;
    // The undone step was applied before the restart, so the new file holds an undo without the
    // matching apply. The event carries its step, so Replay can still take it back from the saved
    // text.
    ASSERT_TRUE(recorded.document.Undo(&step));
    TRecoveryFile content;
    ASSERT_TRUE(content.Read(read_bytes(recorded.journal->Path())));
    EXPECT_EQ(content.Base(), (TLineVector{"[00:00:00]one", "two", "three"}));
    TLyricsDocument restored;
    EXPECT_EQ(content.Replay(&restored), 1u);
    EXPECT_EQ(restored.Lines(), recorded.document.Lines());

    // New content drops what was kept: the next step begins from it.
    before = recorded.journal->Path();
    recorded.document.Load(TLineVector{"other"});
    EXPECT_FALSE(fs::exists(before));
    EXPECT_TRUE(recorded.journal->Path().empty());
    recorded.document.Change(TStepKind::Typing, 0, 0, 1, {"others"});
    ASSERT_TRUE(content.Read(read_bytes(recorded.journal->Path())));
    EXPECT_EQ(content.Base(), TLineVector{"other"});
}

TEST(RecoveryFile, ADamagedFileGivesWhatItsWholeRecordsHold)
{
    Recorded recorded("damaged");
    recorded.Edit();
    const std::string whole = read_bytes(recorded.journal->Path());
    TRecoveryFile full;
    ASSERT_TRUE(full.Read(whole));

    // Cut at every byte: the events read are the first ones, each whole, and
    // their replay gives the document they gave then.
    size_t lastCount = 0;
    for (size_t length = 0; length <= whole.size(); length++) {
        TRecoveryFile cut;
        // Read fails until all that stands before the records is whole; from there on, a longer
        // cut never gives fewer events.
        if (!cut.Read(std::string_view(whole).substr(0, length)))
            continue;
        ASSERT_GE(cut.Events().size(), lastCount);
        lastCount = cut.Events().size();
        for (size_t i = 0; i < cut.Events().size(); i++)
            ASSERT_EQ(cut.Events()[i].step, full.Events()[i].step);
        TLyricsDocument restored;
        EXPECT_EQ(cut.Replay(&restored), cut.Events().size());
        EXPECT_EQ(cut.Records(cut.Events().size()).size(),
            full.Records(cut.Events().size()).size());
    }
    EXPECT_EQ(lastCount, full.Events().size());

    struct Case {
        const char* name;
        std::string bytes;
        bool header;
        size_t events;
    };
    std::string flipped = whole;
    // The tenth byte from the end lies in the ninth record, so the eight before it are still read.
    flipped[whole.size() - 10] ^= 0x40;
    // Records(9) is the bytes of all nine records, so the rest of the file is what stands before
    // the first.
    const size_t headerSize = whole.size() - full.Records(9).size();
    std::string longPath = whole;
    longPath[8] = char(0xff), longPath[9] = char(0xff), longPath[10] = char(0xff);
    // The length 5 is given because the bytes begin with a zero, at which a plain C string would
    // end. The record stands before the nine real ones, so none of them is reached.
    std::string longRecord = whole.substr(0, headerSize) + std::string("\0\xff\xff\xff\xff", 5)
        + whole.substr(headerSize);
    const Case cases[] = {
        {"empty", "", false, 0},
        {"garbage", std::string(4096, '\x5a'), false, 0},
        {"a path longer than the file", longPath, false, 0},
        {"a byte of the last record changed", flipped, true, 8},
        {"a record longer than the file", longRecord, true, 0},
        {"garbage after the records", whole + std::string(300, '\x01'), true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRecoveryFile read;
        // Read answers for the header alone: damage further on still gives true, with the events
        // that stand before it.
        EXPECT_EQ(read.Read(c.bytes), c.header);
        EXPECT_EQ(read.Events().size(), c.events);
    }
}

TEST(RecoveryFile, TheJournalIsPrivateHeldWhileOpenAndLeftWhenItGoes)
{
    auto recorded = std::make_unique<Recorded>("folder");
    TRecoveryFolder folder(recorded->folder);
    EXPECT_TRUE(folder.Left().empty());
    recorded->Edit();
    std::string path = recorded->journal->Path();
    struct stat info;
    ASSERT_EQ(stat(recorded->folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Written at once: every step is in the file before the next one comes.
    TRecoveryFile content;
    ASSERT_TRUE(content.Read(read_bytes(path)));
    EXPECT_EQ(content.Events().size(), 9u);
    EXPECT_TRUE(folder.Left().empty()) << "an editor that runs holds its file";

    // The journal's end leaves its file in place and gives up the hold on it, as when an editor
    // ends.
    recorded->journal.reset();
    std::vector<TLeftRecovery> left = folder.Left();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Path(), path);
    EXPECT_TRUE(folder.Left().empty()) << "a file offered is held meanwhile";
    left[0].Remove();
    left.clear();
    EXPECT_TRUE(folder.Left().empty());
    EXPECT_FALSE(fs::exists(path));
}

// A start that clears what ended editors left may come upon a file while
// another editor makes it: the file is then made under another name, never lost.
TEST(RecoveryFile, AFileBeingMadeWhileAnotherStartClearsTheFolderIsMadeWhole)
{
    TRecoveryFolder folder(test::temp_root() + "/busy");
    int file = -1;
    std::string path;
    ASSERT_TRUE(folder.Create("first", &file, &path));
    close(file);
    std::atomic<bool> making{true};
    std::thread clearing([&] {
        // Clears without a pause, so that removals can fall between the steps of making a file.
        while (making)
            folder.RemoveLeftTemporaries();
    });
    int failed = 0;
    for (int i = 0; i < 2000; i++) {
        // Failures are counted, not asserted: leaving the test here would destroy a thread that
        // has not been joined, which ends the program.
        if (!folder.Create("whole", &file, &path)) {
            failed++;
            continue;
        }
        EXPECT_EQ(read_bytes(path), "whole");
        // Create hands over an open file, so each round closes its own, or 2000 of them would pile
        // up.
        close(file);
        fs::remove(path);
    }
    making = false;
    clearing.join();
    EXPECT_EQ(failed, 0);
}
