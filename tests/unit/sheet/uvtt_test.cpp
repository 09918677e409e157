// SPDX-License-Identifier: MIT
#include "sheet/out/uvtt.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <cmath>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(sheet_uvtt, TheMapsWallsAndDoorsBecomeLinesOfSightAndClosedPortals) {
    for (bool players : {false, true}) {
        SCOPED_TRACE(players ? "players' copy" : "gamemaster's copy");
        const sheet::Level level = sheet::read_level(sheet_test::fixture("large.mod"), "large.mod");
        const sheet::Plan plan = sheet::make_plan(level, players);
        const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "some bytes";
        const nlohmann::json map = nlohmann::json::parse(sheet::uvtt_json(plan, 25, png));

        EXPECT_EQ(map["format"], 0.3);
        EXPECT_EQ(map["resolution"]["map_origin"]["x"], 0);
        EXPECT_EQ(map["resolution"]["map_origin"]["y"], 0);
        EXPECT_EQ(map["resolution"]["map_size"]["x"], 144);
        EXPECT_EQ(map["resolution"]["map_size"]["y"], 192);
        EXPECT_EQ(map["resolution"]["pixels_per_grid"], 25);
        EXPECT_EQ(map["line_of_sight"].size(), plan.walls.size() + plan.bars.size());
        for (const auto& line : map["line_of_sight"]) {
            ASSERT_GE(line.size(), 2u);
            for (const auto& point : line) {
                EXPECT_GE(point["x"].get<double>(), 0);
                EXPECT_LE(point["x"].get<double>(), 144);
                EXPECT_GE(point["y"].get<double>(), 0);
                EXPECT_LE(point["y"].get<double>(), 192);
            }
        }
        ASSERT_EQ(map["portals"].size(), plan.doors.size());
        std::size_t secret = 0;
        for (std::size_t k = 0; k < plan.doors.size(); ++k) {
            const auto& portal = map["portals"][k];
            const sheet::Segment& span = plan.doors[k].span;
            secret += plan.doors[k].secret;
            EXPECT_EQ(portal["closed"], true);
            EXPECT_EQ(portal["freestanding"], false);
            ASSERT_EQ(portal["bounds"].size(), 2u);
            EXPECT_EQ(portal["bounds"][0]["x"], span.a.x);
            EXPECT_EQ(portal["bounds"][1]["y"], span.b.y);
            EXPECT_EQ(portal["position"]["x"], (span.a.x + span.b.x) / 2);
            EXPECT_DOUBLE_EQ(portal["rotation"].get<double>(),
                             std::atan2(span.b.y - span.a.y, span.b.x - span.a.x));
        }
        EXPECT_EQ(secret > 0, !players);
        EXPECT_TRUE(map["lights"].empty());
        EXPECT_TRUE(map["environment"].contains("ambient_light"));
        gsize length = 0;
        guchar* image = g_base64_decode(map["image"].get<std::string>().c_str(), &length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(image), length), png);
        g_free(image);
    }
}

} // namespace
