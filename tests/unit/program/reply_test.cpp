// SPDX-License-Identifier: MIT
#include "program/reply.hpp"
#include "support/sandbox.hpp"

namespace {

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit; with no digits the value is 0, which is why a blank after the minus gives 0. The result
// wraps to a signed 16-bit number: 32768 - 65536 = -32768, and -32769 + 65536 = 32767.
TEST(reply, ConvertsLikeTheDialogueReadsNumbers) {
    struct Case {
        const char* reply;
        int value;
    };
    const Case cases[] = {{"3", 3},      {"3abc", 3},       {"abc", 0},       {"", 0},
                          {"   12", 12}, {"\t7", 7},        {"-4", -4},       {"+9", 9},
                          {"- 4", 0},    {"0", 0},          {"32767", 32767}, {"32768", -32768},
                          {"65537", 1},  {"-32769", 32767}, {"00042x7", 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(program::reply_value(c.reply), c.value);
    }
}

TEST(reply, VeryLongNumbersKeepTheirLow16Bits) {
    // 10^20 mod 65536 = 0 (10^20 = 2^20 * 5^20), and 10^20 + 5 leaves 5.
    EXPECT_EQ(program::reply_value("100000000000000000000"), 0);
    // Both numbers exceed even an unsigned 64-bit integer, so the wrapping has to happen while the
    // digits are read, not once at the end.
    EXPECT_EQ(program::reply_value("100000000000000000005"), 5);
}

// A character level must be digits alone, blanks around them allowed, from 1 to 32767;
// anything else gives none.
TEST(reply, GivesALevelOnlyFromOneTo32767) {
    struct Case {
        const char* reply;
        int level; // 0: no level
    };
    const Case cases[] = {{"7", 7},
                          {"  12  ", 12},
                          {"007", 7},
                          {"9\t", 9},
                          {"  12th", 0},
                          {"7abc", 0},
                          {"3.9", 0},
                          {"+3", 0},
                          {"1 2", 0},
                          {"1", 1},
                          {"32767", 32767},
                          {"", 0},
                          {"abc", 0},
                          {"0", 0},
                          {"-4", 0},
                          {"- 4", 0},
                          {"32768", 0},
                          {"99999", 0},
                          {"100000000000000000007", 0},
                          {"x12", 0},
                          {"\t9", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::optional<program::dos_int> level = program::reply_level(c.reply);
        EXPECT_EQ(level.value_or(0), c.level);
    }
}

using ReadReply = testing_support::Sandbox;

TEST_F(ReadReply, EchoesAtTheCursorEditsAndDropsWhatIsTooLong) {
    screen.move(50, 10);
    screen.push_keys("1x\b2\r");
    EXPECT_EQ(program::read_reply(79), 12);
    // Columns count from 1, so column 50 is index 49. The backspace removes the x and the 2 takes
    // its place, leaving the third column blank.
    EXPECT_EQ(screen.row_text(10).substr(49, 3), "12 ");

    std::string long_line(300, '7');
    screen.move(1, 12);
    screen.push_keys("5" + long_line + "\r");
    // Of the 301 characters typed, 79 are kept: the 5 and 78 sevens. The other 222 are read and
    // dropped, so none is left over for the next question.
    EXPECT_EQ(platform::read_line(79), "5" + std::string(78, '7'));
    EXPECT_EQ(screen.keys_left(), 0u);
}

} // namespace
