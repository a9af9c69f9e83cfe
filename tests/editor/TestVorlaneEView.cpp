/*
 * Drives a TVorlaneEView inside a small window much as a user would, with posted commands, key
 * presses, dropped files and answered alerts, and compares the lines, title, status bar, modified
 * flag and files on disk with what is expected. The files and preferences a test starts from are
 * set up before Show, which builds the window and its view. Commands travel from the test thread
 * to the window and on to the view, so the view's state is read under the window's lock, normally
 * after wait_for_idle or inside eventually. Requests the view makes in return collect in
 * EditorWindow.
 */
#include "editor/VorlaneEView.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <filesystem>
#include <fstream>
#include <harness/ControlHarness.h>
#include <interface/Alert.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Node.h>
#include <storage/NodeInfo.h>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/StringView.h>
#include <interface/Window.h>

#include "EditViewFixture.h"
#include "common/Eventually.h"
#include "host/RunningHost.h"
#include "common/TempHome.h"
#include "framework/InterAppPrefs.h"
#include "framework/NextMsg.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/MessageCodes.h"
#include "core/VorlaneShared.h"

using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::lines;

namespace {

// Both tag input modes show this hint until another text, such as that of a stamp, takes its
// place. The tests join it to the part before it, which gives the mode, the encoding and the line
// ends.
constexpr const char* kTagInputDefault = "スペースキー：タイムタグ入力　Delete キー：タイムタグ削除";

// A plain window holding the editor view, passing the document commands and
// the edit views' status texts to it as the main window does, and noting the
// modes it is told of.
class EditorWindow : public BWindow {
public:
    EditorWindow() : BWindow(BRect(40, 40, 439, 339), "untitled", B_TITLED_WINDOW, 0)
    {
        // AddChild hands the view to the window, which deletes it, so the pointer is good only as
        // long as the window lives.
        view = new TVorlaneEView(Bounds());
        AddChild(view);
    }

    void MessageReceived(BMessage* message) override
    {
        int32 mode = 0;
        switch (message->what) {
        case kMsgModeChanged:
            // A mode message without its field is noted as -1, so it spoils the expected sequence
            // instead of passing unseen.
            modes.push_back(message->FindInt32("Mode", &mode) == B_OK ? mode : -1);
            break;
        case kMsgSaveAs:
            // The whole request is kept, not just its code, because a test must carry data from it
            // into the answer it gives in the panel's place.
            saveAs = *message;
            sent.push_back(message->what);
            break;
        case kMsgAddHistory:
        case kMsgRemoveHistory:
            sent.push_back(message->what);
            break;
        case kMsgSetMode:
        case kMsgStatusBarText:
        case kMsgFineTimeTagInput:
        case kMsgNewLyrics:
        case kMsgSave:
        case kMsgConvertTags:
        case kMsgDeleteAllTags:
        case B_REFS_RECEIVED:
            // Posting to the view queues the command behind what already waits in this window's
            // loop, so a caller sees the effect only after the window has worked through its
            // messages.
            PostMessage(message, view);
            break;
        default:
            BWindow::MessageReceived(message);
        }
    }

    TVorlaneEView* view;
    std::vector<int32> modes;
    // The requests the view made of its window.
    std::vector<uint32> sent;
    // The last request to show the save panel.
    BMessage saveAs;
};

class VorlaneEViewTest : public ::testing::Test {
protected:
    // The global pointers are set before a view can exist, since the window is made only in Show.
    // gExitState points at a member and is merely cleared at the end, while the object behind gIAP
    // belongs to the fixture and is deleted.
    VorlaneEViewTest() : host({{test::RunningHost::DemoSong()}, {}, true})
    {
        gExitState = &exitState;
        gIAP = new_common_prefs();
        exitState.mode = kModeTagInputExt;
        // Polling the player less often leaves the window idle more often, for
        // the tests' waits under the sanitizers.
        globals.pref.timerInterval = 200000;
    }

    // Kept out of the constructor so that a test can still write files and change globals.pref
    // before the view is built. Waiting for idle lets the messages of the start, such as the first
    // mode report, arrive before the test looks.
    void Show()
    {
        window = new EditorWindow;
        window->Show();
        ASSERT_EQ(wait_for_idle(), B_OK);
    }

    ~VorlaneEViewTest() override
    {
        // The window goes before the globals below that were set up for its view. Quit must be
        // called with the window locked and deletes it, so there is no Unlock or delete to match.
        if (window != nullptr && window->Lock())
            window->Quit();
        gExitState = nullptr;
        delete gIAP;
        gIAP = nullptr;
    }

    // Runs work with the window locked and returns its result by value. The result is stored
    // before the unlock, so work must return something: lambdas with nothing to tell end in
    // "return 0".
    template <typename Work>
    auto Locked(Work work)
    {
        window->Lock();
        auto result = work();
        window->Unlock();
        return result;
    }

    // The status bar without the playback part it shows while the song plays
    // and the progress of the song's waveform, which these tests leave to the
    // playback and strip tests.
    std::string StatusBar()
    {
        // The text is copied into a string while the lock is held, since the pointer from Text
        // belongs to the string view and the window may change it afterwards.
        std::string text = Locked([&] {
            return std::string(static_cast<BStringView*>(window->FindView("StatusBar"))->Text());
        });
        for (const std::string part : {"   再生中", "   一時停止中", "   波形を作成中"}) {
            size_t from = text.find(part);
            if (from == std::string::npos)
                continue;
            // The search starts behind the part's own three leading spaces, so it finds the
            // separator of the next part. Erasing up to there keeps that separator: "A   再生中 x
            // B" becomes "A   B". Without a next part, everything from here to the end goes.
            size_t to = text.find("   ", from + part.size());
            text.erase(from, to == std::string::npos ? std::string::npos : to - from);
        }
        return text;
    }

    // Writes straight into the current edit view, not through a command, so the document stays
    // bound to its file and keeps its encoding and line ends. SetModified comes last so that the
    // flag ends up as asked, whatever setting the lines does to it.
    void Load(const std::list<std::string>& content, long line, bool modified)
    {
        Locked([&] {
            TEditViewInterface* edit = window->view->CurrentEditView();
            edit->SetLines(content);
            edit->SetCurLine(line);
            return edit->SetModified(modified);
        });
    }

    std::list<std::string> Lines()
    {
        std::list<std::string> out;
        // The edit view is asked for anew at each call, because a mode switch makes another view
        // the current one.
        Locked([&] { window->view->CurrentEditView()->GetLines(&out); return 0; });
        return out;
    }

    // Sends a command to the window, as a menu item would.
    void Command(BMessage message)
    {
        // Returns once the window has dealt with the command. Where a question is expected, the
        // tests post the command themselves and leave the waiting to Answer.
        window->PostMessage(&message);
        ASSERT_EQ(wait_for_idle(), B_OK);
    }

    void SwitchMode(int32 mode)
    {
        BMessage message(kMsgSetMode);
        message.AddInt32("Mode", mode);
        Command(message);
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = test::temp_root() + "/" + name;
        // Lets a name hold a folder of its own, such as gone/a.lrc, which a test can later remove
        // as a whole.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps CR and LF bytes as given. The unnamed stream closes at the end of the
        // statement, so the bytes are in the file before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, so a missing file fails a
        // comparison with expected content.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Asks the window to open path, as the file panel or the history would.
    void Open(const std::string& path)
    {
        entry_ref ref;
        // This also succeeds for a file that does not exist yet, as long as its folder does; the
        // test of the missing file depends on that.
        ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
        BMessage open(B_REFS_RECEIVED);
        open.AddRef("refs", &ref);
        // Does not wait, because the opening may stop at a question. The caller goes on with
        // wait_for_idle or with Answer.
        window->PostMessage(&open);
    }

    // The question now shown, answered by a key.
    std::string Answer(int32 key)
    {
        // With no alert the returned text matches none of the expected questions, so the failure
        // message shows what was absent and no null pointer is used.
        BAlert* alert = kit::harness::find_alert();
        if (alert == nullptr)
            return "(no alert)";
        // The text must be taken before the key is sent, as the alert goes away with its answer.
        std::string text = alert->Text();
        EXPECT_EQ(kit::harness::answer_alert(key), B_OK);
        // The answered alert closes, or the next question (at times at the same
        // address) waits for its answer.
        EXPECT_TRUE(test::eventually([&] {
            std::vector<BWindow*> open = kit::harness::windows();
            return std::find(open.begin(), open.end(), alert) == open.end()
                || kit::harness::find_alert(0) != nullptr;
        }));
        EXPECT_EQ(wait_for_idle(), B_OK);
        return text;
    }

    bool Modified()
    {
        return Locked([&] { return window->view->CurrentEditView()->IsModified(); });
    }

    test::ViewGlobals globals;
    TExitState exitState;
    test::RunningHost host;
    // Null until Show has run, which the destructor checks for a test that never got that far.
    EditorWindow* window = nullptr;
};

TEST_F(VorlaneEViewTest, ANewDocumentShowsItsTitleAndStatusLine)
{
    Show();
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "新規歌詞ファイル - Vorlane Editor");
    EXPECT_EQ(StatusBar(), std::string(" [拡タ] UTF8 <LF>   ") + kTagInputDefault);
    EXPECT_EQ(Lines(), lines({""}));
    // A null text takes away the hint together with its separating spaces and leaves the mode,
    // encoding and line-end part alone.
    Locked([&] { window->view->SetStatBarStr(nullptr); return 0; });
    EXPECT_EQ(StatusBar(), " [拡タ] UTF8 <LF>");
}

TEST_F(VorlaneEViewTest, ModeSwitchesKeepTheLinesTheCurrentLineAndTheFlag)
{
    Show();
    const auto content = lines({"[00:01:00]one", "two", "three"});
    for (bool modified : {false, true}) {
        Load(content, 1, modified);
        SwitchMode(kModeFreeEdit);
        EXPECT_EQ(StatusBar(), " [自由] UTF8 <LF>   自由編集モード");
        EXPECT_EQ(Lines(), content);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 1);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->IsModified(); }), modified);
        // Typing goes into the free-edit view, which now has the focus.
        press_key(window, B_DOWN_ARROW);
        ASSERT_EQ(wait_for_idle(), B_OK);
        SwitchMode(kModeTagInputStd);
        EXPECT_EQ(StatusBar(), std::string(" [秒タ] UTF8 <LF>   ") + kTagInputDefault);
        EXPECT_EQ(Lines(), content);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->IsModified(); }), modified);
    }
    // A caret on the empty line after the last line feed gives the last line.
    SwitchMode(kModeFreeEdit);
    // Three lines that each end in a line feed leave an empty fourth one, index 3, in the
    // free-edit text. The tag view has no such line, so the switch brings the index down to 2.
    Locked([&] { return window->view->CurrentEditView()->SetCurLine(3); });
    SwitchMode(kModeTagInputExt);
    EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
    // The leading 0 is the starting mode, reported without any switch. Each pass of the loop adds
    // 2 and 1, and the last two switches add 2 and 0.
    EXPECT_EQ(Locked([&] { return window->modes; }),
        (std::vector<int32>{0, 2, 1, 2, 1, 2, 0}));
}

TEST_F(VorlaneEViewTest, AStampShowsItsStatusTextInTheStatusBar)
{
    Show();
    Load(lines({"one", "two"}), 0, false);
    press_key(window, ' ');
    ASSERT_EQ(wait_for_idle(), B_OK);
    ASSERT_TRUE(test::eventually([&] { return StatusBar() != ""; }));
    EXPECT_EQ(StatusBar(), " [拡タ] UTF8 <LF>   新規タグを入力　行：1");
    // An extended tag such as [00:01:00] is 10 bytes long. Only the text behind it is compared, so
    // the stamped time itself is left open.
    EXPECT_EQ(Lines().front().substr(10), "one");
}

TEST_F(VorlaneEViewTest, ShiftingMovesEachTagByItsOwnFormsRounding)
{
    Show();
    const auto content = lines({"[00:01:00]a", "[00:01]b", "[01:23:45]c", "[00:10]d", "[ti:Title]",
        "plain", ""});
    struct Case {
        const char* amount;
        std::list<std::string> expected;
        const char* status;
    };
    // Extended tags keep hundredths, while tags in seconds round to the nearest second, halves
    // upwards: [00:01] plus 1500 ms is 2.5 s and gives [00:03], but [00:10] minus 700 ms is 9.3 s
    // and gives [00:09]. [ti:Title] counts as a seconds tag at time zero, so +1500 makes it
    // [00:02]. Results below zero stop at zero.
    const Case cases[] = {
        {"+1500", lines({"[00:02:50]a", "[00:03]b", "[01:24:95]c", "[00:12]d", "[00:02]", "plain", ""}),
            "全てのタイムタグの時間を変更：1500 [ms]"},
        {"-700", lines({"[00:00:30]a", "[00:00]b", "[01:22:75]c", "[00:09]d", "[00:00]", "plain", ""}),
            "全てのタイムタグの時間を変更：-700 [ms]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Load(content, 2, false);
        BMessage shift(kMsgFineTimeTagInput);
        shift.AddString("_SmplIptData", c.amount);
        Command(shift);
        EXPECT_EQ(Lines(), c.expected);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
        EXPECT_TRUE(Locked([&] { return window->view->CurrentEditView()->IsModified(); }));
        EXPECT_NE(StatusBar().find(c.status), std::string::npos) << StatusBar();
    }
}

TEST_F(VorlaneEViewTest, TheSaveQuestionIsAnsweredByKey)
{
    std::string a = Write("a.lrc", "[00:01:00]one\n"), b = Write("b.lrc", "two\r\n");
    Show();
    Open(a);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Lines(), lines({"[00:01:00]one"}));
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "a.lrc - Vorlane Editor");
    EXPECT_FALSE(Modified());

    // Cancel keeps the document as it was.
    Load(lines({"changed"}), 0, true);
    // The document is modified, so the opening halts at the question. Escape leaves both the lines
    // and the flag, which is why the next Open(b) asks again.
    Open(b);
    std::string question = Answer(B_ESCAPE);
    EXPECT_NE(question.find("\"a.lrc\" は変更されています。"), std::string::npos) << question;
    EXPECT_EQ(Lines(), lines({"changed"}));
    EXPECT_TRUE(Modified());

    // Yes saves a.lrc, then opens b.lrc.
    Open(b);
    Answer('y');
    EXPECT_TRUE(test::eventually([&] { return Lines() == lines({"two"}); }));
    // The line end is the LF that a.lrc was read with. The CRLF in the status bar below belongs to
    // b.lrc, opened after the save.
    EXPECT_EQ(Read(a), "changed\n");
    EXPECT_FALSE(Modified());
    EXPECT_EQ(StatusBar(), std::string(" [拡タ] UTF8 <CRLF>   ") + kTagInputDefault);

    // No drops the changes and opens the other file.
    Load(lines({"dropped"}), 0, true);
    Open(a);
    Answer('n');
    EXPECT_TRUE(test::eventually([&] { return Lines() == lines({"changed"}); }));
    EXPECT_EQ(Read(b), "two\r\n");
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "a.lrc - Vorlane Editor");
    // The history request of the last opening follows its lines.
    EXPECT_TRUE(test::eventually([&] {
        // Three entries match the three openings that went through: a.lrc, b.lrc and a.lrc again.
        // The cancelled one and the save add nothing.
        return Locked([&] { return window->sent; })
            == std::vector<uint32>{kMsgAddHistory, kMsgAddHistory, kMsgAddHistory};
    }));
}

TEST_F(VorlaneEViewTest, NewAsksOnlyForAModifiedDocumentAndMakesItAfterTheSave)
{
    std::string a = Write("a.lrc", "one\n");
    Show();
    // Replaced lines with the flag off count as unmodified, so they are dropped without a
    // question.
    Load(lines({"kept"}), 0, false);
    Command(BMessage(kMsgNewLyrics));
    EXPECT_EQ(kit::harness::find_alert(0), nullptr);
    EXPECT_EQ(Lines(), lines({""}));

    Load(lines({"changed"}), 0, true);
    window->PostMessage(kMsgNewLyrics);
    std::string question = Answer(B_ESCAPE);
    // A document without a file is named in the question by the words its title uses.
    EXPECT_NE(question.find("\n\n新規歌詞ファイル は変更されています。\n保存しますか？"),
        std::string::npos) << question;
    EXPECT_EQ(Lines(), lines({"changed"}));
    EXPECT_TRUE(Modified());
    window->PostMessage(kMsgNewLyrics);
    Answer('n');
    EXPECT_EQ(Lines(), lines({""}));
    EXPECT_FALSE(Modified());

    // Yes on a document bound to a file saves it, then makes the new one.
    Open(a);
    ASSERT_EQ(wait_for_idle(), B_OK);
    Load(lines({"saved"}), 0, true);
    window->PostMessage(kMsgNewLyrics);
    Answer('y');
    EXPECT_TRUE(test::eventually([&] { return Lines() == lines({""}); }));
    EXPECT_EQ(Read(a), "saved\n");
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "新規歌詞ファイル - Vorlane Editor");

    // Yes on a new document asks for a name; once the panel has saved, the new
    // document is made.
    Load(lines({"named"}), 0, true);
    window->PostMessage(kMsgNewLyrics);
    Answer('y');
    ASSERT_TRUE(test::eventually([&] {
        // The opening of a.lrc has already put a history request into sent, so back has an element
        // to return.
        return Locked([&] { return window->sent.back(); }) == kMsgSaveAs;
    }));
    EXPECT_EQ(Lines(), lines({"named"}));
    // The test plays the save panel here: it answers with a folder, a name and the chosen form.
    // CRType 1 gives CRLF, as the bytes read back below show.
    BMessage saved(B_SAVE_REQUESTED);
    entry_ref folder;
    ASSERT_EQ(get_ref_for_path(test::temp_root().c_str(), &folder), B_OK);
    saved.AddRef("directory", &folder);
    saved.AddString("name", "b.lrc");
    saved.AddInt32("CRType", 1);
    saved.AddInt32("Encoding", 0);
    // Takes over from the save request what the view needs to go on with the new document after
    // the save; a bare answer would not carry it.
    ASSERT_TRUE(Locked([&] { return tovali::copy_next_msg(&saved, window->saveAs); }));
    // Sent directly to the view, because EditorWindow does not pass this message on.
    window->PostMessage(&saved, window->view);
    EXPECT_TRUE(test::eventually([&] { return Lines() == lines({""}); }));
    EXPECT_EQ(Read(test::temp_root() + "/b.lrc"), "named\r\n");
    EXPECT_FALSE(Modified());
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "新規歌詞ファイル - Vorlane Editor");
}

TEST_F(VorlaneEViewTest, AnEmptyFileTakesTheWritePreferencesAndStaysBoundToItself)
{
    // An empty file has no line end or encoding to recognise, so both must come from these
    // preferences. They are set before Show and differ from the UTF8 and LF of a new document.
    globals.pref.writeCRType = kCRTypeCR;
    globals.pref.writeEncoding = kEncodingShiftJIS;
    std::string empty = Write("empty.lrc", "");
    Show();
    Open(empty);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Lines(), lines({""}));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(StatusBar(), std::string(" [拡タ] SJIS <CR>   ") + kTagInputDefault);
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "empty.lrc - Vorlane Editor");

    // A save writes to that file in the preferences' form, asking for no name.
    Load(lines({"\xE6\xAD\x8C"}), 0, true);
    Command(BMessage(kMsgSave));
    // The character loaded above takes three bytes in UTF-8 and two in Shift_JIS, so these bytes
    // prove the conversion, and the final CR proves the line end.
    EXPECT_EQ(Read(empty), "\x89\xCC\r");
    // A request for a name would stand in this list as kMsgSaveAs.
    EXPECT_TRUE(Locked([&] { return window->sent; }) == std::vector<uint32>{kMsgAddHistory});
}

TEST_F(VorlaneEViewTest, AFixedReadingEncodingIsTakenForTheFileAndItsSave)
{
    globals.pref.readEncoding = kEncodingShiftJIS;
    // Plain ASCII would fit UTF-8 just as well, so the SJIS in the status bar can only come from
    // the preference. The LF is still taken from the file.
    std::string path = Write("fixed.lrc", "abc\n");
    Show();
    Open(path);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(StatusBar(), std::string(" [拡タ] SJIS <LF>   ") + kTagInputDefault);
    Load(lines({"\xE6\xAD\x8C"}), 0, true);
    Command(BMessage(kMsgSave));
    EXPECT_EQ(Read(path), "\x89\xCC\n");
}

TEST_F(VorlaneEViewTest, TheLyricsTypeIsGivenOnlyToAFileWithoutOne)
{
    std::string typed = Write("typed.lrc", "x\n"), untyped = Write("untyped.lrc", "x\n");
    BNode typedNode(typed.c_str());
    ASSERT_EQ(BNodeInfo(&typedNode).SetType("text/x-lyrics"), B_OK);
    Show();
    for (const std::string& path : {typed, untyped}) {
        BFile file(path.c_str(), B_READ_WRITE);
        // Called directly on an open file, without a save, so that only the handling of the type
        // is tested. The file is opened for writing because the type is stored with the file
        // itself.
        Locked([&] { return window->view->SetLyricsMimeType(&file); });
    }
    for (const auto& [path, type] : {std::pair{typed, "text/x-lyrics"}, {untyped, "text/plain"}}) {
        BNode node(path.c_str());
        char now[B_MIME_TYPE_LENGTH] = "";
        EXPECT_EQ(BNodeInfo(&node).GetType(now), B_OK) << path;
        EXPECT_STREQ(now, type) << path;
    }
}

TEST_F(VorlaneEViewTest, AFailedSaveShowsTheErrorAndKeepsTheDocument)
{
    std::string folder = test::temp_root() + "/gone";
    std::string a = Write("gone/a.lrc", "one\n"), b = Write("b.lrc", "two\n");
    Show();
    Open(a);
    ASSERT_EQ(wait_for_idle(), B_OK);
    Load(lines({"unsaved"}), 0, true);
    // The document stays bound to gone/a.lrc, but with its folder removed the save has nowhere to
    // write.
    std::filesystem::remove_all(folder);

    Open(b);
    Answer('y');
    // Yes leads to the failing save, whose error is a second alert. Once it is closed the opening
    // of b.lrc is given up, so the unsaved lines, the flag and the title remain.
    std::string error = Answer(B_ENTER);
    EXPECT_NE(error.find("歌詞ファイルを保存できません："), std::string::npos) << error;
    EXPECT_NE(error.find("a.lrc"), std::string::npos) << error;
    EXPECT_EQ(Lines(), lines({"unsaved"}));
    EXPECT_TRUE(Modified());
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "a.lrc - Vorlane Editor");
}

TEST_F(VorlaneEViewTest, AMissingFileIsCreatedOnYesAndLeavesTheHistoryOnNo)
{
    std::string missing = test::temp_root() + "/new.lrc";
    Show();
    Open(missing);
    std::string question = Answer('n');
    EXPECT_NE(question.find(missing), std::string::npos) << question;
    EXPECT_TRUE(test::eventually([&] {
        // No is answered first, so the removal must be the only request so far; opening the file
        // had not added it to the history.
        return Locked([&] { return window->sent; }) == std::vector<uint32>{kMsgRemoveHistory};
    }));
    EXPECT_FALSE(std::filesystem::exists(missing));

    Open(missing);
    Answer('y');
    EXPECT_TRUE(test::eventually([&] {
        // The title is made a std::string because comparing two char pointers would compare
        // addresses, not text.
        return Locked([&] { return std::string(window->Title()); }) == "new.lrc - Vorlane Editor";
    }));
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_EQ(Lines(), lines({""}));
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "new.lrc - Vorlane Editor");
}

TEST_F(VorlaneEViewTest, ALinkOpensTheFileItNames)
{
    std::string a = Write("a.lrc", "[00:01]linked\n");
    std::string link = test::temp_root() + "/link.lrc";
    std::filesystem::create_symlink(a, link);
    Show();
    Open(link);
    wait_for_idle();
    // An alert here means the link was not followed. Its text becomes the failure message, and
    // answering it keeps it from staying open.
    if (kit::harness::find_alert(0) != nullptr)
        FAIL() << Answer(B_ENTER);
    EXPECT_EQ(Lines(), lines({"[00:01]linked"}));
    // The lines come from the file behind the link, but the title keeps the name of the link.
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "link.lrc - Vorlane Editor");
}

TEST_F(VorlaneEViewTest, AFolderOrAFileThatIsNotTextShowsTheLoadErrorAndKeepsTheDocument)
{
    std::filesystem::create_directories(test::temp_root() + "/folder.lrc");
    // The length is given because the bytes contain zeros: built from the literal alone, the
    // string would end at the first one, after 8 of the 16 bytes.
    std::string binary = Write("image.lrc", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    Show();
    for (const std::string& path : {test::temp_root() + "/folder.lrc", binary}) {
        // The flag is off, so no save question comes first and the alert answered below is the
        // load error.
        Load(lines({"kept"}), 0, false);
        Open(path);
        std::string error = Answer(B_ENTER);
        EXPECT_NE(error.find("歌詞ファイルを開けません："), std::string::npos) << error;
        EXPECT_EQ(Lines(), lines({"kept"}));
        EXPECT_STREQ(Locked([&] { return window->Title(); }), "新規歌詞ファイル - Vorlane Editor");
    }
}

TEST_F(VorlaneEViewTest, OnlyFilesDroppedFromOtherApplicationsOpen)
{
    std::string a = Write("a.lrc", "dropped\n");
    Show();
    BPoint inside(100, 100);
    kit::harness::drop_refs(window, inside, {a}, false);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Lines(), lines({""}));
    // The same file falls on the same point as before and only the last argument differs, so the
    // different outcome comes from where the drop is said to come from.
    kit::harness::drop_refs(window, inside, {a}, true);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Lines(), lines({"dropped"}));
}

TEST_F(VorlaneEViewTest, ConvertAndDeleteAllAskFirst)
{
    Show();
    const auto content = lines({"[01:23:49]a", "[01:23:50]b", "[01:23]c", "[ti:Title]", "plain"});
    struct Case {
        uint32 what;
        int toExtended; // -1: no field
        std::list<std::string> expected;
        const char* status;
    };
    // Going to seconds rounds to the nearest one: 83.49 s becomes [01:23] and 83.50 s becomes
    // [01:24]. Going to the extended form only adds hundredths, so tags already in it stay as they
    // are. [ti:Title] is treated as a tag here too: it converts to time zero, and deleting removes
    // it and leaves an empty line.
    const Case cases[] = {
        {kMsgConvertTags, 0, lines({"[01:23]a", "[01:24]b", "[01:23]c", "[00:00]", "plain"}),
            "全ての拡張タイムタグを秒単位タイムタグに変換しました。"},
        {kMsgConvertTags, 1,
            lines({"[01:23:49]a", "[01:23:50]b", "[01:23:00]c", "[00:00:00]", "plain"}),
            "全ての秒単位タイムタグを拡張タイムタグに変換しました。"},
        {kMsgDeleteAllTags, -1, lines({"a", "b", "c", "", "plain"}),
            "全てのタイムタグを削除しました。"},
    };
    // Each command is sent twice on the same content, refused first and then accepted, so the
    // refusal must leave the lines and the flag untouched for the second try.
    for (const Case& c : cases) {
        BMessage command(c.what);
        if (c.toExtended >= 0)
            command.AddBool("CvtTagS2E", c.toExtended == 1);
        Load(content, 3, false);
        window->PostMessage(&command);
        // Neither Escape nor the desktop's close request answers: the
        // question still waits for No, which comes after both.
        ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
        BAlert* question = kit::harness::find_alert();
        ASSERT_NE(question, nullptr);
        kit::harness::close_window(question);
        Answer('n');
        EXPECT_EQ(Lines(), content);
        EXPECT_FALSE(Modified());
        window->PostMessage(&command);
        Answer('y');
        EXPECT_TRUE(test::eventually([&] { return Lines() == c.expected; }));
        EXPECT_TRUE(Modified());
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 3);
        EXPECT_NE(StatusBar().find(c.status), std::string::npos) << StatusBar();
    }
}

} // namespace
