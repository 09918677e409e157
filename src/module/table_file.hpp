// SPDX-License-Identifier: MIT
// The table files every room writer draws from, read by one set of rules: carriage returns
// dropped, a code 26 ends the file, the first line starting with "@" ends the table. Every
// count and every pick sees its file as it stands: a table held in memory (table_store.hpp)
// while its file is unchanged, otherwise read from the start.
#pragma once

#include "program/state.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace mod {

// A table file open for reading from its start.
class TableFile {
  public:
    // Opens the table of that bare name where the table lookup finds it; a table that cannot be
    // opened ends the program, saying which and where it was looked for.
    explicit TableFile(const std::string& name);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // The next line as read: its characters and its line feed (none on a last line that has
    // none), of any length. False at the end of the file or the table.
    bool read_line(std::string& line);
    // The next entry line; false once the end marker or the end of the file is reached.
    bool read_entry(std::string& line);
    // Passes over entry lines without keeping them, the way a count or a pick reads up to its
    // line: at most `most` lines, and no further than the line that makes `most_marked` lines
    // starting with `mark` (0 counts none). Returns the lines passed; `marked` counts those of
    // them that start with `mark`.
    long long pass_entries(long long most, char mark, long long most_marked, long long& marked);
    // What fstat(2) says of the file open; false where it says nothing.
    bool file_status(struct stat& status) const;

  private:
    bool fill();
    bool skip_line(char& first);
    bool skip_entry(char& first);

    std::string name_;
    int file_ = -1;
    bool ended_ = false;
    bool last_buffer_ = false; // the buffer holds the end-of-file code: nothing follows it
    bool has_cr_ = false;      // the buffer holds a carriage return to drop
    char buffer_[16384];
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

// A monster table entry: the name line as read and the three numbers of its numeric lines.
struct MonsterEntry {
    std::string name;
    program::dos_int ar = 0;  // the AR value
    program::dos_int hd = 0;  // hit dice
    program::dos_int num = 0; // greatest number met together
};

// A numeric line as a number: blanks and tabs skipped, an optional sign, the digits up to the
// first other character, 0 without digits; the low 16 bits as a signed number.
program::dos_int numeric_line(std::string_view line);

// Checks every table the room writers read: found, a regular file, readable, holding at least
// one entry of its family; the first that is not ends the program saying so.
void check_tables();
// The number of entry lines of a line or monster table.
long long count_lines(const std::string& name);
// One line pick from a line table of count entry lines: a roll of 1..count, then that line as
// read. A table without entries ends the program.
std::string pick_line(const std::string& name, long long count);
// The same pick, the line seen where it lies: in the held table (until the table is next
// looked at), or in `kept` where it was read from its file.
std::string_view pick_line(const std::string& name, long long count, std::string& kept);
// One block pick from a block table: the roll, then each line of the picked entry written as
// read to the chosen outputs. A table without entries ends the program.
void pick_block(const std::string& name);
// One monster entry pick. A table without a whole entry ends the program.
MonsterEntry pick_monster(const std::string& name);

// Ends the program for a table that holds no entry.
[[noreturn]] void no_entries(const std::string& name);

} // namespace mod
