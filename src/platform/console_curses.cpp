// SPDX-License-Identifier: MIT
#define NCURSES_WIDECHAR 1
#include "platform/console_curses.hpp"

#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <type_traits>
#include <unistd.h>

// curses names its backspace key with a macro that would hide the program's own key code.
constexpr int CURSES_BACKSPACE = KEY_BACKSPACE;
#undef KEY_BACKSPACE

namespace platform {
namespace {

constexpr int POLL_MS = 100;
// A line that changes while the program works is refreshed at most this often: a refresh costs
// far more than building a map does, and a frame is as often as a screen shows anything.
constexpr std::chrono::milliseconds FRAME{16};
// A terminal whose input reads as ready but yields nothing this many times in a row is gone.
constexpr int EMPTY_READS_LIMIT = 3;
// Colour pairs the screen can need: 16 foregrounds on 8 backgrounds.
constexpr int MAX_PAIRS = 16 * 8;

// Standard palette number -> curses colour (the two orders of red and blue differ).
constexpr std::array<short, 8> CURSES_COLOUR = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

char ascii_stand_in(char32_t ch) {
    switch (ch) {
    case U'\u2554':
    case U'\u2557':
    case U'\u255A':
    case U'\u255D':
        return '+';
    case U'\u2550':
        return '-';
    case U'\u2551':
        return '|';
    default:
        return ch < 0x80 ? static_cast<char>(ch) : '?';
    }
}

class CursesConsole : public Console {
  public:
    CursesConsole(SCREEN* screen, bool utf8) : screen_(screen), utf8_(utf8) {
        set_up_colours();
        set_up_input();
    }
    ~CursesConsole() override { end(); }

    int cols() const override { return SCREEN_COLS; }
    int rows() const override { return SCREEN_ROWS; }

    // Only the rows with something on them are blanked, in the shadow: curses is told of the
    // cells that differ from what it holds when the screen is shown. Where the title drew past
    // the rows the shadow keeps, the whole window is erased.
    void clear() override {
        if (drawn_beyond_) {
            erase();
            for (auto& row : held_)
                row.fill(Shadow{});
            drawn_beyond_ = false;
            whole_screen_ = true;
        }
        for (std::size_t row = 0; row < row_written_.size(); ++row) {
            if (!row_written_[row]) continue;
            row_written_[row] = false;
            shadow_[row].fill(Shadow{});
        }
        // Where an erase leaves the cursor.
        cursor_row_ = 0;
        cursor_col_ = 0;
        col_ = 1;
        row_ = 1;
        changed();
        one_row_ = false;
    }

    void move(int col, int row) override {
        if (col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS) {
            col_ = col;
            row_ = row;
        }
    }

    void set_colours(int fg, int bg) override {
        fg_ = fg & 15;
        bg_ = bg & 7;
    }

    void put(char32_t ch) override {
        if (!place_cursor(ch, col_, row_)) return;
        Shadow& seen =
            shadow_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(col_ - 1)];
        Shadow wanted{ch, fg_, bg_};
        // Only a cell that changes counts: a status line rewritten with the same text costs
        // nothing, so a long fill does not flood the terminal.
        if (!(seen == wanted)) {
            seen = wanted;
            row_written_[static_cast<std::size_t>(row_ - 1)] = true;
            cursor_after(row_ - 1, col_ - 1);
            changed_cell(row_, col_);
        }
        ++col_;
    }

    // A screen that differs from the one last shown in a run of cells of one row (a status
    // line whose number or file name changed) is sent as that run alone: a refresh compares
    // the whole screen and weighs every cursor move, and costs more than building a map.
    // The cursor must be hidden for that, since the run leaves it at the run's start.
    void flush() override {
        if (!dirty_) return;
        hand_over();
        int row = 0;
        int first = 0;
        int last = 0;
        if (cursor_hidden_ && !drawn_beyond_ && !whole_screen_ && one_run(row, first, last) &&
            send_cells(row, first, last)) {
            shown_[static_cast<std::size_t>(row)] = shadow_[static_cast<std::size_t>(row)];
            dirty_ = false;
            return;
        }
        refresh_all();
    }

    // Changes are held back until a frame has passed since the first of them: a count that
    // changes many times a frame costs one refresh, and a map built within a frame none.
    void flush_frame() override {
        if (!dirty_ || std::chrono::steady_clock::now() - held_since_ < FRAME) return;
        hand_over();
        if (one_row_ && !whole_screen_ &&
            send_cells(row_changed_ - 1, first_changed_ - 1, last_changed_ - 1)) {
            shown_[static_cast<std::size_t>(row_changed_ - 1)] =
                shadow_[static_cast<std::size_t>(row_changed_ - 1)];
            dirty_ = false;
            return;
        }
        flush();
    }

    bool frame_held() const override {
        return dirty_ && std::chrono::steady_clock::now() - held_since_ < FRAME;
    }

    // A key already typed is taken without showing the screen first: it is shown before
    // the program waits for one, so a reply typed ahead costs no refresh of its question.
    int read_key() override {
        if (pending_ >= 0) {
            int key = pending_;
            pending_ = -1;
            return key;
        }
        int key = take_key();
        if (key >= 0) return key;
        flush();
        for (;;) {
            key = take_key();
            if (key >= 0) return key;
            wait_for_input();
        }
    }

    bool key_pending() override {
        if (pending_ < 0) pending_ = take_key();
        return pending_ >= 0;
    }

    void wait_key_pending() override {
        flush();
        while (!key_pending())
            wait_for_input();
    }

    void set_cursor_visible(bool visible) override {
        cursor_hidden_ = curs_set(visible ? 1 : 0) != ERR && !visible;
    }

    void tone_on(int) override { beep(); }
    void tone_off() override {}

    void wait_ms(int ms) override {
        flush();
        while (ms > 0) {
            int slice = ms < POLL_MS ? ms : POLL_MS;
            napms(slice);
            ms -= slice;
            check_stop();
        }
    }

    void end() override {
        if (screen_ == nullptr) return;
        if (input_ != nullptr) delwin(input_);
        input_ = nullptr;
        curs_set(1);
        attr_set(A_NORMAL, 0, nullptr);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    }

    Display display() const override { return Display{true, COLS, LINES, colours_, utf8_}; }

    // The graphics screen covers the whole terminal, so this reaches past the 80x25 shadow;
    // inside it the shadow is kept true so later text is not skipped as unchanged.
    void plot(int col, int row, char32_t ch, int colour) override {
        if (col < 1 || col > COLS || row < 1 || row > LINES) return;
        int text_col = col_;
        int text_row = row_;
        int text_fg = fg_;
        int text_bg = bg_;
        col_ = col;
        row_ = row;
        fg_ = colour & 15;
        bg_ = BLACK;
        if (col <= SCREEN_COLS && row <= SCREEN_ROWS) {
            shadow_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] =
                Shadow{ch, fg_, bg_};
            row_written_[static_cast<std::size_t>(row - 1)] = true;
            cursor_after(row - 1, col - 1);
        } else {
            drawn_beyond_ = true;
            draw_cell(ch);
            getyx(stdscr, cursor_row_, cursor_col_);
        }
        changed();
        one_row_ = false;
        col_ = text_col;
        row_ = text_row;
        fg_ = text_fg;
        bg_ = text_bg;
    }

  private:
    // A cell as the terminal shows it. Erasing leaves the terminal's own default colours,
    // which no colour written matches, so a blank written after a clear is still sent.
    static constexpr int ERASED = -1;
    struct Shadow {
        char32_t ch = U' ';
        int fg = ERASED;
        int bg = ERASED;
        bool operator==(const Shadow&) const = default;
    };
    using ShadowRow = std::array<Shadow, SCREEN_COLS>;
    using ShadowScreen = std::array<ShadowRow, SCREEN_ROWS>;
    // Rows are compared whole, byte for byte: a cell has no padding to differ in.
    static_assert(std::has_unique_object_representations_v<Shadow>);
    static bool same_row(const ShadowRow& a, const ShadowRow& b) {
        return std::memcmp(a.data(), b.data(), sizeof(ShadowRow)) == 0;
    }

    void set_up_colours() {
        // COLORS and COLOR_PAIRS are only known once start_color has run. NO_COLOR set and not
        // empty asks for the screens of a terminal without colours.
        const char* no_colour = std::getenv("NO_COLOR");
        bool wanted = no_colour == nullptr || *no_colour == '\0';
        if (wanted && has_colors() && start_color() == OK) colours_ = COLORS;
        sixteen_ = colours_ >= 16;
        // curses puts the terminal back in its normal colours after every refresh. The status
        // lines that change while a map is built are yellow on black: made the normal colours,
        // a changed count costs its digits alone instead of two colour changes each time.
        if (sixteen_ && assume_default_colors(COLOR_YELLOW + 8, COLOR_BLACK) == OK)
            yellow_is_normal_ = true;
        for (auto& row : shadow_)
            row.fill(Shadow{});
        shown_ = shadow_;
        held_ = shadow_;
    }

    // Keys are read through a pad of their own: reading through the screen's window would
    // refresh it first, and a key that is already there needs no screen shown before it.
    void set_up_input() {
        input_ = newpad(1, 1);
        if (input_ == nullptr) return;
        keypad(input_, TRUE);
        nodelay(input_, TRUE);
    }

    void refresh_all() {
        refresh();
        shown_ = shadow_;
        dirty_ = false;
        whole_screen_ = false;
    }

    // Where curses' cursor stands once the cell (row, col, from 0) is drawn.
    void cursor_after(int row, int col) {
        cursor_row_ = row;
        cursor_col_ = col + 1;
        if (cursor_col_ >= COLS && row + 1 < LINES) {
            cursor_row_ = row + 1;
            cursor_col_ = 0;
        } else if (cursor_col_ >= COLS) {
            cursor_col_ = col;
        }
    }

    // Hands curses the cells of the shadow that differ from what it holds, and its cursor
    // where drawing them one by one as they were written would have left it. A screen that is
    // written and cleared again before it is shown (a question answered by a key typed ahead)
    // costs curses nothing.
    void hand_over() {
        int text_col = col_;
        int text_row = row_;
        int text_fg = fg_;
        int text_bg = bg_;
        for (std::size_t r = 0; r < shadow_.size(); ++r) {
            if (same_row(shadow_[r], held_[r])) continue;
            for (std::size_t c = 0; c < shadow_[r].size(); ++c) {
                const Shadow& cell = shadow_[r][c];
                if (cell == held_[r][c]) continue;
                row_ = static_cast<int>(r) + 1;
                col_ = static_cast<int>(c) + 1;
                if (cell.fg == ERASED) {
                    draw_erased();
                } else {
                    fg_ = cell.fg;
                    bg_ = cell.bg;
                    draw_cell(cell.ch);
                }
            }
            held_[r] = shadow_[r];
        }
        col_ = text_col;
        row_ = text_row;
        fg_ = text_fg;
        bg_ = text_bg;
        wmove(stdscr, cursor_row_, cursor_col_);
    }

    // Where the shadow differs from the screen last shown only within one row: that row (from
    // 0) and its first and last differing columns (from 0).
    bool one_run(int& row, int& first, int& last) const {
        row = -1;
        for (std::size_t r = 0; r < shadow_.size(); ++r) {
            if (same_row(shadow_[r], shown_[r])) continue;
            if (row >= 0) return false;
            row = static_cast<int>(r);
        }
        if (row < 0) return false;
        const auto& now = shadow_[static_cast<std::size_t>(row)];
        const auto& before = shown_[static_cast<std::size_t>(row)];
        std::size_t from = 0;
        while (now[from] == before[from])
            ++from;
        std::size_t to = now.size() - 1;
        while (now[to] == before[to])
            --to;
        first = static_cast<int>(from);
        last = static_cast<int>(to);
        return true;
    }

    // The screen differs from what the terminal shows; the first change starts the frame.
    void changed() {
        if (dirty_) return;
        dirty_ = true;
        held_since_ = std::chrono::steady_clock::now();
    }

    // Which cells changed, while they all lie on one row.
    void changed_cell(int row, int col) {
        if (!dirty_) {
            one_row_ = true;
            row_changed_ = row;
            first_changed_ = col;
            last_changed_ = col;
        } else if (one_row_ && row == row_changed_) {
            first_changed_ = std::min(first_changed_, col);
            last_changed_ = std::max(last_changed_, col);
        } else {
            one_row_ = false;
        }
        changed();
    }

    // Sends the cells first..last of a row (from 0) in their one set of attributes, and leaves
    // the terminal in them: a refresh would put it back in its normal attributes at its end,
    // which on a terminal whose bright colours are bold costs some forty bytes around every
    // change of a count. curses is kept true to the terminal: its copy of the screen gets the
    // cells and its cursor goes back to the first of them. False when the cells are not all
    // ASCII in the same attributes; the caller refreshes then.
    bool send_cells(int row, int first, int last) {
        int text_row = 0;
        int text_col = 0;
        getyx(stdscr, text_row, text_col);
        std::string text;
        attr_t attrs = 0;
        short colour_pair = 0;
        for (int col = first; col <= last; ++col) {
            cchar_t cell;
            wchar_t ch[CCHARW_MAX + 1] = {};
            attr_t cell_attrs = 0;
            short cell_pair = 0;
            if (mvwin_wch(stdscr, row, col, &cell) == ERR ||
                getcchar(&cell, ch, &cell_attrs, &cell_pair, nullptr) == ERR || ch[0] < L' ' ||
                ch[0] >= 0x7f || ch[1] != L'\0' ||
                (col > first && (cell_attrs != attrs || cell_pair != colour_pair))) {
                wmove(stdscr, text_row, text_col);
                return false;
            }
            attrs = cell_attrs;
            colour_pair = cell_pair;
            text.push_back(static_cast<char>(ch[0]));
        }
        int cursor_row = 0;
        int cursor_col = 0;
        getyx(curscr, cursor_row, cursor_col);
        // The low-level calls write into standard output's buffer, which curses' own refreshes
        // go past: it is flushed before they can.
        mvcur(cursor_row, cursor_col, row, first);
        vid_attr(attrs, colour_pair, nullptr);
        std::fputs(text.c_str(), stdout);
        mvcur(row, last + 1, row, first);
        std::fflush(stdout);
        for (int col = first; col <= last; ++col) {
            cchar_t cell;
            mvwin_wch(stdscr, row, col, &cell);
            mvwadd_wch(curscr, row, col, &cell);
        }
        wmove(curscr, row, first);
        wmove(stdscr, text_row, text_col);
        return true;
    }

    // One pair per foreground and background, numbered in the order they are first needed: an
    // 8-colour terminal has only 63 pairs besides the fixed pair 0, fewer than the 64 there are.
    short pair() {
        if (colours_ == 0) return 0;
        if (yellow_is_normal_ && fg_ == YELLOW && bg_ == BLACK) return 0;
        int fg = sixteen_ ? fg_ : (fg_ & 7);
        short& number = pairs_[static_cast<std::size_t>(bg_ * 16 + fg)];
        if (number == 0 && next_pair_ < COLOR_PAIRS && next_pair_ <= MAX_PAIRS) {
            short curses_fg = CURSES_COLOUR[static_cast<std::size_t>(fg & 7)];
            if (fg >= 8) curses_fg = static_cast<short>(curses_fg + 8);
            if (init_pair(static_cast<short>(next_pair_), curses_fg,
                          CURSES_COLOUR[static_cast<std::size_t>(bg_)]) == OK)
                number = static_cast<short>(next_pair_++);
        }
        return number;
    }

    // Where the terminal has only 8 colours, the bright ones are shown bold. A terminal without
    // colours shows white, the colour of the menu's chosen lines, bold and the rest plain.
    attr_t attributes() const {
        if (colours_ == 0) return fg_ == WHITE ? A_BOLD : A_NORMAL;
        return (!sixteen_ && fg_ >= 8) ? A_BOLD : A_NORMAL;
    }

    void draw_cell(char32_t ch) {
        short colour_pair = pair();
        attr_t attrs = attributes();
        if (utf8_) {
            wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
            cchar_t cell;
            setcchar(&cell, text, attrs, colour_pair, nullptr);
            mvadd_wch(row_ - 1, col_ - 1, &cell);
        } else {
            attr_set(attrs, colour_pair, nullptr);
            mvaddch(row_ - 1, col_ - 1, static_cast<unsigned char>(ascii_stand_in(ch)));
        }
    }

    // A cell as an erase leaves it: the window's own blank.
    void draw_erased() {
        attr_set(A_NORMAL, 0, nullptr);
        mvaddch(row_ - 1, col_ - 1, ' ');
    }

    // Draws the whole screen again from the shadow: when the window was resized, curses kept
    // only what fitted in it, and the terminal may have lost the rest.
    void repaint() {
        int text_col = col_;
        int text_row = row_;
        int text_fg = fg_;
        int text_bg = bg_;
        erase();
        for (row_ = 1; row_ <= SCREEN_ROWS && row_ <= LINES; ++row_)
            for (col_ = 1; col_ <= SCREEN_COLS && col_ <= COLS; ++col_) {
                const Shadow& cell =
                    shadow_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(col_ - 1)];
                if (cell.fg == ERASED) continue;
                fg_ = cell.fg;
                bg_ = cell.bg;
                draw_cell(cell.ch);
            }
        col_ = text_col;
        row_ = text_row;
        fg_ = text_fg;
        bg_ = text_bg;
        held_ = shadow_;
        clearok(curscr, TRUE);
        refresh_all();
        drawn_beyond_ = false;
    }

    // A key from curses turned into the program's code, or -1 when none is waiting. Keys are
    // taken byte by byte: the program takes nothing beyond ASCII, and putting characters
    // together here would let a byte that starts none swallow the keys typed after it.
    int take_key() {
        WINDOW* from = input_ != nullptr ? input_ : stdscr;
        nodelay(from, TRUE);
        int ch = wgetch(from);
        if (ch == ERR) return -1;
        empty_reads_ = 0;
        if (ch >= KEY_MIN) {
            switch (ch) {
            case KEY_ENTER:
                return KEY_RETURN;
            case CURSES_BACKSPACE:
                return KEY_BACKSPACE;
            case KEY_RESIZE:
                // The screen keeps its 80x25 layout; a smaller window shows what fits.
                repaint();
                return -1;
            default:
                return KEY_OTHER;
            }
        }
        if (ch == '\n' || ch == '\r') return KEY_RETURN;
        if (ch == 127 || ch == 8) return KEY_BACKSPACE;
        return ch < 0x80 ? ch : KEY_OTHER;
    }

    void wait_for_input() {
        check_stop();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, POLL_MS);
        check_stop();
        if (ready <= 0) return;
        if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            end_program("The terminal closed.\n");
        if (++empty_reads_ > EMPTY_READS_LIMIT) end_program("The terminal closed.\n");
    }

    SCREEN* screen_;
    WINDOW* input_ = nullptr;
    bool utf8_;
    int colours_ = 0;
    bool sixteen_ = false;
    bool yellow_is_normal_ = false; // pair 0, the terminal's normal colours, is yellow on black
    // Pair number of each background * 16 + foreground; 0 until made.
    std::array<short, 16 * 8> pairs_{};
    int next_pair_ = 1;
    ShadowScreen shadow_{};
    // The shadow as the terminal was last brought up to date with it, and as curses' window
    // was last handed it.
    ShadowScreen shown_{};
    ShadowScreen held_{};
    // Where curses' cursor stands after the last cell written (from 0).
    int cursor_row_ = 0;
    int cursor_col_ = 0;
    bool cursor_hidden_ = false;
    // The next update must be a refresh: the terminal shows what the shadow does not know of
    // (whatever was there before the program, or the title past the shadow's rows).
    bool whole_screen_ = true;
    // The rows of the shadow written since the last clear.
    std::array<bool, SCREEN_ROWS> row_written_{};
    int col_ = 1;
    int row_ = 1;
    int fg_ = LIGHTGRAY;
    int bg_ = BLACK;
    int pending_ = -1;
    int empty_reads_ = 0;
    bool dirty_ = false;
    bool drawn_beyond_ = false; // the title drew outside the 80x25 of the shadow
    // Since the last refresh only cells of this row changed, first_changed_ to last_changed_.
    bool one_row_ = false;
    int row_changed_ = 0;
    int first_changed_ = 0;
    int last_changed_ = 0;
    std::chrono::steady_clock::time_point held_since_{};
};

// The numeric keypad in its application mode sends ESC O and a letter. Its digits must act
// as digits and its Enter as Enter on every terminal, whatever its terminfo entry names them.
void define_keypad_keys() {
    static constexpr struct {
        const char* sequence;
        int key;
    } KEYPAD[] = {
        {"\033Op", '0'},  {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'}, {"\033Ot", '4'},
        {"\033Ou", '5'},  {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'}, {"\033Oy", '9'},
        {"\033OM", '\r'}, {"\033Oj", '*'}, {"\033Ok", '+'}, {"\033Ol", ','}, {"\033Om", '-'},
        {"\033On", '.'},  {"\033Oo", '/'}, {"\033OX", '='},
    };
    for (const auto& key : KEYPAD)
        define_key(key.sequence, key.key);
}

std::string term_name() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

} // namespace

std::unique_ptr<Console> open_terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        end_program("Vorlantic Quennick needs an interactive terminal of at least 80x25.\n");
    const std::string term = term_name();
    if (term.empty())
        end_program("Vorlantic Quennick cannot use this terminal: TERM is not set. Set it to the "
                    "terminal's type, such as TERM=xterm-256color.\n");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        end_program("Vorlantic Quennick cannot use this terminal: TERM=" + term +
                    " is not known to this system (it has no terminfo entry for it).\n");
    // A terminal that cannot place the cursor would show a garbled screen.
    const char* cursor_address = tigetstr("cup");
    if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen);
        end_program("Vorlantic Quennick cannot use this terminal: TERM=" + term +
                    " cannot place the cursor. Run it in a terminal such as xterm.\n");
    }
    int cols = COLS;
    int rows = LINES;
    if (cols < SCREEN_COLS || rows < SCREEN_ROWS) {
        endwin();
        delscreen(screen);
        end_program("Vorlantic Quennick needs a terminal of at least 80x25; this one is " +
                    std::to_string(cols) + "x" + std::to_string(rows) + ".\n");
    }
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    define_keypad_keys();
    // A key typed while the screen is being sent must not cut the update short: the rest
    // would wait for a change that may never come.
    typeahead(-1);
    const char* codeset = nl_langinfo(CODESET);
    bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    return std::make_unique<CursesConsole>(screen, utf8);
}

} // namespace platform
