// SPDX-License-Identifier: MIT
// Reading a level's file: the builder's module file (DLEV<n>.MOD) or its saved printer stream
// (DLEV<n>.PRN), as written or as a gamemaster edited it. The map's two strips are joined and
// every 8x8 block is told apart by its art; the module text after the map is read into plain
// structs, a room at a time. Only a file that is not a level at all gives a ReadError, naming
// the file and the line; what the reader can read around (an edited block, a module cut short)
// is a warning kept in the level.
#pragma once

#include "dlev/tiles.hpp"
#include "sheet/read/level.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

class LineSource;

class ReadError : public std::runtime_error {
  public:
    // line 0: the fault belongs to the whole file.
    ReadError(const std::string& file, int line, const std::string& what);
    int line() const { return line_; }

  private:
    int line_;
};

// The file's lines without their line ends (LF, or CR LF; a code 26 ends a DOS text file).
std::vector<std::string> split_lines(std::string_view bytes);

// A block of the map told apart: its tile number (0 when no kind's art matches), and the marks
// that may stand in it.
struct TileMatch {
    int tile = 0;
    int room = 0;
    bool secret = false;
};

// Tells one 8x8 block of the map apart. Only a room tile's number field (positions 4 to 6 of
// row 4) and its secret-door positions may differ from the art, and only as the marks do.
TileMatch identify_block(const std::string_view (&rows)[dlev::ART_ROWS]);

// Reads the map from the first lines of source into level.map.
void read_map(LineSource& source, Level& level);

// How much of the module a level keeps: all of it, or only what the map shows of each room (its
// number and its stairs) for the pictures alone, which then need little memory whatever the
// module's size. The warnings are the same either way.
enum class Detail { all, map };

// Reads the module text after the map into level (header, roaming monsters, rooms).
void read_module(LineSource& source, Level& level, Detail detail = Detail::all);

// The whole level: map, module, and the map's room numbers matched with the module's rooms.
Level read_level(std::string_view bytes, const std::string& file, Detail detail = Detail::all);

// Reads a regular file and then the level; a file that cannot be read is a ReadError too.
Level read_level_file(const std::string& path, Detail detail = Detail::all);

// The warning in the form the program prints it ("DLEV1.MOD:9: warning: ...").
std::string warning_text(const Level& level, const Warning& warning);

} // namespace sheet
