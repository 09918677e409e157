// SPDX-License-Identifier: MIT
// A level's file line by line as it is read, so the file is never held whole: from a descriptor
// a buffer at a time, or from bytes already in memory. Lines come without their line ends (LF,
// or CR LF); a code 26 ends the text, as it ends a DOS text file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sheet {

class LineSource {
  public:
    // Lines of bytes, which must outlive the source.
    explicit LineSource(std::string_view bytes);
    // Lines of the open descriptor fd (not closed here); a failed read is a ReadError naming
    // file.
    LineSource(int fd, std::string file);
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    // The next line into line; false at the end of the text.
    bool next(std::string& line);
    // The number (from 1) of the line last given.
    int number() const { return number_; }

  private:
    // Makes more bytes available in chunk_; false at the end.
    bool fill();

    int fd_ = -1;
    std::string file_;
    std::string buffer_;     // a read's bytes, for a descriptor
    std::string_view chunk_; // bytes not yet given out
    bool ended_ = false;
    int number_ = 0;
};

} // namespace sheet
