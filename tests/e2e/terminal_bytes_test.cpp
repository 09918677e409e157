// SPDX-License-Identifier: MIT
// What the terminal is sent while maps are built, on the terminal types people run it in: a
// change of the room count costs its digits and a cursor move, whether the terminal shows its
// bright colours as such or as bold, and a large level stays under a thousand bytes.
#include "dialogue.hpp"
#include "harness.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);
constexpr int MAGENTA = 5;
constexpr int YELLOW = 14;

struct TermType {
    const char* name;
    bool colours;
};
constexpr TermType TERM_TYPES[] = {
    {"xterm", true},         {"xterm-256color", true}, {"screen", true},
    {"tmux-256color", true}, {"linux", true},          {"vt100", false},
};

// The bytes sent so far, once the output has paused: curses sends an update in pieces.
std::size_t settled_bytes(Terminal& term) {
    EXPECT_TRUE(term.wait_quiet()) << term.dump();
    return term.bytes_written();
}

// The count goes up once a frame or so (status_probe), so its changes go out one by one; with
// the attributes put back after each, every change cost some forty bytes on xterm.
TEST(TerminalBytes, ARoomCountThatChangesSendsItsDigitsAndACursorMove) {
    constexpr int COUNT = 40;
    for (const TermType& type : TERM_TYPES) {
        SCOPED_TRACE(type.name);
        Options options;
        options.term = type.name;
        options.program = VORLANTIC_STATUS_PROBE;
        options.args = {std::to_string(COUNT)};
        Terminal term(options);
        ASSERT_TRUE(term.wait_for_text("Working On Room 1")) << term.dump();
        std::size_t before = settled_bytes(term);
        term.send(" ");
        ASSERT_TRUE(term.wait_for_text("Working On Room " + std::to_string(COUNT))) << term.dump();
        std::size_t sent = settled_bytes(term) - before;
        // Two digits and two moves for a change of tens, and the refresh before the wait.
        EXPECT_LT(sent, 8u * (COUNT - 1)) << term.dump();
        if (type.colours) {
            for (int col = 30; col < 48; ++col)
                EXPECT_EQ(term.colour_at(col, 15), YELLOW) << col << "\n" << term.dump();
        }
        // What the count leaves set on the terminal does not colour the next text.
        term.send(" ");
        ASSERT_TRUE(term.wait_for_text("Saving map to file...")) << term.dump();
        if (type.colours) {
            for (int col = 30; col < 51; ++col)
                EXPECT_EQ(term.colour_at(col, 15), MAGENTA) << col << "\n" << term.dump();
        }
        EXPECT_EQ(term.row_text(15), std::string(29, ' ') + "Saving map to file...");
        term.send(" ");
        ASSERT_TRUE(term.wait_exit()) << term.dump();
        EXPECT_EQ(term.exit_code(), 0);
    }
}

// Three large levels, each from its question to the next one's: the reply's echo, the
// module's status, the next map's count and status, the next question.
TEST(TerminalBytes, ALargeLevelCostsUnderAThousandBytesOnEveryTerminalType) {
    constexpr int LEVELS = 3;
    for (const TermType& type : TERM_TYPES) {
        SCOPED_TRACE(type.name);
        e2e::Scratch dir;
        dir.copy_tables();
        Options options(dir.path());
        options.term = type.name;
        options.args = {"--seed", "1"};
        Terminal term(options);
        ASSERT_TRUE(e2e::ask_levels(term, "356", LEVELS + 1)) << term.dump();
        ASSERT_TRUE(e2e::wait_question(term, 1)) << term.dump();
        std::size_t before = settled_bytes(term);
        for (int level = 1; level <= LEVELS; ++level) {
            term.send("7" + ENTER);
            ASSERT_TRUE(e2e::wait_question(term, level + 1)) << term.dump();
        }
        std::size_t per_level = (settled_bytes(term) - before) / LEVELS;
        EXPECT_LT(per_level, 1000u) << term.dump();
        term.send("7" + ENTER);
        ASSERT_TRUE(term.wait_exit()) << term.dump();
        EXPECT_EQ(term.exit_code(), 1);
    }
}

} // namespace
