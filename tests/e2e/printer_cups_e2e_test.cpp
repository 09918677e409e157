// SPDX-License-Identifier: MIT
// Printer output of the real program: a level's printer stream goes to the default printer of a
// CUPS scheduler of the test's own, or, with no scheduler to reach, to DLEV1.PRN.
#include "cups/scheduler.hpp"
#include "harness.hpp"

#include <gtest/gtest.h>

namespace {

constexpr int SMALL_MAP_ROWS = 8;
constexpr std::size_t STRIP_CHARS = 72;
constexpr const char* CUT_LINE =
    "*****************************CUT HERE****************************";

// Checks the front of a printer stream: the map of a small map, two strips of 72-character
// lines with the cut line between them, each line ended by CR LF, the first eight lines of
// each strip blank. What follows the map is the module, whose text is not looked at here.
void expect_map_printout(const std::string& stream) {
    std::size_t at = 0;
    auto next_line = [&](std::string& line) {
        std::size_t end = stream.find("\r\n", at);
        if (end == std::string::npos) return false;
        line = stream.substr(at, end - at);
        at = end + 2;
        return true;
    };
    const int strip_lines = 8 * SMALL_MAP_ROWS;
    for (int strip = 0; strip < 2; ++strip) {
        for (int n = 1; n <= strip_lines; ++n) {
            SCOPED_TRACE("strip " + std::to_string(strip + 1) + ", line " + std::to_string(n));
            std::string line;
            ASSERT_TRUE(next_line(line)) << "the stream ends early";
            EXPECT_EQ(line.size(), STRIP_CHARS) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare LF in the map";
            if (n <= 8) {
                EXPECT_EQ(line, std::string(STRIP_CHARS, ' '));
            }
        }
        if (strip == 0) {
            std::string line;
            ASSERT_TRUE(next_line(line)) << "the stream ends before the cut line";
            EXPECT_EQ(line, CUT_LINE);
        }
    }
}

// Builds small levels with printer output, answering each level's character-level question
// with 7 and its paper alignment; true once the program has ended.
bool build_printed_levels(e2e::Terminal& t, int levels) {
    const std::string enter(e2e::ENTER);
    auto menu_drawn = [&] { return t.shows("5=print to disk"); };
    if (!t.wait_until([&] { return menu_drawn() || !t.screen_text().empty(); })) return false;
    // A screen before the menu (the title) ends with a key the menu drops.
    if (!menu_drawn()) t.send(" ");
    if (!t.wait_until(menu_drawn)) return false;
    t.send("46");
    if (!t.wait_for_text("How many levels to this dungeon-")) return false;
    t.send(std::to_string(levels) + enter);
    for (int level = 1; level <= levels; ++level) {
        std::string heading = "    Dungeon level-" + std::to_string(level);
        if (!t.wait_until([&] { return t.row_text(5) == heading; })) return false;
        t.send("7" + enter);
        if (!t.wait_for_text("Please align printer paper and press RETURN")) return false;
        t.send(enter);
    }
    return t.wait_exit();
}

TEST(e2e_printer_cups, each_level_is_one_job_on_the_default_printer) {
    cups_test::PrivateScheduler scheduler;
    std::string why;
    if (!scheduler.start(why)) {
        if (cups_test::in_ci()) FAIL() << "no CUPS scheduler: " << why;
        GTEST_SKIP() << "no CUPS scheduler could be started: " << why;
    }
    cups_test::SocketPrinter paper_tray;
    ASSERT_TRUE(scheduler.add_default_queue(paper_tray.device_uri(), why)) << why;

    e2e::Scratch dir;
    dir.copy_tables();
    e2e::Terminal term(e2e::printing_run(dir, scheduler.server()));
    ASSERT_TRUE(build_printed_levels(term, 2)) << term.dump();
    EXPECT_EQ(term.exit_code(), 1);
    EXPECT_TRUE(term.shows("2 dungeon levels were built")) << term.dump();

    ASSERT_TRUE(paper_tray.wait_for_jobs(2)) << scheduler.log_tail();
    std::vector<cups_test::JobRecord> records = scheduler.jobs();
    ASSERT_EQ(records.size(), 2u) << scheduler.log_tail();
    std::vector<std::string> received = paper_tray.jobs();
    ASSERT_EQ(received.size(), 2u);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("dungeon level " + std::to_string(level));
        const cups_test::JobRecord& job = records[static_cast<std::size_t>(level - 1)];
        const std::string& bytes = received[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(job.title, "Vorlantic Quennick dungeon level " + std::to_string(level));
        EXPECT_EQ(job.format, "text/plain");
        // The printer got what the program handed the spooler, byte for byte.
        std::string spooled = scheduler.document(job.id);
        EXPECT_TRUE(bytes == spooled)
            << "received " << bytes.size() << " bytes, the spooler holds " << spooled.size();
        expect_map_printout(bytes);
    }
    // Nothing was saved instead: the folder holds only the tables.
    for (const std::string& name : dir.names())
        EXPECT_TRUE(name.ends_with(".tbl")) << name << " was written";
}

TEST(e2e_printer_cups, no_scheduler_saves_the_level_to_dlev1_prn) {
    e2e::Scratch dir;
    dir.copy_tables();
    e2e::Terminal term(
        e2e::printing_run(dir, "127.0.0.1:" + std::to_string(cups_test::free_port())));
    ASSERT_TRUE(build_printed_levels(term, 1)) << term.dump();
    EXPECT_EQ(term.exit_code(), 1);

    ASSERT_TRUE(dir.exists("DLEV1.PRN")) << term.dump();
    expect_map_printout(dir.read("DLEV1.PRN"));
    EXPECT_FALSE(dir.exists("DLEV1.MOD"));
    EXPECT_TRUE(term.shows("Files written: DLEV1.PRN")) << term.dump();
}

} // namespace
