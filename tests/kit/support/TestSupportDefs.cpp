/*
 * Pins a few status codes and the packing of four-character codes, and checks that the test
 * environment's home and runtime directories lie under its temporary root.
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
    EXPECT_EQ(four_char_code("_QRQ"), uint32('_QRQ'));
}

TEST(SupportDefs, EveryTestHasItsOwnHome)
{
    std::string home = std::getenv("HOME");
    EXPECT_EQ(home, test::temp_root() + "/home");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), test::temp_root() + "/runtime");
}
