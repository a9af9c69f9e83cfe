/*
 * Checks how TLLT turns the Informations and Data sections of a language text into a table of
 * texts, from the header check through escapes and references to later loads that add to the
 * table. load_text sends a text through a memory stream and a TIniFile into Load, while
 * write_language_file puts one into the temporary home for loads by path and for the folder
 * listing. A refused load must leave the table as it was, and Text answers "! ERROR !" for a key
 * the table does not hold.
 */
#include "framework/LLT.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <support/MallocIO.h>

#include "common/TempHome.h"
#include "framework/IniFile.h"

namespace {

std::string llt_text(const std::string& informations, const std::string& data)
{
    return "[ Informations ]\n" + informations + "\n[ Data ]\n" + data + "\n";
}

// Starts the Informations section with the header line that Load demands; further lines need their
// own line feeds between them.
std::string header_and(const std::string& more = "")
{
    return "Header = LLT File Format 100\n" + more;
}

// The stream and the parser are gone when this returns, so the table must hold its own copies of
// the texts that the tests read later.
status_t load_text(TLLT* table, const std::string& text)
{
    BMallocIO stream;
    stream.Write(text.data(), text.size());
    TIniFile ini(&stream, 2048);
    return table->Load(&ini);
}

std::string write_language_file(const std::string& folder, const std::string& name,
    const std::string& text)
{
    // The result is ignored because the folder may exist from an earlier call.
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(LLT, EscapesDecodeWithTheEvenNumberOfHashesRule)
{
    // Hashes are read in pairs, each pair giving one hash; a hash left over forms an escape with
    // the next letter, n for a line feed, t for a tab and s for a space. "#####s" is thus two
    // pairs and "#s", which gives two hashes and a space. A leftover hash before another
    // character, or at the end, stays as it is.
    struct Case {
        const char* value;
        const char* text;
    } const cases[] = {
        { "a#nb", "a\nb" },
        { "##n", "#n" },
        { "###n", "#\n" },
        { "####", "##" },
        { "#####s", "## " },
        { "#s#sTwo leading spaces", "  Two leading spaces" },
        { "a#b#", "a#b#" },
        { "a#tb#s", "a\tb " },
        { "#x#", "#x#" },
        { "##t##s##n", "#t#s#n" },
    };
    for (const Case& c : cases) {
        TLLT table;
        // The value passes through the INI parser first, which trims spaces at both ends, so #s is
        // the way to keep one there.
        ASSERT_EQ(load_text(&table, llt_text(header_and(), std::string("V = ") + c.value)), B_OK);
        EXPECT_STREQ(table.Text("V"), c.text) << c.value;
    }
}

TEST(LLT, DecodeResumesAfterTheInsertedText)
{
    // The inserted text contains the text searched for, so a search that started again at the
    // insertion would never end.
    std::string text = "aXb";
    TLLT::Decode(&text, "X", "XX");
    EXPECT_EQ(text, "aXXb");
    text = "#n#n";
    TLLT::Decode(&text, "#n", "#n#n");
    EXPECT_EQ(text, "#n#n#n#n");
}

TEST(LLT, OneReferencePerTextIsExpandedOncePerLoad)
{
    TLLT table;
    ASSERT_EQ(load_text(&table, llt_text(header_and(),
                                    "Menu_File = File\n"
                                    "A_Ref = Open @Menu_File@ now @Menu_File@\n"
                                    "B_Chain = @C_Target@\n"
                                    "C_Target = [@Menu_File@]\n"
                                    "D_Unknown = keep @No_Such_Key@ as is\n"
                                    "E_Single = one @ only\n")),
        B_OK);
    // The first reference in a text is expanded and the second stays as written.
    EXPECT_STREQ(table.Text("A_Ref"), "Open File now @Menu_File@");
    // B comes before C in key order, so it takes C's text before C is expanded.
    EXPECT_STREQ(table.Text("B_Chain"), "[@Menu_File@]");
    // C's own reference is expanded when its turn comes, but B keeps the copy it took earlier.
    EXPECT_STREQ(table.Text("C_Target"), "[File]");
    EXPECT_STREQ(table.Text("D_Unknown"), "keep @No_Such_Key@ as is");
    EXPECT_STREQ(table.Text("E_Single"), "one @ only");
}

TEST(LLT, AKeyWrittenTwiceTakesItsFirstValue)
{
    TLLT table;
    ASSERT_EQ(load_text(&table, llt_text(header_and(), "K = first\nk = second\nK = third")), B_OK);
    EXPECT_STREQ(table.Text("K"), "first");
    // The table tells K from k, but the parser looks up values without regard to case, so k also
    // gets the value of the first line.
    EXPECT_STREQ(table.Text("k"), "first");
}

TEST(LLT, OnlyTheExactHeaderIsAccepted)
{
    // The first differs in case, the second in its number and the third has no header at all.
    const char* const rejected[] = {
        "Header = llt file format 100\n",
        "Header = LLT File Format 101\n",
        "Language = none\n",
    };
    for (const char* informations : rejected) {
        TLLT table;
        ASSERT_EQ(load_text(&table, llt_text(header_and("Language = First"), "K = kept")), B_OK);
        // The header must be checked before anything is stored, or the refused text would already
        // have replaced K and added New.
        EXPECT_EQ(load_text(&table, llt_text(informations, "K = replaced\nNew = x")), B_ERROR)
            << informations;
        EXPECT_STREQ(table.Text("K"), "kept");
        EXPECT_STREQ(table.Text("New"), "! ERROR !");
        EXPECT_EQ(table.LanguageName(), "First");
    }
}

TEST(LLT, ASecondLoadAddsAndReplacesTexts)
{
    TLLT table;
    ASSERT_EQ(load_text(&table,
                  llt_text(header_and("Language = Built-in\nWriter = Maker\nSpecialThanks = All"),
                      "Menu_File = Built-in file\nMenu_Edit = Built-in edit")),
        B_OK);
    ASSERT_EQ(load_text(&table, llt_text(header_and("Language = Second"),
                                    "Menu_File = Second file\nmenu_edit = lower case")),
        B_OK);
    EXPECT_STREQ(table.Text("Menu_File"), "Second file");
    EXPECT_STREQ(table.Text("Menu_Edit"), "Built-in edit");
    EXPECT_STREQ(table.Text("menu_edit"), "lower case");
    EXPECT_EQ(table.LanguageName(), "Second");
    // The second text names no writer and no thanks, so those of the first load remain.
    EXPECT_EQ(table.Writer(), "Maker");
    EXPECT_EQ(table.SpecialThanks(), "All");
    // Menu_File, Menu_Edit and menu_edit: unlike the INI parser, the table minds case.
    EXPECT_EQ(table.TextMap()->size(), 3u);

    // Assigning a fresh table empties it.
    table = TLLT();
    EXPECT_STREQ(table.Text("Menu_File"), "! ERROR !");
    EXPECT_EQ(table.LanguageName(), "");
}

TEST(LLT, LoadingByPath)
{
    TLLT table;
    const std::string folder = test::temp_root() + "/Language";
    EXPECT_EQ(table.Load((folder + "/Missing.llt").c_str()), B_ERROR);
    const std::string path = write_language_file(folder, "Test.llt",
        llt_text(header_and("Language = Test"), "Greeting = Hello#sworld"));
    ASSERT_EQ(table.Load(path.c_str()), B_OK);
    EXPECT_STREQ(table.Text("Greeting"), "Hello world");
    EXPECT_EQ(table.LanguageName(), "Test");

    // A valid language far larger than any real one is refused whole.
    std::string huge = llt_text(header_and("Language = Huge"), "Greeting = Huge");
    // The valid part comes first, so a loader that read just the beginning would accept the file.
    // The added line feeds alone reach the bound, and the text before them takes the whole past
    // it.
    huge.append(size_t(TIniFile::kMaxTextSize), '\n');
    const std::string hugePath = write_language_file(folder, "Huge.llt", huge);
    EXPECT_EQ(table.Load(hugePath.c_str()), B_ERROR);
    EXPECT_STREQ(table.Text("Greeting"), "Hello world");
    EXPECT_EQ(table.LanguageName(), "Test");
}

TEST(LLT, TheBuiltInLanguageComesFromTheResourcesOfTheFileHoldingTheCode)
{
    TLLT table;
    // With a null path Load takes a resource by its number: 3000 holds the Japanese texts, and
    // 3001 gives an error.
    EXPECT_EQ(table.Load(nullptr, 3001), B_ERROR);
    ASSERT_EQ(table.Load(nullptr, 3000), B_OK);
    EXPECT_EQ(table.LanguageName(), "日本語 (Japanese)");
    EXPECT_STREQ(table.Text("Alert_Caption"), "★　Vorlane Editor　★");
}

TEST(LLT, LanguageFilesOfAFolderAreListedByName)
{
    const std::string folder = test::temp_root() + "/Language";
    const std::string first = write_language_file(folder, "First.llt",
        llt_text(header_and("Language = Première (French)"), "K = v"));
    const std::string second = write_language_file(folder, "Second.llt",
        llt_text(header_and("Language = Zweite (German)"), "K = v"));
    // Without a Language line the file is listed under its own name.
    const std::string nameless = write_language_file(folder, "Nameless.llt",
        llt_text(header_and(), "K = v"));
    // This file has a valid text but another ending, and the next has the right ending but a wrong
    // header; neither may be listed.
    write_language_file(folder, "Other.txt", llt_text(header_and("Language = Text"), "K = v"));
    write_language_file(folder, "Broken.llt", llt_text("Header = other", "K = v"));

    // The listing adds to the map it is given, so the entry made earlier must survive.
    std::map<std::string, std::string> languages = { { "Earlier", "/kept" } };
    tovali::get_lang_files(folder.c_str(), &languages);
    std::map<std::string, std::string> expected = {
        { "Earlier", "/kept" },
        { "日本語 (Japanese)", "" },
        { "Première (French)", first },
        { "Zweite (German)", second },
        { "Nameless.llt", nameless },
    };
    EXPECT_EQ(languages, expected);
}
