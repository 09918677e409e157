// SPDX-License-Identifier: MIT
// Module files are DOS text files: every "\n" written is stored as CR LF. A file that cannot
// be created, opened or written ends the program with the file's name and the system's reason;
// nothing is ever written through a failed open.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Text an appender holds for its file. Its room is grown without being filled and is handed
// from one appender to the next whole: a module is written through tens of thousands of them.
struct HeldText {
    std::unique_ptr<char[]> text;
    std::size_t size = 0;
    std::size_t room = 0;
};

// Creates the file empty, or empties an existing one, and closes it at once.
void create_text_file(const std::string& name);

// A text file opened for appending; closed by close() or, on the way out of a stop or a
// failure, by the destructor, which still writes what the file was given.
class TextAppender {
  public:
    // The name must outlive the appender: it is kept by reference, not copied for each of the
    // appenders a module is written through.
    explicit TextAppender(const std::string& name);
    explicit TextAppender(const std::string&& name) = delete;
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;

    // Writes the text, each "\n" as CR LF. A stop asked for before the call ends the program
    // and the text is not taken.
    void write(std::string_view text);
    // Writes the pieces one after another, as write does each.
    void write(std::initializer_list<std::string_view> pieces);
    // Closes the file; a failed close (a full disk) ends the program.
    void close();

  private:
    // Writes what the pieces so far hold.
    void send();
    // Writes what is held as far as the file takes it within a moment, and closes the file.
    void write_on_the_way_out();
    [[noreturn]] void fail() const;

    const std::string& name_;
    int file_ = -1;
    HeldText pending_;
};

// Appends the pieces to the file in one open and close.
void append_text(const std::string& name, std::initializer_list<std::string_view> pieces);

} // namespace platform
