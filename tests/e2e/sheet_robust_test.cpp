// SPDX-License-Identifier: MIT
// vorlantic-sheet where a run can go wrong: the largest level the builder writes, text it would
// take hours to wrap, stops and crashes in the middle of a run, file-size and address-space
// limits, calls that would lose a file, inputs that are no files, and files a gamemaster edited.
// Each run starts with its signals at their defaults, as a shell leaves them, and ends with a
// clear message, no hidden temporary left and nothing the user had lost.
#include "dialogue.hpp"
#include "harness.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_run.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using sheet_e2e::pdf_text;

const std::string SHEET = sheet_e2e::sheet_program();
const std::vector<std::string> ALL_FORMATS = {"-f", "pdf", "-f", "svg", "-f", "png", "-f", "uvtt"};

std::vector<std::string> all_formats_of(const std::string& file) {
    std::vector<std::string> args = ALL_FORMATS;
    args.push_back(file);
    return args;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer reserves terabytes of address space: no address-space limit leaves it room.
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

using e2e::Limit;

// How a run ended.
struct Ended {
    int status = -1; // the exit status, -1 when a signal ended it
    int signal = 0;  // the signal that ended it
    std::string out;
    std::string err;
};

// A run of the sheet program in dir, its output and errors kept in a folder of their own, under
// the limits given, with every signal at its default and none blocked.
class Started {
  public:
    Started(const std::vector<std::string>& args, const fs::path& dir,
            const std::vector<Limit>& limits = {})
        : dir_(dir) {
        std::vector<std::string> words = {SHEET};
        words.insert(words.end(), args.begin(), args.end());
        e2e::Options options = sheet_e2e::run_options(words, dir);
        options.limits = limits;
        pid_ = e2e::start_without_terminal(options, logs_ / "out.txt", logs_ / "err.txt");
    }
    ~Started() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (ended_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        keep(status);
        return false;
    }
    // True once a hidden temporary file stands in the folder; false when the run ended first.
    bool wait_for_temporary() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline && running()) {
            for (const std::string& name : hidden(dir_))
                if (name.find(".XXXXXX") == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Waits (at most four minutes) for the end; a run still going then is killed.
    Ended wait() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!ended_) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            keep(status);
        }
        ended.out = e2e::file_bytes(logs_ / "out.txt");
        ended.err = e2e::file_bytes(logs_ / "err.txt");
        return ended;
    }

    // The hidden entries of a folder (the sheet's temporaries begin with a dot).
    static std::vector<std::string> hidden(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string()[0] == '.')
                names.push_back(entry.path().filename().string());
        return names;
    }

  private:
    void keep(int status) {
        ended_ = true;
        if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    }

    fs::path dir_;
    e2e::Scratch logs_;
    pid_t pid_ = -1;
    bool ended_ = false;
    Ended ended;
};

Ended run_sheet(const std::vector<std::string>& args, const fs::path& dir,
                const std::vector<Limit>& limits = {}) {
    return Started(args, dir, limits).wait();
}

std::string hidden_list(const fs::path& dir) {
    std::string names;
    for (const std::string& name : Started::hidden(dir))
        names += name + " ";
    return names;
}

// The names a folder holds.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Builds one level with disk output, of the map size given (1 small, 3 large), at the
// character level given, from the seed given or the clock's.
bool build_level(const e2e::Scratch& dir, int size, const std::string& character_level,
                 std::optional<std::uint32_t> seed = {}) {
    e2e::Options options(dir.path());
    if (seed) options.args = {"--seed", std::to_string(*seed)};
    e2e::Terminal term(options);
    if (!e2e::ask_levels(term, std::to_string(size) + "56", 1) || !e2e::wait_question(term, 1))
        return false;
    term.send(character_level + std::string(e2e::ENTER));
    return term.wait_exit(std::chrono::minutes(4)) && term.exit_code() == 1;
}

// The largest legal level (a large map at character level 32767: a module of 15 to 47 MB,
// as many rooms as the map has), built once for the suite by the builder and never kept. Seed 4
// gives 73 rooms and 47 MB with the shipped tables.
class SheetLimits : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        largest_ = new e2e::Scratch;
        largest_->copy_tables();
        if (!build_level(*largest_, 3, "32767", 4) || !largest_->exists("DLEV1.MOD"))
            problem_ = "vorlantic did not build the largest level";
    }
    static void TearDownTestSuite() {
        delete largest_;
        largest_ = nullptr;
    }
    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
    }
    // The largest level, linked into the test's folder as name.
    void link_largest(const std::string& name) const {
        fs::create_hard_link(largest_->path() / "DLEV1.MOD", dir / name);
    }
    static fs::path largest() { return largest_->path() / "DLEV1.MOD"; }

    static inline e2e::Scratch* largest_ = nullptr;
    static inline std::string problem_;
    e2e::Scratch dir;
};

TEST_F(SheetLimits, TheLargestLegalLevelIsReadWhole) {
    const std::uintmax_t size = fs::file_size(largest());
    EXPECT_GT(size, 16u << 20) << "no longer larger than the old limit";
    const std::string module = e2e::file_bytes(largest());
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = module.find(needle); at != std::string::npos;
             at = module.find(needle, at + needle.size()))
            ++n;
        return n;
    };
    const sheet::Level level = sheet::read_level_file(largest().string());
    EXPECT_TRUE(level.warnings.empty()) << sheet::warning_text(level, level.warnings.front());
    EXPECT_EQ(level.character_level, 32767);
    EXPECT_EQ(level.rooms.size(), count("\r\nRoom "));
    std::size_t containers = 0, items = 0;
    for (const sheet::Room& room : level.rooms)
        for (const sheet::Treasure& heap : room.treasure) {
            containers += !heap.container.empty();
            items += heap.items.size();
        }
    EXPECT_EQ(containers, count("These items are contained in "));
    EXPECT_GT(items, 100000u);

    link_largest("DLEV1.MOD");
    Ended ran = run_sheet({"-f", "png", "-f", "svg", "-f", "uvtt", "DLEV1.MOD"}, dir.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    for (const char* name : {"DLEV1.png", "DLEV1.svg", "DLEV1.dd2vtt"})
        EXPECT_TRUE(dir.exists(name)) << name;
}

// Each stop ends the run as its signal would, with the temporaries gone and the input kept.
TEST_F(SheetLimits, EveryStopRemovesTheHiddenTemporaries) {
    struct Case {
        const char* what;
        int signal; // sent once a temporary stands; 0 for none
        std::vector<Limit> limits;
        int ends_by; // the signal that ends the run
        const char* message;
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, {}, SIGINT, "interrupted (SIGINT)"},
        {"SIGTERM", SIGTERM, {}, SIGTERM, "terminated (SIGTERM)"},
        {"a closed terminal", SIGHUP, {}, SIGHUP, "hung up (SIGHUP)"},
        {"a crash", SIGSEGV, {}, SIGSEGV, "crashed (SIGSEGV)"},
        {"a CPU time limit",
         0,
         {{RLIMIT_CPU, 1, 30}},
         SIGXCPU,
         "stopped by its CPU time limit (SIGXCPU)"},
        // As a plain `ulimit -t` sets it: the kernel's SIGKILL would come with no warning.
        {"a CPU time limit whose soft and hard are one",
         0,
         {{RLIMIT_CPU, 4, 4}},
         SIGXCPU,
         "stopped by its CPU time limit (SIGXCPU)"},
    };
    link_largest("DLEV1.MOD");
    const std::uintmax_t size = fs::file_size(dir / "DLEV1.MOD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started run(all_formats_of("DLEV1.MOD"), dir.path(), c.limits);
        if (c.signal != 0) {
            ASSERT_TRUE(run.wait_for_temporary()) << run.wait().err;
            kill(run.pid(), c.signal);
        }
        Ended ended = run.wait();
        // The sanitizers report a crash their own way, with a status of their own.
        if (SANITIZED && c.signal == SIGSEGV)
            EXPECT_NE(ended.status, 0);
        else
            EXPECT_EQ(ended.signal, c.ends_by) << "status " << ended.status << "\n" << ended.err;
        EXPECT_NE(ended.err.find(std::string("vorlantic-sheet: ") + c.message), std::string::npos)
            << ended.err;
        EXPECT_EQ(hidden_list(dir.path()), "");
        EXPECT_EQ(fs::file_size(dir / "DLEV1.MOD"), size);
    }
}

TEST(SheetRun, AFileSizeLimitFailsTheWriteThatPassesIt) {
    e2e::Scratch dir;
    fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/large.mod", dir / "DLEV1.MOD");
    // Room for the PDF (under 300 KB), not for the PNG (some 1 MB).
    Ended ran = run_sheet({"-f", "pdf", "-f", "png", "DLEV1.MOD"}, dir.path(),
                          {{RLIMIT_FSIZE, 512 << 10, RLIM_INFINITY}});
    EXPECT_EQ(ran.status, 1) << "signal " << ran.signal;
    EXPECT_NE(ran.err.find("vorlantic-sheet: cannot write DLEV1.png: File too large"),
              std::string::npos)
        << ran.err;
    EXPECT_FALSE(dir.exists("DLEV1.png"));
    EXPECT_EQ(hidden_list(dir.path()), "");
}

TEST(SheetRun, AnAddressSpaceLimitLeavesRoomOrEndsAsOutOfMemory) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizer's shadow memory needs the whole address space";
    e2e::Scratch dir;
    fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/large.mod", dir / "DLEV1.MOD");
    const std::set<std::string> before = names_in(dir.path());
    // 200 MB: every format of a large level at once.
    Ended ran = run_sheet(all_formats_of("DLEV1.MOD"), dir.path(),
                          {{RLIMIT_AS, 200u << 20, RLIM_INFINITY}});
    EXPECT_EQ(ran.status, 0) << "signal " << ran.signal << "\n" << ran.err;
    for (const char* name : {"DLEV1.pdf", "DLEV1.svg", "DLEV1.png", "DLEV1.dd2vtt"})
        EXPECT_TRUE(dir.exists(name)) << name;
    // Too little to start: the run ends as out of memory, having made nothing. A limit that
    // was enough after all makes every file; the lowest never is.
    int out_of_memory = 0;
    for (rlim_t megabytes : {40u, 55u, 70u}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        for (const char* name : {"DLEV1.pdf", "DLEV1.svg", "DLEV1.png", "DLEV1.dd2vtt"})
            fs::remove(dir / name);
        ran = run_sheet(all_formats_of("DLEV1.MOD"), dir.path(),
                        {{RLIMIT_AS, megabytes << 20, RLIM_INFINITY}});
        if (ran.status == 0) {
            for (const char* name : {"DLEV1.pdf", "DLEV1.svg", "DLEV1.png", "DLEV1.dd2vtt"})
                EXPECT_TRUE(dir.exists(name)) << name;
            continue;
        }
        ++out_of_memory;
        EXPECT_EQ(ran.status, 1) << "signal " << ran.signal << "\n" << ran.err;
        EXPECT_NE(ran.err.find("vorlantic-sheet: Out of memory"), std::string::npos) << ran.err;
        EXPECT_EQ(names_in(dir.path()), before);
    }
    EXPECT_GT(out_of_memory, 0) << "40 MB was enough: the test no longer tries running out";
}

// A call that would lose a file is refused before anything is written, naming the files.
TEST(SheetRun, ACallThatWouldLoseAFileIsRefusedBeforeAnyIsWritten) {
    e2e::Scratch dir;
    const fs::path fixtures = e2e::source_dir() / "tests/fixtures/sheet";
    fs::copy_file(fixtures / "small.mod", dir / "DLEV1.MOD");
    fs::copy_file(fixtures / "small.prn", dir / "DLEV1.PRN");
    fs::copy_file(fixtures / "small.mod", dir / "DLEV2.pdf");
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    fs::create_directories(dir / "out");
    fs::copy_file(fixtures / "small.mod", dir / "a/DLEV1.MOD");
    fs::copy_file(fixtures / "large.mod", dir / "b/DLEV1.MOD");
    fs::create_hard_link(dir / "DLEV1.MOD", dir / "out/DLEV1.svg");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"a module and its printer stream",
         {"DLEV1.MOD", "DLEV1.PRN"},
         "DLEV1.MOD and DLEV1.PRN would both be written to DLEV1.pdf"},
        {"two folders into one",
         {"-o", "out", "a/DLEV1.MOD", "b/DLEV1.MOD"},
         "a/DLEV1.MOD and b/DLEV1.MOD would both be written to out/DLEV1.pdf"},
        {"one file given twice",
         {"DLEV1.MOD", "./DLEV1.MOD"},
         "DLEV1.MOD and ./DLEV1.MOD would both be written to ./DLEV1.pdf"},
        {"a module named like its sheet",
         {"DLEV2.pdf"},
         "the sheet of DLEV2.pdf would be written over DLEV2.pdf, a file given to read"},
        {"a sheet over another input",
         {"-f", "png", "DLEV1.MOD", "DLEV1.png"},
         "the sheet of DLEV1.MOD would be written over DLEV1.png, a file given to read"},
        {"a sheet over another name of an input",
         {"-f", "svg", "-o", "out", "DLEV1.MOD"},
         "the sheet of DLEV1.MOD would be written over out/DLEV1.svg, which is DLEV1.MOD, a file "
         "given to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<std::string> before = names_in(dir.path());
        const std::string kept = e2e::file_bytes(dir / "DLEV2.pdf");
        Ended ran = run_sheet(c.args, dir.path());
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err.rfind("vorlantic-sheet: " + c.message, 0), 0u) << ran.err;
        EXPECT_NE(ran.err.find("nothing was made"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(names_in(dir.path()), before);
        EXPECT_EQ(names_in(dir / "out"), std::set<std::string>{"DLEV1.svg"});
        EXPECT_EQ(e2e::file_bytes(dir / "DLEV2.pdf"), kept);
    }
}

TEST(SheetRun, APipeOrADeviceIsRefusedAtOnce) {
    e2e::Scratch dir;
    ASSERT_EQ(mkfifo((dir / "DLEV1.MOD").c_str(), 0644), 0);
    fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/small.mod", dir / "DLEV2.MOD");
    // No one writes to the pipe: a reader that opened it would wait for ever.
    Ended ran = run_sheet({"DLEV1.MOD", "/dev/zero", "DLEV2.MOD"}, dir.path());
    EXPECT_EQ(ran.status, 1) << "signal " << ran.signal;
    EXPECT_NE(ran.err.find("vorlantic-sheet: DLEV1.MOD: is not a regular file"), std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find("vorlantic-sheet: /dev/zero: is not a regular file"), std::string::npos)
        << ran.err;
    EXPECT_TRUE(dir.exists("DLEV2.pdf"));
}

// A room name of a million characters without a blank, as the builder takes from a table line,
// is cut on the page with a mark, and its sheet made in moments rather than hours.
TEST(SheetRun, AHugeWordIsCutWithAMarkAndItsSheetMade) {
    e2e::Scratch dir;
    dir.copy_tables();
    dir.write("rmname.tbl", std::string(1000000, 'Q') + "\r\n");
    ASSERT_TRUE(build_level(dir, 1, "7"));
    Ended ran = run_sheet({"-f", "pdf", "-f", "png", "DLEV1.MOD"}, dir.path());
    ASSERT_EQ(ran.status, 0) << ran.err;
    // A text keeps its first 2,000 characters.
    const std::string text = pdf_text(dir / "DLEV1.pdf");
    EXPECT_NE(text.find(std::to_string(1000000 - 2000) + " more characters]"), std::string::npos);
    // The outline's titles are cut as the page's lines are: every room bears the name, and a
    // title of the whole name each would make the PDF megabytes long.
    EXPECT_LT(fs::file_size(dir / "DLEV1.pdf"), 2u << 20);
}

// The files a gamemaster edited make their sheets in every format, with a warning for what
// the tiles cannot read.
TEST(SheetRun, EditedFilesMakeTheirSheetsWithWarnings) {
    struct Case {
        const char* file;
        int warnings;
        const char* first_page; // a text the map's page shows
    };
    const Case cases[] = {
        {"trimmed-lf.mod", 0, "For characters of level 9 or higher"},
        {"swapped.mod", 0, "For characters of level 9 or higher"},
        {"passage-blanked.mod", 0, "For characters of level 9 or higher"},
        {"door-added.mod", 1, "For characters of level 9 or higher"},
        {"door-removed.mod", 1, "For characters of level 9 or higher"},
        {"cut-after-map.mod", 1, "The module is missing: the file ends after the map."},
        {"cut-in-room.mod", 1, "The module is cut short: the file ends in room 5 of 19."},
    };
    e2e::Scratch dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/edited" / c.file, dir / c.file);
        Ended ran = run_sheet(all_formats_of(c.file), dir.path());
        EXPECT_EQ(ran.status, 0) << ran.err;
        int warnings = 0;
        for (std::size_t at = ran.err.find(": warning: "); at != std::string::npos;
             at = ran.err.find(": warning: ", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << ran.err;
        const std::string stem = fs::path(c.file).stem().string();
        for (const char* ext : {".pdf", ".svg", ".png", ".dd2vtt"})
            EXPECT_TRUE(dir.exists(stem + ext)) << ext;
        EXPECT_NE(pdf_text(dir / (stem + ".pdf"), 1).find(c.first_page), std::string::npos);
    }
}

} // namespace
