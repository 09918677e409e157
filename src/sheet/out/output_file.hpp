// SPDX-License-Identifier: MIT
// A file written whole or not at all: the bytes go to a temporary file beside it, which takes
// the file's name only once everything is written; an error or an early end removes it, and so
// does a stop or a crash (see temporaries.hpp).
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sheet {

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where bytes go as they are made.
using Sink = std::function<void(const char* bytes, std::size_t length)>;

class OutputFile {
  public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const char* bytes, std::size_t length);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    Sink sink() {
        return [this](const char* bytes, std::size_t length) { write(bytes, length); };
    }
    // Gives the file its name.
    void commit();
    const std::string& path() const { return path_; }

  private:
    [[noreturn]] void fail(int error);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int slot_ = -1; // among the temporaries a stop removes
};

} // namespace sheet
