// SPDX-License-Identifier: MIT
#include "sheet/read/reader.hpp"

#include "sheet/read/lines.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet {
namespace {

// Turns a level's bytes or a file on disk into a Level, then checks the map and the module against
// each other. Both ways in build a LineSource and hand it to read_from, which runs read_map,
// read_module and match_rooms in that order, since the two readers share one source and the
// module's text follows the map's. Faults that can be read around are gathered as warnings in the
// level, while a path that can't be opened as a regular file throws a ReadError. Both kinds of
// message get their "file:line:" start from one helper.
std::string located(const std::string& file, int line, const std::string& what) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// The file's line (from 1) that shows a room's number.
int number_line(int rows, int r, int c) {
    return dlev::block_place(rows, r, c).line + dlev::NUMBER_ROW;
}

std::string place_of(int r, int c) {
    return "map row " + std::to_string(r) + ", column " + std::to_string(c);
}

// The level's number from a name the builder gives (DLEV<n>.MOD, DLEV<n>.PRN), or 0.
int level_in_name(const std::string& file) {
    // DLEV12.MOD has the stem DLEV12 and gives 12, while Dlev12.MOD gives 0, because the first
    // four letters must be all capitals or all small.
    const std::string stem = std::filesystem::path(file).stem().string();
    int number = 0;
    if (stem.size() <= 4 || (stem.compare(0, 4, "DLEV") != 0 && stem.compare(0, 4, "dlev") != 0))
        return 0;
    for (std::size_t k = 4; k < stem.size(); ++k) {
        // The size is tested before the next digit goes in, so number never passes 1000009 and
        // can't overflow an int.
        if (stem[k] < '0' || stem[k] > '9' || number > 100000) return 0;
        number = number * 10 + (stem[k] - '0');
    }
    return number;
}

struct MapRoom {
    int row;
    int col;
    int line;
};

// Every room on the map has its entry in the module, and every entry its room; where one is
// missing, the sheet shows what there is and says so. A module that stops before the map's last
// room was cut short.
void match_rooms(Level& level) {
    std::map<int, MapRoom> seen;
    const LevelMap& grid = level.map;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            const int number = grid.at(r, c).room;
            if (number == 0) continue;
            const MapRoom here{r, c, number_line(grid.rows, r, c)};
            // emplace keeps the first place found for a number, so a repeat can be reported with
            // both places.
            auto [first, added] = seen.emplace(number, here);
            if (!added)
                level.warn(here.line, "room " + std::to_string(number) +
                                          " stands twice on the map (" + place_of(r, c) + ", and " +
                                          place_of(first->second.row, first->second.col) + ")");
        }
    }
    // These come after the grid's rooms so that a number already found there keeps its place; a
    // repeat here gives no warning.
    for (const UnknownBlock& block : grid.unknown)
        if (block.room != 0)
            seen.emplace(block.room, MapRoom{block.row, block.col, block.line + 3});
    // The last room has the highest number only because read_module sorts the rooms before it
    // returns.
    const int last = level.rooms.empty() ? 0 : level.rooms.back().number;
    const int highest = seen.empty() ? 0 : seen.rbegin()->first;
    const bool cut = level.incomplete.empty() && level.header && last < highest;
    if (cut)
        level.incomplete = last == 0
                               ? "The module is cut short: the file ends before room 1."
                               : "The module is cut short: the file ends in room " +
                                     std::to_string(last) + " of " + std::to_string(highest) + ".";
    for (auto [number, room] : seen) {
        // Once the module is known to be incomplete, rooms past its last one get no warning of
        // their own. With 12 rooms on the map and a module ending in room 9, rooms 10 to 12 are
        // covered by the one message, but a missing room 5 is still reported.
        if (level.room(number) != nullptr || (!level.incomplete.empty() && number > last)) continue;
        level.warn(room.line, "room " + std::to_string(number) + " of the map (" +
                                  place_of(room.row, room.col) + ") has no entry in the module");
    }
    for (const Room& room : level.rooms)
        if (!seen.count(room.number))
            level.warn(room.line, "the module describes room " + std::to_string(room.number) +
                                      ", which the map does not show");
}

Level read_from(LineSource& source, const std::string& file, Detail detail) {
    Level level;
    level.file = file;
    read_map(source, level);
    read_module(source, level, detail);
    // The file's name is a last resort: a number read from a header that is faulty elsewhere is
    // kept.
    if (!level.header && level.dungeon_level == 0) level.dungeon_level = level_in_name(file);
    match_rooms(level);
    // Said however many warnings came before it.
    if (!level.incomplete.empty()) level.warnings.push_back({0, level.incomplete});
    return level;
}

// Opens path for reading only when it is a regular file: a pipe or a device would keep the
// reader waiting, or never end.
int open_regular(const std::string& path) {
    auto fail = [&path](const std::string& why) { return ReadError(path, 0, why); };
    // O_NONBLOCK keeps open from waiting for a pipe's writer; the type is then checked on the open
    // descriptor, so it is that of the file actually read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw fail(std::string("cannot be read: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // close may change errno, so the cause is saved first.
        int error = errno;
        ::close(fd);
        throw fail(std::string("cannot be read: ") + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw fail(S_ISDIR(info.st_mode) ? "is a folder, not a module file"
                                         : "is not a regular file (a pipe or a device), not a "
                                           "module file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it.
    return fd;
}

} // namespace

// The base class gets the finished message, so what() already names the file and line.
ReadError::ReadError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(located(file, line, what)), line_(line) {}

std::vector<std::string> split_lines(std::string_view bytes) {
    LineSource source(bytes);
    std::vector<std::string> lines;
    for (std::string line; source.next(line);)
        lines.push_back(line);
    return lines;
}

// The file argument is not opened here; it names the level in messages and may supply its number.
Level read_level(std::string_view bytes, const std::string& file, Detail detail) {
    LineSource source(bytes);
    return read_from(source, file, detail);
}

Level read_level_file(const std::string& path, Detail detail) {
    int fd = open_regular(path);
    try {
        LineSource source(fd, path);
        Level level = read_from(source, path, detail);
        ::close(fd);
        return level;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

std::string warning_text(const Level& level, const Warning& warning) {
    return located(level.file, warning.line, "warning: " + warning.text);
}

} // namespace sheet
