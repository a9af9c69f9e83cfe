/*
 * Checks how the shared preference items take, keep and store values. Values arrive through
 * SetString and SetBool, or as a change notice given to SetValue; a second manager made by
 * make_prefs then shows what reached the disk, as it starts from the stored files. Because one
 * manager carries kThisApp and the other kOtherApp, the tests can also tell which items are stored
 * by the sender alone and which by the receiver too.
 */
#include <app/Message.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "IAPFixture.h"
#include "framework/IAPItemZenvioUserNumber.h"

using namespace iaptest;
using tovali::TInterAppPrefs;

namespace {

constexpr const char* kThisApp = "application/x-vnd.tovali-iap-test";
constexpr const char* kOtherApp = "application/x-vnd.tovali-iap-other";

std::string string_of(const TInterAppPrefs& prefs, const char* name)
{
    // A start value that no test expects keeps a failed read from looking like a real result.
    std::string value = "unread";
    EXPECT_EQ(prefs.GetString(name, &value), B_OK) << name;
    return value;
}

bool bool_of(const TInterAppPrefs& prefs, const char* name)
{
    bool value = false;
    EXPECT_EQ(prefs.GetBool(name, &value), B_OK) << name;
    return value;
}

// The notice names its item but carries no value; each test adds one in the form it needs. It
// counts as coming from another application unless a sender is given.
BMessage notice(const char* item, const char* sender = kOtherApp)
{
    BMessage message(kIAPChangeNotice);
    message.AddString(kIAPSrcApp, sender);
    message.AddString(kIAPSrcItem, item);
    return message;
}

// An archived text field: the control, whose first child is its text view.
BMessage archived_field(const char* text)
{
    BMessage inner;
    inner.AddString("_text", text);
    BMessage field;
    field.AddMessage("_views", &inner);
    return field;
}

std::string text_of(const BMessage& message, const char* name)
{
    // Stays in place when the field is missing, so a missing field differs from an empty one.
    std::string text = "absent";
    message.FindString(name, &text);
    return text;
}

std::string flattened(const BMessage& message)
{
    // Flatten needs the whole buffer in advance, so the string is made exactly as long as the
    // message will be.
    std::string flat(size_t(message.FlattenedSize()), '\0');
    EXPECT_EQ(message.Flatten(flat.data(), ssize_t(flat.size())), B_OK);
    return flat;
}

TEST(IAPItems, StartWithDefaultsThenWithWhatAnyApplicationStoredLast)
{
    auto prefs = make_prefs(kThisApp);
    EXPECT_EQ(string_of(*prefs, "AccKeyFormat"), "a) ");
    EXPECT_TRUE(bool_of(*prefs, "FlatToolBar"));
    EXPECT_EQ(string_of(*prefs, "ZenvioUserName"), "");
    EXPECT_EQ(string_of(*prefs, "ZenvioUserNumber"), "");

    EXPECT_EQ(prefs->SetString("AccKeyFormat", "a - "), B_OK);
    EXPECT_EQ(prefs->SetString("ZenvioUserName", "山田 太郎"), B_OK);
    // The tool-bar switch changes only this application's memory.
    EXPECT_EQ(prefs->SetBool("FlatToolBar", false), B_OK);
    EXPECT_FALSE(bool_of(*prefs, "FlatToolBar"));

    // Made after the changes on purpose: it can know them only from the files, and the switch,
    // which was not stored, is back at its default.
    auto later = make_prefs(kOtherApp);
    EXPECT_EQ(string_of(*later, "AccKeyFormat"), "a - ");
    EXPECT_EQ(string_of(*later, "ZenvioUserName"), "山田 太郎");
    EXPECT_TRUE(bool_of(*later, "FlatToolBar"));

    // On disk an item is one flattened message, with the application that stored it beside the
    // value under the item's own name.
    BMessage stored;
    ASSERT_EQ(stored.Unflatten(read_file(item_file("AccKeyFormat")).data()), B_OK);
    EXPECT_EQ(text_of(stored, kIAPSrcApp), kThisApp);
    EXPECT_EQ(text_of(stored, "AccKeyFormat"), "a - ");
}

TEST(IAPItems, ADamagedFileLeavesTheDefaultAndTheNextChangeWritesAWholeFile)
{
    // Three kinds of damage follow: bytes that are no message, a sound message whose field has the
    // wrong type, and a message cut off after nine bytes.
    BMessage wrongType;
    wrongType.AddInt32("ZenvioUserName", 7);
    write_file(item_file("AccKeyFormat"), "not a flattened message at all");
    write_file(item_file("ZenvioUserName"), flattened(wrongType));
    write_file(item_file("FlatToolBar"), flattened(wrongType).substr(0, 9));
    auto prefs = make_prefs(kThisApp);
    EXPECT_EQ(string_of(*prefs, "AccKeyFormat"), "a) ");
    EXPECT_EQ(string_of(*prefs, "ZenvioUserName"), "");
    EXPECT_TRUE(bool_of(*prefs, "FlatToolBar"));

    EXPECT_EQ(prefs->SetString("AccKeyFormat", "a・"), B_OK);
    EXPECT_EQ(string_of(*make_prefs(kOtherApp), "AccKeyFormat"), "a・");
    // Nothing of the temporary file used for the safe write is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(item_file("AccKeyFormat")).parent_path()))
        names.push_back(entry.path().filename());
    // The three files written at the start are still the only ones; a leftover temporary would
    // make four.
    EXPECT_EQ(names.size(), 3u);
}

TEST(IAPItems, TheFormatFromANoticeIsStoredOnlyByItsSender)
{
    auto prefs = make_prefs(kThisApp);
    // The notice names the item but has no value field, so there is nothing to take.
    EXPECT_EQ(prefs->SetValue(notice("AccKeyFormat")), B_ERROR);

    BMessage fromOther = notice("AccKeyFormat");
    fromOther.AddString("AccKeyFormat", "a・");
    EXPECT_EQ(prefs->SetValue(fromOther), B_OK);
    EXPECT_EQ(string_of(*prefs, "AccKeyFormat"), "a・");
    // The value is taken into memory only, since storing it is the sender's part.
    EXPECT_FALSE(std::filesystem::exists(item_file("AccKeyFormat")));

    // With this application's own signature as the sender, the same kind of notice is also written
    // to disk.
    BMessage fromThis = notice("AccKeyFormat", kThisApp);
    fromThis.AddString("AccKeyFormat", "");
    EXPECT_EQ(prefs->SetValue(fromThis), B_OK);
    EXPECT_EQ(string_of(*make_prefs(kOtherApp), "AccKeyFormat"), "");
}

TEST(IAPItems, TheToolBarSwitchComesAsAValueOrAsTheArchivedCheckBox)
{
    auto prefs = make_prefs(kThisApp);
    BMessage plain = notice("FlatToolBar");
    plain.AddBool("FlatToolBar", false);
    EXPECT_EQ(prefs->SetValue(plain), B_OK);
    EXPECT_FALSE(bool_of(*prefs, "FlatToolBar"));
    // Every receiver stores it.
    EXPECT_FALSE(bool_of(*make_prefs(kOtherApp), "FlatToolBar"));

    // An archived check box keeps its state in _val inside _views; 1 means on.
    BMessage checked = notice("FlatToolBar");
    BMessage checkBox;
    checkBox.AddInt32("_val", 1);
    checked.AddMessage("_views", &checkBox);
    EXPECT_EQ(prefs->SetValue(checked), B_OK);
    EXPECT_TRUE(bool_of(*prefs, "FlatToolBar"));

    // A box archived without _val counts as off, while a notice with neither a value nor a box is
    // refused further down.
    BMessage withoutValue = notice("FlatToolBar");
    BMessage emptyBox;
    withoutValue.AddMessage("_views", &emptyBox);
    EXPECT_EQ(prefs->SetValue(withoutValue), B_OK);
    EXPECT_FALSE(bool_of(*prefs, "FlatToolBar"));

    // Switched on again first, so that the refused notice can be seen to leave the value alone.
    EXPECT_EQ(prefs->SetValue(checked), B_OK);
    EXPECT_EQ(prefs->SetValue(notice("FlatToolBar")), B_ERROR);
    EXPECT_TRUE(bool_of(*prefs, "FlatToolBar"));
}

TEST(IAPItems, TheUserNameAndNumberComeAsValuesOrAsArchivedFields)
{
    auto prefs = make_prefs(kThisApp);
    BMessage name = notice("ZenvioUserName");
    BMessage nameField = archived_field("Taro");
    name.AddMessage("_views", &nameField);
    EXPECT_EQ(prefs->SetValue(name), B_OK);
    EXPECT_EQ(string_of(*prefs, "ZenvioUserName"), "Taro");
    EXPECT_EQ(prefs->SetValue(notice("ZenvioUserName")), B_ERROR);

    // Each half is cut to five characters, a multi-byte one counting as one.
    BMessage number = notice("ZenvioUserNumber");
    // The left field is cut from 1234567 to 12345 and the right one, 89, is short enough to stay
    // whole, which gives 1234589.
    BMessage left = archived_field("1234567");
    BMessage right = archived_field("89");
    number.AddMessage("_views", &left);
    number.AddMessage("_views", &right);
    EXPECT_EQ(prefs->SetValue(number), B_OK);
    EXPECT_EQ(string_of(*prefs, "ZenvioUserNumber"), "1234589");
    // Another application sent the notice, yet the number was stored here, unlike the format.
    EXPECT_EQ(string_of(*make_prefs(kOtherApp), "ZenvioUserNumber"), "1234589");

    BMessage wide = notice("ZenvioUserNumber");
    BMessage wideLeft = archived_field("１２３４５６");
    wide.AddMessage("_views", &wideLeft);
    // One field alone is refused; the number needs both halves.
    EXPECT_EQ(prefs->SetValue(wide), B_ERROR);
    wide.AddMessage("_views", &right);
    EXPECT_EQ(prefs->SetValue(wide), B_OK);
    EXPECT_EQ(string_of(*prefs, "ZenvioUserNumber"), "１２３４５89");

    using Number = tovali::TIAPItemZenvioUserNumber;
    // Half 0 is characters one to five and half 1 is six to ten. ABCDEFGHIJKL therefore gives
    // FGHIJ and drops KL, and a number of five characters or fewer has no second half.
    EXPECT_EQ(Number::Half("123", 0), "123");
    EXPECT_EQ(Number::Half("123", 1), "");
    EXPECT_EQ(Number::Half("ABCDEFGHIJKL", 1), "FGHIJ");
    EXPECT_EQ(Number::Half("１２３４５６", 1), "６");
}

TEST(IAPItems, TheManagerRefusesNoticesForNoKnownItemAndWritesNoticesOfValues)
{
    auto prefs = make_prefs(kThisApp);
    // The value is there but the item's name is not, so the manager cannot tell whom it is for.
    BMessage unnamed(kIAPChangeNotice);
    unnamed.AddString("AccKeyFormat", "a・");
    EXPECT_EQ(prefs->SetValue(unnamed), B_ERROR);
    BMessage unknown = notice("NoSuchItem");
    unknown.AddString("NoSuchItem", "x");
    EXPECT_EQ(prefs->SetValue(unknown), B_ERROR);
    std::string text;
    bool flag = false;
    EXPECT_EQ(prefs->GetString("NoSuchItem", &text), B_ERROR);
    // A known item asked for the wrong type fails just like an unknown one.
    EXPECT_EQ(prefs->GetBool("AccKeyFormat", &flag), B_ERROR);
    EXPECT_EQ(prefs->SetBool("ZenvioUserName", true), B_ERROR);
    EXPECT_EQ(prefs->SetString("FlatToolBar", "x"), B_ERROR);

    prefs->SetString("AccKeyFormat", "a - ");
    const auto& item = *prefs->Items().at("AccKeyFormat");
    BMessage current;
    // The second argument chooses between the current value, with false, and the default, with
    // true.
    ASSERT_EQ(item.GetValue(&current, false), B_OK);
    EXPECT_EQ(current.what, kIAPChangeNotice);
    EXPECT_EQ(text_of(current, kIAPSrcApp), kThisApp);
    EXPECT_EQ(text_of(current, kIAPSrcItem), "AccKeyFormat");
    EXPECT_EQ(text_of(current, "AccKeyFormat"), "a - ");
    BMessage byDefault;
    item.GetValue(&byDefault, true);
    EXPECT_EQ(text_of(byDefault, "AccKeyFormat"), "a) ");

    // A notice the manager wrote is one it takes back.
    auto other = make_prefs(kOtherApp);
    EXPECT_EQ(other->SetValue(current), B_OK);
    EXPECT_EQ(string_of(*other, "AccKeyFormat"), "a - ");
    BMessage flat;
    prefs->Items().at("FlatToolBar")->GetValue(&flat, false);
    bool value = false;
    EXPECT_EQ(flat.FindBool("FlatToolBar", &value), B_OK);
    EXPECT_TRUE(value);
}

} // namespace
