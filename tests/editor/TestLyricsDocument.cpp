/*
 * Checks how a document's changes become journal steps that can be undone, redone, folded and
 * written out as records. Change replaces a range of lines and records a step; Undo and Redo move
 * through those steps and put the lines back. One table of edits serves both the test of undo and
 * redo and the test of records, so a new row is tried in both. Other tests cover the journal's
 * memory limit, random changes, and the marks on changed lines.
 */
#include "editor/LyricsDocument.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// vec({}) is a document without lines, which is not the same as vec({""}), a document of one empty
// line.
TLineVector vec(std::initializer_list<const char*> texts)
{
    return TLineVector(texts.begin(), texts.end());
}

// Tells what each client and the listener heard, in order.
struct Recorder : TLyricsDocumentClient, TJournalListener {
    void LinesReplaced(int32 first, int32 removed, int32 inserted) override
    {
        heard.push_back("replaced " + std::to_string(first) + " " + std::to_string(removed) + " "
            + std::to_string(inserted));
    }
    void StepEvent(Event event, const TJournalStep& step) override
    {
        // Indexed by the value of Event, so the names have to stand in the order of its values.
        static const char* const kNames[] = {"applied", "undone", "redone"};
        heard.push_back(std::string(kNames[int(event)]) + " " + std::to_string(step.First()));
    }
    std::vector<std::string> heard;
};

// Longer than 65535 bytes, so a length kept in 16 bits would not hold it. It stands before kEdits
// because objects in one file are initialised in the order they are written.
const std::string kLong(70000, 'x');

// One replacement: count lines from first on give way to lines, turning before into after. A first
// equal to the number of lines with a count of 0 appends.
struct Edit {
    const char* name;
    TLineVector before;
    int32 first;
    int32 count;
    TLineVector lines;
    TLineVector after;
};

const Edit kEdits[] = {
    {"stamp", vec({"a", "Hello", "c"}), 1, 1, vec({"[00:01:00]Hello"}),
        vec({"a", "[00:01:00]Hello", "c"})},
    {"a line split", vec({"abcdef"}), 0, 1, vec({"abc", "def"}), vec({"abc", "def"})},
    {"two lines joined", vec({"abc", "def", "x"}), 0, 2, vec({"abcdef"}), vec({"abcdef", "x"})},
    {"lines added at the end", vec({"a"}), 1, 0, vec({"", "b"}), vec({"a", "", "b"})},
    {"every line removed", vec({"a", "", "b"}), 0, 3, vec({}), vec({})},
    {"into an empty document", vec({}), 0, 0, vec({""}), vec({""})},
    {"empty lines only", vec({"", ""}), 1, 1, vec({"", "", ""}), vec({"", "", "", ""})},
    {"the last line grown", vec({"a", "b"}), 1, 1, vec({"b and more"}), vec({"a", "b and more"})},
    {"the last line emptied", vec({"a", "b"}), 1, 1, vec({""}), vec({"a", ""})},
    {"a line shortened where it stands", vec({"[00:01:00]x", "y"}), 0, 1, vec({"x"}),
        vec({"x", "y"})},
    {"a line of more than 64 KB stamped", TLineVector{"a", kLong}, 1, 1,
        TLineVector{"[00:01:00]" + kLong}, TLineVector{"a", "[00:01:00]" + kLong}},
    {"a line of more than 64 KB split", TLineVector{kLong}, 0, 1,
        TLineVector{kLong.substr(0, 3), kLong.substr(3)}, TLineVector{kLong.substr(0, 3), kLong.substr(3)}},
};

TEST(LyricsDocument, EachKindOfReplacementIsUndoneAndRedoneExactly)
{
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.name);
        TLyricsDocument document;
        document.Load(TLineVector(e.before));
        document.Change(TStepKind::Typing, e.first, e.first, e.count, e.lines);
        EXPECT_EQ(document.Lines(), e.after);
        EXPECT_TRUE(document.IsModified());
        TJournalStep step;
        ASSERT_TRUE(document.Undo(&step));
        EXPECT_EQ(document.Lines(), e.before);
        EXPECT_FALSE(document.CanUndo());
        ASSERT_TRUE(document.Redo(&step));
        EXPECT_EQ(document.Lines(), e.after);
        EXPECT_FALSE(document.CanRedo());
    }
}

TEST(LyricsDocument, AStepKeepsOnlyTheBytesThatDifferAndReadsBackFromItsRecord)
{
    std::string lyric(200, 'x');
    // The two texts share "[01:2" in front and the bracket and 200 letters behind. Only 0:00 and
    // 3:45 differ, eight bytes together, where each full line takes 210.
    TJournalStep stamp(TStepKind::Stamp, 4, 4, {"[01:20:00]" + lyric}, {"[01:23:45]" + lyric});
    EXPECT_LT(stamp.MemoryBytes(), sizeof(TJournalStep) + 16) << "a stamp keeps a few bytes";

    std::string records;
    std::vector<TJournalStep> steps{stamp};
    for (const Edit& e : kEdits) {
        TLineVector removed(e.before.begin() + e.first, e.before.begin() + e.first + e.count);
        steps.emplace_back(TStepKind::Paste, e.first, e.first, removed, e.lines, 7);
    }
    for (const TJournalStep& step : steps)
        step.Serialise(&records);
    // The records follow each other with nothing between them; used tells how many bytes one took,
    // and the view moves on by that much to the next.
    std::string_view rest = records;
    for (const TJournalStep& step : steps) {
        TJournalStep read;
        size_t used = 0;
        ASSERT_TRUE(TJournalStep::Deserialise(rest, &read, &used));
        EXPECT_EQ(read, step);
        rest.remove_prefix(used);
    }
    EXPECT_TRUE(rest.empty());

    // A record cut anywhere, or of a kind that does not exist, reads as nothing.
    std::string one;
    stamp.Serialise(&one);
    TJournalStep read;
    size_t used = 0;
    for (size_t cut = 0; cut < one.size(); cut++)
        EXPECT_FALSE(TJournalStep::Deserialise(std::string_view(one).substr(0, cut), &read, &used))
            << cut;
    one[0] = char(kStepKindCount);
    EXPECT_FALSE(TJournalStep::Deserialise(one, &read, &used));
}

TEST(LyricsDocument, AStepThatDoesNotFitTheLinesLeavesThemAlone)
{
    TJournalStep stamp(TStepKind::Stamp, 1, 1, {"[00:01]b"}, {"[00:02]b"});
    TLyricsDocument document;
    for (TLineVector lines : {vec({"a", "[00:05]b"}), vec({"a"}), vec({})}) {
        document.Load(TLineVector(lines));
        EXPECT_FALSE(document.ApplyStep(stamp));
        EXPECT_EQ(document.Lines(), lines);
        EXPECT_FALSE(document.CanUndo());
    }
    document.Load(vec({"a", "[00:01]b"}));
    EXPECT_TRUE(document.ApplyStep(stamp));
    EXPECT_EQ(document.Lines(), vec({"a", "[00:02]b"}));
}

TEST(LyricsDocument, StepsOfOneRunFoldUntilSomethingElseComesBetween)
{
    TLyricsDocument document;
    document.Load(vec({"[00:10]a", "[00:10]b"}));
    auto nudge = [&](int32 line, const char* to) {
        document.Change(TStepKind::Nudge, line, line, 1, {to}, uint32(line) + 1);
    };
    nudge(0, "[00:11]a");
    nudge(0, "[00:12]a");
    nudge(1, "[00:11]b");
    nudge(1, "[00:12]b");
    EXPECT_EQ(document.Journal().CountSteps(), 2u) << "nudges of one line fold";
    // The saved point, and an undo, end a run.
    document.SetModified(false);
    nudge(1, "[00:13]b");
    TJournalStep step;
    ASSERT_TRUE(document.Undo(&step));
    EXPECT_EQ(document.Lines(), vec({"[00:12]a", "[00:12]b"}));
    nudge(1, "[00:14]b");
    ASSERT_TRUE(document.Undo(&step));
    ASSERT_TRUE(document.Undo(&step));
    EXPECT_EQ(document.Lines(), vec({"[00:12]a", "[00:10]b"}));
    // Back where a run began: the run leaves nothing to undo.
    nudge(0, "[00:13]a");
    // Folded with the nudge to 13, this one ends on the 12 the run began from, so the step
    // vanishes and the undo below reaches the older run from 10 to 12.
    nudge(0, "[00:12]a");
    ASSERT_TRUE(document.Undo(&step));
    EXPECT_EQ(document.Lines(), vec({"[00:10]a", "[00:10]b"}));
    EXPECT_FALSE(document.CanUndo());

    // Typing across lines folds too: a line split, then typing on the new line.
    document.Load(vec({"abc"}));
    document.Change(TStepKind::Typing, 0, 0, 1, vec({"ab", "c"}), 9);
    document.Change(TStepKind::Typing, 1, 1, 1, vec({"xc"}), 9);
    // Count 2 takes in both halves of the split, so the fold has to cover more than the line typed
    // on last: as one step it turns abc into abxc.
    document.Change(TStepKind::Typing, 0, 0, 2, vec({"abxc"}), 9);
    EXPECT_EQ(document.Journal().CountSteps(), 1u);
    ASSERT_TRUE(document.Undo(&step));
    EXPECT_EQ(document.Lines(), vec({"abc"}));
}

TEST(LyricsDocument, TheListenerHearsEachStepBeforeTheClients)
{
    TLyricsDocument document;
    Recorder recorder;
    document.AddClient(&recorder);
    document.SetListener(&recorder);
    document.Load(vec({"a", "b"}));
    document.Change(TStepKind::Stamp, 1, 1, 1, {"[00:01]b"});
    // A change that changes no byte is no step.
    document.Change(TStepKind::RemoveTag, 0, 0, 1, {"a"});
    EXPECT_TRUE(document.IsModified());
    TJournalStep step;
    document.Undo(&step);
    document.Redo(&step);
    // Loading reaches the client only: 0 lines removed, 2 put in. The change without effect leaves
    // no entry between the first change and the undo.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"replaced 0 0 2", "applied 1",
        "replaced 1 1 1", "undone 1", "replaced 1 1 1", "redone 1", "replaced 1 1 1"}));
    document.RemoveClient(&recorder);
}

TEST(LyricsDocument, TheOldestStepsGoWhenTheJournalOutgrowsItsMemory)
{
    TLyricsDocument document;
    constexpr size_t kLimit = size_t(1) << 20;
    document.SetJournalLimit(kLimit);
    // About 52 KB each, so some twenty steps fit the limit of 1 MB and the rest of the hundred
    // push out the oldest.
    std::string longLine(kLimit / 20, 'a');
    document.Load(vec({""}));
    // Each step adds a line of its own.
    for (int32 i = 0; i < 100; i++)
        document.Change(TStepKind::Paste, i + 1, i + 1, 0, {longLine});
    EXPECT_LE(document.Journal().MemoryBytes(), kLimit);
    size_t undone = 0;
    TJournalStep step;
    while (document.Undo(&step))
        undone++;
    EXPECT_GT(undone, 10u);
    EXPECT_LT(undone, 100u);
    // Each undo takes one added line away from the 101 the document had; the lines of dropped
    // steps stay. Nineteen undone would leave 82.
    EXPECT_EQ(document.CountLines(), int32(101 - undone));

    // One step bigger than the whole limit is still kept, alone.
    document.Change(TStepKind::Paste, 0, 0, 0, {std::string(2 * kLimit, 'b')});
    EXPECT_EQ(document.Journal().CountSteps(), 1u);
    ASSERT_TRUE(document.Undo(&step));
    EXPECT_EQ(document.CountLines(), int32(101 - undone));
}

TEST(LyricsDocument, AnyRandomRunOfChangesUndoesToTheStartAndRedoesToTheEnd)
{
    // A fixed seed gives the same rounds on every run, so a failing round can be repeated.
    std::mt19937 random(21);
    for (int round = 0; round < 50; round++) {
        TLyricsDocument document;
        TLineVector start;
        for (int i = 0, n = int(random() % 6); i < n; i++)
            start.push_back(std::string(random() % 4, char('a' + random() % 3)));
        document.Load(TLineVector(start));
        for (int change = 0; change < 30; change++) {
            int32 lines = document.CountLines();
            // first may equal the number of lines, which appends, and count stays within the lines
            // that follow: with 5 lines and first 3, it is 0 to 2.
            int32 first = int32(random() % uint32(lines + 1));
            int32 count = int32(random() % uint32(lines - first + 1));
            TLineVector with;
            for (int i = 0, n = int(random() % 3); i < n; i++)
                with.push_back(std::string(random() % 3, char('a' + random() % 3)));
            // Some runs fold, some do not.
            document.Change(TStepKind::Typing, first, first, count, with, uint32(random() % 2));
        }
        TLineVector end = document.Lines().ToVector();
        TJournalStep step;
        while (document.Undo(&step)) {
        }
        ASSERT_EQ(document.Lines(), start) << "round " << round;
        while (document.Redo(&step)) {
        }
        ASSERT_EQ(document.Lines(), end) << "round " << round;
    }
}

} // namespace

// Which lines differ from the file is what a save rewrites; a line's mark
// follows it when lines come and go before it.
TEST(LyricsDocument, KnowsWhichLinesWereChangedSinceItMatchedItsFile)
{
    TLyricsDocument doc;
    doc.Load(vec({"a", "b", "c", "d"}));
    auto touched = [&] {
        std::string marks;
        for (int32 i = 0; i < doc.CountLines(); i++)
            marks += doc.IsTouched(i) ? 'T' : '-';
        return marks;
    };
    EXPECT_EQ(touched(), "----");
    doc.Change(TStepKind::ReplaceAll, 0, 0, 4, vec({"a", "B", "c", "d"}));
    EXPECT_EQ(touched(), "-T--") << "lines given back as they were stay untouched";
    // The mark of B moves with its line from 1 to 2. The a counts as changed though it reads as
    // before, because two lines came in for one.
    doc.Change(TStepKind::Typing, 0, 0, 1, vec({"x", "a"}));
    EXPECT_EQ(touched(), "TTT--");
    TJournalStep step;
    ASSERT_TRUE(doc.Undo(&step));
    EXPECT_EQ(touched(), "TT--") << "an undone line counts as changed";
    doc.SetModified(false);
    EXPECT_EQ(touched(), "----") << "saved, the document matches its file again";
}
