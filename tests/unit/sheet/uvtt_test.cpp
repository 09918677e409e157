// SPDX-License-Identifier: MIT
#include "sheet/copies.hpp"
#include "sheet/out/uvtt.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <cmath>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Checks the tabletop map export against the plans it is made from. A fixture level is read by
// read_level, made into a plan, and written by uvtt_json, whose text is parsed back and compared
// with the plan's walls and doors. A second test goes through make_plans, which gives separate
// plans for the picture, for the lines of sight and for the web page's players' view, and checks
// what each one hides. Both rely on the fixture having secret doors. The last test needs no level
// and checks only how grid_for picks the pixels per square.
TEST(sheet_uvtt, TheMapsWallsAndDoorsBecomeLinesOfSightAndClosedPortals) {
    for (bool players : {false, true}) {
        SCOPED_TRACE(players ? "players' copy" : "gamemaster's copy");
        const sheet::Level level = sheet::read_level(sheet_test::fixture("large.mod"), "large.mod");
        const sheet::Plan plan = sheet::make_plan(level, players);
        // The image only has to survive the base64 round trip byte for byte, so a PNG signature
        // with filler after it is enough.
        const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "some bytes";
        const nlohmann::json map = nlohmann::json::parse(sheet::uvtt_json(plan, 25, png));

        EXPECT_EQ(map["format"], 0.3);
        EXPECT_EQ(map["resolution"]["map_origin"]["x"], 0);
        EXPECT_EQ(map["resolution"]["map_origin"]["y"], 0);
        EXPECT_EQ(map["resolution"]["map_size"]["x"], 144);
        EXPECT_EQ(map["resolution"]["map_size"]["y"], 192);
        EXPECT_EQ(map["resolution"]["pixels_per_grid"], 25);
        // Doors are not counted here: they leave the file as portals, so a door added to the lines
        // of sight as well would break this sum.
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
        // The loop below pairs portal k with door k, so the sizes must match before anything is
        // indexed, and the export must keep the plan's door order.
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
            // A portal sits at the middle of its door and is turned by the door's angle in
            // radians. A door from (8, 16) to (8, 24) has its position at (8, 20) and a rotation
            // of atan2(8, 0), a quarter turn.
            EXPECT_EQ(portal["position"]["x"], (span.a.x + span.b.x) / 2);
            EXPECT_DOUBLE_EQ(portal["rotation"].get<double>(),
                             std::atan2(span.b.y - span.a.y, span.b.x - span.a.x));
        }
        // The gamemaster's copy must hold at least one secret door and the players' copy none, so
        // the same fixture proves both sides.
        EXPECT_EQ(secret > 0, !players);
        EXPECT_TRUE(map["lights"].empty());
        EXPECT_TRUE(map["environment"].contains("ambient_light"));
        gsize length = 0;
        guchar* image = g_base64_decode(map["image"].get<std::string>().c_str(), &length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(image), length), png);
        // The decoded buffer is allocated by GLib and belongs to the caller; the comparison above
        // works on a copy of it.
        g_free(image);
    }
}

bool same_span(const sheet::Segment& s, const sheet::Segment& t) {
    // The end points may come in either order, as a wall and a door on the same edge need not run
    // the same way.
    return (s.a == t.a && s.b == t.b) || (s.a == t.b && s.b == t.a);
}

bool has_wall(const sheet::Plan& plan, const sheet::Segment& span) {
    for (const sheet::Polyline& wall : plan.walls)
        if (wall.size() == 2 && same_span({wall[0], wall[1]}, span)) return true;
    return false;
}

// What every player sees of the tabletop map shows no more than the players' copy; the
// gamemaster's file keeps each secret door as a closed portal at its place.
TEST(sheet_uvtt, TheImageHidesWhatThePlayersCopyHidesAndTheGamemasterKeepsTheSecretDoors) {
    const sheet::Level level = sheet::read_level(sheet_test::fixture("large.mod"), "large.mod");
    const sheet::Plan bare = sheet::make_plan(level, false);
    // Without secret doors and stairs in the level, the checks that they are hidden would pass
    // with nothing to hide.
    ASSERT_TRUE(bare.has_secret_doors());
    ASSERT_TRUE(bare.has_stairs());
    for (bool players : {false, true}) {
        SCOPED_TRACE(players ? "players' copy" : "gamemaster's copy");
        sheet::Options options;
        options.formats = {sheet::Format::uvtt};
        options.players = players;
        const sheet::Plans plans = sheet::make_plans(level, options);
        // The picture is the players' in both rounds, even when the gamemaster's copy is asked
        // for; only the sight plan follows the players option.
        EXPECT_TRUE(plans.image.players);
        EXPECT_FALSE(plans.image.has_secret_doors());
        EXPECT_TRUE(plans.image.rooms.empty());
        EXPECT_TRUE(plans.image.join_labels.empty());
        EXPECT_TRUE(plans.image.suggested.empty());
        EXPECT_EQ(plans.sight.joins, sheet::JoinMode::open);
        // In the gamemaster's file a secret door is a wall in the picture but a portal in the
        // sight plan, which therefore has fewer walls. In the players' file it is a wall in both.
        EXPECT_EQ(plans.sight.walls.size() < plans.image.walls.size(), !players);
        for (const sheet::Door& door : bare.doors) {
            if (!door.secret) continue;
            const bool portal =
                std::any_of(plans.sight.doors.begin(), plans.sight.doors.end(),
                            [&](const sheet::Door& d) { return same_span(d.span, door.span); });
            EXPECT_EQ(portal, !players);
            EXPECT_TRUE(has_wall(plans.image, door.span));
            EXPECT_EQ(has_wall(plans.sight, door.span), players);
        }
    }
    sheet::Options numbered;
    numbered.formats = {sheet::Format::uvtt, sheet::Format::html};
    // Asking for numbers brings the rooms back into the players' plans, which leave them out
    // otherwise.
    numbered.numbers = true;
    const sheet::Plans plans = sheet::make_plans(level, numbered);
    EXPECT_EQ(plans.image.rooms.size(), bare.rooms.size());
    EXPECT_EQ(plans.players.rooms.size(), bare.rooms.size()); // the web page's players' view
    // The web page's players' view hides what the players' copy hides.
    sheet::Options page;
    page.formats = {sheet::Format::html};
    const sheet::Plan players = sheet::make_plans(level, page).players;
    EXPECT_TRUE(players.players);
    EXPECT_FALSE(players.has_secret_doors());
    EXPECT_FALSE(players.has_stairs());
    EXPECT_TRUE(players.rooms.empty());
    EXPECT_TRUE(players.join_labels.empty());
    EXPECT_TRUE(players.suggested.empty());
}

// The automatic grid is the largest whole number of pixels that keeps the longer side within 8192.
// For 144 x 192, 8192 / 192 is 42.67, so 42 is taken; 43 would make the side 8256. A grid that was
// asked for is used as given, even when a larger one would fit, as with 40 for a width of 146.
TEST(sheet_uvtt, TheGridFillsTheLongSideUpTo8192PixelsUnlessAskedFor) {
    const struct {
        int asked;
        double width, height;
        int grid;
    } cases[] = {
        {sheet::AUTO_GRID, 144, 192, 42}, // a large map's tabletop image: 8064 pixels high
        {sheet::AUTO_GRID, 146, 200, 40}, // its picture with title and legend: 8000
        {sheet::AUTO_GRID, 146, 72, 56},  // a small map's picture: 8176 wide
        {sheet::AUTO_GRID, 144, 128, 56}, {20, 144, 192, 20}, {40, 146, 72, 40},
    };
    for (const auto& c : cases) {
        sheet::Options options;
        options.grid = c.asked;
        EXPECT_EQ(sheet::grid_for(options, c.width, c.height), c.grid)
            << c.width << " x " << c.height;
        if (c.asked == sheet::AUTO_GRID) {
            EXPECT_LE(std::max(c.width, c.height) * c.grid, 8192);
        }
    }
}

} // namespace
