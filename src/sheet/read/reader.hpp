// SPDX-License-Identifier: MIT
// Reading a level's file: the builder's module file (DLEV<n>.MOD) or its saved printer stream
// (DLEV<n>.PRN). The map's two strips are joined and every 8x8 block is told apart by its art;
// the module text after the map is read into plain structs. A file that is not such a level
// gives a ReadError naming the file and the line.
#pragma once

#include "dlev/tiles.hpp"
#include "sheet/read/level.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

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

// Reads the map at the start of lines; next is set to the first line after it.
LevelMap read_map(const std::vector<std::string>& lines, const std::string& file,
                  std::size_t& next);

// Reads the module text from lines[first] on into level (header, roaming monsters, rooms).
void read_module(const std::vector<std::string>& lines, std::size_t first, Level& level);

// The whole level: map, module, and the map's room numbers matched with the module's rooms.
Level read_level(std::string_view bytes, const std::string& file);

// Reads a file and then the level; a file that cannot be read is a ReadError too.
Level read_level_file(const std::string& path);

} // namespace sheet
