// SPDX-License-Identifier: MIT
// Faults met by the real program in its terminal: module files it cannot write, table files that
// are missing, empty, folders, garbage or huge, stops (a signal, a key, a closed window) at every
// wait of the dialogue and in the middle of a module, and a window made smaller than 80x25 while
// levels are built. Each run ends with a message that says what happened, the terminal given
// back, status 1, and what was written before left whole.
#include "dialogue.hpp"
#include "harness.hpp"
#include "support/map_text.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::CUT_LINE;
using e2e::DONE;
using e2e::LEVELS_PROMPT;
using e2e::Options;
using e2e::PAPER_PROMPT;
using e2e::STOPPED;
using e2e::Terminal;
using e2e::TITLE_PROMPT;
using e2e::wait_question;

const std::string ENTER(e2e::ENTER);
constexpr const char* SAVING_MODULE = "Saving module to file";
const std::string ROAMING = "ROAMING MONSTER TABLE:\r\n";
// A small map: the left strip of 8 map rows of 8 lines, the cut line, the right strip.
constexpr std::size_t MAP_LINES = 129;
// A level that reads a table of many megabytes takes its time, the more so under the sanitizers.
constexpr std::chrono::milliseconds SLOW_BOUND{90000};

bool screen_says(Terminal& term, const std::string& text) {
    return term.flat_text().find(text) != std::string::npos;
}

// Where the roaming monster table's entries begin in the module file of dungeon level n, once
// the whole small map and the whole header stand before them; npos when they do not.
std::size_t after_map_and_header(const std::string& module, int n) {
    std::vector<std::string> lines = testing_support::crlf_lines(module);
    if (lines.size() < MAP_LINES + 19) return std::string::npos;
    bool whole = lines[MAP_LINES / 2] == CUT_LINE && lines[MAP_LINES] == std::string(56, '=') &&
                 lines[MAP_LINES + 3] == std::string(25, ' ') + "LEVEL " + std::to_string(n) &&
                 lines[MAP_LINES + 15] == "the dungeon interesting." &&
                 lines[MAP_LINES + 16].empty() && lines[MAP_LINES + 17].empty() &&
                 lines[MAP_LINES + 18] + "\r\n" == ROAMING;
    if (!whole) return std::string::npos;
    std::size_t at = 0;
    for (std::size_t line = 0; line < MAP_LINES + 19; ++line)
        at = module.find("\r\n", at) + 2;
    return at;
}

// The room numbers the map of a module file shows, in increasing order.
std::vector<int> map_numbers(const std::string& module) {
    std::vector<std::string> lines = testing_support::crlf_lines(module);
    std::vector<int> numbers;
    static const std::regex number("[0-9]+");
    for (std::size_t line = 0; line < MAP_LINES && line < lines.size(); ++line)
        for (auto at = std::sregex_iterator(lines[line].begin(), lines[line].end(), number);
             at != std::sregex_iterator(); ++at)
            numbers.push_back(std::stoi(at->str()));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The numbers of the room headings, in the order they stand.
std::vector<int> room_headings(const std::string& module) {
    std::vector<int> numbers;
    static const std::regex heading("\r\n\r\nRoom ([0-9]+)\r\n----\r\n");
    for (auto at = std::sregex_iterator(module.begin(), module.end(), heading);
         at != std::sregex_iterator(); ++at)
        numbers.push_back(std::stoi((*at)[1].str()));
    return numbers;
}

// A module file as a level leaves it: the map, the header, the roaming monsters and an entry
// for every room the map numbers.
::testing::AssertionResult module_complete(const std::string& module, int n) {
    if (after_map_and_header(module, n) == std::string::npos)
        return ::testing::AssertionFailure() << "map or header not whole";
    std::vector<int> rooms = map_numbers(module);
    if (rooms.empty()) return ::testing::AssertionFailure() << "no room on the map";
    if (room_headings(module) != rooms)
        return ::testing::AssertionFailure()
               << "room entries do not match the map's " << rooms.size() << " rooms";
    return ::testing::AssertionSuccess();
}

// Text as it is meant to be in a file: every CR begins a line end and every line feed ends one.
bool line_ends_whole(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')) return false;
        if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r')) return false;
    }
    return true;
}

struct ModuleFault;

// Removes the links a test made in a folder before the folder's clean-up, which would follow
// them (and change what they point to, such as /dev/full).
struct LinksRemoved {
    const e2e::Scratch& dir;
    ~LinksRemoved() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir.path(), error))
            if (entry.is_symlink(error)) fs::remove(entry.path(), error);
    }
};

class Faults : public ::testing::Test {
  protected:
    Terminal& start(const Options& options) {
        term = std::make_unique<Terminal>(options);
        return *term;
    }
    Terminal& start() { return start(Options(dir.path())); }

    // Through the menu with the keys given, then the reply to the levels prompt.
    static ::testing::AssertionResult ask_levels(Terminal& t, const std::string& keys, int levels) {
        if (!e2e::ask_levels(t, keys, levels)) return ::testing::AssertionFailure() << t.dump();
        return ::testing::AssertionSuccess();
    }

    // The program ended with status 1 and gave the shell its terminal back.
    void expect_restored() {
        EXPECT_EQ(term->exit_code(), 1) << term->dump();
        EXPECT_EQ(term->exit_signal(), 0);
        EXPECT_FALSE(term->alt_screen()) << term->dump();
        EXPECT_TRUE(term->cursor_visible()) << term->dump();
    }

    // Answers level 1's question and waits for the end of the run.
    static ::testing::AssertionResult finish_one_level(Terminal& t) {
        if (!wait_question(t, 1) && t.running()) return ::testing::AssertionFailure() << t.dump();
        t.send("1" + ENTER);
        if (!t.wait_exit(SLOW_BOUND)) return ::testing::AssertionFailure() << t.dump();
        return ::testing::AssertionSuccess();
    }

    void run_module_fault(const ModuleFault& fault,
                          const std::optional<e2e::Account>& account = std::nullopt);

    e2e::Scratch dir;
    LinksRemoved links{dir};
    std::unique_ptr<Terminal> term;
};

// A module file that cannot be written ends the run with its name and the reason; the files of
// the levels before it are whole and no later level is begun.
struct ModuleFault {
    const char* name;
    int failing; // the level whose module file fails
    std::function<void(const e2e::Scratch&)> before_run;
    // Done while level 1 waits for its question; may be empty.
    std::function<void(const e2e::Scratch&)> during_level_one;
    const char* reason;
    // What stands in the failing file's place afterwards.
    std::function<void(const e2e::Scratch&)> check_failed_file;
    // The files the closing lines list ("" when none): one cut short is marked.
    const char* listed;
};

const std::string EARLIER_RUN = "left from an earlier run\r\n";

// Faults that stop root as well as anyone.
const ModuleFault MODULE_FAULTS[] = {
    {"a folder named DLEV1.MOD", 1,
     [](const e2e::Scratch& d) { fs::create_directory(d / "DLEV1.MOD"); }, nullptr,
     "Is a directory",
     [](const e2e::Scratch& d) {
         EXPECT_TRUE(fs::is_directory(d / "DLEV1.MOD"));
         EXPECT_TRUE(fs::is_empty(d / "DLEV1.MOD"));
     },
     ""},
    {"DLEV2.MOD a link to a full disk", 2,
     [](const e2e::Scratch& d) { fs::create_symlink("/dev/full", d / "DLEV2.MOD"); }, nullptr,
     "No space left on device", nullptr,
     "DLEV1.MOD, DLEV2.MOD (incomplete: No space left on device)"},
    {"DLEV2.MOD a link into a folder that is gone", 2,
     [](const e2e::Scratch& d) { fs::create_symlink("gone/DLEV2.MOD", d / "DLEV2.MOD"); }, nullptr,
     "No such file or directory",
     [](const e2e::Scratch& d) { EXPECT_FALSE(fs::exists(d / "gone")); }, "DLEV1.MOD"},
};

// Faults made of file permissions, which root writes through: they need a normal user.
const ModuleFault PERMISSION_FAULTS[] = {
    {"a read-only DLEV2.MOD left from an earlier run", 2,
     [](const e2e::Scratch& d) {
         d.write("DLEV2.MOD", EARLIER_RUN);
         fs::permissions(d / "DLEV2.MOD", fs::perms::owner_read);
     },
     nullptr, "Permission denied",
     [](const e2e::Scratch& d) { EXPECT_EQ(d.read("DLEV2.MOD"), EARLIER_RUN); }, "DLEV1.MOD"},
    {"the folder made read-only during level 1", 2, nullptr,
     [](const e2e::Scratch& d) {
         fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec);
     },
     "Permission denied", [](const e2e::Scratch& d) { EXPECT_FALSE(d.exists("DLEV2.MOD")); },
     "DLEV1.MOD"},
    // The map is in the file when it is made read-only; the module cannot follow it.
    {"DLEV1.MOD made read-only during level 1", 1, nullptr,
     [](const e2e::Scratch& d) { fs::permissions(d / "DLEV1.MOD", fs::perms::owner_read); },
     "Permission denied",
     [](const e2e::Scratch& d) {
         EXPECT_EQ(testing_support::crlf_lines(d.read("DLEV1.MOD")).size(), MAP_LINES);
     },
     "DLEV1.MOD (incomplete: Permission denied)"},
};

void Faults::run_module_fault(const ModuleFault& fault,
                              const std::optional<e2e::Account>& account) {
    e2e::Scratch run;
    LinksRemoved run_links{run};
    if (fault.before_run) fault.before_run(run);
    run.give_to(account);
    Options options(run.path());
    options.account = account;
    Terminal& t = start(options);
    int levels = fault.failing + 1;
    ASSERT_TRUE(ask_levels(t, "56", levels));
    if (fault.during_level_one) {
        ASSERT_TRUE(wait_question(t, 1)) << t.dump();
        fault.during_level_one(run);
    }
    ASSERT_TRUE(e2e::finish_levels(t, levels)) << t.dump();
    expect_restored();
    std::string failing = "DLEV" + std::to_string(fault.failing) + ".MOD";
    EXPECT_TRUE(t.shows("Cannot write " + failing + ": " + fault.reason)) << t.dump();
    EXPECT_FALSE(t.shows(DONE)) << t.dump();
    if (*fault.listed != '\0') {
        EXPECT_TRUE(screen_says(t, std::string("Files written: ") + fault.listed)) << t.dump();
    } else {
        EXPECT_FALSE(screen_says(t, "Files written")) << t.dump();
    }
    for (int n = 1; n < fault.failing; ++n)
        EXPECT_TRUE(module_complete(run.read("DLEV" + std::to_string(n) + ".MOD"), n));
    EXPECT_FALSE(run.exists("DLEV" + std::to_string(levels) + ".MOD"));
    if (fault.check_failed_file) fault.check_failed_file(run);
}

TEST_F(Faults, ModuleFileThatCannotBeWrittenEndsTheRunAndKeepsTheLevelsBefore) {
    for (const ModuleFault& fault : MODULE_FAULTS) {
        SCOPED_TRACE(fault.name);
        run_module_fault(fault);
    }
}

// Root writes through permissions: these runs are made as a normal user.
TEST_F(Faults, ModuleFileWithoutWritePermissionEndsTheRunAndKeepsTheLevelsBefore) {
    for (const ModuleFault& fault : PERMISSION_FAULTS) {
        SCOPED_TRACE(fault.name);
        run_module_fault(fault, e2e::rights_account());
    }
}

// Random bytes of a fixed seed, the codes in drop left out.
std::string garbage(unsigned seed, std::size_t length, const std::string& drop = "") {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    while (bytes.size() < length) {
        char ch = static_cast<char>(byte(random));
        if (drop.find(ch) == std::string::npos) bytes.push_back(ch);
    }
    return bytes;
}

constexpr std::size_t TEN_MB = 10u << 20;

// A monster table of that many bytes, every entry the same; a long name keeps the line count,
// and so the time of each read, down.
std::string monster_table(std::size_t bytes, const std::string& name) {
    std::string entry = name + "\r\n1\r\n1\r\n1\r\n";
    std::string table;
    table.reserve(bytes + entry.size());
    while (table.size() < bytes)
        table += entry;
    return table + "@\r\n";
}

// Garbage of a seed that holds a code 26 before its fourth line feed: the monster table ends
// before its first whole entry.
const std::string EARLY_END = garbage(1, 65536);
// Garbage without the two codes that end a table early: NUL bytes, lone CRs, control and high
// bytes, lines of any length all reach the module.
const std::string NO_END = garbage(11, 65536, std::string("\x1a@", 2));

// A table that cannot serve ends the run with its name before any level is begun: it is
// checked, with every other table, once the number of levels is known. A table that can still
// serve, however odd, gives a whole run.
struct TableFault {
    const char* name;
    const char* table;
    // Makes the table at its place in the working folder; empty: the table is missing.
    std::function<void(const fs::path&)> make;
    // What the screen says when the program has ended; DONE for a whole run.
    std::string message;
};

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Writers held open on the FIFOs the faults make, as an idle program on the other end would.
std::vector<int> idle_writers;

const TableFault TABLE_FAULTS[] = {
    {"level1.tbl missing", "level1.tbl", nullptr, "File cannot be opened: level1.tbl"},
    {"rmname.tbl missing", "rmname.tbl", nullptr, "File cannot be opened - rmname.tbl"},
    {"level1.tbl empty", "level1.tbl", [](const fs::path& p) { write_bytes(p, ""); },
     "Table file has no entries: level1.tbl"},
    {"descrpt.tbl only an end marker", "descrpt.tbl",
     [](const fs::path& p) { write_bytes(p, "@\r\n"); }, "Table file has no entries: descrpt.tbl"},
    {"level1.tbl a folder", "level1.tbl", [](const fs::path& p) { fs::create_directory(p); },
     "Not a regular file: level1.tbl"},
    {"level1.tbl a FIFO with an idle writer", "level1.tbl",
     [](const fs::path& p) {
         ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         idle_writers.push_back(open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
     },
     "Not a regular file: level1.tbl"},
    {"trap.tbl a link to the terminal", "trap.tbl",
     [](const fs::path& p) { fs::create_symlink("/dev/tty", p); }, "Not a regular file: trap.tbl"},
    {"level1.tbl a link to /dev/zero", "level1.tbl",
     [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "Not a regular file: level1.tbl"},
    {"rmname.tbl 8 MB without a line end", "rmname.tbl",
     [](const fs::path& p) { write_bytes(p, std::string(8u << 20, 'x')); },
     "Table line too long in rmname.tbl"},
    {"level1.tbl random bytes", "level1.tbl", [](const fs::path& p) { write_bytes(p, EARLY_END); },
     "Table file has no entries: level1.tbl"},
    {"level1.tbl random bytes without end codes", "level1.tbl",
     [](const fs::path& p) { write_bytes(p, NO_END); }, DONE},
    {"rmname.tbl random bytes without end codes", "rmname.tbl",
     [](const fs::path& p) { write_bytes(p, NO_END); }, DONE},
    {"level1.tbl 10 MB long", "level1.tbl",
     [](const fs::path& p) {
         write_bytes(p, monster_table(TEN_MB, "A kobold of the deeper caves, grey and patient"));
     },
     DONE},
};

TEST_F(Faults, TableThatCannotServeEndsTheRunWithItsName) {
    // The premises of the two garbage cases.
    std::size_t end = EARLY_END.find('\x1a');
    ASSERT_NE(end, std::string::npos);
    ASSERT_LT(std::count(EARLY_END.begin(), EARLY_END.begin() + static_cast<long>(end), '\n'), 4);
    ASSERT_GE(std::count(NO_END.begin(), NO_END.end(), '\n'), 24);

    std::vector<std::string> found_elsewhere;
    for (const TableFault& fault : TABLE_FAULTS) {
        SCOPED_TRACE(fault.name);
        // The program is copied to a folder of its own: from its build folder it would find the
        // source tree's tables, and a missing table would not be missing.
        e2e::Scratch place;
        fs::create_directory(place / "bin");
        fs::copy_file(e2e::program_path(), place / "bin" / "vorlantic");
        e2e::Scratch run;
        LinksRemoved run_links{run};
        run.copy_tables();
        fs::remove(run / fault.table);
        if (fault.make) fault.make(run / fault.table);
        Options options(run.path());
        options.program = place / "bin" / "vorlantic";
        Terminal& t = start(options);
        ASSERT_TRUE(ask_levels(t, "56", 1));
        ASSERT_TRUE(finish_one_level(t));
        if (!fault.make && t.shows(DONE)) {
            found_elsewhere.push_back(fault.table);
            continue;
        }
        expect_restored();
        EXPECT_TRUE(screen_says(t, fault.message)) << t.dump();
        if (fault.message == DONE) {
            EXPECT_TRUE(screen_says(t, "1 dungeon level was built.")) << t.dump();
            EXPECT_TRUE(module_complete(run.read("DLEV1.MOD"), 1));
            continue;
        }
        EXPECT_FALSE(t.shows(DONE)) << t.dump();
        if (!fault.make) {
            EXPECT_TRUE(screen_says(t, "Looked in: the working directory, " +
                                           (place / "share/games/vorlantic").string()))
                << t.dump();
        }
        // Found before the level began: no module file, no question asked.
        EXPECT_FALSE(run.exists("DLEV1.MOD"));
        EXPECT_FALSE(screen_says(t, "What level of characters")) << t.dump();
    }
    for (int writer : idle_writers)
        close(writer);
    idle_writers.clear();
    if (!found_elsewhere.empty())
        GTEST_SKIP() << "found outside the test's folders (an installed set?), so not made "
                        "missing: "
                     << found_elsewhere.front() << (found_elsewhere.size() > 1 ? " and more" : "");
}

// A stop from outside, wherever the run stands: at each of its waits, or while a module is
// written.
enum class How { sent, typed, window_closed };
struct Stop {
    const char* name;
    How how;
    int signal;      // sent, or raised by the key typed
    const char* key; // the key typed
    const char* message;
};
const Stop STOPS[] = {
    {"SIGINT", How::sent, SIGINT, nullptr, "Interrupted"},
    {"CtrlC", How::typed, SIGINT, "\x03", "Interrupted"},
    {"CtrlBackslash", How::typed, SIGQUIT, "\x1c", "Interrupted"},
    {"SIGTERM", How::sent, SIGTERM, nullptr, "Terminated"},
    {"SIGHUP", How::sent, SIGHUP, nullptr, "Hung up"},
    // What a CPU time limit sends first, while the process may still run.
    {"SIGXCPU", How::sent, SIGXCPU, nullptr, "CPU time limit reached"},
    // The terminal goes with the window: nothing more can be seen of the program.
    {"WindowClosed", How::window_closed, SIGHUP, nullptr, nullptr},
};
void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

enum class Place { title, menu, levels_prompt, second_level, paper_prompt, writing_module };
const std::pair<Place, const char*> PLACES[] = {
    {Place::title, "AtTitle"},
    {Place::menu, "AtMenu"},
    {Place::levels_prompt, "AtLevelsPrompt"},
    {Place::second_level, "AtSecondLevel"},
    {Place::paper_prompt, "AtPaperPrompt"},
    {Place::writing_module, "WhileWritingModule"},
};
constexpr int PLACE_COUNT = static_cast<int>(std::size(PLACES));

const std::string KOBOLD = "Kobold";

// Roaming entry t as the module file holds it, from the test's monster table.
std::string roaming_entry(int t) {
    return std::to_string(t) + ".   " + KOBOLD + "\r\n     AR:1   AD:1\r\n";
}

// What a stop in the middle of the module leaves: the whole map and header, then roaming
// entries in order, at least those written before the stop, and at the end no line cut inside
// its line end nor any stray byte.
void expect_module_cut_cleanly(const std::string& module, int entries_before) {
    std::size_t at = after_map_and_header(module, 1);
    ASSERT_NE(at, std::string::npos) << module;
    std::string rest = module.substr(at);
    int t = 1;
    while (t <= 6 && rest.compare(0, roaming_entry(t).size(), roaming_entry(t)) == 0)
        rest.erase(0, roaming_entry(t++).size());
    EXPECT_GE(t - 1, entries_before) << module.substr(at);
    if (t <= 6) {
        // Cut inside entry t: what stands of it is its beginning.
        EXPECT_EQ(roaming_entry(t).compare(0, rest.size(), rest), 0) << rest;
        EXPECT_TRUE(rest.empty() || rest.back() != '\r') << rest;
        return;
    }
    // Past the roaming monsters: the rooms begun so far, in order.
    EXPECT_TRUE(line_ends_whole(rest)) << rest;
    EXPECT_EQ(rest.find('\0'), std::string::npos);
    std::vector<int> rooms = room_headings(rest);
    for (std::size_t n = 0; n < rooms.size(); ++n)
        EXPECT_EQ(rooms[n], static_cast<int>(n) + 1);
}

class Stopped : public Faults, public ::testing::WithParamInterface<std::tuple<Stop, int>> {};

TEST_P(Stopped, RestoresTheTerminalSaysSoAndKeepsWhatWasWritten) {
    const Stop& stop = std::get<0>(GetParam());
    Place place = PLACES[std::get<1>(GetParam())].first;
    Options options(dir.path());
    if (place == Place::writing_module) {
        // Every pick reads the monster table through: at this size the roaming monsters alone
        // take seconds, so the stop lands while they are written.
        dir.write("level1.tbl", monster_table(16u << 20, KOBOLD));
    }
    Terminal& t = start(options);
    std::string first_level;
    std::string second_level;
    if (place == Place::title) {
        ASSERT_TRUE(t.wait_for_text(TITLE_PROMPT)) << t.dump();
    } else if (place == Place::menu) {
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
    } else if (place == Place::levels_prompt) {
        ASSERT_TRUE(e2e::wait_menu(t)) << t.dump();
        t.send("56");
        ASSERT_TRUE(t.wait_for_text(LEVELS_PROMPT)) << t.dump();
    } else if (place == Place::second_level) {
        ASSERT_TRUE(ask_levels(t, "56", 3));
        ASSERT_TRUE(wait_question(t, 1)) << t.dump();
        t.send("1" + ENTER);
        ASSERT_TRUE(wait_question(t, 2)) << t.dump();
        first_level = dir.read("DLEV1.MOD");
        second_level = dir.read("DLEV2.MOD");
    } else if (place == Place::paper_prompt) {
        ASSERT_TRUE(ask_levels(t, "6", 2));
        ASSERT_TRUE(wait_question(t, 1)) << t.dump();
        t.send("1" + ENTER);
        ASSERT_TRUE(t.wait_for_text(PAPER_PROMPT)) << t.dump();
    } else {
        ASSERT_TRUE(ask_levels(t, "56", 1));
        ASSERT_TRUE(wait_question(t, 1)) << t.dump();
        t.send("1" + ENTER);
        ASSERT_TRUE(t.wait_for_text(SAVING_MODULE)) << t.dump();
        // The screen stands still while the module is written; the file shows how far it is.
        // Two roaming monsters written, the stop comes while the third is picked.
        std::string written = ROAMING + roaming_entry(1) + roaming_entry(2);
        auto deadline = std::chrono::steady_clock::now() + SLOW_BOUND;
        while (dir.read("DLEV1.MOD").find(written) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_NE(dir.read("DLEV1.MOD").find(written), std::string::npos);
    }

    if (stop.how == How::sent)
        t.send_signal(stop.signal);
    else if (stop.how == How::typed)
        t.send(stop.key);
    else
        t.hang_up();
    ASSERT_TRUE(t.wait_exit(SLOW_BOUND)) << t.dump();
    EXPECT_EQ(t.exit_code(), 1) << t.dump();
    EXPECT_EQ(t.exit_signal(), 0);
    if (stop.how != How::window_closed) {
        expect_restored();
        EXPECT_TRUE(t.shows(std::string(stop.message) + STOPPED)) << t.dump();
        EXPECT_FALSE(t.shows(DONE)) << t.dump();
    }

    std::vector<std::string> written;
    for (const std::string& name : dir.names())
        if (name != "level1.tbl") written.push_back(name);
    if (place == Place::title || place == Place::menu || place == Place::levels_prompt) {
        EXPECT_TRUE(written.empty());
    } else if (place == Place::second_level) {
        // Level 1 whole, level 2 its map alone, no level 3: as they stood when the stop came.
        EXPECT_EQ(written, (std::vector<std::string>{"DLEV1.MOD", "DLEV2.MOD"}));
        EXPECT_TRUE(module_complete(first_level, 1));
        EXPECT_EQ(dir.read("DLEV1.MOD"), first_level);
        EXPECT_EQ(dir.read("DLEV2.MOD"), second_level);
        EXPECT_EQ(testing_support::crlf_lines(second_level).size(), MAP_LINES);
    } else if (place == Place::paper_prompt) {
        // The printer job of the level under way still goes out; with no print server it lands
        // in DLEV1.PRN, holding the map the level printed.
        EXPECT_EQ(written, std::vector<std::string>{"DLEV1.PRN"});
        std::string printed = dir.read("DLEV1.PRN");
        EXPECT_NE(printed.find(CUT_LINE + "\r\n"), std::string::npos);
        EXPECT_TRUE(line_ends_whole(printed));
        if (stop.how != How::window_closed) {
            EXPECT_TRUE(t.shows("Printer output saved to DLEV1.PRN")) << t.dump();
        }
    } else {
        EXPECT_EQ(written, std::vector<std::string>{"DLEV1.MOD"});
        expect_module_cut_cleanly(dir.read("DLEV1.MOD"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, Stopped,
                         ::testing::Combine(::testing::ValuesIn(STOPS),
                                            ::testing::Range(0, PLACE_COUNT)),
                         [](const ::testing::TestParamInfo<std::tuple<Stop, int>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    PLACES[std::get<1>(param.param)].second;
                         });

// A window made smaller than 80x25 while levels are built: the program goes on drawing its
// 80x25 screen, the window shows the part of it that fits (drawn again whole at the next key
// wait), and the run goes on as if nothing happened; made large again, the window shows the
// whole screen again. Nothing is lost from the files.
TEST_F(Faults, WindowMadeSmallerWhileLevelsAreBuiltChangesNothingButTheView) {
    Terminal& t = start();
    ASSERT_TRUE(ask_levels(t, "356", 2));
    // While level 1's large map is built and drawn.
    t.resize(40, 12);
    ASSERT_TRUE(t.wait_until([&] {
        return t.row_text(6) == "    What level of characters will be goi";
    })) << t.dump();
    t.resize(20, 5);
    t.resize(79, 24);
    t.send("1" + ENTER);
    // While level 1's module is written and level 2's map is built.
    t.resize(30, 8);
    ASSERT_TRUE(wait_question(t, 2)) << t.dump();
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_until([&] {
        return t.row_text(6) == "    What level of characters will be going on this dungeon level?";
    })) << t.dump();
    t.resize(60, 20);
    t.send("2" + ENTER);
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    expect_restored();
    EXPECT_TRUE(screen_says(t, "Vorlantic Quennick is done: 2 dungeon levels were built."))
        << t.dump();
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"DLEV1.MOD", "DLEV2.MOD"}));
    for (int n = 1; n <= 2; ++n) {
        std::string module = dir.read("DLEV" + std::to_string(n) + ".MOD");
        std::vector<std::string> lines = testing_support::crlf_lines(module);
        // The large map: 24 map rows of 8 lines on each side of the cut line.
        ASSERT_GT(lines.size(), 385u);
        EXPECT_EQ(lines[192], CUT_LINE);
        EXPECT_EQ(lines[385], std::string(56, '='));
        EXPECT_NE(module.find("For characters of level " + std::to_string(n) + " or higher"),
                  std::string::npos);
    }
}

} // namespace
