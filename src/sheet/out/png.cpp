// SPDX-License-Identifier: MIT
#include "sheet/out/png.hpp"

#include "sheet/draw/style.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <new>
#include <png.h>

namespace sheet {
namespace {

// zlib's usual level, each row filtered by whichever of the PNG filters packs it best: flat
// colours and a grid repeating from row to row pack several times smaller than unfiltered.
constexpr int PNG_COMPRESSION = 6;

// The result of put is not looked at here: after a failure put drops further bytes, and encode's
// loop stops before the next band.
void on_write(png_structp png, png_bytep data, png_size_t length) {
    static_cast<CStream*>(png_get_io_ptr(png))->put(reinterpret_cast<const char*>(data), length);
}

// Given although it does nothing: with a null flush function libpng would use its own, which takes
// the stream pointer for a FILE.
void on_flush(png_structp) {}

// libpng requires that an error handler does not return. The message is kept first, unless the
// stream already holds an earlier error, and then the jump lands in encode's setjmp.
void on_error(png_structp png, png_const_charp message) {
    static_cast<CStream*>(png_get_io_ptr(png))->fail(message);
    std::longjmp(png_jmpbuf(png), 1);
}

void on_warning(png_structp, png_const_charp) {}

struct Band {
    cairo_surface_t* surface;
    int rows;
};

// Draws the band that begins at row first.
void draw_band(const Band& band, int first, const Drawing& draw) {
    cairo_t* cr = cairo_create(band.surface);
    // The surface still holds the band before, so it is painted over first.
    cairo_set_source_rgb(cr, style::PAPER.r, style::PAPER.g, style::PAPER.b);
    cairo_paint(cr);
    // Picture row first lands on surface row 0, so draw works in whole-picture coordinates for
    // every band.
    cairo_translate(cr, 0, -first);
    draw(cr);
    cairo_destroy(cr);
    // Cairo must complete pending drawing before the pixels are read directly.
    cairo_surface_flush(band.surface);
}

// Everything libpng touches stays in plain variables here, as its errors jump back to setjmp.
bool encode(int width, int height, const Drawing& draw, CStream& target, Band band) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, on_error, on_warning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error further down comes back here with a nonzero value, and both structures are
    // freed.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &target, on_write, on_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, PNG_COMPRESSION);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    // Cairo keeps a pixel as one 32-bit word, 0x00RRGGBB.
    const std::uint32_t probe = 1;
    // With the low byte stored first, a pixel lies in memory as B, G, R, unused; otherwise as
    // unused, R, G, B. The filler calls make libpng skip the unused byte.
    if (*reinterpret_cast<const unsigned char*>(&probe) == 1) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    const int stride = cairo_image_surface_get_stride(band.surface);
    // With 1000 rows in bands of 300, first runs 0, 300, 600, 900 and the last band writes 100
    // rows.
    for (int first = 0; first < height && !target.failed(); first += band.rows) {
        draw_band(band, first, draw);
        unsigned char* pixels = cairo_image_surface_get_data(band.surface);
        int rows = std::min(band.rows, height - first);
        for (int row = 0; row < rows; ++row)
            png_write_row(png, pixels + static_cast<std::ptrdiff_t>(row) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !target.failed();
}

} // namespace

void write_png(int width, int height, const Drawing& draw, const Sink& sink) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    // A picture 2000 wide takes 8000 bytes a row, and 4194304 / 8000 gives 524 rows. A very wide
    // one still gets one row, a low one no more than its height. Width and height must be at least
    // 1.
    const int rows = static_cast<int>(
        std::clamp<std::size_t>(BAND_BYTES / row_bytes, 1, static_cast<std::size_t>(height)));
    Band band{cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows), rows};
    if (cairo_surface_status(band.surface) != CAIRO_STATUS_SUCCESS) {
        const bool memory = cairo_surface_status(band.surface) == CAIRO_STATUS_NO_MEMORY;
        cairo_surface_destroy(band.surface);
        if (memory) throw std::bad_alloc();
        throw OutputError("cannot make a picture of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
    }
    CStream target(sink);
    bool ok = encode(width, height, draw, target, band);
    cairo_surface_destroy(band.surface);
    if (!ok)
        throw OutputError(target.error().empty() ? "the PNG could not be made" : target.error());
}

} // namespace sheet
