// SPDX-License-Identifier: MIT
#include "module/table_file.hpp"

#include "module/deck.hpp"
#include "module/table_store.hpp"
#include "platform/file_io.hpp"
#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "platform/text_file.hpp"
#include "printer/double_path.hpp"
#include "program/reply.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace mod {
namespace {

constexpr char END_MARKER = '@';
constexpr char SEPARATOR = '*';
constexpr char END_OF_FILE = 26;
constexpr long long MONSTER_LINES = 4;
constexpr long long ALL = std::numeric_limits<long long>::max();
// Lines are read whole, of any length a real table could have; a line past this is no table's.
constexpr std::size_t MOST_LINE = std::size_t{4} << 20;

enum class Family { line, block, monster };
struct TableKind {
    const char* name;
    Family family;
};
constexpr TableKind TABLES[] = {
    {"level1.tbl", Family::monster}, {"level2.tbl", Family::monster},
    {"level3.tbl", Family::monster}, {"level4.tbl", Family::monster},
    {"level5.tbl", Family::monster}, {"level6.tbl", Family::monster},
    {"level7.tbl", Family::monster}, {"level8.tbl", Family::monster},
    {"level9.tbl", Family::monster}, {"level10.tbl", Family::monster},
    {"magic1.tbl", Family::line},    {"magic2.tbl", Family::line},
    {"magic3.tbl", Family::line},    {"magic4.tbl", Family::line},
    {"containr.tbl", Family::block}, {"contrap.tbl", Family::block},
    {"trap.tbl", Family::block},     {"rmname.tbl", Family::line},
    {"descrpt.tbl", Family::block},  {"contents.tbl", Family::line},
};

std::string looked_in() {
    std::string places;
    for (const std::string& place : platform::table_search_places())
        places += (places.empty() ? "" : ", ") + place;
    return "Looked in: " + places + "\n";
}

[[noreturn]] void cannot_open(const std::string& name) {
    // The room-name table has always had a message of its own.
    std::string message = name == "rmname.tbl" ? "\n\nFile cannot be opened - rmname.tbl\n"
                                               : "\n\nFile cannot be opened: " + name + "\n";
    platform::end_program(message + looked_in());
}

// Carriage returns are dropped wherever they stand.
void append_without_cr(std::string& line, const char* begin, const char* end) {
    while (begin < end) {
        auto* cr = static_cast<const char*>(std::memchr(begin, '\r', end - begin));
        const char* stop = cr != nullptr ? cr : end;
        line.append(begin, stop);
        begin = stop + (cr != nullptr ? 1 : 0);
    }
}

// A table that is there but cannot be read (its permissions, a failing disk) says why.
[[noreturn]] void cannot_read(const std::string& name, int error) {
    platform::end_program("Cannot read " + name + ": " + std::strerror(error) + "\n");
}

[[noreturn]] void not_regular(const std::string& name) {
    platform::end_program("Not a regular file: " + name + "\n");
}

bool is_separator(const std::string& line) {
    return !line.empty() && line[0] == SEPARATOR;
}

// The lines of entry `wanted` of a held block table, from after its separator line up to the
// next, written to the chosen outputs. They lie one after another in the table's text, each as
// read, and go out as one piece: the same bytes as line by line.
void write_block(const HeldTable& table, std::size_t wanted) {
    std::optional<platform::TextAppender> module_file;
    if (program::dsk == 1) module_file.emplace(program::flname);
    platform::TextAppender* file = module_file ? &*module_file : nullptr;
    std::string_view lines =
        table.run_of_lines(table.separators[wanted - 1] + 1, table.separators[wanted]);
    printer::send({{lines}}, {lines}, file);
    if (module_file) module_file->close();
}

long long count_separators(const std::string& name) {
    if (const HeldTable* held = held_table(name))
        return static_cast<long long>(held->separators.size());
    TableFile table(name);
    long long separators = 0;
    table.pass_entries(ALL, SEPARATOR, ALL, separators);
    return separators;
}

} // namespace

TableFile::TableFile(const std::string& name) : name_(name) {
    platform::check_stop();
    // The working directory comes first; only a table missing there is looked for elsewhere.
    // No open or read may wait: a table that is a FIFO or a terminal is refused, not waited on.
    constexpr int FLAGS = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    file_ = platform::open_file(name, FLAGS);
    if (file_ < 0 && errno == ENOENT)
        file_ = platform::open_file(platform::find_table(name), FLAGS);
    if (file_ < 0 && errno != ENOENT) cannot_read(name, errno);
    if (file_ < 0) cannot_open(name);
}

TableFile::~TableFile() {
    ::close(file_);
}

// Every pick reads its table from the start, so the bytes that matter are looked for with
// memchr: the end-of-file code and the carriage returns once for each buffer read, the line
// feeds once for each line.
bool TableFile::fill() {
    at_ = 0;
    size_ = 0;
    if (last_buffer_) return false;
    ssize_t got = platform::read_file(file_, buffer_, sizeof buffer_);
    if (got > 0) {
        size_ = static_cast<std::size_t>(got);
        if (const void* eof = std::memchr(buffer_, END_OF_FILE, size_)) {
            size_ = static_cast<std::size_t>(static_cast<const char*>(eof) - buffer_);
            last_buffer_ = true;
        }
        has_cr_ = std::memchr(buffer_, '\r', size_) != nullptr;
        return size_ > 0;
    }
    if (got == 0) return false;
    // Only a file that is no regular file has nothing to give yet.
    if (errno == EAGAIN) not_regular(name_);
    cannot_read(name_, errno);
}

bool TableFile::read_line(std::string& line) {
    line.clear();
    if (ended_) return false;
    for (;;) {
        if (at_ == size_ && !fill()) {
            ended_ = true;
            return !line.empty();
        }
        const char* begin = buffer_ + at_;
        const char* end = buffer_ + size_;
        auto* feed = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
        const char* stop = feed != nullptr ? feed : end;
        if (has_cr_)
            append_without_cr(line, begin, stop);
        else
            line.append(begin, stop);
        if (line.size() > MOST_LINE)
            platform::end_program("Table line too long in " + name_ + "\n");
        if (feed != nullptr) {
            line.push_back('\n');
            at_ = static_cast<std::size_t>(feed + 1 - buffer_);
            return true;
        }
        at_ = size_;
    }
}

bool TableFile::skip_line(char& first) {
    if (ended_) return false;
    bool any = false; // the line as read has a character: a byte other than a CR, or its feed
    std::size_t length = 0;
    for (;;) {
        if (at_ == size_ && !fill()) {
            ended_ = true;
            return any;
        }
        const char* begin = buffer_ + at_;
        const char* end = buffer_ + size_;
        auto* feed = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
        const char* stop = feed != nullptr ? feed : end;
        std::size_t crs = has_cr_ ? static_cast<std::size_t>(std::count(begin, stop, '\r')) : 0;
        if (!any && static_cast<std::size_t>(stop - begin) > crs) {
            const char* at = begin;
            while (*at == '\r')
                ++at;
            first = *at;
            any = true;
        }
        length += static_cast<std::size_t>(stop - begin) - crs;
        if (length > MOST_LINE) platform::end_program("Table line too long in " + name_ + "\n");
        if (feed != nullptr) {
            if (!any) first = '\n';
            at_ = static_cast<std::size_t>(feed + 1 - buffer_);
            return true;
        }
        at_ = size_;
    }
}

bool TableFile::skip_entry(char& first) {
    if (!skip_line(first)) return false;
    if (first != END_MARKER) return true;
    ended_ = true;
    return false;
}

long long TableFile::pass_entries(long long most, char mark, long long most_marked,
                                  long long& marked) {
    long long passed = 0;
    marked = 0;
    while (passed < most && (mark == 0 || marked < most_marked) && !ended_) {
        if (at_ == size_ && !fill()) {
            ended_ = true;
            break;
        }
        // Lines held whole in a buffer without carriage returns are passed over with one look
        // for their line feed; the rest (a carriage return, a line across two buffers) go
        // through skip_line.
        const char* at = buffer_ + at_;
        const char* end = buffer_ + size_;
        if (!has_cr_) {
            while (passed < most && (mark == 0 || marked < most_marked)) {
                if (*at == END_MARKER) {
                    ended_ = true;
                    break;
                }
                auto* feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
                if (feed == nullptr) break;
                if (*at == mark) ++marked;
                ++passed;
                at = feed + 1;
                if (at == end) break;
            }
            at_ = static_cast<std::size_t>(at - buffer_);
            if (ended_ || at_ == size_ || passed == most || (mark != 0 && marked == most_marked))
                continue;
        }
        char first = 0;
        if (!skip_entry(first)) break;
        if (first == mark) ++marked;
        ++passed;
    }
    return passed;
}

bool TableFile::file_status(struct stat& status) const {
    return ::fstat(file_, &status) == 0;
}

bool TableFile::read_entry(std::string& line) {
    if (!read_line(line)) return false;
    if (line[0] != END_MARKER) return true;
    ended_ = true;
    return false;
}

program::dos_int numeric_line(std::string_view line) {
    return program::reply_value(line);
}

long long count_lines(const std::string& name) {
    if (const HeldTable* held = held_table(name)) return static_cast<long long>(held->lines());
    TableFile table(name);
    long long unmarked = 0;
    return table.pass_entries(ALL, 0, 0, unmarked);
}

void no_entries(const std::string& name) {
    platform::end_program("Table file has no entries: " + name + "\n");
}

// Every table is found, a regular file, readable, and holds an entry of its family, before a
// level is begun: a run that cannot be furnished writes no module file.
void check_tables() {
    for (const TableKind& kind : TABLES) {
        struct stat status {};
        int found = ::stat(kind.name, &status);
        if (found != 0 && errno == ENOENT)
            found = ::stat(platform::find_table(kind.name).c_str(), &status);
        if (found != 0 && errno == ENOENT) cannot_open(kind.name);
        if (found != 0) cannot_read(kind.name, errno);
        if (!S_ISREG(status.st_mode)) not_regular(kind.name);
        long long entries = 0;
        switch (kind.family) {
        case Family::line:
            entries = count_lines(kind.name);
            break;
        case Family::block:
            entries = count_separators(kind.name) - 1;
            break;
        case Family::monster:
            entries = count_lines(kind.name) / MONSTER_LINES;
            break;
        }
        if (entries < 1) no_entries(kind.name);
    }
}

std::string pick_line(const std::string& name, long long count) {
    std::string kept;
    return std::string(pick_line(name, count, kept));
}

std::string_view pick_line(const std::string& name, long long count, std::string& kept) {
    if (count < 1) no_entries(name);
    long long wanted = pick_entry(name, count);
    if (const HeldTable* held = held_table(name)) {
        // A table that has shrunk since it was counted gives its last entry line.
        auto lines = static_cast<long long>(held->lines());
        if (lines < 1) no_entries(name);
        return held->line(static_cast<std::size_t>(std::min(wanted, lines) - 1));
    }
    {
        // Only the line picked is kept; the ones before it are passed over.
        TableFile table(name);
        long long unmarked = 0;
        if (table.pass_entries(wanted - 1, 0, 0, unmarked) == wanted - 1 && table.read_entry(kept))
            return kept;
    }
    // The table has shrunk since it was counted: the last entry line read is the pick.
    TableFile table(name);
    std::string line;
    bool found = false;
    for (long long at = 1; at <= wanted && table.read_entry(line); ++at) {
        kept.swap(line);
        found = true;
    }
    if (!found) no_entries(name);
    return kept;
}

void pick_block(const std::string& name) {
    const HeldTable* held = held_table(name);
    long long entries = (held != nullptr ? static_cast<long long>(held->separators.size())
                                         : count_separators(name)) -
                        1;
    if (entries < 1) no_entries(name);
    long long wanted = pick_entry(name, entries);
    if (held != nullptr) {
        write_block(*held, static_cast<std::size_t>(wanted));
        return;
    }
    TableFile table(name);
    long long seen = 0;
    table.pass_entries(ALL, SEPARATOR, wanted, seen);
    if (seen < wanted) return;
    std::string line;
    std::optional<platform::TextAppender> module_file;
    if (program::dsk == 1) module_file.emplace(program::flname);
    platform::TextAppender* file = module_file ? &*module_file : nullptr;
    while (table.read_entry(line) && !is_separator(line))
        printer::send({{line}}, {line}, file);
    if (module_file) module_file->close();
}

MonsterEntry pick_monster(const std::string& name) {
    const HeldTable* held = held_table(name);
    long long entries =
        (held != nullptr ? static_cast<long long>(held->lines()) : count_lines(name)) /
        MONSTER_LINES;
    if (entries < 1) no_entries(name);
    long long wanted = pick_entry(name, entries);
    if (held != nullptr) {
        auto first = static_cast<std::size_t>((wanted - 1) * MONSTER_LINES);
        return MonsterEntry{std::string(held->line(first)), numeric_line(held->line(first + 1)),
                            numeric_line(held->line(first + 2)),
                            numeric_line(held->line(first + 3))};
    }
    std::string lines[MONSTER_LINES];
    auto read_group = [&](TableFile& table) {
        return table.read_entry(lines[0]) && table.read_entry(lines[1]) &&
               table.read_entry(lines[2]) && table.read_entry(lines[3]);
    };
    auto entry_of_lines = [&] {
        return MonsterEntry{lines[0], numeric_line(lines[1]), numeric_line(lines[2]),
                            numeric_line(lines[3])};
    };
    {
        // Only the entry picked is kept; the lines of those before it are passed over.
        TableFile table(name);
        const long long before = (wanted - 1) * MONSTER_LINES;
        long long unmarked = 0;
        if (table.pass_entries(before, 0, 0, unmarked) == before && read_group(table))
            return entry_of_lines();
    }
    // The table has shrunk since it was counted: the last whole entry read is the pick.
    TableFile table(name);
    MonsterEntry picked;
    bool found = false;
    for (long long at = 1; at <= wanted; ++at) {
        if (!read_group(table)) break;
        picked = entry_of_lines();
        found = true;
    }
    if (!found) no_entries(name);
    return picked;
}

} // namespace mod
