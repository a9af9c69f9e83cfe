/*
 * Checks how a BMessage stacks script specifiers and tracks the current one. AddSpecifier makes
 * the newest specifier current, PopSpecifier moves towards the first one added, and
 * GetCurrentSpecifier reads the position along with its details. The position belongs to the
 * message, so it must survive copying and flattening.
 */
#include <app/Message.h>

#include <app/AppDefs.h>
#include <gtest/gtest.h>

#include "MessageSamples.h"

TEST(MessageSpecifiers, AMessageWithoutSpecifiersHasNoCurrentOne)
{
    BMessage message(B_GET_PROPERTY);
    // The 5 is a marker: a failed GetCurrentSpecifier must leave it as it was.
    int32 index = 5;
    EXPECT_FALSE(message.HasSpecifiers());
    EXPECT_EQ(message.GetCurrentSpecifier(&index), B_BAD_SCRIPT_SYNTAX);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(message.PopSpecifier(), B_BAD_VALUE);
    EXPECT_EQ(message.SetCurrentSpecifier(0), B_BAD_SCRIPT_SYNTAX);
}

TEST(MessageSpecifiers, EachFormAddsItsFields)
{
    BMessage message(B_GET_PROPERTY);
    ASSERT_EQ(message.AddSpecifier("Playlist"), B_OK);
    ASSERT_EQ(message.AddSpecifier("Entry", 4), B_OK);
    ASSERT_EQ(message.AddSpecifier("Lines", 2, 3), B_OK);
    ASSERT_EQ(message.AddSpecifier("Window", "Orbeat"), B_OK);
    EXPECT_TRUE(message.HasSpecifiers());

    struct Expected {
        int32 what;
        const char* property;
        int32 index;
        int32 range;
        const char* name;
    };
    // Listed in the reverse of the order of adding, since the specifier added last is read first.
    // A value of -1 or a null name means that this form has no such field.
    const Expected expected[] = {
        {B_NAME_SPECIFIER, "Window", -1, -1, "Orbeat"},
        {B_RANGE_SPECIFIER, "Lines", 2, 3, nullptr},
        {B_INDEX_SPECIFIER, "Entry", 4, -1, nullptr},
        {B_DIRECT_SPECIFIER, "Playlist", -1, -1, nullptr},
    };
    for (int32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        int32 index = -1;
        int32 what = 0;
        const char* property = nullptr;
        BMessage specifier;
        ASSERT_EQ(message.GetCurrentSpecifier(&index, &specifier, &what, &property), B_OK);
        EXPECT_EQ(index, 3 - i);
        EXPECT_EQ(what, expected[i].what);
        EXPECT_EQ(specifier.what, uint32(expected[i].what));
        EXPECT_STREQ(property, expected[i].property);
        int32 value = -1;
        // The result is ignored on purpose: if the field is absent, the failed lookup leaves -1 in
        // place, which is what the table expects.
        specifier.FindInt32("index", &value);
        EXPECT_EQ(value, expected[i].index);
        value = -1;
        specifier.FindInt32("range", &value);
        EXPECT_EQ(value, expected[i].range);
        const char* name = nullptr;
        specifier.FindString("name", &name);
        EXPECT_STREQ(name, expected[i].name);
        ASSERT_EQ(message.PopSpecifier(), B_OK);
    }
    EXPECT_EQ(message.GetCurrentSpecifier(nullptr), B_BAD_SCRIPT_SYNTAX);
    EXPECT_EQ(message.PopSpecifier(), B_BAD_VALUE);

    // Popping moved only the position and removed nothing. Four specifiers are still there, so
    // index 4 is past the end and index 1 selects "Entry" again.
    EXPECT_EQ(message.SetCurrentSpecifier(4), B_BAD_INDEX);
    EXPECT_EQ(message.SetCurrentSpecifier(1), B_OK);
    int32 what = 0;
    EXPECT_EQ(message.GetCurrentSpecifier(nullptr, nullptr, &what), B_OK);
    EXPECT_EQ(what, B_INDEX_SPECIFIER);
}

TEST(MessageSpecifiers, TheCurrentSpecifierSurvivesCopyAndFlattening)
{
    BMessage message(B_COUNT_PROPERTIES);
    message.AddSpecifier("Playlist");
    message.AddSpecifier("Entry");
    // Moves the position from 1 to 0, so a copy that went back to the newest specifier would
    // report "Entry" and fail.
    message.PopSpecifier();

    BMessage copy(message);
    BMessage unflattened;
    std::string flat = test::flatten(message);
    ASSERT_EQ(unflattened.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
    for (BMessage* other : {&copy, &unflattened}) {
        int32 index = -1;
        const char* property = nullptr;
        ASSERT_EQ(other->GetCurrentSpecifier(&index, nullptr, nullptr, &property), B_OK);
        EXPECT_EQ(index, 0);
        EXPECT_STREQ(property, "Playlist");
    }
}
