/*
 * Checks the built add-on from outside: that it loads, that the Japanese table in its resources
 * has the expected texts, and that the English file beside it has the same keys. Both table tests
 * compare against the one list kKeys, so the two languages cannot drift apart unnoticed. Single
 * texts, texts joined around values and the first letters of English menu items are then checked
 * from the tables below. A new key therefore has to go into kKeys and into both languages
 * together.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include <storage/File.h>
#include <storage/Resources.h>

#include "framework/LLT.h"

namespace {

// Every key the add-on looks up, grouped as the language files group them.
const std::set<std::string> kKeys = {
    "Menu_File", "MItem_New", "MItem_Open_Cur", "Menu_Open", "MItem_Del_All_MRUF", "MItem_Save",
    "MItem_Save_As", "MItem_Save_To_Song", "MItem_Close",
    "Menu_Edit", "MItem_Undo", "MItem_Redo", "MItem_Paste", "MItem_Fine_Time_Tag", "MItem_Del_All_Time_Tag", "MItem_Cvt_Tag_Std_To_Ext",
    "MItem_Cvt_Tag_Ext_To_Std",
    "Menu_Mode", "Menu_Tag_Input_Mode", "MItem_Tag_Input_Ext_Mode", "MItem_Tag_Input_Std_Mode",
    "MItem_Free_Edit_Mode", "MItem_Word_Timing_Mode",
    "Menu_Playback", "MItem_Play_Pause", "MItem_Stop", "MItem_Back_2s", "MItem_Forward_2s",
    "MItem_Back_5s", "MItem_Forward_5s", "MItem_Replay_Line", "MItem_Slower", "MItem_Faster",
    "MItem_Normal_Speed",
    "Menu_Tool", "MItem_Preferences", "MItem_TOVALI_Common_Preferences", "MItem_Tap_Test",
    "Menu_Help", "MItem_Help", "MItem_Author_Web", "MItem_About",
    "Button_Cancel", "Button_Del_All", "Button_Discard", "Button_Go", "Button_No", "Button_Open",
    "Button_Restore", "Button_Save",
    "Button_Save_Anyway", "Button_Save_As", "Button_Understand", "Button_Yes",
    "Fine_Tag_Win_Title", "StrView_Delta_Time",
    "Button_Keep", "Tap_Win_Title", "Tap_Win_Waiting", "Tap_Win_Hint", "Tap_Win_No_Clicks",
    "Tap_Win_Not_Kept", "Tap_Win_Taps_1", "Tap_Win_Taps_2", "Tap_Win_Result_1", "Tap_Win_Result_2",
    "Tap_Win_Result_3",
    "About_Win_Button_OK", "About_Win_StrView_Used_By", "About_Win_StrView_User_Name",
    "About_Win_StrView_User_Num", "About_Win_Win_Title_1", "About_Win_Win_Title_2",
    "Zenvio_Info_Unreg_User_Name", "Zenvio_Info_Unreg_User_Num",
    "MItem_CR_Type_0", "MItem_CR_Type_1", "MItem_CR_Type_2", "MItem_Encoding_0",
    "MItem_Encoding_1", "MItem_Encoding_2", "Open_Panel_Title", "Save_Panel_Title",
    "Menu_Tag_Separator", "MItem_Tag_Separator_0", "MItem_Tag_Separator_1",
    "Ask_Create_New_1", "Ask_Create_New_2", "Ask_Cvt_Tag_1", "Ask_Cvt_Tag_2", "Ask_Cvt_Tag_3",
    "Ask_Del_All_MRUF", "Ask_Del_All_Time_Tag", "Ask_Del_One_MRUF_1", "Ask_Del_One_MRUF_2",
    "Ask_Restore_1", "Ask_Restore_2", "Ask_Restore_3",
    "Ask_Open_Song_Lyrics_1", "Ask_Open_Song_Lyrics_2",
    "Ask_Save", "Ask_Save_Substitutes_1", "Ask_Save_Substitutes_2",
    "Err_Cannot_Load_Lyrics", "Err_Cannot_Save_Lyrics", "Err_Cannot_Save_To_Song", "Err_Cannot_Show_Pref_Win",
    "Err_Cannot_Show_User_Info_Win",
    "Hint_Del_One_MRUF", "Hint_Need_VorlaneD",
    "Default_StatBarStr_Free_Edit", "Default_StatBarStr_Tag_Input", "StatBarStr_Cvted_Tag_1",
    "StatBarStr_Cvted_Tag_2", "StatBarStr_Cvted_Tag_3", "StatBarStr_Deled_All_Time_Tag",
    "StatBarStr_Fined_One_Time_Tag", "StatBarStr_Fined_Time_Tag",
    "StatBarStr_Fined_Time_Tag_Bounded", "StatBarStr_Inserted_New_Tag", "StatBarStr_Pasted_Lines",
    "StatBarStr_Removed_Tag", "StatBarStr_Replaced_Tag_1", "StatBarStr_Replaced_Tag_2",
    "StatBarStr_Replaced_Tag_3", "StatBarStr_Restored", "StatBarStr_Saved_Lyrics", "StatBarStr_Saved_To_Song",
    "StatBarStr_Song_Lyrics_Opened", "StatBarStr_Unexplained_Bytes",
    "StatBarStr_Undone", "StatBarStr_Redone", "StatBarStr_Step_Line", "StatBarStr_Playing", "StatBarStr_Paused",
    "StatBarStr_Of_Length", "StatBarStr_Speed", "StatBarSymbol_CR_Type_0",
    "StatBarSymbol_CR_Type_1", "StatBarSymbol_CR_Type_2", "StatBarSymbol_Encoding_0",
    "StatBarSymbol_Encoding_1", "StatBarSymbol_Encoding_2", "StatBarSymbol_Free_Edit",
    "StatBarSymbol_Tag_Input_Ext", "StatBarSymbol_Tag_Input_Std", "StatBarSymbol_Word_Timing",
    "Default_StatBarStr_Word_Timing", "StatBarStr_Stamped_Word_1", "StatBarStr_Stamped_Word_2",
    "StatBarStr_Fined_Word_Tag", "StatBarStr_Removed_Word_Tags", "StepName_Word_Stamp",
    "StepName_Word_Nudge", "StepName_Remove_Word_Tags",
    "Alert_Caption", "App_Author", "Ext_Time_Tag", "Msg_Unsaved_Kept", "New_Lyrics", "Std_Time_Tag",
    "StepName_Stamp", "StepName_Nudge", "StepName_Remove_Tag", "StepName_Shift", "StepName_Convert",
    "StepName_Delete_All", "StepName_Typing", "StepName_Deleting", "StepName_Cut", "StepName_Paste",
    "StepName_Drop", "StepName_Replace_All",
    "MItem_Show_Waveform", "MItem_Snap_To_Onsets", "Menu_Snap_Window", "MItem_Snap_Window_30",
    "MItem_Snap_Window_60", "MItem_Snap_Window_120", "MItem_Snap_Window_250",
    "StatBarStr_Building_Peaks_1", "StatBarStr_Building_Peaks_2", "StatBarStr_Snapped_1",
    "StatBarStr_Snapped_2", "StatBarStr_Retimed_1", "StatBarStr_Retimed_2", "StepName_Retime",
};

// The built-in texts as the program shows them, escapes decoded.
const std::pair<const char*, const char*> kBuiltInTexts[] = {
    { "MItem_Cvt_Tag_Std_To_Ext", "タグ変換 [xx:xx] → [xx:xx:xx]" },
    { "MItem_Cvt_Tag_Ext_To_Std", "タグ変換 [xx:xx:xx] → [xx:xx]" },
    { "StrView_Delta_Time", "ずらす時間 [ms]：" },
    { "Ask_Create_New_1", "ファイルが存在しません：\n" },
    { "Ask_Create_New_2", "\n\n新規作成しますか？" },
    { "Ask_Cvt_Tag_1", "全ての " },
    { "Ask_Cvt_Tag_2", " を " },
    { "Ask_Cvt_Tag_3", " に変換します。\nよろしいですか？" },
    { "Ask_Del_One_MRUF_1", "" },
    { "Ask_Del_One_MRUF_2", " を履歴から削除してよろしいですか？" },
    { "Ask_Save", " は変更されています。\n保存しますか？" },
    { "Ask_Del_All_Time_Tag", "全てのタイムタグを削除します。\nよろしいですか？" },
    { "Err_Cannot_Load_Lyrics", "歌詞ファイルを開けません：\n" },
    { "StatBarStr_Removed_Tag", "タグを削除　行： " },
    { "StatBarStr_Replaced_Tag_3", " [ms]" },
    { "StatBarStr_Cvted_Tag_1", "全ての" },
    { "StatBarStr_Cvted_Tag_2", "を" },
    { "StatBarStr_Cvted_Tag_3", "に変換しました。" },
    { "StatBarStr_Deled_All_Time_Tag", "全てのタイムタグを削除しました。" },
    { "StatBarStr_Fined_Time_Tag", "全てのタイムタグの時間を変更：" },
    { "StatBarStr_Saved_Lyrics", "保存しました。" },
    { "StatBarSymbol_CR_Type_0", "LF" },
    { "StatBarSymbol_CR_Type_1", "CRLF" },
    { "StatBarSymbol_CR_Type_2", "CR" },
    { "StatBarSymbol_Encoding_0", "UTF8" },
    { "StatBarSymbol_Encoding_1", "SJIS" },
    { "StatBarSymbol_Encoding_2", "JIS" },
    { "StatBarSymbol_Free_Edit", "自由" },
    { "StatBarSymbol_Tag_Input_Ext", "拡タ" },
    { "StatBarSymbol_Tag_Input_Std", "秒タ" },
    { "Default_StatBarStr_Free_Edit", "自由編集モード" },
    { "Default_StatBarStr_Tag_Input", "スペースキー：タイムタグ入力　Delete キー：タイムタグ削除" },
    { "MItem_Encoding_0", "UTF-8" },
    { "MItem_Encoding_1", "Shift-JIS ( Windows )" },
    { "MItem_Encoding_2", "JIS" },
    { "MItem_CR_Type_0", "LF ( Unix )" },
    { "MItem_CR_Type_1", "CR-LF ( Windows )" },
    { "MItem_CR_Type_2", "CR ( Mac OS )" },
    { "About_Win_Win_Title_1", "" },
    { "About_Win_Win_Title_2", "のバージョン情報" },
    { "About_Win_Button_OK", "OK" },
    { "About_Win_StrView_Used_By", "このソフトは次の方に使用されています。" },
    { "About_Win_StrView_User_Name", "ユーザー名：" },
    { "About_Win_StrView_User_Num", "Zenvioユーザー番号：" },
    { "Zenvio_Info_Unreg_User_Name", "（未登録）" },
    { "Zenvio_Info_Unreg_User_Num", "（未発行）" },
    { "Alert_Caption", "★　Vorlane Editor　★" },
    { "App_Author", "ＴＯＶＡＬＩ" },
    { "New_Lyrics", "新規歌詞ファイル" },
    { "Std_Time_Tag", "秒単位タイムタグ" },
    { "Ext_Time_Tag", "拡張タイムタグ" },
    { "Button_Yes", "はい" },
    { "Button_No", "いいえ" },
    { "Button_Cancel", "キャンセル" },
    { "Button_Understand", "了解" },
};

// Messages built from several texts around a value, as the status bar and the
// About window show them with the built-in texts.
struct BuiltMessage {
    // Text keys in the order in which their texts appear in the message. The first one also labels
    // a failure, so the list must not be empty.
    std::vector<const char*> keys;
    // Values as already formatted text, one after each key's text; there may be fewer values than
    // keys, but a value beyond the last key would not be used.
    std::vector<const char*> values;
    // The whole message, including the spaces and full-width punctuation that belong to the texts.
    const char* expected;
};
// These rows also pin texts that kBuiltInTexts leaves out, such as StatBarStr_Playing and
// StatBarStr_Inserted_New_Tag. They do so only as part of a whole message, so a space moved from
// the end of one text to the start of the next goes unnoticed when no value stands between them.
const BuiltMessage kBuiltInMessages[] = {
    { { "StatBarStr_Replaced_Tag_1", "StatBarStr_Replaced_Tag_2", "StatBarStr_Replaced_Tag_3" },
        { "12", "-250" }, "タグを置換　行：12　時間差分：-250 [ms]" },
    { { "StatBarStr_Inserted_New_Tag" }, { "12" }, "新規タグを入力　行：12" },
    { { "StatBarStr_Playing", "StatBarStr_Of_Length", "StatBarStr_Speed" },
        { "01:05.20", "03:10.00", "0.5" }, "再生中 01:05.20 / 03:10.00  速さ ×0.5" },
    { { "StatBarStr_Removed_Tag" }, { "12" }, "タグを削除　行： 12" },
    { { "StatBarStr_Fined_One_Time_Tag" }, { "-10 [ms]" }, "タイムタグの時間を変更：-10 [ms]" },
    { { "About_Win_Win_Title_1", "About_Win_Win_Title_2" }, { "Vorlane Editor" },
        "Vorlane Editorのバージョン情報" },
};

// Joins the texts of the keys with one value between each two and the last value,
// if any is left, at the end.
std::string build_message(const TLLT& table, const BuiltMessage& message)
{
    std::string text;
    for (size_t i = 0; i < message.keys.size(); i++) {
        text += table.Text(message.keys[i]);
        // With three keys and the values 12 and -250, the rounds add the first text and 12, the
        // second text and -250, then the third text alone, which ends the message in " [ms]". With
        // one key and one value the value comes last, as in the line number of an inserted tag.
        if (i < message.values.size())
            text += message.values[i];
    }
    return text;
}

// Menu keys with their accelerator letters; English menu texts begin with them.
const std::pair<const char*, char> kMenuLetters[] = {
    { "Menu_File", 'F' }, { "MItem_New", 'N' }, { "MItem_Open_Cur", 'L' }, { "Menu_Open", 'O' },
    { "MItem_Del_All_MRUF", 'D' }, { "MItem_Save", 'S' }, { "MItem_Save_As", 'A' },
    { "MItem_Save_To_Song", 'I' },
    { "MItem_Close", 'W' }, { "Menu_Edit", 'E' }, { "MItem_Fine_Time_Tag", 'F' },
    { "MItem_Del_All_Time_Tag", 'D' }, { "MItem_Cvt_Tag_Std_To_Ext", 'E' },
    { "MItem_Cvt_Tag_Ext_To_Std", 'S' }, { "Menu_Mode", 'M' }, { "Menu_Tag_Input_Mode", 'T' },
    { "MItem_Tag_Input_Ext_Mode", 'T' }, { "MItem_Tag_Input_Std_Mode", 'D' },
    { "MItem_Free_Edit_Mode", 'E' }, { "MItem_Word_Timing_Mode", 'W' }, { "Menu_Playback", 'P' }, { "MItem_Play_Pause", 'P' },
    { "MItem_Stop", 'S' }, { "MItem_Back_2s", 'B' }, { "MItem_Forward_2s", 'F' },
    { "MItem_Back_5s", 'L' }, { "MItem_Forward_5s", 'J' }, { "MItem_Replay_Line", 'R' },
    { "MItem_Slower", 'D' }, { "MItem_Faster", 'I' }, { "MItem_Normal_Speed", 'N' },
    { "Menu_Tool", 'T' }, { "MItem_Preferences", 'P' },
    { "MItem_TOVALI_Common_Preferences", 'S' }, { "Menu_Help", 'H' }, { "MItem_Help", 'H' },
    { "MItem_Author_Web", 'J' }, { "MItem_About", 'A' }, { "MItem_Show_Waveform", 'S' },
    { "MItem_Snap_To_Onsets", 'O' }, { "Menu_Snap_Window", 'W' },
};

// Collects the keys without their texts into a set, so that a comparison with kKeys does not
// depend on the order of the table and fails for a missing key as well as for one too many.
std::set<std::string> keys_of(const TLLT& table)
{
    std::set<std::string> keys;
    // The map is dereferenced without a check, so the table must have been loaded; both callers
    // assert that Load succeeded first.
    for (const auto& entry : *table.TextMap())
        keys.insert(entry.first);
    return keys;
}

} // namespace

// An add-on is a shared library and can be linked with symbols still undefined, which would
// otherwise show only when a host loads it.
TEST(AddOn, LoadsWithEverySymbolResolved)
{
    // RTLD_NOW resolves the undefined functions during dlopen, where lazy binding could put a
    // failure off until the first call. RTLD_LOCAL keeps the add-on's symbols from serving
    // libraries loaded later.
    void* addOn = dlopen(ADDON_PATH, RTLD_NOW | RTLD_LOCAL);
    // The assertion ends the test here on failure, so dlclose never gets a null handle, and
    // dlerror names the symbol or library that was not found.
    ASSERT_NE(addOn, nullptr) << dlerror();
    dlclose(addOn);
}

TEST(LanguageTables, TheAddOnCarriesTheBuiltInJapaneseTable)
{
    // The add-on is opened as a plain file for its resources; none of its code runs in this test.
    BFile addOn(ADDON_PATH, B_READ_ONLY);
    ASSERT_EQ(addOn.InitCheck(), B_OK);
    BResources resources(&addOn);
    TLLT table;
    // Nothing below makes sense with a table that did not load, so this is an assertion, while the
    // later checks are expectations and report each wrong text in one run.
    ASSERT_EQ(table.Load(&resources, 3000), B_OK);

    EXPECT_EQ(table.LanguageName(), "日本語 (Japanese)");
    EXPECT_EQ(table.Writer(), "ＴＯＶＡＬＩ (TOVALI)");
    EXPECT_EQ(table.SpecialThanks(), "");
    // Equality works both ways: a key dropped from the built-in table fails, and so does a key
    // added there but not to kKeys.
    EXPECT_EQ(keys_of(table), kKeys);
    // Only the texts listed are compared; the other keys are checked for presence alone. The key
    // is printed because several texts are too short to tell which one failed.
    for (const auto& [key, text] : kBuiltInTexts)
        EXPECT_STREQ(table.Text(key), text) << key;
    for (const BuiltMessage& message : kBuiltInMessages)
        EXPECT_EQ(build_message(table, message), message.expected) << message.keys[0];
}

// The English table comes from a file in the language folder, not from resources, so this also
// covers the build step that puts the file there.
TEST(LanguageTables, EnglishBesideTheAddOnHoldsEveryKey)
{
    TLLT table;
    // The path is joined by the compiler from adjacent literals, so ADDON_LANGUAGE_FOLDER has to
    // be defined as a quoted string.
    ASSERT_EQ(table.Load(ADDON_LANGUAGE_FOLDER "/English.llt"), B_OK);
    EXPECT_EQ(table.LanguageName(), "English");
    // The same set as for the Japanese table, so a text added in one language only fails one of
    // the two tests.
    EXPECT_EQ(keys_of(table), kKeys);
    // Compares the first byte, case included: Menu_File must begin with a capital F. Letters may
    // repeat between menus, as F does for Menu_File and MItem_Fine_Time_Tag, and repeats are not
    // checked. A menu key without a row in kMenuLetters, such as MItem_Undo, is not checked
    // either.
    for (const auto& [key, letter] : kMenuLetters)
        EXPECT_EQ(table.Text(key)[0], letter) << key;
    // The encoding symbol is the same in both languages.
    EXPECT_STREQ(table.Text("StatBarSymbol_Encoding_1"), "SJIS");
    // The leading space must survive loading, and the escape in the file must arrive as a real
    // line break, not as a backslash and an n.
    EXPECT_STREQ(table.Text("Ask_Save"), " has been changed.\nDo you want to save it?");
}
