/*
 * Checks changes to the fields of a message: replacing, removing, renaming, copying and nesting,
 * along with type queries and printing. Most tests make a change and read the fields back, and
 * check the exact error for a wrong name, type or index. Several start from the shared sample
 * message and depend on its names, values and item counts.
 */
#include <app/Message.h>

#include <gtest/gtest.h>

#include <storage/EntryRef.h>

#include "MessageSamples.h"
#include "support/private/KitKeyMaker.h"

TEST(MessageEditing, ReplaceChangesOneItemAndChecksNameTypeAndIndex)
{
    BMessage message;
    message.AddInt32("n", 1);
    message.AddInt32("n", 2);
    message.AddString("s", "short");

    EXPECT_EQ(message.ReplaceInt32("n", 1, 20), B_OK);
    // The new text is longer than the old one, so the item has to grow in place.
    EXPECT_EQ(message.ReplaceString("s", "a much longer text"), B_OK);
    EXPECT_EQ(message.ReplaceInt32("missing", 5), B_NAME_NOT_FOUND);
    // The value would fit, but a replacement must have the type of the field; it does not convert
    // it.
    EXPECT_EQ(message.ReplaceInt64("n", 5), B_BAD_TYPE);
    // The field has items 0 and 1. Replacing just past the end is an error and does not append.
    EXPECT_EQ(message.ReplaceInt32("n", 2, 5), B_BAD_INDEX);
    entry_ref ref(1, 2, "x");
    EXPECT_EQ(message.ReplaceRef("n", &ref), B_BAD_TYPE);

    int32 value = 0;
    message.FindInt32("n", 0, &value);
    EXPECT_EQ(value, 1);
    message.FindInt32("n", 1, &value);
    EXPECT_EQ(value, 20);
    std::string text;
    message.FindString("s", &text);
    EXPECT_EQ(text, "a much longer text");
}

TEST(MessageEditing, RemovingItemsAndNames)
{
    BMessage message;
    message.AddInt32("n", 1);
    message.AddInt32("n", 2);
    message.AddInt32("n", 3);
    message.AddBool("b", true);

    // Taking the middle item out of 1, 2, 3 closes the gap, so index 1 now gives 3 and index 2 no
    // longer exists.
    EXPECT_EQ(message.RemoveData("n", 1), B_OK);
    int32 value = 0;
    message.FindInt32("n", 1, &value);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(message.RemoveData("n", 2), B_BAD_INDEX);
    EXPECT_EQ(message.RemoveData("missing"), B_NAME_NOT_FOUND);

    // Removing the last item removes the field.
    EXPECT_EQ(message.RemoveData("n", 0), B_OK);
    // The same index works twice because the remaining item moved down to 0; this call takes the
    // last one.
    EXPECT_EQ(message.RemoveData("n", 0), B_OK);
    type_code type = 0;
    EXPECT_EQ(message.GetInfo("n", &type), B_NAME_NOT_FOUND);
    // With the field gone its type is forgotten too, so the name can be used for a string.
    EXPECT_EQ(message.AddString("n", "now a string"), B_OK);

    EXPECT_EQ(message.RemoveName("b"), B_OK);
    EXPECT_EQ(message.RemoveName("b"), B_NAME_NOT_FOUND);
    EXPECT_FALSE(message.HasBool("b"));
    message.what = 'keep';
    EXPECT_EQ(message.MakeEmpty(), B_OK);
    EXPECT_TRUE(message.IsEmpty());
    // Emptying removes the fields but leaves the message code alone.
    EXPECT_EQ(message.what, uint32('keep'));
}

TEST(MessageEditing, RenameKeepsPlaceAndRefusesUsedNames)
{
    BMessage message;
    message.AddInt32("first", 1);
    message.AddInt32("second", 2);
    EXPECT_EQ(message.Rename("first", "renamed"), B_OK);
    // Renaming onto an existing field is refused instead of merging the two or replacing one.
    EXPECT_EQ(message.Rename("renamed", "second"), B_NAME_IN_USE);
    EXPECT_EQ(message.Rename("missing", "other"), B_NAME_NOT_FOUND);
    char* name = nullptr;
    type_code type = 0;
    // The renamed field is still at index 0, so renaming did not move it to the end.
    message.GetInfo(B_ANY_TYPE, 0, &name, &type);
    EXPECT_STREQ(name, "renamed");
}

TEST(MessageEditing, HasTestsNameTypeAndIndex)
{
    BMessage message = test::sample_message();
    EXPECT_TRUE(message.HasInt32("int32", 1));
    // The sample holds two int32 items, so index 2 is one too far, while its three strings make
    // index 2 valid below.
    EXPECT_FALSE(message.HasInt32("int32", 2));
    EXPECT_FALSE(message.HasInt64("int32"));
    EXPECT_TRUE(message.HasString("string", 2));
    EXPECT_TRUE(message.HasRef("ref"));
    EXPECT_TRUE(message.HasMessage("message"));
    EXPECT_TRUE(message.HasMessenger("messenger"));
    EXPECT_TRUE(message.HasData("colour", B_RAW_TYPE));
    // B_ANY_TYPE matches whatever type the field has; a specific type has to agree with it.
    EXPECT_TRUE(message.HasData("colour", B_ANY_TYPE));
    EXPECT_FALSE(message.HasData("colour", B_STRING_TYPE));
    EXPECT_FALSE(message.HasPoint("absent"));
}

TEST(MessageEditing, CopiesAreIndependent)
{
    BMessage original = test::sample_message();
    // Routing data is not a field, so it needs its own check: the comparison of contents would not
    // notice its loss.
    original.Routing(kit::kit_key()).replyPort = 42;

    BMessage copy(original);
    BMessage assigned('othr');
    // Assignment must replace what was there. If this field stayed, the field counts would differ
    // and the comparison below would fail.
    assigned.AddInt32("old", 1);
    assigned = original;
    for (BMessage* other : {&copy, &assigned}) {
        EXPECT_TRUE(test::same_content(*other, original));
        EXPECT_EQ(other->Routing(kit::kit_key()).replyPort, 42);
        // Both copies are changed only after they were compared, and the original is then checked
        // for its old value, fields and code.
        other->ReplaceInt32("int32", 99);
        other->AddString("extra", "x");
        other->what = 'chng';
    }
    int32 value = 0;
    original.FindInt32("int32", &value);
    EXPECT_EQ(value, 32);
    EXPECT_FALSE(original.HasString("extra"));
    EXPECT_EQ(original.what, uint32('samp'));

    const BMessage& same = assigned;
    // Assigning a message to itself must not clear it before copying; the field added in the loop
    // above shows whether it did.
    assigned = same;
    EXPECT_TRUE(assigned.HasString("extra"));
}

TEST(MessageEditing, NestedMessagesAreCopiedOut)
{
    BMessage inner('innr');
    inner.AddInt32("v", 1);
    BMessage outer;
    outer.AddMessage("m", &inner);
    // Changed after being added, so the 1 found below shows that the outer message holds its own
    // copy.
    inner.ReplaceInt32("v", 2);

    BMessage found;
    ASSERT_EQ(outer.FindMessage("m", &found), B_OK);
    int32 value = 0;
    found.FindInt32("v", &value);
    EXPECT_EQ(value, 1);
    // The found message is a copy as well: setting it to 3 leaves the stored one at 1 on the next
    // lookup.
    found.ReplaceInt32("v", 3);
    BMessage again;
    outer.FindMessage("m", &again);
    again.FindInt32("v", &value);
    EXPECT_EQ(value, 1);
}

TEST(MessageEditing, SystemMessagesAreTheUnderscoreCapitalCodes)
{
    EXPECT_TRUE(BMessage('_QRQ').IsSystem());
    // Both conditions are needed: this code has the underscore but a small letter after it, and
    // the next has no underscore.
    EXPECT_FALSE(BMessage('_nlc').IsSystem());
    EXPECT_FALSE(BMessage('Somr').IsSystem());
}

TEST(MessageEditing, PrintToStreamShowsFieldsAndNestedMessages)
{
    testing::internal::CaptureStdout();
    test::sample_message().PrintToStream();
    // This ends the capture as well as returning the text, so it comes before the checks.
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("BMessage('samp')"), std::string::npos);
    // The index in brackets shows that the second item of a field is printed too, not just the
    // first.
    EXPECT_NE(printed.find("int32[1] = int32(-32)"), std::string::npos);
    EXPECT_NE(printed.find("string(\"first\""), std::string::npos);
    EXPECT_NE(printed.find("BMessage('nest')"), std::string::npos);
    EXPECT_NE(printed.find("entry_ref(device:3, directory:77, name:\"song.txt\")"),
        std::string::npos);
}
