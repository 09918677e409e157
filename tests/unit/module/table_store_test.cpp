// SPDX-License-Identifier: MIT
#include "module/deck.hpp"
#include "module/table_file.hpp"
#include "module/table_store.hpp"
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "program/state.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using module_test::fixtures;
using module_test::ModuleSandbox;
using module_test::Sink;
using testing_support::read_file;
using testing_support::write_file;

constexpr std::uint32_t SEEDS = 60;
constexpr int PICKS = 3;

// The fixture's bytes with an end marker and more than a held table's worth of remarks after
// them: the same entries, read from the file at every pick.
std::string too_large_to_hold(const std::string& table) {
    std::string padded = table + "@ remarks follow\n";
    const std::string remark = "A remark after the end of the table, never read as an entry.\n";
    while (padded.size() <= static_cast<std::size_t>(mod::MOST_HELD))
        padded += remark;
    return padded;
}

// Bytes of a fixed seed, mostly the ones the reading rules treat apart, ended by a line feed.
std::string odd_table(unsigned seed) {
    const std::string alphabet = std::string("\r\n*@\x1a\0ab ", 10) + "\r\n\n*";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes;
    for (int n = 0; n < 400; ++n)
        bytes.push_back(alphabet[pick(random)]);
    return bytes + "\n";
}

class Held : public ModuleSandbox {
  protected:
    void SetUp() override {
        ModuleSandbox::SetUp();
        mod::forget_tables();
    }
    void TearDown() override {
        mod::forget_tables();
        ModuleSandbox::TearDown();
    }

    // What every kind of pick gives from a table for a seed, as text: its line count, line
    // picks, what block picks wrote and monster picks. A table without entries gives its
    // message.
    std::string picks_from(const std::string& name, std::uint32_t seed) {
        std::string seen;
        auto noting = [&](auto pick) {
            try {
                pick();
            } catch (const platform::ProgramEnd& end) {
                // The message names the table; the two tables compared have names of their own.
                std::string message = end.what();
                std::size_t at = message.find(name);
                if (at != std::string::npos) message.replace(at, name.size(), "TABLE");
                seen += "ended: " + message;
            }
        };
        mod::new_decks();
        platform::seed_random(seed);
        clear_output();
        long long lines = mod::count_lines(name);
        seen += "lines " + std::to_string(lines) + "\n";
        noting([&] {
            for (int n = 0; n < PICKS; ++n)
                seen += "line [" + mod::pick_line(name, lines) + "]\n";
        });
        noting([&] {
            for (int n = 0; n < PICKS; ++n)
                mod::pick_block(name);
        });
        seen += "blocks [" + output() + "]\n";
        noting([&] {
            for (int n = 0; n < PICKS; ++n) {
                mod::MonsterEntry entry = mod::pick_monster(name);
                seen += "monster [" + entry.name + "] " + std::to_string(entry.ar) + " " +
                        std::to_string(entry.hd) + " " + std::to_string(entry.num) + "\n";
            }
        });
        return seen;
    }
};

// A table held in memory gives every count and pick that reading its file gives, whatever its
// bytes: carriage returns, code 26, the end marker, separators, NULs, empty and unfinished
// entries. The same bytes past the size that is held are read from the file at every pick.
TEST_F(Held, PicksFromAHeldTableAreThoseReadFromItsFile) {
    std::vector<std::pair<std::string, std::string>> tables;
    for (const auto& entry : fs::directory_iterator(fixtures() / "rules")) {
        std::string bytes = read_file(entry.path());
        // A last line without its line feed would run into the end marker added.
        if (!bytes.empty() && bytes.back() == '\n')
            tables.emplace_back(entry.path().filename().string(), bytes);
    }
    ASSERT_GE(tables.size(), 14u);
    for (unsigned seed = 1; seed <= 8; ++seed)
        tables.emplace_back("odd bytes " + std::to_string(seed), odd_table(seed));
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "--fresh" : "rolls");
        program::fresh = fresh;
        for (const auto& [what, bytes] : tables) {
            SCOPED_TRACE(what);
            write_file("held.tbl", bytes);
            write_file("read.tbl", too_large_to_hold(bytes));
            ASSERT_NE(mod::held_table("held.tbl"), nullptr);
            ASSERT_EQ(mod::held_table("read.tbl"), nullptr);
            for (Sink chosen : module_test::BOTH_SINKS) {
                SCOPED_TRACE(module_test::sink_name(chosen));
                choose(chosen);
                for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
                    SCOPED_TRACE(seed);
                    std::string held = picks_from("held.tbl", seed);
                    std::string read = picks_from("read.tbl", seed);
                    ASSERT_EQ(held, read);
                }
            }
        }
    }
}

} // namespace

namespace {

// Waits until the file's last change lies in a tick of the clock before this one, so that a
// table read now is held as settled.
void let_settle(const fs::path& path) {
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    auto stamp = [](const timespec& at) {
        return static_cast<long long>(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
    };
    long long changed = stamp(status.st_ctim);
    if (status.st_ctim.tv_nsec == 0) changed += 2'000'000'000;
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (stamp(now) > changed) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The bytes this process has read from files so far.
long long bytes_read() {
    std::ifstream io("/proc/self/io");
    std::string field;
    long long value = 0;
    while (io >> field >> value)
        if (field == "rchar:") return value;
    return -1;
}

// A held table that has not changed is not read again: a hundred picks from it read less than
// the table once.
TEST_F(Held, AnUnchangedTableIsReadOnce) {
    std::string table;
    for (int n = 0; table.size() < 100'000; ++n)
        table += "A line of the table, number " + std::to_string(n) + "\n";
    write_file("magic1.tbl", table + "@\n");
    let_settle("magic1.tbl");
    choose(Sink::disk);
    mod::table_c("magic1.tbl", 1);
    long long before = bytes_read();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    mod::table_c("magic1.tbl", 100);
    EXPECT_LT(bytes_read() - before, static_cast<long long>(table.size()));
}

struct Change {
    const char* what;
    std::function<void()> make; // changes the settled table "rmname.tbl" (first entry "Old")
    std::string picked;         // the one entry the table then has, or the message it ends with
};

// A held table whose file changes in any way is read again at its next pick, also where the
// change keeps its size or comes at once after the table was read.
TEST_F(Held, AChangedTableIsReadAgain) {
    const fs::path shipped = dir / "shipped";
    fs::create_directories(shipped);
    const std::vector<Change> changes = {
        {"rewritten in place at the same size", [] { write_file("rmname.tbl", "New\n@\n"); },
         "New\n"},
        {"replaced by another file",
         [] {
             write_file("other.tbl", "Other\n@\n");
             fs::rename("other.tbl", "rmname.tbl");
         },
         "Other\n"},
        {"grown past the size held", [] { write_file("rmname.tbl", too_large_to_hold("Large\n")); },
         "Large\n"},
        {"removed, where the data folder has one",
         [&] {
             write_file(shipped / "rmname.tbl", "Shipped\n@\n");
             fs::remove("rmname.tbl");
         },
         "Shipped\n"},
        {"removed, where no folder has one", [] { fs::remove("rmname.tbl"); },
         "\n\nFile cannot be opened - rmname.tbl\nLooked in: the working directory, " +
             shipped.string() + "\n"},
    };
    platform::set_table_dirs({shipped.string()});
    choose(Sink::disk);
    for (bool settle : {true, false}) {
        SCOPED_TRACE(settle ? "changed after it settled" : "changed at once");
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            fs::remove(shipped / "rmname.tbl");
            write_file("rmname.tbl", "Old\n@\n");
            if (settle) let_settle("rmname.tbl");
            EXPECT_EQ(mod::pick_line("rmname.tbl", mod::count_lines("rmname.tbl")), "Old\n");
            change.make();
            std::string picked;
            try {
                picked = mod::pick_line("rmname.tbl", 1);
            } catch (const platform::ProgramEnd& end) {
                picked = end.what();
            }
            EXPECT_EQ(picked, change.picked);
        }
    }
    // The working directory's own file comes before the data folder's as soon as it is there.
    write_file(shipped / "rmname.tbl", "Shipped\n@\n");
    fs::remove("rmname.tbl");
    let_settle(shipped / "rmname.tbl");
    EXPECT_EQ(mod::pick_line("rmname.tbl", 1), "Shipped\n");
    write_file("rmname.tbl", "Own\n@\n");
    EXPECT_EQ(mod::pick_line("rmname.tbl", 1), "Own\n");
}

} // namespace
