// SPDX-License-Identifier: MIT
#include "module/table_file.hpp"

#include "platform/file_io.hpp"
#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "platform/text_file.hpp"
#include "printer/double_path.hpp"
#include "program/reply.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace mod {
namespace {

constexpr char END_MARKER = '@';
constexpr char SEPARATOR = '*';
constexpr char END_OF_FILE = 26;
constexpr long long MONSTER_LINES = 4;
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

[[noreturn]] void not_regular(const std::string& name) {
    platform::end_program("Not a regular file: " + name + "\n");
}

bool is_separator(const std::string& line) {
    return !line.empty() && line[0] == SEPARATOR;
}

long long count_separators(const std::string& name) {
    TableFile table(name);
    long long separators = 0;
    std::string line;
    while (table.read_entry(line))
        if (is_separator(line)) ++separators;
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
    if (file_ < 0) cannot_open(name);
}

TableFile::~TableFile() {
    ::close(file_);
}

bool TableFile::fill() {
    at_ = 0;
    size_ = 0;
    ssize_t got = platform::read_file(file_, buffer_, sizeof buffer_);
    if (got > 0) {
        size_ = static_cast<std::size_t>(got);
        return true;
    }
    if (got == 0) return false;
    // Only a file that is no regular file has nothing to give yet.
    if (errno == EAGAIN) not_regular(name_);
    platform::end_program("Cannot read " + name_ + ": " + std::strerror(errno) + "\n");
}

bool TableFile::read_line(std::string& line) {
    line.clear();
    if (ended_) return false;
    for (;;) {
        if (at_ == size_ && !fill()) {
            ended_ = true;
            return !line.empty();
        }
        // Every pick reads its table from the start, so the scan looks for the few bytes that
        // matter with memchr rather than one byte at a time.
        const char* begin = buffer_ + at_;
        const char* end = buffer_ + size_;
        auto* feed = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
        const char* stop = feed != nullptr ? feed : end;
        auto* eof = static_cast<const char*>(std::memchr(begin, END_OF_FILE, stop - begin));
        append_without_cr(line, begin, eof != nullptr ? eof : stop);
        if (line.size() > MOST_LINE)
            platform::end_program("Table line too long in " + name_ + "\n");
        if (eof != nullptr) {
            ended_ = true;
            return !line.empty();
        }
        if (feed != nullptr) {
            line.push_back('\n');
            at_ = static_cast<std::size_t>(feed + 1 - buffer_);
            return true;
        }
        at_ = size_;
    }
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

void check_table(const std::string& name) {
    TableFile table(name);
}

long long count_lines(const std::string& name) {
    TableFile table(name);
    long long count = 0;
    std::string line;
    while (table.read_entry(line))
        ++count;
    return count;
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
        if (found != 0)
            platform::end_program(std::string("Cannot read ") + kind.name + ": " +
                                  std::strerror(errno) + "\n");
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
    if (count < 1) no_entries(name);
    TableFile table(name);
    long long wanted = platform::roll(count);
    std::string line;
    std::string picked;
    bool found = false;
    // The table may have shrunk since it was counted; the last entry line read is the pick.
    for (long long at = 1; at <= wanted && table.read_entry(line); ++at) {
        picked.swap(line);
        found = true;
    }
    if (!found) no_entries(name);
    return picked;
}

void pick_block(const std::string& name) {
    long long entries = count_separators(name) - 1;
    if (entries < 1) no_entries(name);
    long long wanted = platform::roll(entries);
    TableFile table(name);
    std::string line;
    for (long long seen = 0; seen < wanted;) {
        if (!table.read_entry(line)) return;
        if (is_separator(line)) ++seen;
    }
    std::unique_ptr<platform::TextAppender> module_file;
    if (program::dsk == 1) module_file = std::make_unique<platform::TextAppender>(program::flname);
    while (table.read_entry(line) && !is_separator(line))
        printer::send({{line}}, {line}, module_file.get());
    if (module_file) module_file->close();
}

MonsterEntry pick_monster(const std::string& name) {
    long long entries = count_lines(name) / MONSTER_LINES;
    if (entries < 1) no_entries(name);
    long long wanted = platform::roll(entries);
    TableFile table(name);
    MonsterEntry picked;
    bool found = false;
    std::string lines[MONSTER_LINES];
    for (long long at = 1; at <= wanted; ++at) {
        if (!table.read_entry(lines[0]) || !table.read_entry(lines[1]) ||
            !table.read_entry(lines[2]) || !table.read_entry(lines[3]))
            break;
        picked.name = lines[0];
        picked.ar = numeric_line(lines[1]);
        picked.hd = numeric_line(lines[2]);
        picked.num = numeric_line(lines[3]);
        found = true;
    }
    if (!found) no_entries(name);
    return picked;
}

} // namespace mod
