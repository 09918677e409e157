// SPDX-License-Identifier: MIT
// A level's file through the whole sheet on arbitrary bytes: the reader, the plan of both copies,
// the picture drawn, the key typeset and the tabletop map's JSON. Nothing may crash or hang, and
// the plan stays on its map: every floor, wall, door and mark within the map's squares.
#include "sheet/draw/key.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/draw/typeset.hpp"
#include "sheet/out/uvtt.hpp"
#include "sheet/read/reader.hpp"

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The font machinery is let go at the end, as the program does, before the leak check looks.
[[maybe_unused]] const int fonts_released_at_exit = std::atexit([] { sheet::release_fonts(); });

bool on_map(const sheet::Plan& plan, sheet::Point p) {
    return p.x >= 0 && p.y >= 0 && p.x <= plan.width && p.y <= plan.height;
}

void check(const sheet::Plan& plan) {
    for (const auto* lines : {&plan.floors, &plan.walls, &plan.water})
        for (const sheet::Polyline& line : *lines)
            for (sheet::Point p : line)
                if (!on_map(plan, p)) std::abort();
    for (const sheet::Door& door : plan.doors)
        if (!on_map(plan, door.span.a) || !on_map(plan, door.span.b)) std::abort();
    for (const sheet::RoomMark& mark : plan.rooms)
        if (!on_map(plan, mark.at)) std::abort();
}

// Draws every piece of the key as it comes.
class DrawAll final : public sheet::KeyReader {
  public:
    explicit DrawAll(cairo_t* cr) : cr_(cr) {}
    void begin_block(sheet::KeyBlock) override {}
    void piece(sheet::Piece piece) override {
        if (!(piece.height >= 0)) std::abort();
        piece.draw(cr_, 0, 0);
    }
    void end_block() override {}

  private:
    cairo_t* cr_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sheet::Level level;
    try {
        level =
            sheet::read_level(std::string(reinterpret_cast<const char*>(data), size), "DLEV1.MOD");
    } catch (const sheet::ReadError&) {
        return 0;
    }
    // A small surface: the drawing is clipped to it, as a band of a PNG is.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(surface);
    for (bool players : {false, true}) {
        const sheet::Plan plan = sheet::make_plan(level, players);
        check(plan);
        const sheet::PictureLayout layout = sheet::raster_layout(level, plan, 4);
        sheet::draw_picture(cr, level, plan, layout);
        if (sheet::uvtt_json(plan, 4, "").empty()) std::abort();
    }
    DrawAll key(cr);
    sheet::KeySettings settings;
    settings.width = 300;
    sheet::make_key(cr, level, nullptr, settings, key);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
