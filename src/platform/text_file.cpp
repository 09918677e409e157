// SPDX-License-Identifier: MIT
#include "platform/text_file.hpp"

#include "platform/file_io.hpp"
#include "platform/interrupt.hpp"
#include "platform/program_end.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// A piece is rarely longer than a map; past this the text goes out before the close.
constexpr std::size_t FLUSH_AT = 1 << 16;
constexpr std::size_t SHORT_PART = 16;
constexpr std::uint64_t EVERY_BYTE_1 = 0x0101010101010101;
constexpr std::uint64_t EVERY_BYTE_HIGH = 0x8080808080808080;
constexpr std::uint64_t EVERY_BYTE_FEED = EVERY_BYTE_1 * '\n';
// The last write on the way out waits for a slow reader at most this many times this long.
constexpr int LAST_WRITE_WAITS = 10;
constexpr int LAST_WRITE_WAIT_MS = 100;

// The room an appender's text was held in, kept for the next one.
HeldText spare_room;

// Room for at least more bytes beyond what is held, what is held kept.
void make_room(HeldText& held, std::size_t more) {
    if (held.size + more <= held.room) return;
    std::size_t room = std::max({2 * held.room, held.size + more, std::size_t{4096}});
    auto text = std::make_unique_for_overwrite<char[]>(room);
    if (held.size > 0) std::memcpy(text.get(), held.text.get(), held.size);
    held.text = std::move(text);
    held.room = room;
}

// Whether any of the bytes is a line feed (the bit trick that finds a zero byte, exact for
// whether there is one).
template <typename Word> bool holds_feed(Word word) {
    auto x = static_cast<Word>(word ^ static_cast<Word>(EVERY_BYTE_FEED));
    return (static_cast<Word>(x - static_cast<Word>(EVERY_BYTE_1)) & static_cast<Word>(~x) &
            static_cast<Word>(EVERY_BYTE_HIGH)) != 0;
}

// A piece of 2 to 15 bytes without a line feed, copied as two words that may overlap. False,
// and nothing written, where it holds one.
template <typename Word> bool copy_as_words(const char* from, std::size_t size, char* out) {
    Word head = 0;
    Word tail = 0;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    if (holds_feed(head) || holds_feed(tail)) return false;
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + size - sizeof tail, &tail, sizeof tail);
    return true;
}

bool copy_short(const char* from, std::size_t size, char* out) {
    if (size >= sizeof(std::uint64_t)) return copy_as_words<std::uint64_t>(from, size, out);
    if (size >= sizeof(std::uint32_t)) return copy_as_words<std::uint32_t>(from, size, out);
    if (size >= sizeof(std::uint16_t)) return copy_as_words<std::uint16_t>(from, size, out);
    return false;
}

} // namespace

// Module files are opened and closed around every piece, so they are plain descriptors
// rather than streams: nothing but the open, the writes and the close reaches the system.
void create_text_file(const std::string& name) {
    int file = open_file(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (file < 0) end_on_write_failure(name, errno);
    if (::close(file) != 0) end_on_write_failure(name, errno);
}

TextAppender::TextAppender(const std::string& name) : name_(name) {
    file_ = open_file(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
    if (file_ < 0) fail();
    std::swap(pending_, spare_room);
}

TextAppender::~TextAppender() {
    if (file_ >= 0) write_on_the_way_out();
    pending_.size = 0;
    if (pending_.room > spare_room.room) std::swap(pending_, spare_room);
}

// On the way out of a stop or a failure, what was accepted is still written, as far as the
// file takes it within a moment: a reader that has stopped reading must not hold the program,
// and another stop ends the wait.
void TextAppender::write_on_the_way_out() {
    if (pending_.size > 0) {
        int flags = ::fcntl(file_, F_GETFL);
        if (flags >= 0) ::fcntl(file_, F_SETFL, flags | O_NONBLOCK);
        const char* at = pending_.text.get();
        std::size_t left = pending_.size;
        int waits = LAST_WRITE_WAITS;
        while (left > 0) {
            ssize_t sent = ::write(file_, at, left);
            if (sent > 0) {
                at += sent;
                left -= static_cast<std::size_t>(sent);
                continue;
            }
            pollfd room{file_, POLLOUT, 0};
            if (sent == 0 || errno != EAGAIN || waits-- == 0 ||
                ::poll(&room, 1, LAST_WRITE_WAIT_MS) <= 0)
                break;
        }
    }
    ::close(file_);
}

void TextAppender::write(std::string_view text) {
    write({text});
}

void TextAppender::write(std::initializer_list<std::string_view> pieces) {
    check_stop();
    // The one place where the DOS line end is made. The text held grows once for all the
    // pieces, by room for every byte being a line feed.
    std::size_t most = 0;
    for (std::string_view piece : pieces)
        most += 2 * piece.size();
    make_room(pending_, most);
    char* out = pending_.text.get() + pending_.size;
    for (std::string_view piece : pieces) {
        // Most parts are a few characters long, too short to pay for a call of memchr: a line
        // end or a blank alone most often, and the rest mostly without a line feed, copied a
        // word at a time.
        if (piece.size() == 1) {
            if (piece[0] == '\n') *out++ = '\r';
            *out++ = piece[0];
            continue;
        }
        if (piece.size() < SHORT_PART) {
            if (copy_short(piece.data(), piece.size(), out)) {
                out += piece.size();
                continue;
            }
            for (char ch : piece) {
                if (ch == '\n') *out++ = '\r';
                *out++ = ch;
            }
            continue;
        }
        // A line feed ends most pieces: nothing is looked for after it.
        const char* from = piece.data();
        const char* end = from + piece.size();
        while (from < end) {
            auto* feed = static_cast<const char*>(
                std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
            if (feed == nullptr) {
                out = std::copy(from, end, out);
                break;
            }
            out = std::copy(from, feed, out);
            *out++ = '\r';
            *out++ = '\n';
            from = feed + 1;
        }
    }
    pending_.size = static_cast<std::size_t>(out - pending_.text.get());
    if (pending_.size >= FLUSH_AT) send();
}

void TextAppender::send() {
    std::size_t written = 0;
    bool sent = false;
    try {
        sent = write_file(file_, pending_.text.get(), pending_.size, written);
    } catch (...) {
        // A stop in the middle: only the rest is left for the way out.
        pending_.size -= written;
        if (pending_.size > 0)
            std::memmove(pending_.text.get(), pending_.text.get() + written, pending_.size);
        throw;
    }
    int error = errno;
    // A file that failed takes nothing more: the way out must not write the piece again.
    pending_.size = 0;
    if (!sent) end_on_write_failure(name_, error);
}

void TextAppender::close() {
    send();
    int file = file_;
    file_ = -1;
    if (::close(file) != 0) end_on_write_failure(name_, errno);
}

void TextAppender::fail() const {
    end_on_write_failure(name_, errno);
}

void append_text(const std::string& name, std::initializer_list<std::string_view> pieces) {
    TextAppender file(name);
    file.write(pieces);
    file.close();
}

} // namespace platform
