// SPDX-License-Identifier: MIT
#include "sheet/read/lines.hpp"

#include "sheet/read/reader.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace sheet {
namespace {

// Hands out a text's lines one at a time from chunk_, a view of bytes in memory or of the last
// read. next cuts lines off its front and calls fill when it is empty; a line that spans reads is
// pieced together in the caller's string.
constexpr std::size_t READ_BYTES = 1 << 16;
constexpr char END_OF_TEXT = '\x1a';

} // namespace

LineSource::LineSource(std::string_view bytes) : chunk_(bytes) {}

LineSource::LineSource(int fd, std::string file) : fd_(fd), file_(std::move(file)) {}

bool LineSource::fill() {
    if (ended_ || fd_ < 0) return false;
    // Reading overwrites the bytes chunk_ views, so fill is called only once chunk_ is used up.
    buffer_.resize(READ_BYTES);
    for (;;) {
        ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw ReadError(file_, 0, std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0) return false;
        chunk_ = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
        return true;
    }
}

bool LineSource::next(std::string& line) {
    line.clear();
    // Tells an empty line, which counts, from the end of the text, which does not.
    bool any = false;
    for (;;) {
        if (chunk_.empty() && !fill()) {
            ended_ = true;
            break;
        }
        std::size_t end = chunk_.find_first_of(std::string_view("\n\x1a", 2));
        if (end == std::string_view::npos) {
            line.append(chunk_);
            chunk_ = {};
            any = true;
            continue;
        }
        line.append(chunk_.substr(0, end));
        const bool stop = chunk_[end] == END_OF_TEXT;
        chunk_.remove_prefix(end + 1);
        if (stop) {
            ended_ = true;
            chunk_ = {};
            any = any || !line.empty();
            break;
        }
        any = true;
        break;
    }
    if (!any) return false;
    // Done on the whole line, since CR and LF may arrive in different reads.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number_;
    return true;
}

} // namespace sheet
