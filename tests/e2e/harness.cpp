// SPDX-License-Identifier: MIT
#include "harness.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vterm.h>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How long a look at the screen may spend reading output that is already waiting.
constexpr auto DRAIN_BOUND = std::chrono::seconds(1);
// How often a wait asks its condition again while the program writes nothing.
constexpr int CONDITION_STEP_MS = 50;
// The step of the wait for the program's end once its terminal output has closed.
constexpr auto REAP_STEP = std::chrono::milliseconds(5);

// Turns one code point into one to four bytes: the first byte's high bits tell the length, and
// each later byte carries six bits. U+2500 takes the three-byte branch: 0xE0 | 2 gives E2, 0x80 |
// 0x14 gives 94, and the last byte is 80.
std::string utf8(char32_t ch) {
    std::string out;
    auto add = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    auto c = static_cast<unsigned>(ch);
    if (c < 0x80) {
        add(c);
    } else if (c < 0x800) {
        add(0xC0 | (c >> 6));
        add(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        add(0xE0 | (c >> 12));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    } else {
        add(0xF0 | (c >> 18));
        add(0x80 | ((c >> 12) & 0x3F));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    }
    return out;
}

// ANSI orders the base colours red, green, blue by bit; the standard palette blue, green, red.
int palette_number(const VTermColor& colour, bool foreground, bool bold) {
    int number;
    // A colour the program never set counts as 7 on 0, light grey on black, so a test sees the
    // same number whether the program chose those colours or left the defaults.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        number = foreground ? 7 : 0;
    } else if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        int ansi = colour.indexed.idx;
        // Bits 0 and 2 change places while bit 1 and the bright bit 8 stay. ANSI red 1 becomes 4,
        // yellow 3 becomes 6, and bright red 9 becomes 8 | 4 = 12.
        number = (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2);
    } else {
        // RGB colours and indexes from 16 up have no number in this palette; dump() draws them as
        // a question mark.
        return -1;
    }
    // Bold text counts as the bright half of the palette, so bold 7 gives 15. Numbers already at 8
    // or above stay, which keeps the result within 0 to 15.
    if (foreground && bold && number < 8) number += 8;
    return number;
}

// The program's environment: a small fixed set, so the tests do not depend on the caller's.
std::vector<std::string> environment_for(const Options& options) {
    std::map<std::string, std::string> vars;
    const char* path = std::getenv("PATH");
    vars["PATH"] = path != nullptr ? path : "/usr/bin:/bin";
    for (const char* name : {"HOME", "TERMINFO", "TERMINFO_DIRS", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                             "LSAN_OPTIONS", "TSAN_OPTIONS", "MSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) vars[name] = value;
    }
    // No run may reach a real printer: a print server on a socket that cannot exist.
    vars["CUPS_SERVER"] = "/dev/null/no-print-server";
    vars["TERM"] = options.term;
    vars["LANG"] = options.locale;
    vars["LC_ALL"] = options.locale;
    // The test's own entries come last, so they win over everything set above. An entry without a
    // value removes the variable, which is not the same as setting it to an empty string.
    for (const auto& [name, value] : options.env) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    return out;
}

// The program's path, folder, arguments and environment, made before a fork: after it only exec
// may follow.
struct Launch {
    // The pointers in argv and envp lead into name, args and env of this same object, so those
    // strings must not change once the constructor is done. Both lists end with the null pointer
    // execve() requires. The name becomes argv[0] and falls back to the program's path, which is
    // why program must stay declared before name.
    explicit Launch(const Options& options)
        : program(options.program.string()), name(options.name.empty() ? program : options.name),
          dir(options.dir.string()), env(environment_for(options)), args(options.args),
          limits(options.limits), account(options.account) {
        argv.push_back(name.data());
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string& var : env)
            envp.push_back(var.data());
        envp.push_back(nullptr);
    }
    // A copy would hold pointers into the strings of the object it was copied from.
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    std::string program;
    std::string name;
    std::string dir;
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::vector<Limit> limits;
    std::optional<Account> account;
};

// Reports why the child could not start and ends it with 127, the status a shell uses for a
// command it cannot run. _exit() skips the exit handlers and the stdio buffers inherited from the
// test process, which would otherwise run or be written a second time.
[[noreturn]] void child_fail(const char* what) {
    // Read before the first write, which could change errno.
    const char* reason = std::strerror(errno);
    for (const char* piece : {"e2e harness: ", what, ": ", reason, "\r\n"})
        if (write(STDERR_FILENO, piece, std::strlen(piece)) < 0) break;
    _exit(127);
}

// In the child, before exec: the program starts as a shell would start it, with every signal
// it may meet at its default (a test runner may have ignored some, SIGXFSZ among them, and
// ignored signals are inherited), under the limits and as the user the test asked for.
void set_up_child(const Launch& launch) {
    // The signal mask survives exec just as ignored signals do, so it is emptied too.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD, SIGWINCH, SIGTSTP, SIGXFSZ, SIGXCPU})
        signal(sig, SIG_DFL);
    // The limits come before the change of user, since raising a hard limit takes root's rights.
    for (const Limit& limit : launch.limits) {
        rlimit value{limit.soft, limit.hard};
        if (setrlimit(limit.resource, &value) != 0) child_fail("setrlimit");
    }
    // The order matters: once setuid() has given up root, neither the groups nor the group id
    // could be changed any more.
    if (launch.account && (setgroups(0, nullptr) != 0 || setgid(launch.account->gid) != 0 ||
                           setuid(launch.account->uid) != 0))
        child_fail("setuid");
    // Entered as the final user, so the folder must be reachable for that account. An empty dir
    // keeps the caller's folder.
    if (!launch.dir.empty() && chdir(launch.dir.c_str()) != 0) child_fail("chdir");
}

} // namespace

// Permission bits do not hold root back, so a run under root needs another account to meet them.
// For any other caller the result is empty, and set_up_child() then leaves the user as it is.
std::optional<Account> rights_account() {
    if (geteuid() != 0) return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return Account{65534, 65534};
    return Account{nobody->pw_uid, nobody->pw_gid};
}

fs::path program_path() {
    return VORLANTIC_PROGRAM;
}

fs::path source_dir() {
    return VORLANTIC_SOURCE_DIR;
}

// The emulator's events the harness keeps track of.
struct Events {
    // Called from within vterm_input_write(), so the flags change while feed() is running.
    // Returning 1 tells the emulator that the event was handled.
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* terminal = static_cast<Terminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursor_visible_ = value->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) terminal->alt_screen_ = value->boolean != 0;
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<Terminal*>(user)->bells_;
        return 1;
    }
    // Answers to the program's queries (cursor position, device attributes) go back to it.
    static void reply(const char* bytes, std::size_t length, void* user) {
        auto* terminal = static_cast<Terminal*>(user);
        // After hang_up() there is no terminal left to answer to.
        if (terminal->master_ < 0) return;
        while (length > 0) {
            ssize_t done = write(terminal->master_, bytes, length);
            // The descriptor does not block, so when the terminal's input is full the rest of the
            // answer is dropped instead of holding up feed().
            if (done <= 0) return;
            bytes += done;
            length -= static_cast<std::size_t>(done);
        }
    }
};

namespace {

// The emulator skips the null entries. Text and colours need no events, because they are read from
// the cells when a test asks for them.
const VTermScreenCallbacks SCREEN_EVENTS = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = Events::settermprop,
    .bell = Events::bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

} // namespace

// The emulator is complete before the program starts, so its first byte already has a screen to
// land on. The reset follows the callbacks because it announces properties such as the visible
// cursor, and those must reach the fields here. Without the alternate screen enabled, the emulator
// would not keep a separate buffer for it.
Terminal::Terminal(Options options) : cols_(options.cols), rows_(options.rows) {
    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, Events::reply, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &SCREEN_EVENTS, this);
    vterm_screen_reset(screen_, 1);

    Launch launch(options);

    // The kernel's terminal gets the same size as the emulator. If they differed, the program
    // would lay out its screen for one size and be drawn in another.
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(cols_);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        set_up_child(launch);
        // The masters of other runs in this process must not stay open in this one.
        close_range(3, ~0U, 0);
        // Returns only on failure. The message then goes to the new terminal, so it shows on the
        // emulated screen and in dump().
        execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
        child_fail(launch.program.c_str());
    }
    // pump() reads until nothing is left and send() has to notice a full terminal; both depend on
    // the descriptor not blocking.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // A program started elsewhere in the test process must not inherit the master: while a copy is
    // open, closing it here would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
}

// A program still running is killed and then waited for, so no zombie stays behind. One already
// reaped is left alone, since its process id may belong to another process by now.
Terminal::~Terminal() {
    if (!ended_) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

void Terminal::feed(const char* bytes, std::size_t length) {
    bytes_ += length;
    vterm_input_write(vt_, bytes, length);
}

// Waits up to the timeout for output, then takes in all that is waiting. True means at least one
// byte arrived, even if the terminal closed right after it; false means nothing came in time or
// the output is closed. A negative timeout counts as zero, because poll() would take it as waiting
// forever.
bool Terminal::pump(int timeout_ms) {
    if (output_closed_) return false;
    pollfd output{master_, POLLIN, 0};
    int ready = poll(&output, 1, timeout_ms < 0 ? 0 : timeout_ms);
    if (ready <= 0) return false;
    bool got = false;
    char buffer[4096];
    for (;;) {
        ssize_t length = read(master_, buffer, sizeof buffer);
        if (length > 0) {
            feed(buffer, static_cast<std::size_t>(length));
            got = true;
            continue;
        }
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) break;
        // EIO (or end of file): every holder of the terminal's other side has closed it.
        output_closed_ = true;
        break;
    }
    return got;
}

// Collects the program's end once and remembers it in ended_, as a second waitpid() for the same
// process would fail. Without block, a program still running makes waitpid() return 0, which gives
// false. Either the exit code or the signal is stored, depending on how it ended.
bool Terminal::reap(bool block) {
    if (ended_) return true;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != pid_) return false;
    ended_ = true;
    if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit_signal_ = WTERMSIG(status);
    return true;
}

// Never negative, so the result can go straight to poll(). Less than a whole millisecond rounds
// down to 0, which callers treat as time being up.
int Terminal::remaining_ms(Clock::time_point deadline) const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Writes the keys in as many pieces as the terminal accepts. It returns quietly with keys unsent
// when the time runs out, on a write error, or after hang_up(), so a test learns the outcome from
// the screen.
void Terminal::send(std::string_view keys) {
    auto deadline = Clock::now() + WAIT_BOUND;
    while (!keys.empty() && master_ >= 0) {
        ssize_t done = write(master_, keys.data(), keys.size());
        if (done > 0) {
            keys.remove_prefix(static_cast<std::size_t>(done));
            continue;
        }
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno != EAGAIN) return;
        // The program is not reading: keep taking its output so neither side blocks.
        int left = remaining_ms(deadline);
        if (left == 0) return;
        pollfd both{master_, POLLIN | POLLOUT, 0};
        // Wakes up for either event: room for more keys, or output that has to be taken before the
        // program can read on.
        poll(&both, 1, left);
        if ((both.revents & POLLIN) != 0) pump(0);
    }
}

// Takes in the waiting output, asks the condition, then waits a short step for more. The condition
// is asked at least once, even with a bound of zero. When the output closes, it is asked one last
// time after the program's end was given time to arrive.
bool Terminal::wait_until(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    auto deadline = Clock::now() + bound;
    auto holds = [&] {
        // The screen stands still while the condition looks at it: output it took in itself
        // would otherwise never be waited on.
        asking_ = true;
        bool result = done();
        asking_ = false;
        return result;
    };
    for (;;) {
        while (remaining_ms(deadline) > 0 && pump(0)) {
        }
        if (holds()) return true;
        if (output_closed_) {
            // The screen can no longer change; only the end of the program may still come.
            while (!reap(false) && remaining_ms(deadline) > 0)
                std::this_thread::sleep_for(REAP_STEP);
            return holds();
        }
        int left = remaining_ms(deadline);
        if (left == 0) return false;
        // A condition may look at more than the screen (a file, a server of the test's own).
        pump(std::min(left, CONDITION_STEP_MS));
    }
}

// The text must stand within one row, because shows() searches row by row.
bool Terminal::wait_for_text(std::string_view text, std::chrono::milliseconds bound) {
    return wait_until([&] { return shows(text); }, bound);
}

// Reads until the terminal closes and only then collects the exit status, so the last output is on
// the screen and the program cannot get stuck on a full terminal. Another process that still holds
// the terminal open keeps this waiting as well.
bool Terminal::wait_exit(std::chrono::milliseconds bound) {
    auto deadline = Clock::now() + bound;
    while (!output_closed_) {
        int left = remaining_ms(deadline);
        if (left == 0) return false;
        pump(left);
    }
    while (!reap(false)) {
        if (remaining_ms(deadline) == 0) return false;
        std::this_thread::sleep_for(REAP_STEP);
    }
    return true;
}

// Every piece of output starts the quiet period anew. With quiet 200 and bound 1000, output last
// seen at 900 leaves a step of 100; silence for that long is shorter than the 200 asked for, so
// the result is false. A closed terminal counts as quiet.
bool Terminal::wait_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound) {
    auto deadline = Clock::now() + bound;
    for (;;) {
        int left = remaining_ms(deadline);
        if (left == 0) return false;
        int step = std::min(left, static_cast<int>(quiet.count()));
        if (!pump(step)) return step == quiet.count() || output_closed_;
    }
}

// The accessors below call this first, so they see the output that has arrived by then. While
// wait_until() or dump() holds the screen still, it does nothing.
void Terminal::sync() {
    if (asking_) return;
    auto deadline = Clock::now() + DRAIN_BOUND;
    while (remaining_ms(deadline) > 0 && pump(0)) {
    }
}

// Takes in the output before looking for the end, and records the exit status as a side effect if
// the program is done.
bool Terminal::running() {
    sync();
    return !reap(false);
}

namespace {

// Tests count columns and rows from 1, the emulator from 0. A position outside the screen gives a
// zeroed cell, which reads as a blank.
VTermScreenCell cell_of(VTermScreen* screen, int cols, int rows, int col, int row) {
    VTermScreenCell cell{};
    if (col < 1 || col > cols || row < 1 || row > rows) return cell;
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
    return cell;
}

char32_t char_of(const VTermScreenCell& cell) {
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

} // namespace

char32_t Terminal::char_at(int col, int row) {
    sync();
    return char_of(cell_of(screen_, cols_, rows_, col, row));
}

// Gives one character per column, with blanks past the screen's edge. The string may hold more
// bytes than length, since the characters are UTF-8.
std::string Terminal::text_at(int col, int row, int length) {
    sync();
    std::string text;
    for (int at = col; at < col + length; ++at)
        text += utf8(char_of(cell_of(screen_, cols_, rows_, at, row)));
    return text;
}

// Trailing blanks are cut. On an empty row last goes down to 0, and the result is an empty string.
std::string Terminal::row_text(int row) {
    sync();
    int last = cols_;
    while (last >= 1 && char_of(cell_of(screen_, cols_, rows_, last, row)) == U' ')
        --last;
    return text_at(1, row, last);
}

std::string Terminal::screen_text() {
    sync();
    std::string text;
    for (int row = 1; row <= rows_; ++row)
        text += row_text(row) + (row < rows_ ? "\n" : "");
    return text;
}

// Rows keep their full width and have no separator, so text that wraps at the edge stays in one
// piece. With 80 columns, row 2 starts at character 80.
std::string Terminal::flat_text() {
    std::string text;
    for (int row = 1; row <= rows_; ++row)
        text += text_at(1, row, cols_);
    return text;
}

// Works because screen_text() cuts trailing blanks: three empty rows give two newlines and nothing
// else. Colours are not looked at.
bool Terminal::blank() {
    return screen_text().find_first_not_of('\n') == std::string::npos;
}

// An empty text is found at once. Since row_text() cuts trailing blanks, text ending in spaces is
// found only where something follows them on the row.
bool Terminal::shows(std::string_view text) {
    sync();
    for (int row = 1; row <= rows_; ++row)
        if (row_text(row).find(text) != std::string::npos) return true;
    return false;
}

int Terminal::colour_at(int col, int row) {
    sync();
    VTermScreenCell cell = cell_of(screen_, cols_, rows_, col, row);
    return palette_number(cell.fg, true, cell.attrs.bold != 0);
}

// Bold brightens the foreground alone, so it is not passed on here.
int Terminal::background_at(int col, int row) {
    sync();
    VTermScreenCell cell = cell_of(screen_, cols_, rows_, col, row);
    return palette_number(cell.bg, false, false);
}

bool Terminal::bold_at(int col, int row) {
    sync();
    return cell_of(screen_, cols_, rows_, col, row).attrs.bold != 0;
}

// Counted from 1, to match the positions the other accessors take.
Position Terminal::cursor() {
    sync();
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col + 1, pos.row + 1};
}

bool Terminal::cursor_visible() {
    sync();
    return cursor_visible_;
}

bool Terminal::alt_screen() {
    sync();
    return alt_screen_;
}

int Terminal::bells() {
    sync();
    return bells_;
}

std::size_t Terminal::bytes_written() {
    sync();
    return bytes_;
}

std::string Terminal::dump() {
    // Called for its effects: it takes in the waiting output and updates the exit state that the
    // last line prints.
    running();
    // One picture of the screen: nothing more is taken in while it is drawn.
    bool was_asking = asking_;
    asking_ = true;
    std::ostringstream out;
    out << "screen " << cols_ << "x" << rows_ << ", text and foreground colours (hex):\n";
    for (int row = 1; row <= rows_; ++row) {
        std::string text = row_text(row);
        char label[16];
        std::snprintf(label, sizeof label, "%2d |", row);
        out << label << text << "|\n";
        if (text.empty()) continue;
        std::string colours;
        // One hex digit stands under each character, so colour 12 shows as c. Blank cells stay
        // blank, as their foreground cannot be seen.
        for (int col = 1; col <= cols_; ++col) {
            int colour = colour_at(col, row);
            colours +=
                char_at(col, row) == U' ' ? ' ' : "0123456789abcdef?"[colour < 0 ? 16 : colour];
        }
        while (!colours.empty() && colours.back() == ' ')
            colours.pop_back();
        out << "   |" << colours << "\n";
    }
    Position at = cursor();
    out << "cursor " << at.col << "," << at.row << (cursor_visible_ ? " visible" : " hidden")
        << (alt_screen_ ? ", alternate screen" : ", normal screen") << ", " << bells_ << " bells, "
        << bytes_ << " bytes written, ";
    if (!ended_)
        out << "running";
    else if (exit_signal_ != 0)
        out << "killed by signal " << exit_signal_;
    else
        out << "exit status " << exit_code_;
    out << "\n";
    asking_ = was_asking;
    return out.str();
}

// Once the program has been reaped, its process id may have been given to another process.
void Terminal::send_signal(int signal) {
    if (!ended_) kill(pid_, signal);
}

// Output already written was meant for the old size, so it is taken in before the emulator
// changes. Setting the size on the master makes the kernel send SIGWINCH to the terminal's
// foreground programs. After hang_up() only the emulator changes.
void Terminal::resize(int cols, int rows) {
    running();
    cols_ = cols;
    rows_ = rows;
    vterm_set_size(vt_, rows, cols);
    if (master_ < 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
}

// Closing the master hangs up the terminal, as when its window is closed. The last output is taken
// in first, since it cannot be read afterwards. Marking the output closed keeps pump() from using
// the descriptor and lets the waits go on to the program's end.
void Terminal::hang_up() {
    running();
    if (master_ >= 0) close(master_);
    master_ = -1;
    output_closed_ = true;
}

Scratch::Scratch() {
    std::string pattern = (fs::temp_directory_path() / "vorlantic-e2e-XXXXXX").string();
    // Replaces the X characters in place, so pattern then holds the real name. The folder is open
    // to its owner alone, so another account needs give_to() first.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = pattern;
}

Scratch::~Scratch() {
    // Errors are collected here instead of thrown, because a destructor must not throw.
    std::error_code error;
    // A test may have taken write permission away; the removal needs it back. Links are left
    // as they are: one may point at a device or a file outside the folder.
    for (auto it = fs::recursive_directory_iterator(path_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (!it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    // The walk yields only what lies inside the folder, so the folder itself needs its own step.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

bool Scratch::exists(const std::string& name) const {
    return fs::exists(path_ / name);
}

std::string Scratch::read(const std::string& name) const {
    return file_bytes(path_ / name);
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> Scratch::names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // A directory lists its entries in no fixed order; sorting lets a test compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

// Does nothing without an account, so the result of rights_account() can be passed on as it is.
// Files made later belong to whoever creates them, so the folder should be filled first.
void Scratch::give_to(const std::optional<Account>& account) const {
    if (!account) return;
    std::vector<fs::path> paths{path_};
    for (const auto& entry : fs::recursive_directory_iterator(path_))
        paths.push_back(entry.path());
    for (const fs::path& path : paths)
        if (lchown(path.c_str(), account->uid, account->gid) != 0)
            throw std::runtime_error("lchown " + path.string() + ": " + std::strerror(errno));
}

void Scratch::copy_tables() const {
    std::error_code error;
    // The error code covers opening the folder: if it is missing, nothing is copied. A file that
    // fails to copy still throws.
    for (const auto& entry : fs::directory_iterator(source_dir() / "tables", error)) {
        if (entry.path().extension() == ".tbl")
            fs::copy_file(entry.path(), path_ / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
}

Captured run_without_terminal(const Options& options, Input input,
                              std::chrono::milliseconds bound) {
    // Built before the fork, as in the other ways of starting a program, so the child finds its
    // strings ready.
    Launch launch(options);

    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    int master = -1, slave = -1;
    if (input == Input::terminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        set_up_child(launch);
        int in = input == Input::terminal ? slave : open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0)
            child_fail("dup2");
        // The copies on descriptors 0 to 2 are all the program keeps. A leftover write end of a
        // pipe would hold the stream open.
        close_range(3, ~0U, 0);
        execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
        child_fail(launch.program.c_str());
    }
    // While the parent holds a write end, read() would never report the end of the stream.
    close(out[1]);
    close(err[1]);
    if (slave >= 0) close(slave);
    Captured captured;
    // Both streams are watched together: reading one to its end first could leave the program
    // stuck on the other once that pipe is full.
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&captured.out, &captured.err};
    auto deadline = Clock::now() + bound;
    int open_streams = 2;
    while (open_streams > 0 && Clock::now() < deadline) {
        // The short step brings the loop back to check the deadline even if the program writes
        // nothing.
        if (poll(streams, 2, 100) <= 0) continue;
        for (int n = 0; n < 2; ++n) {
            if (streams[n].fd < 0 || streams[n].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(streams[n].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[n]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(streams[n].fd);
                // poll() skips negative descriptors, so the finished stream keeps its place in the
                // array.
                streams[n].fd = -1;
                --open_streams;
            }
        }
    }
    // A stream still open here means the time ran out. The kill lets the waitpid() below return.
    if (open_streams > 0) kill(pid, SIGKILL);
    for (pollfd& stream : streams)
        if (stream.fd >= 0) close(stream.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // Kept open until the program has ended; closing it earlier would hang up the terminal on its
    // standard input.
    if (master >= 0) close(master);
    if (WIFEXITED(status)) captured.exit_code = WEXITSTATUS(status);
    return captured;
}

// Returns the process id at once, with the program still running; the caller has to wait for it.
pid_t start_without_terminal(const Options& options, const fs::path& out, const fs::path& err) {
    Launch launch(options);
    // Made into strings before the fork, because allocating memory in the child could block if
    // another thread held the allocator's lock.
    const std::string out_name = out.string();
    const std::string err_name = err.string();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid > 0) return pid;
    // The files are opened before set_up_child(), so they are created with the caller's rights and
    // relative names start from the caller's folder, not from launch.dir.
    int in = open("/dev/null", O_RDONLY);
    int o = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int e = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    set_up_child(launch);
    if (in < 0 || o < 0 || e < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(o, STDOUT_FILENO) < 0 ||
        dup2(e, STDERR_FILENO) < 0)
        child_fail("dup2");
    close_range(3, ~0U, 0);
    execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
    child_fail(launch.program.c_str());
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shell runs the command with both output streams going to the log, whose earlier content is
// replaced. The quotes keep a path with spaces in one piece. True means exit status 0.
bool run_logged(const std::string& command, const fs::path& log) {
    const std::string line = command + " >'" + log.string() + "' 2>&1";
    return std::system(line.c_str()) == 0;
}

// These entries are applied last in environment_for(), so the given server replaces the
// unreachable one. Home and the CUPS configuration folder lie in the scratch folder, which keeps
// the caller's own printing setup out, so dir must outlive the run.
Options printing_run(const Scratch& dir, const std::string& server) {
    Options options(dir.path());
    options.env = {{"CUPS_SERVER", server},
                   {"CUPS_SERVERROOT", dir.path().string()},
                   {"HOME", dir.path().string()},
                   {"LPDEST", std::nullopt},
                   {"PRINTER", std::nullopt}};
    return options;
}

} // namespace e2e
