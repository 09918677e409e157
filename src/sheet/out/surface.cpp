// SPDX-License-Identifier: MIT
#include "sheet/out/surface.hpp"

#include <new>

namespace sheet {

// Bytes from a C library reach the sink through put, which to_cairo calls for Cairo; whatever the
// sink throws stops there and fail keeps its text. The library gets only a status back.
// finish_surface, called once drawing is over, raises the kept error as an OutputError.
bool CStream::put(const char* bytes, std::size_t length) noexcept {
    if (failed_) return false;
    try {
        (*sink_)(bytes, length);
    } catch (const std::exception& error) {
        fail(error.what());
    } catch (...) {
        fail("the file could not be written");
    }
    return !failed_;
}

void CStream::fail(std::string why) noexcept {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(why);
}

cairo_status_t CStream::to_cairo(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<CStream*>(closure);
    return stream->put(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

void finish_surface(cairo_surface_t* surface, const CStream& stream, const char* what) {
    // Finishing can still write bytes, so both errors are read after it.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // The stream's error goes first, as it holds the sink's own words where Cairo has only a
    // status.
    if (stream.failed()) throw OutputError(stream.error());
    if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
    if (status != CAIRO_STATUS_SUCCESS)
        throw OutputError(std::string("the ") + what +
                          " could not be made: " + cairo_status_to_string(status));
}

} // namespace sheet
