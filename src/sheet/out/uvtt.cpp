// SPDX-License-Identifier: MIT
#include "sheet/out/uvtt.hpp"

#include <cmath>
#include <glib.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace sheet {
namespace {

using nlohmann::json;

json point(Point p) {
    return {{"x", p.x}, {"y", p.y}};
}

// Starting from an explicit array makes a line without points come out as [] and not as null.
json line(const Polyline& points) {
    json out = json::array();
    for (Point p : points)
        out.push_back(point(p));
    return out;
}

// The rotation is the angle of the span from a to b in radians: a door from (2,4) to (4,4) has
// position (3,4) and rotation 0, one from (4,2) to (4,4) has pi/2.
json portal(const Door& door) {
    const Segment& s = door.span;
    return {{"position", point({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2})},
            {"bounds", json::array({point(s.a), point(s.b)})},
            {"rotation", std::atan2(s.b.y - s.a.y, s.b.x - s.a.x)},
            {"closed", true},
            {"freestanding", false}};
}

// GLib allocates the text, so it must go back through g_free, also when copying it into the string
// throws.
std::string base64(const std::string& bytes) {
    std::unique_ptr<gchar, decltype(&g_free)> text(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), g_free);
    return text.get();
}

} // namespace

void write_uvtt(const Plan& plan, int grid, const std::function<void(const Sink&)>& image,
                const Sink& sink) {
    // The JSON with an empty picture, whose text then goes in between its quotes.
    const std::string empty = uvtt_json(plan, grid, "");
    const std::string_view marker = "\"image\":\"\"";
    // The index of the closing quote: the head sent first ends with the opening one. The keys come
    // out sorted, so more of the JSON follows the picture.
    const std::size_t at = empty.find(marker) + marker.size() - 1;
    sink(empty.data(), at);
    // Base64 turns three bytes into four characters. These two carry the bytes left over from one
    // chunk to the next, so chunks may have any length but must come in order.
    gint state = 0;
    gint save = 0;
    std::string text;
    image([&](const char* bytes, std::size_t length) {
        // The room GLib asks for without line breaks, (length / 3 + 1) * 4 + 4: a chunk of 10
        // bytes gets 20.
        text.resize(length / 3 * 4 + 8);
        const gsize made = g_base64_encode_step(reinterpret_cast<const guchar*>(bytes), length,
                                                FALSE, text.data(), &state, &save);
        sink(text.data(), made);
    });
    text.resize(8);
    // Writes out the bytes still held back, with their padding.
    const gsize made = g_base64_encode_close(FALSE, text.data(), &state, &save);
    sink(text.data(), made);
    sink(empty.data() + at, empty.size() - at);
}

std::string uvtt_json(const Plan& plan, int grid, const std::string& png) {
    json sight = json::array();
    for (const Polyline& wall : plan.walls)
        sight.push_back(line(wall));
    // A bar blocks sight as a line of two points; doors are left to the portals.
    for (const Segment& bar : plan.bars)
        sight.push_back(line({bar.a, bar.b}));
    json portals = json::array();
    for (const Door& door : plan.doors)
        portals.push_back(portal(door));
    json map = {
        {"format", UVTT_FORMAT},
        {"resolution",
         {{"map_origin", point({0, 0})},
          {"map_size", point({plan.width, plan.height})},
          {"pixels_per_grid", grid}}},
        {"line_of_sight", std::move(sight)},
        {"objects_line_of_sight", json::array()},
        {"portals", std::move(portals)},
        {"environment", {{"baked_lighting", false}, {"ambient_light", "ffffffff"}}},
        {"lights", json::array()},
        {"image", base64(png)},
    };
    // Without indentation dump puts no space after a colon, and write_uvtt finds its marker only
    // in that form.
    return map.dump();
}

} // namespace sheet
