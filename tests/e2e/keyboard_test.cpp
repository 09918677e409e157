// SPDX-License-Identifier: MIT
// Random typing at everything the program asks, from fixed seeds: keys of every kind at the
// title and the menu, lines of any length with control characters and escape sequences at the
// levels prompt and at each level's question. Whatever is typed, the program builds the levels
// asked for, writes only its own files in its working folder, reaches its closing notice and
// gives the terminal back.
#include "harness.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

constexpr int RUNS = 20;
constexpr unsigned FIRST_SEED = 1000;
constexpr int MOST_LEVELS = 3;
// Enough to empty a reply line, which holds 80 characters at most.
constexpr int ERASING_KEYS = 100;
// A large map on each of three levels, under the sanitizers too.
constexpr std::chrono::milliseconds RUN_BOUND{60000};

constexpr const char* LEVELS_PROMPT = "How many levels to this dungeon-";
constexpr const char* PAPER_PROMPT = "Please align printer paper and press RETURN";

// Keys the terminal itself acts on: Ctrl-C, Ctrl-Z and Ctrl-\ raise signals (the stop tests
// send them), Ctrl-Q and Ctrl-S start and stop the terminal's output.
const std::string TERMINAL_KEYS = "\x03\x1a\x1c\x11\x13";
const std::string LINE_ENDS = "\r\n";
// The keypad's ENTER, as the terminal sends it.
const std::string KEYPAD_ENTER = "\x1bOM";

const std::vector<std::string> ESCAPES = {
    // arrows, in cursor and application mode
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOD",
    // F1 to F4, F5, F6, F12, with modifiers
    "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[24~", "\x1b[1;2P",
    "\x1b[1;5A", "\x1b[24;5~",
    // insert, delete, page up and down, home, end, back tab
    "\x1b[2~", "\x1b[3~", "\x1b[5~", "\x1b[6~", "\x1b[H", "\x1b[F", "\x1b[Z",
    // the keypad's ENTER, a paste, a mouse report, Alt-x, ESC twice
    KEYPAD_ENTER, "\x1b[200~pasted\x1b[201~", "\x1b[M !!", "\x1bx", "\x1b\x1b",
    // cut short
    "\x1b", "\x1b[", "\x1bO", "\x1b[1;", "\x1b[15", "\x1b[<0;1"};

const std::vector<std::string> WIDE_CHARACTERS = {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e",
                                                  "\xe4\xb8\x96"};

// Typing from one seed.
class Typist {
  public:
    explicit Typist(unsigned seed) : random_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    char printable() { return static_cast<char>(number(' ', '~')); }

    // pieces pieces of every kind of key, none of the terminal's own; line ends only where
    // allowed, and up to runs runs of printable characters as long as longest.
    std::string noise(int pieces, bool line_ends, int runs = 0, int longest = 0) {
        std::string keys;
        for (int piece = 0; piece < pieces; ++piece) {
            switch (number(0, 9)) {
            case 0:
            case 1:
            case 2:
                for (int n = number(1, 12); n > 0; --n)
                    keys.push_back(printable());
                break;
            case 3: {
                char control = static_cast<char>(number(0, 32));
                if (control == 32) control = '\x7f';
                bool line_end = LINE_ENDS.find(control) != std::string::npos;
                if (TERMINAL_KEYS.find(control) == std::string::npos && (line_ends || !line_end))
                    keys.push_back(control);
                break;
            }
            case 4:
            case 5:
                keys += ESCAPES[static_cast<std::size_t>(number(0, int(ESCAPES.size()) - 1))];
                break;
            case 6:
                // Bytes that are no character in UTF-8, or a character cut short.
                for (int n = number(1, 3); n > 0; --n)
                    keys.push_back(static_cast<char>(number(0x80, 0xff)));
                break;
            case 7:
                keys += WIDE_CHARACTERS[static_cast<std::size_t>(
                    number(0, int(WIDE_CHARACTERS.size()) - 1))];
                break;
            case 8:
                if (line_ends) keys += LINE_ENDS[static_cast<std::size_t>(number(0, 1))];
                break;
            default:
                if (runs > 0) {
                    --runs;
                    std::string run(static_cast<std::size_t>(number(longest / 2, longest)),
                                    printable());
                    for (char& ch : run)
                        if (number(0, 3) == 0) ch = printable();
                    keys += run;
                }
                break;
            }
        }
        if (!line_ends) {
            // The keypad's ENTER may also be put together from pieces.
            for (std::size_t at; (at = keys.find(KEYPAD_ENTER)) != std::string::npos;)
                keys[at + 2] = 'm';
        }
        return keys;
    }

    // One of the keys that end a reply line.
    std::string line_end() {
        const std::string ENDS[] = {"\r", "\n", KEYPAD_ENTER};
        return ENDS[number(0, 2)];
    }

  private:
    std::mt19937 random_;
};

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Types keys a piece at a time until the program has ended: the rest of a long line would
// otherwise wait for a reader that is gone.
void type(Terminal& t, const std::string& keys) {
    constexpr std::size_t PIECE = 512;
    for (std::size_t at = 0; at < keys.size() && t.running(); at += PIECE)
        t.send(std::string_view(keys).substr(at, PIECE));
}

class RandomTyping : public ::testing::TestWithParam<int> {};

TEST_P(RandomTyping, NeverCrashesWritesOnlyItsFilesAndReachesTheClosingNotice) {
    unsigned seed = FIRST_SEED + static_cast<unsigned>(GetParam());
    Typist typist(seed);

    // The program's folder inside another, with a home folder beside it: anything written
    // outside the working folder shows up there.
    e2e::Scratch outer;
    fs::create_directory(outer / "work");
    fs::create_directory(outer / "home");
    Options options(outer / "work");
    options.env.push_back({"HOME", (outer / "home").string()});
    options.term = typist.number(0, 1) == 0 ? "xterm-256color" : "xterm";
    options.locale = typist.number(0, 1) == 0 ? "C.UTF-8" : "C";
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + options.term + ", " + options.locale);
    Terminal t(options);

    // The title (where there is one) and the menu: noise without the key that builds, then a
    // size, an output and the build. Two letters first close any escape sequence left open.
    std::string menu = typist.noise(typist.number(20, 80), true);
    std::erase(menu, '6');
    int size = typist.number(1, 3);
    bool disk = typist.number(0, 1) == 0;
    t.send(menu + "zz" + std::to_string(size) + (disk ? "5" : "4") + "6");
    ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();

    // The levels prompt: a long line of noise, erased, then a deliberate reply, so that a run
    // builds a few levels and not the thousands a random number could ask for.
    int levels = typist.number(0, MOST_LEVELS);
    const char* const LEADS[] = {"", "   ", "+"};
    std::string reply = LEADS[typist.number(0, 2)] + std::to_string(levels);
    reply.push_back(static_cast<char>(typist.number('a', 'z')));
    // Whatever follows the number, but no key that would erase it.
    std::string after = typist.noise(typist.number(0, 20), false);
    std::erase(after, '\x7f');
    std::erase(after, '\b');
    reply += after;
    type(t, typist.noise(typist.number(50, 300), false, 8, 5000) +
                std::string(ERASING_KEYS, '\x7f') + reply + typist.line_end());

    // Each question gets a line of noise, a long one at times, erased, then a level and its
    // line end: a reply that gives no level is only asked again. A line is typed once the
    // question shows, or the paper wait before it: the key that ends that wait is the line's
    // first and is taken. Once the last question is answered the program reads nothing more.
    for (int answered = 0; answered < levels; ++answered) {
        std::string heading = "    Dungeon level-" + std::to_string(answered + 1);
        ASSERT_TRUE(t.wait_until(
            [&] { return !t.running() || t.row_text(5) == heading || t.shows(PAPER_PROMPT); },
            RUN_BOUND))
            << t.dump();
        ASSERT_TRUE(t.running()) << t.dump();
        // A letter closes any escape sequence left open, so the erasing keys and the line end
        // are taken as themselves. A level is digits alone, blanks around them allowed.
        const char* const BLANKS[] = {"", " ", "   "};
        std::string level = BLANKS[typist.number(0, 2)] + std::to_string(typist.number(1, 40)) +
                            BLANKS[typist.number(0, 2)];
        type(t, typist.noise(typist.number(5, 40), false, 1, 2500) + "z" +
                    std::string(ERASING_KEYS, '\x7f') + level + typist.line_end());
    }
    // The last level's paper wait.
    if (!disk && levels > 0) {
        ASSERT_TRUE(t.wait_until([&] { return !t.running() || t.shows(PAPER_PROMPT); }, RUN_BOUND))
            << t.dump();
        type(t, "x");
    }
    ASSERT_TRUE(t.wait_exit(RUN_BOUND)) << t.dump();

    EXPECT_EQ(t.exit_code(), 1) << t.dump();
    EXPECT_EQ(t.exit_signal(), 0) << t.dump();
    EXPECT_FALSE(t.alt_screen()) << t.dump();
    EXPECT_TRUE(t.cursor_visible()) << t.dump();
    std::string built = levels == 0   ? "no dungeon level was built."
                        : levels == 1 ? "1 dungeon level was built."
                                      : std::to_string(levels) + " dungeon levels were built.";
    EXPECT_NE(t.flat_text().find("Vorlantic Quennick is done: " + built), std::string::npos)
        << t.dump();

    EXPECT_EQ(names_in(outer.path()), (std::vector<std::string>{"home", "work"}));
    EXPECT_TRUE(names_in(outer / "home").empty());
    std::vector<std::string> files;
    for (int n = 1; n <= levels; ++n)
        files.push_back("DLEV" + std::to_string(n) + (disk ? ".MOD" : ".PRN"));
    EXPECT_EQ(names_in(outer / "work"), files);
    const std::string cut = std::string(29, '*') + "CUT HERE" + std::string(28, '*') + "\r\n";
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE(files[static_cast<std::size_t>(n - 1)]);
        std::string text = outer.read("work/" + files[static_cast<std::size_t>(n - 1)]);
        // The map of the size chosen (8 lines per map row before the cut line), then the header.
        std::size_t lines_before_cut = 0;
        std::size_t at = text.find(cut);
        ASSERT_NE(at, std::string::npos);
        for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) < at; pos += 2)
            ++lines_before_cut;
        EXPECT_EQ(lines_before_cut, static_cast<std::size_t>(64 * size));
        EXPECT_NE(text.find("LEVEL " + std::to_string(n) + "\r\n"), std::string::npos);
        EXPECT_NE(text.find("ROAMING MONSTER TABLE:"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, RandomTyping, ::testing::Range(0, RUNS),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Seed" + std::to_string(FIRST_SEED + param.param);
                         });

// Bytes that are no character, or a character cut short, typed ahead with what follows them:
// none of the keys after them is lost. A terminal that does not send UTF-8 (a Latin-1 one,
// where é is the single byte 0xE9) or a paste does this.
struct StrayBytes {
    const char* name;
    std::string reply;
};
const StrayBytes STRAY_BYTES[] = {
    {"a Latin-1 letter before the line end", "2\xe9\r"},
    {"a character cut short before the line end", "2\xe2\x82\r"},
    {"a lone continuation byte", "2\x82\r"},
    {"stray bytes between digits", "\xf0\xff"
                                   "2\xc3\r"},
};

TEST(StrayBytes, TakeNoKeyAfterThem) {
    for (const StrayBytes& c : STRAY_BYTES) {
        SCOPED_TRACE(c.name);
        e2e::Scratch run;
        Terminal t(Options(run.path()));
        t.send("56");
        ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
        t.send(c.reply);
        for (int n = 1; n <= 2; ++n) {
            std::string heading = "    Dungeon level-" + std::to_string(n);
            ASSERT_TRUE(t.wait_until([&] { return t.row_text(5) == heading; })) << t.dump();
            t.send("1\xe9\r");
        }
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_code(), 1);
        EXPECT_NE(t.flat_text().find("2 dungeon levels were built."), std::string::npos)
            << t.dump();
        EXPECT_EQ(run.names(), (std::vector<std::string>{"DLEV1.MOD", "DLEV2.MOD"}));
    }
}

} // namespace
