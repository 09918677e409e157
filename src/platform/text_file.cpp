// SPDX-License-Identifier: MIT
#include "platform/text_file.hpp"

#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

[[noreturn]] void fail_on(const std::string& name, int error) {
    end_program("Cannot write " + name + ": " + std::strerror(error) + "\n");
}

} // namespace

void create_text_file(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) fail_on(name, errno);
    if (std::fclose(file) != 0) fail_on(name, errno);
}

TextAppender::TextAppender(const std::string& name) : name_(name) {
    file_ = std::fopen(name.c_str(), "ab");
    if (file_ == nullptr) fail();
}

TextAppender::~TextAppender() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextAppender::write(std::string_view text) {
    check_stop();
    // The one place where the DOS line end is made.
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n') continue;
        if (std::fwrite(text.data() + start, 1, at - start, file_) != at - start ||
            std::fwrite("\r\n", 1, 2, file_) != 2)
            fail();
        start = at + 1;
    }
    if (std::fwrite(text.data() + start, 1, text.size() - start, file_) != text.size() - start)
        fail();
}

void TextAppender::close() {
    std::FILE* file = file_;
    file_ = nullptr;
    bool failed = std::ferror(file) != 0;
    int error = errno;
    if (std::fclose(file) != 0) {
        failed = true;
        error = errno;
    }
    if (failed) fail_on(name_, error);
}

void TextAppender::fail() const {
    fail_on(name_, errno);
}

void append_text(const std::string& name, std::initializer_list<std::string_view> pieces) {
    TextAppender file(name);
    for (std::string_view piece : pieces)
        file.write(piece);
    file.close();
}

} // namespace platform
