/*
 * Checks TIniFile by parsing small INI texts from memory streams and files, changing them through
 * the class and comparing what a flush or the destructor writes back. The memory tests go through
 * MemoryIni, which keeps a stream and the parser on it together, while small helpers turn
 * sections, keys and values into standard strings. Reads and writes of values work on the current
 * section, which is the global one after parsing, so a test that wants another calls ChangeSection
 * first. The last tests make flushes fail or texts too large and expect the old content to stay.
 */
#include "framework/IniFile.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>
#include <storage/File.h>
#include <support/MallocIO.h>
#include <support/MemoryIO.h>
#include <support/List.h>

#include "common/TempHome.h"

namespace {

// Line length in bytes that the tests use by default. A buffer handed to ReadValue or ReadComment
// needs one byte more, for the terminating zero.
constexpr int kN = 64;

// An INI text in a growable memory stream, as a language resource would be.
class MemoryIni {
public:
    explicit MemoryIni(const std::string& text, int n = kN)
    {
        // The write leaves the stream's position at the end and nothing seeks back, so the tests
        // count on TIniFile reading from the start by itself.
        fStream.Write(text.data(), text.size());
        fIni = std::make_unique<TIniFile>(&fStream, n);
    }

    TIniFile& Ini() { return *fIni; }

    std::string Contents() const
    {
        return std::string(static_cast<const char*>(fStream.Buffer()), fStream.BufferLength());
    }

private:
    // Declared before fIni because members are destroyed in reverse order: the parser works on
    // this stream and has to go first.
    BMallocIO fStream;
    std::unique_ptr<TIniFile> fIni;
};

// Reads the items as zero-terminated strings and keeps their order and duplicates, so the tests
// can check both.
std::vector<std::string> names_of(const BList& list)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < list.CountItems(); i++)
        names.emplace_back(static_cast<const char*>(list.ItemAt(i)));
    return names;
}

std::vector<std::string> sections_of(TIniFile& ini)
{
    BList list;
    ini.EnumSections(&list);
    return names_of(list);
}

// The buffer starts as "<missing>", which stays when ReadValue finds no key, so an absent key can
// be told from an empty value. The parser's line length must not exceed kN, or a value could
// outgrow the buffer.
std::string value_of(TIniFile& ini, const char* key)
{
    char value[kN + 1] = "<missing>";
    ini.ReadValue(key, value);
    return value;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before a
    // parser opens it.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(IniFile, LinesBeforeTheFirstSectionGoToTheGlobalSection)
{
    MemoryIni file("; about\nkey = value\n[ Informations ]\nHeader = LLT File Format 100\n");
    TIniFile& ini = file.Ini();
    EXPECT_EQ(sections_of(ini), (std::vector<std::string>{ "_TIniF_GlobalSec", "Informations" }));
    EXPECT_EQ(value_of(ini, "key"), "value");
    char comment[kN + 1];
    ASSERT_TRUE(ini.ReadComment(comment));
    EXPECT_STREQ(comment, "about");
    // The key exists in Informations, but lookups stay in the current section, here the global
    // one.
    EXPECT_FALSE(ini.KeyExists("Header"));
}

TEST(IniFile, SectionLinesGiveTrimmedNamesFoundWithoutRegardToCase)
{
    // The fourth line has no closing bracket and the fifth has nothing between its brackets; both
    // still open a section, with an empty name. Text after a closing bracket is dropped.
    MemoryIni file(
        "[ Informations ]\n  [Data]  \n\t[  spaced name ] trailing\n[ unclosed\n[]\n");
    TIniFile& ini = file.Ini();
    EXPECT_EQ(sections_of(ini), (std::vector<std::string>{ "_TIniF_GlobalSec", "Informations",
                                    "Data", "spaced name", "", "" }));
    EXPECT_TRUE(ini.SectionExists("INFORMATIONS"));
    EXPECT_TRUE(ini.SectionExists("data"));
    EXPECT_FALSE(ini.SectionExists("Dat"));

    // ChangeSection adds a section it does not find. A lookup that minded case would therefore put
    // k into a new DATA section, and the read from Data would miss it.
    ini.ChangeSection("DATA");
    ini.WriteValue("k", "v");
    ini.ChangeSection("Data");
    EXPECT_EQ(value_of(ini, "K"), "v");
}

TEST(IniFile, PairLinesSplitAtTheFirstEqualsSign)
{
    MemoryIni file("[s]\n a = b = c \n= only value\njust text  \nempty =\n");
    TIniFile& ini = file.Ini();
    ini.ChangeSection("s");
    BList keys;
    ini.EnumKeys(&keys);
    EXPECT_EQ(names_of(keys), (std::vector<std::string>{ "a", "", "", "empty" }));
    EXPECT_EQ(value_of(ini, "a"), "b = c");
    // "just text" has no equals sign and so becomes a value with an empty key as well; the lookup
    // takes the first of the two.
    EXPECT_EQ(value_of(ini, ""), "only value");
    EXPECT_EQ(value_of(ini, "empty"), "");
}

TEST(IniFile, ForcedFlushWritesTheCanonicalLayoutAndCutsTheRest)
{
    const std::string text =
        "   ; global note   \n"
        "g=1\n"
        "[Data]\n"
        "x=1\n"
        "  ;  second note\n"
        "x=2\n"
        "no equals here\n"
        "\n"
        "[ data ]\n"
        "      y      =      3\n"
        "; last\n"
        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
    MemoryIni file(text);
    TIniFile& ini = file.Ini();
    // Parsing marks nothing as changed, so an unforced flush returns false and leaves the stream
    // byte for byte.
    EXPECT_FALSE(ini.Flush(false));
    EXPECT_EQ(file.Contents(), text);

    // A section is written as its name, its comments and then its pairs, which moves "; second
    // note" ahead of x = 1. The global section gets no name line, an empty line closes each
    // section, and the blank lines of the input are dropped.
    EXPECT_TRUE(ini.Flush(true));
    // The canonical text is shorter, so the stream must have been cut after it.
    EXPECT_EQ(file.Contents(),
        "; global note\n"
        "g = 1\n"
        "\n"
        "[ Data ]\n"
        "; second note\n"
        "x = 1\n"
        "x = 2\n"
        " = no equals here\n"
        "\n"
        "[ data ]\n"
        "; last\n"
        "y = 3\n"
        "\n");
    // Lookups reach the first of two equal sections and the first of two equal keys.
    ini.ChangeSection("DATA");
    EXPECT_EQ(value_of(ini, "x"), "1");
    // y stands only in the second data section, which a lookup by name does not reach.
    EXPECT_FALSE(ini.KeyExists("y"));
}

TEST(IniFile, AnEmptyGlobalSectionIsWrittenAsALeadingEmptyLine)
{
    // Nothing precedes the first section here, yet the global section exists, and the empty line
    // that closes it comes first in the output.
    MemoryIni file("[ Informations ]\nHeader=LLT File Format 100");
    ASSERT_TRUE(file.Ini().Flush(true));
    EXPECT_EQ(file.Contents(), "\n[ Informations ]\nHeader = LLT File Format 100\n\n");
}

TEST(IniFile, LineEndsAndTheLineLength)
{
    // CR LF reads as LF, a lone CR does not end a line, the last line needs no LF.
    MemoryIni crlf("[s]\r\na=1\r\nb=2\rc=3\r\nlast=4");
    crlf.Ini().ChangeSection("s");
    EXPECT_EQ(value_of(crlf.Ini(), "a"), "1");
    // "b=2\rc=3" is one line split at its first equals sign, so c never becomes a key.
    EXPECT_EQ(value_of(crlf.Ini(), "b"), "2\rc=3");
    EXPECT_EQ(value_of(crlf.Ini(), "last"), "4");

    // With n = 8 a line of exactly 8 bytes is whole, and a longer line is cut after
    // 8 bytes, its rest read as the next line.
    MemoryIni cut("k=123456\nkey=1234567890\n", 8);
    BList keys;
    cut.Ini().EnumKeys(&keys);
    // "key=1234567890" is read as "key=1234" and "567890"; the second part has no equals sign and
    // becomes a pair with an empty key.
    EXPECT_EQ(names_of(keys), (std::vector<std::string>{ "k", "key", "" }));
    char value[9];
    ASSERT_TRUE(cut.Ini().ReadValue("k", value));
    EXPECT_STREQ(value, "123456");
    ASSERT_TRUE(cut.Ini().ReadValue("key", value));
    EXPECT_STREQ(value, "1234");
    ASSERT_TRUE(cut.Ini().ReadValue("", value));
    EXPECT_STREQ(value, "567890");
}

TEST(IniFile, ReadLineReportsTheBytesTakenAndTerminatesTheText)
{
    BMallocIO stream;
    stream.Write("ab\r\n\ncd", 7);
    TIniFile ini(&stream, kN);
    // The constructor has already read the stream to parse it, so the position must go back before
    // lines are read by hand.
    stream.Seek(0, SEEK_SET);
    // The stream stands right after the bytes each call reports as taken.
    struct Step {
        // Counts the line feed that the text leaves out, so the counts add up to the positions: 3,
        // 3 + 1 = 4, 4 + 1 = 5, 5 + 2 = 7.
        int taken;
        const char* text;
        off_t position;
    } const steps[] = {
        { 3, "ab\r", 3 }, { 1, "", 4 }, { 1, "", 5 }, { 2, "cd", 7 }, { 0, "", 7 },
    };
    for (const Step& step : steps) {
        // Four bytes hold three characters and the terminating zero. "ab\r" fills them before the
        // line feed is seen, so that line feed is read next as an empty line of its own; a result
        // of 0 marks the end of the stream.
        char line[4];
        EXPECT_EQ(ini.ReadLine(line, sizeof(line)), step.taken);
        EXPECT_STREQ(line, step.text);
        EXPECT_EQ(stream.Position(), step.position);
    }
}

TEST(IniFile, WriteValueGivesTheNumberFormsAndAppendsNewKeys)
{
    MemoryIni file("[s]\nfirst = x\n[t]\n");
    TIniFile& ini = file.Ini();
    ini.ChangeSection("s");
    ini.WriteValue("yes", true);
    ini.WriteValue("no", false);
    // The casts choose the int32 and int64 overloads; the second value does not fit into 32 bits.
    ini.WriteValue("int", int32(-42));
    ini.WriteValue("big", int64(-9000000000LL));
    ini.WriteValue("half", 0.5f);
    // Floats get six significant digits, as with %g: 1234567 becomes 1.23457e+06 and 0.00001
    // becomes 1e-05.
    ini.WriteValue("million", 1234567.0f);
    ini.WriteValue("tiny", 0.00001f);
    ini.WriteValue("colour", make_color(255, 128, 0, 255));
    // The key is found without regard to case, and its value is replaced in place: the line keeps
    // its position and the old spelling "first".
    ini.WriteValue("FIRST", "replaced");
    ASSERT_TRUE(ini.Flush(false));
    EXPECT_EQ(file.Contents(),
        "\n[ s ]\nfirst = replaced\nyes = 1\nno = 0\nint = -42\nbig = -9000000000\n"
        "half = 0.5\nmillion = 1.23457e+06\ntiny = 1e-05\ncolour = 255 128 0 255\n\n[ t ]\n\n");
}

TEST(IniFile, WrittenNumbersAreCutAtTheLineLength)
{
    MemoryIni file("", 4);
    TIniFile& ini = file.Ini();
    ini.WriteValue("n", int64(123456789));
    ini.WriteValue("c", make_color(255, 255, 255, 255));
    char value[5];
    ASSERT_TRUE(ini.ReadValue("n", value));
    EXPECT_STREQ(value, "1234");
    ASSERT_TRUE(ini.ReadValue("c", value));
    // "255 255 255 255" is cut after four bytes, and the space at the end of a written value is
    // not trimmed.
    EXPECT_STREQ(value, "255 ");
}

TEST(IniFile, ReadValueReadsNumbersAndKeepsTheCallersValueOtherwise)
{
    MemoryIni file("digits = 12abc\nletters = abc\nsigned =  \t-7\nplus = +3\nzero = 0\n"
                   "huge = 99999999999\nfloat = 2.5e1x\nsigns = +-4\nbeyond = -1e39\nfar = 1e400\ntiny = 1e-60\ncolour = 300 -1 2 3\nshort = 9 8\n");
    TIniFile& ini = file.Ini();
    // Digits are read up to the first other character, so "12abc" gives 12. A number too large for
    // 32 bits is held at INT32_MAX, and two signs in a row make no number.
    struct IntCase {
        const char* key;
        int32 expected;
    } const ints[] = {
        { "digits", 12 }, { "letters", 77 }, { "signed", -7 }, { "plus", 3 },
        { "huge", INT32_MAX }, { "signs", 77 },
    };
    for (const IntCase& c : ints) {
        // 77 plays the caller's own value. A text without a number leaves it alone, yet ReadValue
        // returns true, because the result only tells whether the key exists.
        int32 value = 77;
        EXPECT_TRUE(ini.ReadValue(c.key, &value));
        EXPECT_EQ(value, c.expected) << c.key;
    }
    int32 untouched = 77;
    EXPECT_FALSE(ini.ReadValue("missing", &untouched));
    EXPECT_EQ(untouched, 77);

    int64 wide = 0;
    EXPECT_TRUE(ini.ReadValue("huge", &wide));
    EXPECT_EQ(wide, 99999999999LL);

    // A number other than 0 reads as true, so "12abc" does. The first two reads must each turn the
    // flag over, which proves that it was assigned.
    bool flag = true;
    EXPECT_TRUE(ini.ReadValue("zero", &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(ini.ReadValue("digits", &flag));
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_TRUE(ini.ReadValue("letters", &flag));
    EXPECT_FALSE(flag);

    float real = 1.0f;
    EXPECT_TRUE(ini.ReadValue("float", &real));
    EXPECT_FLOAT_EQ(real, 25.0f);
    real = 1.0f;
    EXPECT_TRUE(ini.ReadValue("letters", &real));
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_TRUE(ini.ReadValue("signs", &real));
    EXPECT_FLOAT_EQ(real, 1.0f);
    // Numbers beyond a float's range read as infinity or zero.
    EXPECT_TRUE(ini.ReadValue("beyond", &real));
    EXPECT_EQ(real, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ini.ReadValue("far", &real));
    EXPECT_EQ(real, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(ini.ReadValue("tiny", &real));
    EXPECT_EQ(real, 0.0f);

    rgb_color colour = make_color(10, 20, 30, 40);
    EXPECT_TRUE(ini.ReadValue("colour", &colour));
    // The parts are reduced to a byte: 300 - 256 = 44, and -1 + 256 = 255.
    EXPECT_EQ(colour, make_color(44, 255, 2, 3));
    colour = make_color(10, 20, 30, 40);
    // The text has two numbers, so red and green change while blue and alpha keep the caller's 30
    // and 40.
    EXPECT_TRUE(ini.ReadValue("short", &colour));
    EXPECT_EQ(colour, make_color(9, 8, 30, 40));
}

TEST(IniFile, TextsLongerThanTheLineLengthNeverOverrunACallersBuffer)
{
    MemoryIni file("", 8);
    TIniFile& ini = file.Ini();
    const std::string longText(100, 'x');
    ini.WriteValue(longText.c_str(), longText.c_str());
    ini.WriteComment(longText.c_str());

    // Exactly the line length of 8 plus the terminating zero, so a single byte too many would
    // leave the allocation.
    std::vector<char> exact(9, '\0');
    // The section does not exist yet and is added under the cut name; the pair and the comment
    // written above stay in the global section.
    ini.ChangeSection(longText.c_str());
    EXPECT_EQ(sections_of(ini).back(), "xxxxxxxx");
    ini.ChangeSection("_TIniF_GlobalSec");
    // The search text of 100 characters still finds the key stored with 8, so a lookup has to cut
    // its key in the same way as a write.
    ASSERT_TRUE(ini.ReadValue(longText.c_str(), exact.data()));
    EXPECT_STREQ(exact.data(), "xxxxxxxx");
    ASSERT_TRUE(ini.ReadComment(exact.data()));
    EXPECT_STREQ(exact.data(), "xxxxxxxx");
}

TEST(IniFile, CommentsAreHandedOutOnceInOrder)
{
    MemoryIni file("[s]\n;one\nk=v\n; two \n");
    TIniFile& ini = file.Ini();
    ini.ChangeSection("s");
    ini.WriteComment("three");
    char comment[kN + 1];
    std::vector<std::string> seen;
    // Each call hands out the next comment and steps on. After the last one the section does not
    // start over: further calls return false and leave the buffer as it was.
    while (ini.ReadComment(comment))
        seen.emplace_back(comment);
    EXPECT_EQ(seen, (std::vector<std::string>{ "one", "two", "three" }));
    strcpy(comment, "kept");
    EXPECT_FALSE(ini.ReadComment(comment));
    EXPECT_STREQ(comment, "kept");
}

TEST(IniFile, DeletingSectionsAndKeys)
{
    MemoryIni file("g = 1\n[a]\nk = 1\n[b]\n");
    TIniFile& ini = file.Ini();

    EXPECT_FALSE(ini.DeleteSection("none"));
    EXPECT_FALSE(ini.DeleteKey("none"));
    // Deletions that found nothing must not count as changes, or this flush would write.
    EXPECT_FALSE(ini.Flush(false));

    ini.ChangeSection("a");
    EXPECT_TRUE(ini.DeleteKey("K"));
    EXPECT_FALSE(ini.KeyExists("k"));
    EXPECT_TRUE(ini.DeleteSection("A"));
    // The deleted section was current, so the first section is current now.
    EXPECT_TRUE(ini.KeyExists("g"));

    // The global section can be emptied but not removed: the call succeeds, and the section still
    // heads the list, without its keys.
    EXPECT_TRUE(ini.DeleteSection("_TIniF_GlobalSec"));
    EXPECT_EQ(sections_of(ini), (std::vector<std::string>{ "_TIniF_GlobalSec", "b" }));
    EXPECT_FALSE(ini.KeyExists("g"));
    ASSERT_TRUE(ini.Flush(false));
    EXPECT_EQ(file.Contents(), "\n[ b ]\n\n");
}

TEST(IniFile, AFileIsWrittenBackOnlyWhenChanged)
{
    const std::string path = test::temp_root() + "/settings.ini";
    // Longer than its canonical form, so the rewritten file must be cut.
    const std::string text = "[ s ]\n      k      =      v      \n\n\n\n\n\n\n\n";
    write_file(path, text);
    {
        // The inner block destroys the parser before the file is read again, since the destructor
        // writes pending changes. Reading leaves none pending, so the untidy spacing survives.
        TIniFile ini(path.c_str(), B_READ_WRITE, kN);
        ini.ChangeSection("s");
        EXPECT_EQ(value_of(ini, "k"), "v");
    }
    EXPECT_EQ(read_file(path), text);
    {
        TIniFile ini(path.c_str(), B_READ_WRITE, kN);
        ini.ChangeSection("s");
        // One new value makes the destructor write the whole text in canonical form, so the
        // spacing around k and the trailing empty lines go too.
        ini.WriteValue("n", int32(5));
    }
    EXPECT_EQ(read_file(path), "\n[ s ]\nk = v\nn = 5\n\n");
}

TEST(IniFile, AFileThatCannotBeOpenedHoldsOnlyTheGlobalSection)
{
    TIniFile ini(kN);
    const std::string missing = test::temp_root() + "/missing.ini";
    EXPECT_NE(ini.SetTo(missing.c_str(), B_READ_ONLY, kN), B_OK);
    EXPECT_EQ(sections_of(ini), (std::vector<std::string>{ "_TIniF_GlobalSec" }));
    ini.WriteValue("k", "v");
    EXPECT_EQ(value_of(ini, "k"), "v");
    // There is no file to take the change, and giving up the parser must not create one.
    ini.Unset();
    struct stat st;
    EXPECT_NE(stat(missing.c_str(), &st), 0);

    // A folder leaves a different state from a missing file: not even the global section is
    // listed, and a key lookup must still return false.
    ini.SetTo(test::temp_root().c_str(), B_READ_ONLY, kN);
    EXPECT_TRUE(sections_of(ini).empty());
    EXPECT_FALSE(ini.KeyExists("k"));
}

namespace {

// Files this process writes may grow to limit bytes and no further; a write past
// it fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &fBefore);
        // Ignored before the limit drops, so that no write can meet the limit while the signal
        // would still end the process.
        fSignalBefore = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = fBefore;
        // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the
        // soft limit again without privileges.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order, so the signal is still ignored for as long as the limit is low.
        setrlimit(RLIMIT_FSIZE, &fBefore);
        signal(SIGXFSZ, fSignalBefore);
    }

private:
    rlimit fBefore;
    sighandler_t fSignalBefore;
};

} // namespace

TEST(IniFile, AFlushThatCannotWriteEverythingFailsAndLeavesTheFileAsItWas)
{
    const std::string path = test::temp_root() + "/settings.ini";
    const std::string text = "[ s ]\nk = v\n\n";
    write_file(path, text);
    {
        TIniFile ini(path.c_str(), B_READ_ONLY, kN);
        ini.WriteValue("k", "changed");
        // The change is pending, but the file was opened for reading only. The destructor at the
        // end of the block must leave the file alone as well.
        EXPECT_FALSE(ini.Flush(false));
    }
    EXPECT_EQ(read_file(path), text);

    TIniFile ini(path.c_str(), B_READ_WRITE, kN);
    ini.ChangeSection("s");
    // The new lines take 45 or 46 bytes each, 4590 in all, so the text cannot fit under the limit
    // of 1024 set below.
    for (int32 i = 0; i < 100; i++)
        ini.WriteValue(("key" + std::to_string(i)).c_str(), "a value long enough to pass the limit");
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(ini.Flush(false));
    }
    EXPECT_EQ(read_file(path), text);
    // The changes are still to be written, and are once the file may grow.
    EXPECT_TRUE(ini.Flush(false));
    TIniFile reread(path.c_str(), B_READ_ONLY, kN);
    reread.ChangeSection("s");
    EXPECT_EQ(value_of(reread, "key99"), "a value long enough to pass the limit");
}

TEST(IniFile, AFlushIntoAStreamTooSmallForTheTextFails)
{
    char buffer[16] = {};
    // This stream cannot grow beyond its 16 bytes, and the value alone has 30 characters.
    BMemoryIO stream(buffer, sizeof(buffer));
    TIniFile ini(&stream, kN);
    ini.WriteValue("key", "a value longer than the stream");
    EXPECT_FALSE(ini.Flush(false));
}

namespace {

// A valid INI text padded with comment lines to exactly size bytes.
std::string padded_text(size_t size)
{
    std::string text = "[ s ]\nk = v\n";
    const std::string filler = "; " + std::string(97, 'x') + "\n";
    while (text.size() + filler.size() <= size)
        text += filler;
    text.append(size - text.size(), '\n');
    return text;
}

} // namespace

// A text over the bound is not read, whether it comes as a file or as a stream,
// and what it held is never replaced by the little that was written meanwhile.
TEST(IniFile, ATextOverTheBoundIsRefusedAndNeverWrittenOver)
{
    const std::string path = test::temp_root() + "/huge.ini";
    // The bound itself is still accepted and one byte more is refused, so an error of one in the
    // comparison fails either round.
    for (size_t size : {size_t(TIniFile::kMaxTextSize), size_t(TIniFile::kMaxTextSize) + 1}) {
        SCOPED_TRACE(size);
        const bool fits = size <= size_t(TIniFile::kMaxTextSize);
        const std::string text = padded_text(size);
        write_file(path, text);
        {
            TIniFile ini(kN);
            EXPECT_EQ(ini.SetTo(path.c_str(), B_READ_WRITE, kN) == B_OK, fits);
            EXPECT_EQ(ini.TooLarge(), !fits);
            ini.ChangeSection("s");
            EXPECT_EQ(value_of(ini, "k"), fits ? "v" : "<missing>");
            if (!fits) {
                ini.WriteValue("k", "changed");
                // Even a forced flush must refuse here, as it would replace the whole unread text
                // with the one pair written since.
                EXPECT_FALSE(ini.Flush(true));
            }
        }
        // Read after the block has destroyed the parser, so the destructor is covered as well as
        // the flush.
        if (!fits)
            EXPECT_EQ(read_file(path), text);

        // The constructor returns no status, so a refused stream shows by the missing key and the
        // failing flush.
        MemoryIni memory(text);
        memory.Ini().ChangeSection("s");
        EXPECT_EQ(value_of(memory.Ini(), "k"), fits ? "v" : "<missing>");
        if (!fits) {
            memory.Ini().WriteValue("k", "changed");
            EXPECT_FALSE(memory.Ini().Flush(true));
            EXPECT_EQ(memory.Contents(), text);
        }
    }
}
