// SPDX-License-Identifier: MIT
#include "platform/text_file.hpp"

#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// A piece is rarely longer than a map; past this the text goes out before the close.
constexpr std::size_t FLUSH_AT = 1 << 16;

[[noreturn]] void fail_on(const std::string& name, int error) {
    end_program("Cannot write " + name + ": " + std::strerror(error) + "\n");
}

} // namespace

// Module files are opened and closed around every piece, so they are plain descriptors
// rather than streams: nothing but the open, the writes and the close reaches the system.
void create_text_file(const std::string& name) {
    int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) fail_on(name, errno);
    if (::close(file) != 0) fail_on(name, errno);
}

TextAppender::TextAppender(const std::string& name) : name_(name) {
    file_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file_ < 0) fail();
}

TextAppender::~TextAppender() {
    if (file_ >= 0) ::close(file_);
}

void TextAppender::write(std::string_view text) {
    check_stop();
    // The one place where the DOS line end is made.
    for (char ch : text) {
        if (ch == '\n') pending_.push_back('\r');
        pending_.push_back(ch);
    }
    if (pending_.size() >= FLUSH_AT) send();
}

void TextAppender::send() {
    std::size_t at = 0;
    while (at < pending_.size()) {
        ssize_t sent = ::write(file_, pending_.data() + at, pending_.size() - at);
        if (sent < 0 && errno == EINTR) continue;
        if (sent == 0) errno = ENOSPC;
        if (sent <= 0) fail();
        at += static_cast<std::size_t>(sent);
    }
    pending_.clear();
}

void TextAppender::close() {
    send();
    int file = file_;
    file_ = -1;
    if (::close(file) != 0) fail_on(name_, errno);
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
