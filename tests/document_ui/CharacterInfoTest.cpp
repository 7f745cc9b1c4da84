// The character information texts: names, template levels and the node
// the panes describe.
#include "document/CharacterInfo.h"

#include <gtest/gtest.h>

TEST(CharacterInfo, SizeLevelNames) {
    EXPECT_STREQ(SizeLevelName(0), "Full Size");
    EXPECT_STREQ(SizeLevelName(8), "Integral Symbol Size");
    EXPECT_STREQ(SizeLevelName(10), "Sub-Sub-Subscript Size");
    EXPECT_STREQ(SizeLevelName(11), "Unknown Size");
}
