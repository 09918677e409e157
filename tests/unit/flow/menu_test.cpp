// SPDX-License-Identifier: MIT
#include "flow/menu.hpp"
#include "program/state.hpp"
#include "support/sandbox.hpp"
#include "support/screen.hpp"

namespace {

using testing_support::Sandbox;
using Menu = Sandbox;

// The menu as it opens: the heading, the double frame, and the chosen lines in white.
const testing_support::Picture OPENED = {
    {"",
     "",
     "",
     "",
     "                             DUNGEON SIZE & OUTPUT",
     "",
     "                           ╔════════════════════════╗",
     "                           ║ 1=small (8-24 rooms)   ║",
     "                           ║                        ║",
     "                           ║ 2=medium (24-48 rooms) ║",
     "                           ║                        ║",
     "                           ║ 3=large (48-128 rooms) ║",
     "                           ║                        ║",
     "                           ║ 4=print to printer     ║",
     "                           ║                        ║",
     "                           ║ 5=print to disk        ║",
     "                           ║                        ║",
     "                           ║ 6=BUILD                ║",
     "                           ║                        ║",
     "                           ╚════════════════════════╝"},
    {"",
     "",
     "",
     "",
     "                             RRRRRRR RRRR R RRRRRR",
     "",
     "                           YYYYYYYYYYYYYYYYYYYYYYYYYY",
     "                           Y WWWWWWW WWWWW WWWWWW   Y",
     "                           Y                        Y",
     "                           Y MMMMMMMM MMMMMM MMMMMM Y",
     "                           Y                        Y",
     "                           Y MMMMMMM MMMMMMM MMMMMM Y",
     "                           Y                        Y",
     "                           Y WWWWWWW WW WWWWWWW     Y",
     "                           Y                        Y",
     "                           Y MMMMMMM MM MMMM        Y",
     "                           Y                        Y",
     "                           Y MMMMMMM                Y",
     "                           Y                        Y",
     "                           YYYYYYYYYYYYYYYYYYYYYYYYYY"},
};

// BUILD is the one key typed, and it changes no choice, so the screen after the call still shows
// the menu as it opened, with small and printer in white.
TEST_F(Menu, DrawsFrameHeadingAndLinesWithDefaults) {
    screen.push_keys("6");
    flow::inquire_size();
    EXPECT_EQ(program::size, 8);
    EXPECT_EQ(program::pron, 1);
    EXPECT_EQ(program::dsk, 0);
    EXPECT_TRUE(testing_support::shows(screen, OPENED));
    EXPECT_EQ(screen.tones(), 1);
    EXPECT_EQ(screen.waited_ms(), 200);
}

// One row of the key table: what is typed at the menu and the state it must leave behind. The
// string has to end with 6, the key that leaves the menu.
struct Keys {
    const char* keys;
    // 8 for small, 16 for medium and 24 for large.
    int size;
    int pron;
    int dsk;
    // Counts the keys from 1 to 7, BUILD included. A 7 sounds a tone though it changes no choice,
    // so "76" gives two.
    int tones;
};

// The keys as typed, a key that is no letter or digit by its code: the same on every build.
void PrintTo(const Keys& k, std::ostream* out) {
    // Unsigned, because std::isalnum is undefined for a negative char other than EOF.
    for (unsigned char key : std::string(k.keys)) {
        if (std::isalnum(key)) {
            *out << key;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "<%02X>", key);
            *out << code;
        }
    }
}

// Sandbox is already a test fixture, so the parameter comes from WithParamInterface alone;
// TestWithParam would bring in a second Test base.
class MenuKeys : public Sandbox, public ::testing::WithParamInterface<Keys> {};

TEST_P(MenuKeys, EndWithTheChosenSizeAndOneOutput) {
    const Keys& k = GetParam();
    // Keys are queued before the call because inquire_size reads them from this console until it
    // meets the 6.
    screen.push_keys(k.keys);
    flow::inquire_size();
    EXPECT_EQ(program::size, k.size);
    EXPECT_EQ(program::pron, k.pron);
    EXPECT_EQ(program::dsk, k.dsk);
    EXPECT_EQ(screen.tones(), k.tones);
    // An empty queue shows that the ignored keys were read and dropped, and that the menu did not
    // return before the final 6.
    EXPECT_EQ(screen.keys_left(), 0u);
}

// A later choice replaces an earlier one of its kind: "546" goes to disk and back to the printer,
// and "326" ends at 16. In "2x5y6" the letters are skipped, leaving three tones. The 6 after \x1b
// stands in a literal of its own because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(Menu, MenuKeys,
                         ::testing::Values(Keys{"6", 8, 1, 0, 1}, Keys{"546", 8, 1, 0, 3},
                                           Keys{"56", 8, 0, 1, 2}, Keys{"326", 16, 1, 0, 3},
                                           Keys{"36", 24, 1, 0, 2}, Keys{"76", 8, 1, 0, 2},
                                           Keys{"ab089 \r\x1b"
                                                "6",
                                                8, 1, 0, 1},
                                           Keys{"2x5y6", 16, 0, 1, 3}),
                         [](const ::testing::TestParamInfo<Keys>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs each to be unique in the suite, so other keys
                             // become x and two hex digits, without the angle brackets PrintTo
                             // uses. The row with the escape key is named Keys_ab089x20x0Dx1B6.
                             std::string name = "Keys_";
                             for (unsigned char key : std::string(param.param.keys)) {
                                 if (std::isalnum(key)) {
                                     name += static_cast<char>(key);
                                 } else {
                                     char code[8];
                                     std::snprintf(code, sizeof code, "x%02X", key);
                                     name += code;
                                 }
                             }
                             return name;
                         });

TEST_F(Menu, RedrawsTheChoiceInWhite) {
    // Large is chosen first and then medium, so the picture also proves that the line of a dropped
    // choice goes back from white.
    screen.push_keys("3256");
    flow::inquire_size();
    // The text is kept from the opening picture, since a choice changes nothing but colours.
    testing_support::Picture chosen = OPENED;
    chosen.colours = {"",
                      "",
                      "",
                      "",
                      "                             RRRRRRR RRRR R RRRRRR",
                      "",
                      "                           YYYYYYYYYYYYYYYYYYYYYYYYYY",
                      "                           Y MMMMMMM MMMMM MMMMMM   Y",
                      "                           Y                        Y",
                      "                           Y WWWWWWWW WWWWWW WWWWWW Y",
                      "                           Y                        Y",
                      "                           Y MMMMMMM MMMMMMM MMMMMM Y",
                      "                           Y                        Y",
                      "                           Y MMMMMMM MM MMMMMMM     Y",
                      "                           Y                        Y",
                      "                           Y WWWWWWW WW WWWW        Y",
                      "                           Y                        Y",
                      "                           Y MMMMMMM                Y",
                      "                           Y                        Y",
                      "                           YYYYYYYYYYYYYYYYYYYYYYYYYY"};
    EXPECT_TRUE(testing_support::shows(screen, chosen));
    // The heading is drawn once, the lines after every key.
    EXPECT_EQ(screen.clears(), 1);
}

TEST_F(Menu, IgnoredKeysMakeNoToneAndNoRedraw) {
    screen.push_keys("56");
    flow::inquire_size();
    // The baseline: what the console is sent when just the two accepted keys are typed.
    long plain = screen.writes();

    platform::MemoryConsole other;
    platform::set_console(&other);
    // Puts the choices back to their defaults, so that both runs open the same menu and their
    // write counts can be compared.
    program::reset();
    // The same 5 and 6 with five ignored keys between them. A redraw for one of those would raise
    // the write count above the baseline.
    other.push_keys("5x09\x1b 6");
    flow::inquire_size();
    EXPECT_EQ(other.tones(), 2);
    EXPECT_EQ(other.writes(), plain);
}

TEST_F(Menu, PauseReturnsOnlyDigitsOneToSeven) {
    // 0 and 8 lie just outside the accepted range. Pause reads past them, the letter and the
    // RETURN, and gives back the key as a character, not as a number.
    screen.push_keys("0a8\r7");
    EXPECT_EQ(flow::Pause(), '7');
    // The 7 was the last key queued above, so this call begins at the 9.
    screen.push_keys("9!1");
    EXPECT_EQ(flow::Pause(), '1');
}

} // namespace
