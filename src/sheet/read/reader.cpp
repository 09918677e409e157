// SPDX-License-Identifier: MIT
#include "sheet/read/reader.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet {
namespace {

constexpr std::size_t MAX_FILE_BYTES = 16 << 20;

std::string located(const std::string& file, int line, const std::string& what) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// The file's line (from 1) that shows a room's number.
int number_line(int rows, int r, int c) {
    return dlev::block_place(rows, r, c).line + dlev::NUMBER_ROW;
}

// Every room on the map has its entry in the module, and every entry its room.
void match_rooms(const Level& level) {
    std::map<int, std::pair<int, int>> seen; // number -> map row, column
    const LevelMap& grid = level.map;
    for (int r = 1; r <= grid.rows; ++r) {
        for (int c = 1; c <= MAP_COLS; ++c) {
            int number = grid.at(r, c).room;
            if (number == 0) continue;
            if (!seen.emplace(number, std::make_pair(r, c)).second) {
                throw ReadError(level.file, number_line(grid.rows, r, c),
                                "room " + std::to_string(number) + " stands twice on the map " +
                                    "(map row " + std::to_string(r) + ", column " +
                                    std::to_string(c) + ")");
            }
        }
    }
    const int described = static_cast<int>(level.rooms.size());
    for (auto [number, cell] : seen) {
        if (number > described) {
            throw ReadError(level.file, number_line(grid.rows, cell.first, cell.second),
                            "room " + std::to_string(number) + " of the map (map row " +
                                std::to_string(cell.first) + ", column " +
                                std::to_string(cell.second) + ") has no entry in the module" +
                                (described == 0
                                     ? std::string()
                                     : ", which ends after room " + std::to_string(described)));
        }
    }
    for (const Room& room : level.rooms)
        if (!seen.count(room.number))
            throw ReadError(level.file, room.line,
                            "the module describes room " + std::to_string(room.number) +
                                ", which the map does not show");
}

} // namespace

ReadError::ReadError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(located(file, line, what)), line_(line) {}

std::vector<std::string> split_lines(std::string_view bytes) {
    std::size_t eof = bytes.find('\x1a');
    if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

Level read_level(std::string_view bytes, const std::string& file) {
    Level level;
    level.file = file;
    std::vector<std::string> lines = split_lines(bytes);
    std::size_t next = 0;
    level.map = read_map(lines, file, next);
    read_module(lines, next, level);
    match_rooms(level);
    return level;
}

Level read_level_file(const std::string& path) {
    auto fail = [&path](const std::string& why) { return ReadError(path, 0, why); };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(std::string("cannot be read: ") + std::strerror(errno));
    std::string bytes;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    int error = errno;
    if (ok && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw fail("is a folder, not a module file");
    }
    // The largest level's module is some 100 KB; a file far beyond that is not one.
    if (ok && static_cast<std::size_t>(info.st_size) > MAX_FILE_BYTES) {
        ::close(fd);
        throw fail("is too large to be a module file");
    }
    char buffer[65536];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            error = errno;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > MAX_FILE_BYTES) {
            ::close(fd);
            throw fail("is too large to be a module file");
        }
    }
    ::close(fd);
    if (!ok) throw fail(std::string("cannot be read: ") + std::strerror(error));
    return read_level(bytes, path);
}

} // namespace sheet
