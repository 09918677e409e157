// SPDX-License-Identifier: MIT
// What the file writers share: a drawing to make on a Cairo surface, and the stream through
// which a C library (Cairo, libpng) hands its bytes to a Sink. An exception cannot pass through
// C, so the first error the sink raises is kept and raised again once the library has returned.
#pragma once

#include "sheet/out/output_file.hpp"

#include <cairo.h>
#include <functional>
#include <string>

namespace sheet {

using Drawing = std::function<void(cairo_t*)>;

class CStream {
  public:
    explicit CStream(const Sink& sink) : sink_(&sink) {}

    // Passes the bytes on; false once the sink has failed (nothing more is passed on then).
    bool put(const char* bytes, std::size_t length) noexcept;
    // A failure of the library itself.
    void fail(std::string why) noexcept;
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // Cairo's write function; its closure is a CStream.
    static cairo_status_t to_cairo(void* closure, const unsigned char* data, unsigned int length);

  private:
    const Sink* sink_;
    bool failed_ = false;
    std::string error_;
};

// Finishes and lets go of a surface that wrote into stream; an error of either is an
// OutputError ("the PDF could not be made: ...", what naming the format).
void finish_surface(cairo_surface_t* surface, const CStream& stream, const char* what);

} // namespace sheet
