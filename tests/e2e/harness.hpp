// SPDX-License-Identifier: MIT
// The end-to-end harness: runs the real program in a pseudo-terminal and keeps what it draws on
// the screen of a terminal emulator (libvterm), so a test types keys, waits for what the screen
// shows and reads its cells, then checks the files, the exit status and the terminal left behind.
//
//   e2e::Scratch dir;                          // a fresh working directory, removed afterwards
//   dir.copy_tables();
//   e2e::Terminal term(dir.path());            // the program at 80x25, xterm-256color, C.UTF-8
//   ASSERT_TRUE(e2e::wait_menu(term)) << term.dump();          // dialogue.hpp: past the title
//   EXPECT_EQ(term.colour_at(30, 8), 15);                      // the chosen line is white
//   term.send("56");
//   ASSERT_TRUE(term.wait_for_text("How many levels")) << term.dump();
//   term.send("3" + std::string(e2e::ENTER));
//   ASSERT_TRUE(e2e::finish_levels(term, 3)) << term.dump();   // each level's questions
//   EXPECT_EQ(term.exit_code(), 1);
//
//   e2e::Options options(dir.path());            // anything else: set it, then start
//   options.term = "xterm";
//   e2e::Terminal small(options);
//
// Columns and rows count from 1, as on the program's console. Colours are the numbers of the
// standard 16-colour palette (1 blue, 4 red, 6 brown, 12 light red, 14 yellow, 15 white): the
// terminal's ANSI colour indexes are mapped to them, and a bold character in one of the eight
// base colours counts as its bright twin, as an 8-colour terminal shows it. Waits never sleep a
// fixed time: they read the program's output until the condition holds (or, for wait_quiet,
// until the output has paused), the program has ended and the screen can no longer change, or
// the bound (WAIT_BOUND unless given) has passed.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

constexpr std::chrono::milliseconds WAIT_BOUND{10000};

// Keys as the terminal sends them.
constexpr std::string_view ENTER = "\r";
constexpr std::string_view BACKSPACE = "\x7f";
constexpr std::string_view CTRL_C = "\x03";
constexpr std::string_view ESCAPE = "\x1b";
constexpr std::string_view UP = "\x1b[A";
constexpr std::string_view DOWN = "\x1b[B";
constexpr std::string_view RIGHT = "\x1b[C";
constexpr std::string_view LEFT = "\x1b[D";
constexpr std::string_view F1 = "\x1bOP";

// The program under test, as built next to the tests.
std::filesystem::path program_path();
// The top of the source tree (for fixtures and the shipped table files).
std::filesystem::path source_dir();

// A resource limit, as ulimit sets it in the shell that starts the program.
struct Limit {
    int resource; // RLIMIT_FSIZE, RLIMIT_CPU, ...
    rlim_t soft;
    rlim_t hard;
};

// A user to run the program as.
struct Account {
    uid_t uid;
    gid_t gid;
};

// The user a test runs the program as where the file rights must hold: nobody when the test
// runs as root, whom they do not stop; the test's own user (empty) otherwise.
std::optional<Account> rights_account();

struct Options {
    // A run at the defaults, in dir.
    Options(std::filesystem::path in = {}) : dir(std::move(in)) {}

    int cols = 80;
    int rows = 25;
    std::string term = "xterm-256color";
    // LANG and LC_ALL.
    std::string locale = "C.UTF-8";
    // The working directory; the test's own when empty.
    std::filesystem::path dir;
    // Variables set (or, with no value, removed) on top of the program's environment, which is
    // otherwise only PATH, HOME, TERM, LANG, LC_ALL, the sanitizers' options and CUPS_SERVER
    // naming a print server that cannot exist (set it to reach a scheduler of the test's own).
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::filesystem::path program = program_path();
    // The name the program is started under (its argv[0]), as a shell passes the word typed:
    // "vorlantic" for one found on the PATH. Empty: the program's path.
    std::string name;
    // The command line after the program's name.
    std::vector<std::string> args;
    // Limits set on the program, over the test's own.
    std::vector<Limit> limits;
    // The user the program runs as; the test's own when empty.
    std::optional<Account> account;
};

// A file's bytes ("" when it cannot be read).
std::string file_bytes(const std::filesystem::path& path);
// Runs a shell command with its output and errors kept in log; true when it succeeded.
bool run_logged(const std::string& command, const std::filesystem::path& log);

// What a run without a terminal left: its exit status (-1 if a signal killed it) and what it
// wrote to standard output and standard error.
struct Captured {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Where the standard input of a run without a terminal comes from: /dev/null, or a terminal
// of its own (so only its output is no terminal, as in "vorlantic | tee log").
enum class Input { null_device, terminal };

// Runs the program with its standard output and error to pipes, in the environment Options
// gives, and waits (at most bound) for its end; a run killed at the bound or by a signal has
// exit_code -1.
Captured run_without_terminal(const Options& options, Input input = Input::null_device,
                              std::chrono::milliseconds bound = WAIT_BOUND);
// Starts the program as run_without_terminal does, its standard input /dev/null and its output
// and errors into the files out and err, and returns at once: the caller waits for its pid.
pid_t start_without_terminal(const Options& options, const std::filesystem::path& out,
                             const std::filesystem::path& err);

struct Position {
    int col = 0;
    int row = 0;
    bool operator==(const Position&) const = default;
};

// One run of the program in a pseudo-terminal of its own (it becomes the controlling terminal
// of the program's session; the test needs no terminal itself). The destructor kills a program
// that is still running.
class Terminal {
  public:
    explicit Terminal(Options options = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Types bytes on the keyboard (see the key constants above).
    void send(std::string_view keys);

    // True once the screen shows text on one row; false when the bound passed or the program
    // ended without showing it.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds bound = WAIT_BOUND);
    // True once done() holds (it is asked again after each piece of output, and every 50 ms
    // while there is none).
    bool wait_until(const std::function<bool()>& done,
                    std::chrono::milliseconds bound = WAIT_BOUND);
    // True once the program has ended and all it wrote is on the screen.
    bool wait_exit(std::chrono::milliseconds bound = WAIT_BOUND);
    // True once no output has come for quiet (false when the bound passed first). Counting bytes
    // needs it: curses sends one update in several writes, so a screen that already looks
    // finished can still have the tail of its update on the way.
    bool wait_quiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                    std::chrono::milliseconds bound = WAIT_BOUND);

    // The screen as it stands, after reading whatever output is waiting.
    bool shows(std::string_view text);
    // One row as UTF-8 text, without its trailing blanks.
    std::string row_text(int row);
    // length cells from col on row, as UTF-8 text (blanks kept).
    std::string text_at(int col, int row, int length);
    // All rows, trailing blanks dropped, joined with "\n".
    std::string screen_text();
    // All rows whole, joined without a break, for text the terminal wrapped.
    std::string flat_text();
    // True while no cell shows a character.
    bool blank();
    char32_t char_at(int col, int row);
    // Foreground and background palette numbers 0..15 of a cell (the terminal's default
    // colours count as 7 and 0); -1 for a colour outside the palette.
    int colour_at(int col, int row);
    int background_at(int col, int row);
    bool bold_at(int col, int row);
    Position cursor();
    bool cursor_visible();
    // True while the program's alternate screen is shown.
    bool alt_screen();
    // Bells rung so far.
    int bells();
    // Bytes the program has written to the terminal so far.
    std::size_t bytes_written();
    // The screen with row numbers and the terminal state, for failure messages.
    std::string dump();

    bool running();
    // The exit status once ended normally; -1 while running or after a signal killed it.
    int exit_code() const { return exit_code_; }
    // The signal that killed the program, 0 if none did.
    int exit_signal() const { return exit_signal_; }
    pid_t pid() const { return pid_; }

    void send_signal(int signal);
    // Resizes the terminal; the program receives SIGWINCH.
    void resize(int cols, int rows);
    // Closes the terminal as a closed window would (the program receives SIGHUP); afterwards
    // only the waits for the end and the exit status are of use.
    void hang_up();

    int cols() const { return cols_; }
    int rows() const { return rows_; }

  private:
    // Reads output for at most timeout_ms; returns false when there was none.
    bool pump(int timeout_ms);
    // Takes in the output already waiting, except while a wait asks its condition.
    void sync();
    void feed(const char* bytes, std::size_t length);
    bool reap(bool block);
    int remaining_ms(std::chrono::steady_clock::time_point deadline) const;

    friend struct Events;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    pid_t pid_ = -1;
    int cols_;
    int rows_;
    bool output_closed_ = false;
    bool ended_ = false;
    int exit_code_ = -1;
    int exit_signal_ = 0;
    std::size_t bytes_ = 0;
    int bells_ = 0;
    bool cursor_visible_ = true;
    bool alt_screen_ = false;
    bool asking_ = false;
};

// A fresh scratch directory for one test, removed with everything in it afterwards.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    bool exists(const std::string& name) const;
    // A file's bytes ("" when it is missing).
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    // The names of the entries, sorted.
    std::vector<std::string> names() const;
    // Copies the shipped table files (tables/*.tbl) in.
    void copy_tables() const;
    // Makes the folder and everything in it the account's (nothing when it is empty).
    void give_to(const std::optional<Account>& account) const;

  private:
    std::filesystem::path path_;
};

// A run in dir whose CUPS client sees only the print server given (host:port or a socket): no
// client.conf or lpoptions of the machine (CUPS_SERVERROOT) or of the user (HOME) can choose
// another destination.
Options printing_run(const Scratch& dir, const std::string& server);

} // namespace e2e
