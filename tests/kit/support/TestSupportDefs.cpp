/*
 * Pins the status constants to fixed numbers, checks the words that kit::status_text gives for
 * some of them, and checks that HOME and XDG_RUNTIME_DIR lie under the test's temporary root.
 */
#include "support/SupportDefs.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "common/TempHome.h"

TEST(SupportDefs, StatusCodesHaveThePlatformValues)
{
    EXPECT_EQ(uint32(B_NO_INIT), 0x8000000Du);
    EXPECT_EQ(B_OK, 0);
    EXPECT_EQ(B_ERROR, -1);
    // A literal of four characters has a value the compiler chooses, so four_char_code must pack
    // its bytes in the same order.
    EXPECT_EQ(four_char_code("_QRQ"), uint32('_QRQ'));
}

TEST(SupportDefs, StatusCodesSayWhatTheyMeanInTheSystemsWords)
{
    const std::pair<status_t, const char*> cases[] = {
        {B_DEVICE_FULL, "No space left on device"},
        {B_PERMISSION_DENIED, "Permission denied"},
        {B_READ_ONLY_DEVICE, "Read-only file system"},
        {B_ENTRY_NOT_FOUND, "No such file or directory"},
        {B_OK, "No error"},
        {B_ERROR, "General error"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(kit::status_text(status), text) << status;
}

TEST(SupportDefs, EveryTestHasItsOwnHome)
{
    std::string home = std::getenv("HOME");
    EXPECT_EQ(home, test::temp_root() + "/home");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), test::temp_root() + "/runtime");
}
