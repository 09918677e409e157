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

json line(const Polyline& points) {
    json out = json::array();
    for (Point p : points)
        out.push_back(point(p));
    return out;
}

json portal(const Door& door) {
    const Segment& s = door.span;
    return {{"position", point({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2})},
            {"bounds", json::array({point(s.a), point(s.b)})},
            {"rotation", std::atan2(s.b.y - s.a.y, s.b.x - s.a.x)},
            {"closed", true},
            {"freestanding", false}};
}

std::string base64(const std::string& bytes) {
    std::unique_ptr<gchar, decltype(&g_free)> text(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), g_free);
    return text.get();
}

} // namespace

std::string uvtt_json(const Plan& plan, int grid, const std::string& png) {
    json sight = json::array();
    for (const Polyline& wall : plan.walls)
        sight.push_back(line(wall));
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
    return map.dump();
}

} // namespace sheet
