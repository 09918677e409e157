// SPDX-License-Identifier: MIT
// Limits and rights a run is given from outside: a file-size or CPU time limit set by the shell,
// a table it may not read. Each run ends with a message that names what happened, the terminal
// given back and status 1, and what was written kept.
#include "dialogue.hpp"
#include "harness.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using e2e::CUT_LINE;
using e2e::DONE;
using e2e::Options;
using e2e::STOPPED;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);
// A level that reads a table of many megabytes takes its time, the more so under the sanitizers.
constexpr std::chrono::milliseconds SLOW_BOUND{90000};

void expect_restored(Terminal& t) {
    EXPECT_EQ(t.exit_code(), 1) << t.dump();
    EXPECT_EQ(t.exit_signal(), 0) << t.dump();
    EXPECT_FALSE(t.alt_screen()) << t.dump();
    EXPECT_TRUE(t.cursor_visible()) << t.dump();
}

// A limit as "ulimit -S" sets it: the soft value, the hard one left far above it.
e2e::Limit soft_limit(int resource, rlim_t soft) {
    return {resource, soft, RLIM_INFINITY};
}

// Past the file-size limit a write fails, as a full disk would make it fail: the file is named,
// what it holds is kept and marked as cut short, and the run ends through the way out.
TEST(Limits, AFileSizeLimitIsAWriteErrorNamingTheFile) {
    // A small map takes 129 lines of 74 bytes: the limit falls in the module's header.
    constexpr rlim_t MOST_BYTES = 10000;
    struct Case {
        const char* output;
        const char* keys;
        const char* file;
    };
    const Case cases[] = {{"disk", "56", "DLEV1.MOD"}, {"printer, saved", "46", "DLEV1.PRN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        e2e::Scratch dir;
        dir.copy_tables();
        // The tests' print server cannot exist: a printed level is saved to its file.
        Options options(dir.path());
        options.limits = {soft_limit(RLIMIT_FSIZE, MOST_BYTES)};
        Terminal t(options);
        ASSERT_TRUE(e2e::ask_levels(t, c.keys, 2)) << t.dump();
        ASSERT_TRUE(e2e::finish_levels(t, 2)) << t.dump();
        expect_restored(t);
        std::string screen = t.flat_text();
        const std::string file = c.file;
        EXPECT_NE(screen.find("Cannot write " + file + ": File too large"), std::string::npos)
            << t.dump();
        EXPECT_NE(screen.find("Files written: " + file + " (incomplete: File too large)"),
                  std::string::npos)
            << t.dump();
        EXPECT_FALSE(t.shows(DONE)) << t.dump();
        std::string kept = dir.read(c.file);
        EXPECT_EQ(kept.size(), MOST_BYTES);
        EXPECT_NE(kept.find(CUT_LINE + "\r\n"), std::string::npos);
        EXPECT_FALSE(dir.exists("DLEV2.MOD"));
        EXPECT_FALSE(dir.exists("DLEV2.PRN"));
    }
}

// A monster table of about that many bytes, every entry the same: each pick reads it through,
// so a level spends its CPU time there.
std::string monster_table(std::size_t bytes) {
    const std::string entry = "A kobold of the deeper caves, grey and patient\r\n1\r\n1\r\n1\r\n";
    std::string table;
    table.reserve(bytes + entry.size());
    while (table.size() < bytes)
        table += entry;
    return table + "@\r\n";
}

// A CPU time limit that runs out is a stop: the program ends at its next file write or table
// read, saying so, with what it wrote kept. So does one whose soft and hard limits are one, as
// a plain `ulimit -t` sets them, where the kernel would kill the run at once.
// The parameter is the hard limit: one second of soft limit below no hard limit, or both four.
class CpuLimits : public ::testing::TestWithParam<rlim_t> {};

TEST_P(CpuLimits, ACpuTimeLimitIsAStop) {
    e2e::Scratch dir;
    dir.copy_tables();
    // About a second of CPU time a level in the plain build; the limit is one or four seconds.
    dir.write("level1.tbl", monster_table(16u << 20));
    Options options(dir.path());
    const rlim_t hard = GetParam();
    options.limits = {{RLIMIT_CPU, hard == RLIM_INFINITY ? 1 : hard, hard}};
    Terminal t(options);
    constexpr int LEVELS = 5;
    ASSERT_TRUE(e2e::ask_levels(t, "56", LEVELS)) << t.dump();
    for (int n = 1; n <= LEVELS && e2e::wait_question(t, n, SLOW_BOUND); ++n)
        t.send("1" + ENTER);
    ASSERT_TRUE(t.wait_exit(SLOW_BOUND)) << t.dump();
    expect_restored(t);
    EXPECT_TRUE(t.shows(std::string("CPU time limit reached") + STOPPED)) << t.dump();
    EXPECT_FALSE(t.shows(DONE)) << t.dump();
    EXPECT_TRUE(t.shows("Files written: DLEV1.MOD")) << t.dump();
    EXPECT_NE(dir.read("DLEV1.MOD").find(CUT_LINE + "\r\n"), std::string::npos);
}

std::string cpu_limit_name(const ::testing::TestParamInfo<rlim_t>& info) {
    return info.param == RLIM_INFINITY ? "SoftAlone" : "SoftAndHardAlike";
}

INSTANTIATE_TEST_SUITE_P(Limits, CpuLimits, ::testing::Values(RLIM_INFINITY, rlim_t{4}),
                         cpu_limit_name);

// A table that is there but may not be read says so and why, before any level is begun.
TEST(Limits, ATableThatMayNotBeReadSaysWhy) {
    e2e::Scratch dir;
    dir.copy_tables();
    std::optional<e2e::Account> account = e2e::rights_account();
    dir.give_to(account);
    fs::permissions(dir / "level1.tbl", fs::perms::owner_write);
    Options options(dir.path());
    options.account = account;
    Terminal t(options);
    ASSERT_TRUE(e2e::ask_levels(t, "56", 1)) << t.dump();
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    expect_restored(t);
    EXPECT_NE(t.flat_text().find("Cannot read level1.tbl: Permission denied"), std::string::npos)
        << t.dump();
    EXPECT_FALSE(dir.exists("DLEV1.MOD"));
}

} // namespace
