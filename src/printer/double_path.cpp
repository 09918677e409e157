// SPDX-License-Identifier: MIT
#include "printer/double_path.hpp"

#include "printer/printer.hpp"
#include "program/state.hpp"

namespace printer {
namespace {

void on_paper(std::initializer_list<OnPaper> paper) {
    for (const OnPaper& piece : paper) {
        // Print would stop at a NUL and lose the rest of a table's line with its line feed.
        for (char byte : piece.text)
            Print_Char(byte);
        Print("", piece.line_ends);
    }
}

} // namespace

void send(std::initializer_list<OnPaper> paper, std::initializer_list<std::string_view> disk) {
    if (program::pron == 1) on_paper(paper);
    if (program::dsk == 1) platform::append_text(program::flname, disk);
}

void send(std::initializer_list<OnPaper> paper, std::initializer_list<std::string_view> disk,
          platform::TextAppender* file) {
    if (program::pron == 1) on_paper(paper);
    if (program::dsk == 1 && file != nullptr) file->write(disk);
}

} // namespace printer
