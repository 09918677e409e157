// SPDX-License-Identifier: MIT
// vorlantic-sheet on files the real vorlantic wrote: large levels on disk and a small one saved
// from the printer. The PDF is read with pdfinfo and pdftotext, the SVG rendered by rsvg-convert,
// the PNG read back pixel by pixel at squares the module file's own map text points out, and the
// tabletop map's walls tried as a player's sight and steps would try them.
#include "cups/scheduler.hpp"
#include "harness.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet_run.hpp"
#include "support/map_text.hpp"
#include "support/sight.hpp"

#include <cmath>
#include <deque>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using sheet_e2e::count_of;
using sheet_e2e::pdf_info;
using sheet_e2e::pdf_text;
using sheet_e2e::Pixels;
using sheet_e2e::room_headings;
using sheet_e2e::run;
using sheet_e2e::Shade;
using sheet_e2e::shade_of;

// The tests that read pixels pass --grid 20, and shade_at and the tabletop checks turn squares
// into pixels with this number: the two have to stay equal.
constexpr int GRID = 20; // the default
const std::string SHEET = sheet_e2e::sheet_program();

// Looks through the 8 by 8 characters of each tile. Rows and columns count from 1, and a map is 18
// tiles, or 144 squares, across.
bool has_secret_door(const testing_support::MapText& map) {
    for (int r = 1; r <= map.rows; ++r)
        for (int c = 1; c <= 18; ++c)
            if (map.joined(r, c).find('S') != std::string::npos) return true;
    return false;
}

testing_support::MapText map_of(const std::string& module) {
    return testing_support::read_map_text(testing_support::crlf_lines(module));
}

// The shade of a picture drawn at GRID pixels a square where the map's square (x, y) lies.
Shade shade_at(const Pixels& picture, double x, double y) {
    // The map does not start at the picture's corner: the margin lies to its left and the title
    // band above it. Fractions pick a place within a square, so x = 2.5 is 50 pixels right of the
    // map's left edge.
    return shade_of(picture.at(static_cast<int>((sheet::PICTURE_MARGIN + x) * GRID),
                               static_cast<int>((sheet::TITLE_BAND + y) * GRID)));
}

// Levels built once for the suite: two large ones on disk and a small one from the printer.
class Sheet : public ::testing::Test {
  protected:
    // Large levels are size 3, of which two are built. The printed level is saved into the same
    // folder, as DLEV1.PRN beside DLEV1.MOD. A failure is kept in problem_, and SetUp turns it
    // into a skip of each test.
    static void SetUpTestSuite() {
        built_ = new e2e::Scratch;
        built_->copy_tables();
        if (!sheet_e2e::build_disk_levels(built_->path(), 3, 2))
            problem_ = "vorlantic did not build the two large levels";
        else if (!sheet_e2e::build_printed_level(built_->path()))
            problem_ = "vorlantic did not save the printed level";
    }
    static void TearDownTestSuite() {
        delete built_;
        built_ = nullptr;
    }
    // Copies the built files into the test's own folder, so that a test may write there freely. A
    // failed assertion here keeps the test's body from running.
    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        for (const char* name : {"DLEV1.MOD", "DLEV2.MOD", "DLEV1.PRN"}) {
            ASSERT_TRUE(built_->exists(name)) << name;
            fs::copy_file(built_->path() / name, dir / name);
        }
    }
    // Reads the file as built, whatever the test has done in its own folder.
    std::string module(const std::string& name) const { return built_->read(name); }
    // Runs the program in the test's folder, with env for the variables that this one run should
    // see differently.
    sheet_e2e::Ran sheet(std::vector<std::string> args, const sheet_e2e::Env& env = {}) const {
        args.insert(args.begin(), SHEET);
        return run(args, dir.path(), env);
    }

    static inline e2e::Scratch* built_ = nullptr;
    static inline std::string problem_;
    e2e::Scratch dir;
};

TEST_F(Sheet, AllFourFormatsOfEveryLevelAreWrittenWhole) {
    // DLEV1.PRN's sheets take DLEV1.MOD's names: they go to a folder of their own.
    fs::create_directory(dir / "printed");
    sheet_e2e::Ran ran =
        sheet({"-f", "pdf", "-f", "svg", "-f", "png", "-f", "uvtt", "DLEV1.MOD", "DLEV2.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    sheet_e2e::Ran printed =
        sheet({"-f", "pdf", "-f", "svg", "-f", "png", "-f", "uvtt", "-o", "printed", "DLEV1.PRN"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    // The uvtt format is written with the extension .dd2vtt. The size check below tells a whole
    // file from an empty or barely begun one.
    for (const char* stem : {"DLEV1", "DLEV2", "printed/DLEV1"}) {
        SCOPED_TRACE(stem);
        for (const char* ext : {".pdf", ".svg", ".png", ".dd2vtt"})
            EXPECT_GT(fs::file_size(dir / (std::string(stem) + ext)), 1000u) << ext;
    }
    // Each level's report begins with the module's name and then its first sheet; a sheet in
    // another folder is named with that folder.
    for (const char* stem : {"DLEV1", "DLEV2"})
        EXPECT_NE(ran.out.find(std::string(stem) + ".MOD: " + stem + ".pdf ("), std::string::npos)
            << ran.out;
    EXPECT_NE(printed.out.find("DLEV1.PRN: printed/DLEV1.pdf ("), std::string::npos) << printed.out;
    // Listing a folder does not go into the folders within it, so both are looked through.
    for (const fs::path& folder : {dir.path(), dir / "printed"})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string()[0], '.')
                << "a temporary file is left: " << entry.path();
}

TEST_F(Sheet, ThePdfIsTheMapThenTheModuleRoomByRoom) {
    const std::string text_of_module = module("DLEV1.MOD");
    const testing_support::MapText map = map_of(text_of_module);
    sheet_e2e::Ran ran = sheet({"DLEV1.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const fs::path pdf = dir / "DLEV1.pdf";
    const int pages = std::stoi(pdf_info(pdf, "Pages"));
    ASSERT_GE(pages, 3);
    EXPECT_EQ(pdf_info(pdf, "Title"), "Dungeon level 1");
    // pdfinfo sets the page number right-aligned in four places: "Page    2 size" but "Page   12
    // size". The padding here fits up to page 99. Page 1 is left out because the map may lie on
    // its side.
    for (int page = 2; page <= pages; ++page)
        EXPECT_EQ(pdf_info(pdf,
                           "Page " + std::string(page < 10 ? "   " : "  ") + std::to_string(page) +
                               " size",
                           pages),
                  "595.276 x 841.89 pts (A4)")
            << "page " << page;

    const std::string first = pdf_text(pdf, 1);
    EXPECT_NE(first.find("Dungeon level 1"), std::string::npos) << first;
    EXPECT_NE(first.find("For characters of level 7 or higher"), std::string::npos);
    EXPECT_NE(first.find("Room number"), std::string::npos);
    EXPECT_NE(first.find("Door"), std::string::npos);
    // The legend names a thing exactly when the map has it: the two sides are compared as truth
    // values, so an entry too many fails as well as one missing. The stairs are checked the same
    // way against the module's words.
    EXPECT_EQ(first.find("Secret door") != std::string::npos, has_secret_door(map));
    EXPECT_EQ(first.find("Stairs") != std::string::npos,
              text_of_module.find("There are stairs") != std::string::npos);
    EXPECT_NE(first.find("page 1 of " + std::to_string(pages)), std::string::npos);

    // Every room under its heading once; a page begins with a block's heading (the note, the
    // entrance and joins, the roaming monsters, the rooms), a room's heading, or a room
    // continued from the page before.
    const int rooms = room_headings(text_of_module);
    // The text of the key alone, from page 2 on, so that the map page's legend and numbers do not
    // count as room entries.
    std::string all;
    for (int page = 2; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::string text = pdf_text(pdf, page);
        all += text;
        EXPECT_NE(text.find("page " + std::to_string(page) + " of " + std::to_string(pages)),
                  std::string::npos);
        std::istringstream lines(text);
        std::string line;
        // The empty body is the point: the loop stops with line holding the first text that is not
        // just spaces and form feeds.
        while (std::getline(lines, line) && line.find_first_not_of(" \f") == std::string::npos) {
        }
        // "Rooms" is compared whole, as a block's heading, and "Room " with its space is a room's
        // own, so neither stands in for the other.
        const bool opens = line.rfind("The gamemaster", 0) == 0 ||
                           line.rfind("Entrance and joins", 0) == 0 ||
                           line.rfind("Roaming monsters", 0) == 0 || line.rfind("Room ", 0) == 0 ||
                           line == "Rooms";
        EXPECT_TRUE(opens) << "the page begins with \"" << line << "\"";
        if (line.rfind("Room ", 0) == 0 && line.find("(continued)") == std::string::npos) {
            EXPECT_TRUE(std::regex_search(line, std::regex("^Room [0-9]+"))) << line;
        }
    }
    for (int room = 1; room <= rooms; ++room) {
        // The number has to be followed by a space or a line end, so the count for room 1 does not
        // take in rooms 10 to 19.
        std::regex heading("(^|\n|\f)Room " + std::to_string(room) + "( |\n)");
        EXPECT_EQ(std::distance(std::sregex_iterator(all.begin(), all.end(), heading),
                                std::sregex_iterator()),
                  1)
            << "room " << room;
    }
    EXPECT_NE(all.find("Roaming monsters"), std::string::npos);
    EXPECT_NE(all.find("The gamemaster should look over this module"), std::string::npos);
    // Either both or neither: a level with monsters has the damage column's word in its key, and
    // one without them does not.
    EXPECT_EQ(count_of(text_of_module, "MONSTER:") > 0, all.find("Damage") != std::string::npos);
}

TEST_F(Sheet, PaperComesFromTheSystemUnlessItIsAskedFor) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        sheet_e2e::Env env;
        const char* size;
    };
    // From the least to the most direct way of asking: the variable, a file that PAPERCONF names,
    // and the option, which wins over a PAPERSIZE that says a4. The table holds just the path of
    // letter.conf, which is written below before the first run.
    const Case cases[] = {
        {"PAPERSIZE=letter", {"DLEV2.MOD"}, {{"PAPERSIZE", "letter"}}, "612 x 792 pts (letter)"},
        {"PAPERSIZE=a4", {"DLEV2.MOD"}, {{"PAPERSIZE", "a4"}}, "595.276 x 841.89 pts (A4)"},
        {"a papersize file",
         {"DLEV2.MOD"},
         {{"PAPERSIZE", std::nullopt}, {"PAPERCONF", (dir / "letter.conf").string()}},
         "612 x 792 pts (letter)"},
        {"--paper letter",
         {"--paper", "letter", "DLEV2.MOD"},
         {{"PAPERSIZE", "a4"}},
         "612 x 792 pts (letter)"},
    };
    dir.write("letter.conf", "letter\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet_e2e::Ran ran = sheet(c.args, c.env);
        ASSERT_EQ(ran.status, 0) << ran.err;
        // Each run writes DLEV2.pdf anew. Page 2 is looked at because the map page may be turned.
        EXPECT_EQ(pdf_info(dir / "DLEV2.pdf", "Page    2 size", 2), c.size);
    }
}

// The squares of the PNG that the module file's own text points out.
TEST_F(Sheet, ThePngShowsWallFloorRockAndWaterWhereTheMapTextHasThem) {
    // The builder's map alone, at a grid that keeps the pictures small.
    sheet_e2e::Ran ran =
        sheet({"-f", "png", "-f", "svg", "--grid", "20", "--joins=none", "DLEV1.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const testing_support::MapText map = map_of(module("DLEV1.MOD"));
    // 24 rows of 8 squares make the 192 that the picture's height is worked out from below.
    ASSERT_EQ(map.rows, 24);
    Pixels png = Pixels::from_file(dir / "DLEV1.png");
    ASSERT_TRUE(png.ok());
    // 18 tiles of 8 squares are 144 across; a margin on both sides, and the title and legend bands
    // above and below, make up the rest.
    EXPECT_EQ(png.width(), (144 + 2 * sheet::PICTURE_MARGIN) * GRID);
    EXPECT_EQ(png.height(), (192 + sheet::TITLE_BAND + sheet::LEGEND_BAND) * GRID);
    EXPECT_LT(std::max(png.width(), png.height()), 8192);

    // The SVG, rendered by rsvg-convert at the PNG's size, shows the same.
    sheet_e2e::Ran rendered = run({"/usr/bin/rsvg-convert", "-w", std::to_string(png.width()), "-h",
                                   std::to_string(png.height()), "-o", "svg.png", "DLEV1.svg"},
                                  dir.path());
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    Pixels svg = Pixels::from_file(dir / "svg.png");
    ASSERT_TRUE(svg.ok());

    // One text row of a tile, eight characters, as the module file prints it.
    const std::string ROOM_WALL = "|      |";
    const std::string WATER_ROW = " ^T^^^  ";
    int looked = 0;
    for (int r = 1; r <= map.rows; ++r) {
        for (int c = 1; c <= 18; ++c) {
            // The tile's 64 characters in one string: its text row n, counted from 0, starts at 8
            // * n.
            const std::string block = map.joined(r, c);
            // The tile's top left corner in map squares: row 2, column 3 is at (16, 8).
            const double x = 8 * (c - 1);
            const double y = 8 * (r - 1);
            struct Square {
                double x, y;
                Shade shade;
            };
            // What this tile's text promises, as places to look at. A tile that fits none of the
            // patterns gives no squares and is passed over.
            std::vector<Square> squares;
            // A tile with nothing printed in it is solid rock, looked at near its middle.
            if (block == std::string(64, ' ')) squares.push_back({x + 4.5, y + 4.5, Shade::rock});
            // A room's wall runs down the tile's left side, its floor inside.
            if (block.substr(8, 8) == ROOM_WALL && block.substr(16, 8) == ROOM_WALL) {
                squares.push_back({x, y + 2.5, Shade::ink});
                squares.push_back({x + 2.5, y + 2.5, Shade::floor});
                squares.push_back({x + 5.5, y + 6.5, Shade::floor});
            }
            // A straight passage's floor between its walls, along rows 4 and 5.
            if (block.substr(16, 8) == "________" && block.substr(32, 8) == "________") {
                // An underscore stands at the foot of its text row, so the one in row 2 (from 0)
                // is a wall at y + 3 and the one in row 4 a wall at y + 5. Floor is looked for
                // between them at y + 3.5, ink on the upper wall, and rock above it at y + 1.5.
                squares.push_back({x + 1.5, y + 3.5, Shade::floor});
                squares.push_back({x + 1.5, y + 3, Shade::ink});
                squares.push_back({x + 1.5, y + 1.5, Shade::rock});
            }
            // The row that starts at 32 is text row 4, and y + 4.5 is halfway down it.
            if (block.substr(32, 8) == WATER_ROW)
                squares.push_back({x + 4.5, y + 4.5, Shade::water});
            for (const Square& square : squares) {
                SCOPED_TRACE("map row " + std::to_string(r) + ", column " + std::to_string(c) +
                             ", square (" + std::to_string(square.x) + ", " +
                             std::to_string(square.y) + ")");
                // Shades are compared by name so that a failure prints words. The PNG and the
                // rendered SVG are asked at the same place, which works because both have the same
                // size in pixels.
                EXPECT_EQ(sheet_e2e::shade_name(shade_at(png, square.x, square.y)),
                          std::string(sheet_e2e::shade_name(square.shade)));
                EXPECT_EQ(sheet_e2e::shade_name(shade_at(svg, square.x, square.y)),
                          std::string(sheet_e2e::shade_name(square.shade)));
                ++looked;
            }
        }
    }
    // Were the patterns above to stop matching the map text, no square would be looked at and the
    // test would pass on nothing.
    EXPECT_GT(looked, 100);
}

// A tabletop map read back for the checks. Places are in map squares, and the two sets of walls
// differ only in the portals.
struct Tabletop {
    nlohmann::json map;
    sight::Walls walls{0, 0};    // lines of sight and closed portals
    sight::Walls passable{0, 0}; // lines of sight only: every portal opened
    Pixels image{nullptr};
};

// Reads the JSON, its walls and its picture. Lines of sight go into both sets of walls, but a
// portal into walls alone: sight is tried with the doors shut, and steps with them open.
Tabletop read_tabletop(const fs::path& path) {
    std::ifstream in(path);
    Tabletop t;
    t.map = nlohmann::json::parse(in);
    const double w = t.map["resolution"]["map_size"]["x"];
    const double h = t.map["resolution"]["map_size"]["y"];
    t.walls = sight::Walls(w, h);
    t.passable = sight::Walls(w, h);
    for (const auto& line : t.map["line_of_sight"]) {
        std::vector<sight::P> points;
        for (const auto& p : line)
            points.push_back({p["x"], p["y"]});
        t.walls.add_line(points);
        t.passable.add_line(points);
    }
    for (const auto& portal : t.map["portals"])
        t.walls.add({{portal["bounds"][0]["x"], portal["bounds"][0]["y"]},
                     {portal["bounds"][1]["x"], portal["bounds"][1]["y"]}});
    // The length is needed because PNG data holds zero bytes and cannot be read as a C string. The
    // std::string takes a copy, so the buffer from GLib can be freed straight after.
    gsize length = 0;
    guchar* bytes = g_base64_decode(t.map["image"].get<std::string>().c_str(), &length);
    t.image = Pixels::from_bytes(std::string(reinterpret_cast<char*>(bytes), length));
    g_free(bytes);
    return t;
}

// The same fixture as Sheet, with a parameter: true for the players' copy, false for the
// gamemaster's. WithParamInterface is what adds a parameter to a fixture that already derives from
// Test.
class TabletopCopies : public Sheet, public ::testing::WithParamInterface<bool> {};

TEST_P(TabletopCopies, SightStopsAtTheWallsAndStepsReachTheFloorTheMapShowsJoined) {
    const bool players = GetParam();
    std::vector<std::string> args = {"-f", "uvtt", "--grid", "20", "DLEV1.MOD"};
    if (players) args.insert(args.begin(), "--players");
    sheet_e2e::Ran ran = sheet(args);
    ASSERT_EQ(ran.status, 0) << ran.err;
    Tabletop t = read_tabletop(dir / (players ? "DLEV1-players.dd2vtt" : "DLEV1.dd2vtt"));
    EXPECT_EQ(t.map["format"], 0.3);
    EXPECT_EQ(t.map["resolution"]["map_size"]["x"], 144);
    EXPECT_EQ(t.map["resolution"]["map_size"]["y"], 192);
    EXPECT_EQ(t.map["resolution"]["pixels_per_grid"], GRID);
    ASSERT_TRUE(t.image.ok());
    // This picture is the map alone, with no margin or bands: 2880 by 3840 pixels. That is why the
    // checks below multiply by GRID without the offsets of shade_at.
    ASSERT_EQ(t.image.width(), 144 * GRID);
    ASSERT_EQ(t.image.height(), 192 * GRID);
    for (const auto& portal : t.map["portals"]) {
        EXPECT_EQ(portal["closed"], true);
        EXPECT_EQ(portal["bounds"].size(), 2u);
    }
    const bool secret = has_secret_door(map_of(module("DLEV1.MOD")));
    // Where the level has a secret door, the players' map must have fewer portals, or the file
    // would give the door away.
    if (players && secret) {
        // The comma operator runs the program first and then reads the file it wrote; the status
        // of that run is not kept.
        Tabletop gm = (sheet({"-f", "uvtt", "--grid", "20", "DLEV1.MOD"}),
                       read_tabletop(dir / "DLEV1.dd2vtt"));
        EXPECT_LT(t.map["portals"].size(), gm.map["portals"].size());
    }

    // A point on the far edge, x = 144, would fall on pixel column 2880, one past the last, so it
    // is held to 2879. The same goes for the other edges.
    auto pixel = [&](sight::P p) {
        return shade_of(
            t.image.at(std::clamp(static_cast<int>(p.x * GRID), 0, t.image.width() - 1),
                       std::clamp(static_cast<int>(p.y * GRID), 0, t.image.height() - 1)));
    };
    // A regular grid of points over the map, used first as places to look from and then as places
    // to walk to.
    const sight::Probes probes(144, 192);

    // Rays from the floor stop at a wall or a closed door before they reach rock or water.
    int rays = 0;
    // One probe in four each way is enough for the rays and keeps their number down.
    for (int j = 1; j < probes.rows; j += 4)
        for (int i = 1; i < probes.cols; i += 4) {
            const sight::P from = probes.at(i, j);
            if (pixel(from) != Shade::floor) continue;
            for (int k = 0; k < 16; ++k) {
                // Sixteen directions, 22.5 degrees apart, turned by 0.05 so that no ray runs
                // exactly along a row or column, where it could lie on a wall for its whole
                // length.
                const double angle = k * M_PI / 8 + 0.05;
                const double dx = std::cos(angle), dy = std::sin(angle);
                const double reach = t.walls.reach(from, dx, dy, 0.1, 250);
                // Looks every quarter of a square and stops 0.3 short of where the ray ends, since
                // the drawn wall is thicker than the line and its edge is no longer floor.
                for (double s = 0; s < reach - 0.3; s += 0.25) {
                    // A ray that grazes a line sees its blurred edge, whatever lies beyond.
                    if (t.walls.nearest({from.x + dx * s, from.y + dy * s}, 0.3) < 0.3) continue;
                    Shade seen = pixel({from.x + dx * s, from.y + dy * s});
                    // Rock or water in view means that the lines of sight leave a gap the picture
                    // does not show. Ink is let pass.
                    ASSERT_TRUE(seen != Shade::rock && seen != Shade::water)
                        << "a ray from (" << from.x << ", " << from.y << ") sees "
                        << sheet_e2e::shade_name(seen) << " at (" << from.x + dx * s << ", "
                        << from.y + dy * s << ")";
                }
                ++rays;
            }
        }
    // At 16 rays each, this takes more than 125 floor probes, so a picture misread as having
    // hardly any floor does not pass.
    EXPECT_GT(rays, 2000);

    // The floor the picture shows joined: its pixels, flooded, that are no ink, rock or water.
    // The image shows a secret door as the wall the players see; its portal is a way through.
    std::vector<bool> portal(static_cast<std::size_t>(t.image.width() * t.image.height()), false);
    // Marks the pixels around each portal. A portal is a line without width, so it is widened by
    // 0.3 of a square on each side: one from (8, 3) to (8, 5) covers x from 7.7 to 8.3 and y from
    // 2.7 to 5.3. The limits keep a door on the map's edge within the picture.
    for (const auto& door : t.map["portals"]) {
        const double ax = door["bounds"][0]["x"], bx = door["bounds"][1]["x"];
        const double ay = door["bounds"][0]["y"], by = door["bounds"][1]["y"];
        const double x0 = std::min(ax, bx) - 0.3, x1 = std::max(ax, bx) + 0.3;
        const double y0 = std::min(ay, by) - 0.3, y1 = std::max(ay, by) + 0.3;
        for (int y = std::max(0, static_cast<int>(y0 * GRID));
             y < std::min(t.image.height(), static_cast<int>(y1 * GRID)); ++y)
            for (int x = std::max(0, static_cast<int>(x0 * GRID));
                 x < std::min(t.image.width(), static_cast<int>(x1 * GRID)); ++x)
                portal[static_cast<std::size_t>(y * t.image.width() + x)] = true;
    }
    // The number of the flood that reached each pixel, or -1 for none yet. Two pixels with the
    // same number are joined on the picture.
    std::vector<int> region(static_cast<std::size_t>(t.image.width() * t.image.height()), -1);
    // Spreads from a pixel over all that is joined to it. The first pixel is taken as it is: the
    // caller has found it to be floor. A pixel gets its number when it is queued, not when it is
    // taken out, so it is queued once.
    auto flood = [&](int x0, int y0, int id) {
        std::deque<std::pair<int, int>> todo{{x0, y0}};
        region[static_cast<std::size_t>(y0 * t.image.width() + x0)] = id;
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop_front();
            // No diagonal steps: they would slip between two wall pixels that touch only at their
            // corners.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : steps) {
                int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= t.image.width() || ny >= t.image.height()) continue;
                int& r = region[static_cast<std::size_t>(ny * t.image.width() + nx)];
                if (r != -1) continue;
                Shade s = shade_of(t.image.at(nx, ny));
                // Ink within a portal's band is a door and may be crossed, and this is how a
                // secret door drawn as wall lets the flood through. Rock and water stop it even
                // there.
                if (s == Shade::ink && portal[static_cast<std::size_t>(ny * t.image.width() + nx)])
                    s = Shade::other;
                if (s == Shade::ink || s == Shade::rock || s == Shade::water) continue;
                r = id;
                todo.emplace_back(nx, ny);
            }
        }
    };
    // Probes clear of every line, where a pixel cannot be part of a wall's edge.
    auto clear = [&](sight::P p) { return t.walls.nearest(p, 0.35) >= 0.35; };
    // Probes that some walk has already reached. Each joined area is walked from its first probe
    // alone, which saves repeating the same comparison from all the others.
    std::vector<bool> walked(probes.size(), false);
    int walks = 0;
    for (int j = 0; j < probes.rows; ++j)
        for (int i = 0; i < probes.cols; ++i) {
            const sight::P start = probes.at(i, j);
            // A start has to be clear of walls and on floor, so that its pixel speaks for the
            // place the walk begins at.
            if (walked[probes.index(i, j)] || !clear(start) || pixel(start) != Shade::floor)
                continue;
            const int px = static_cast<int>(start.x * GRID), py = static_cast<int>(start.y * GRID);
            // The count of walks serves as the flood's number, so each flood has its own; a pixel
            // flooded earlier keeps the number it has.
            if (region[static_cast<std::size_t>(py * t.image.width() + px)] == -1)
                flood(px, py, walks);
            const int id = region[static_cast<std::size_t>(py * t.image.width() + px)];
            // Walks with the doors open, over the lines alone; the picture plays no part in it.
            const std::vector<bool> reached = sight::walk(t.passable, probes, i, j);
            for (int y = 0; y < probes.rows; ++y)
                for (int x = 0; x < probes.cols; ++x) {
                    const sight::P p = probes.at(x, y);
                    // Done before the test for clear probes, so that those close to a wall are
                    // marked too.
                    if (reached[probes.index(x, y)]) walked[probes.index(x, y)] = true;
                    if (!clear(p)) continue;
                    const int qx = static_cast<int>(p.x * GRID), qy = static_cast<int>(p.y * GRID);
                    const bool joined =
                        region[static_cast<std::size_t>(qy * t.image.width() + qx)] == id;
                    // Equality tests both faults at once: a line across open floor leaves a probe
                    // joined but not reached, and a gap in the lines behind a drawn wall leaves
                    // one reached but not joined.
                    ASSERT_EQ(reached[probes.index(x, y)], joined)
                        << "from (" << start.x << ", " << start.y << "), (" << p.x << ", " << p.y
                        << ") is " << (joined ? "" : "not ") << "joined on the picture but "
                        << (reached[probes.index(x, y)] ? "" : "not ") << "reached";
                }
            ++walks;
        }
    EXPECT_GT(walks, 0);
}

// Bool() gives false and then true, so the test runs once for each copy.
INSTANTIATE_TEST_SUITE_P(GamemasterAndPlayers, TabletopCopies, ::testing::Bool());

// The large fixture's sheets as the real program makes them (PNG, SVG and the gamemaster's
// tabletop map, at the old default grid, no joins), read back: the fixture has doors on the
// map's east edge and plain doors facing secret doors.
class SheetDoors : public ::testing::Test {
  protected:
    // Makes the sheets once from a module file kept with the tests, so the doors are the same in
    // each run. After a failure the remaining pointers stay null; SetUp then fails each test
    // before its body can use them.
    static void SetUpTestSuite() {
        dir_ = new e2e::Scratch;
        fs::copy_file(e2e::source_dir() / "tests/fixtures/sheet/large.mod", *dir_ / "DLEV1.MOD");
        sheet_e2e::Ran ran = run({SHEET, "-f", "png", "-f", "svg", "-f", "uvtt", "--grid", "20",
                                  "--joins=none", "DLEV1.MOD"},
                                 dir_->path());
        if (ran.status != 0) return problem("vorlantic-sheet failed: " + ran.err);
        png_ = new Pixels(Pixels::from_file(*dir_ / "DLEV1.png"));
        // Rendered at the PNG's size, so that shade_at finds the same square in both pictures.
        sheet_e2e::Ran rendered =
            run({"/usr/bin/rsvg-convert", "-w", std::to_string(png_->width()), "-h",
                 std::to_string(png_->height()), "-o", "svg.png", "DLEV1.svg"},
                dir_->path());
        if (rendered.status != 0) return problem("rsvg-convert failed: " + rendered.err);
        svg_ = new Pixels(Pixels::from_file(*dir_ / "svg.png"));
        svg_text_ = dir_->read("DLEV1.svg");
        if (!png_->ok() || !svg_->ok()) return problem("the pictures cannot be read");
        tabletop_ = new Tabletop(read_tabletop(*dir_ / "DLEV1.dd2vtt"));
        map_ = new testing_support::MapText(map_of(dir_->read("DLEV1.MOD")));
    }
    static void TearDownTestSuite() {
        delete map_;
        delete tabletop_;
        delete svg_;
        delete png_;
        delete dir_;
    }
    void SetUp() override {
        // A failure and not a skip: the fixture file needs no build by the real program, so there
        // is nothing here that may be missing with good reason.
        if (!problem_.empty()) GTEST_FAIL() << problem_;
    }
    static void problem(const std::string& what) { problem_ = what; }

    // The shade of a picture at (x, y) in map squares.
    static std::string look(const Pixels& picture, double x, double y) {
        return sheet_e2e::shade_name(shade_at(picture, x, y));
    }
    // Exact comparison of the numbers is enough, as the tests ask for whole squares, which a
    // double holds exactly.
    static bool portal_at(double x, double y) {
        const auto& portals = tabletop_->map["portals"];
        return std::any_of(portals.begin(), portals.end(), [&](const nlohmann::json& p) {
            return p["position"]["x"] == x && p["position"]["y"] == y;
        });
    }
    // True where the SVG has an "S" centred within a fifth of a square of (x, y).
    static bool secret_mark_at(double x, double y) {
        // Takes the letter's x, y and font size in the order the SVG writes its attributes; a
        // change in that order makes the marks go unfound.
        static const std::regex mark("x=\"([0-9.]+)\" y=\"([0-9.]+)\" font-family=\"[^\"]*\" "
                                     "font-size=\"([0-9.]+)\"[^>]*>S</text>");
        for (auto at = std::sregex_iterator(svg_text_.begin(), svg_text_.end(), mark);
             at != std::sregex_iterator(); ++at) {
            // The letter's left and baseline: its middle is some 0.36 and 0.37 of its size
            // right of and above them.
            const double size = std::stod((*at)[3]);
            // With x = 10, y = 20 and a size of 1, the middle comes out at (10.36, 19.63). The
            // SVG's numbers are compared straight with map squares, with no scaling.
            const double mx = std::stod((*at)[1]) + 0.36 * size;
            const double my = std::stod((*at)[2]) - 0.37 * size;
            if (std::abs(mx - x) < 0.2 && std::abs(my - y) < 0.2) return true;
        }
        return false;
    }

    static inline e2e::Scratch* dir_ = nullptr;
    static inline Pixels* png_ = nullptr;
    static inline Pixels* svg_ = nullptr;
    static inline Tabletop* tabletop_ = nullptr;
    static inline testing_support::MapText* map_ = nullptr;
    static inline std::string svg_text_;
    static inline std::string problem_;
};

// A door on the map's east edge is a portal of the tabletop map at its place, and a plain one is
// drawn as a door (not wall) in the PNG and in the SVG as rsvg-convert renders it.
TEST_F(SheetDoors, EveryDoorOnTheMapsEastEdgeIsDrawnAndIsAPortal) {
    int doors = 0;
    for (int r = 1; r <= map_->rows; ++r) {
        // The last tile's text row 3, counted from 0, at its last character: the place of a door's
        // letter in an east wall.
        const char mark = map_->at(r, 18)[3][7];
        if (mark != 'D' && mark != 'S') continue;
        SCOPED_TRACE("map row " + std::to_string(r) + ", " + std::string(1, mark));
        ++doors;
        // The middle of the tile's edge: map row 2 gives y = 12. A portal is asked for under a
        // secret door as well, as this is the gamemaster's map.
        const double y = 8 * (r - 1) + 4;
        EXPECT_TRUE(portal_at(144, y));
        // Where a wall would stand, just inside the map's edge.
        if (mark == 'D') {
            EXPECT_NE(look(*png_, 143.9, y), "ink");
            EXPECT_NE(look(*svg_, 143.9, y), "ink");
            // Ink a square and a half up the same edge shows that a wall is drawn there, so the
            // missing ink at the door is the door and not a wall left out.
            EXPECT_EQ(look(*png_, 143.9, y - 1.5), "ink") << "the wall beside the door";
        }
    }
    // Guards against a fixture or a reading of it in which no door is found and nothing is
    // checked.
    EXPECT_GE(doors, 3);
}

// A plain door whose far side is a secret door is drawn as both: the door in the wall, and the
// secret door's S a square off it on the secret side; the tabletop map has the door.
TEST_F(SheetDoors, APlainDoorFacingASecretDoorIsDrawnAsBoth) {
    struct Pair {
        double x, y;   // the middle of the door, in map squares
        double dx, dy; // a square toward the secret side
    };
    std::vector<Pair> pairs;
    for (int r = 1; r <= map_->rows; ++r)
        for (int c = 1; c <= 18; ++c) {
            const auto& here = map_->at(r, c);
            // Compares the two letters on either side of a shared edge. The last column has no
            // neighbour to the east, and the last row below has none to the south.
            if (c < 18) {
                const char mine = here[3][7], theirs = map_->at(r, c + 1)[3][0];
                // One side has to be S and the other D. For row 2, column 3 the door is at (24,
                // 12), and with the S on this tile's side the mark lies a square to the west, so
                // dx is -1.
                if ((mine == 'S' && theirs == 'D') || (mine == 'D' && theirs == 'S'))
                    pairs.push_back({8.0 * c, 8.0 * (r - 1) + 4, mine == 'S' ? -1.0 : 1.0, 0});
            }
            if (r < map_->rows) {
                // The same across the lower edge, between the bottom text row of this tile and the
                // top one of the tile below. For row 2, column 3 the door is at (20, 16), and an S
                // on this side puts the mark above it.
                const char mine = here[7][3], theirs = map_->at(r + 1, c)[0][3];
                if ((mine == 'S' && theirs == 'D') || (mine == 'D' && theirs == 'S'))
                    pairs.push_back({8.0 * (c - 1) + 4, 8.0 * r, 0, mine == 'S' ? -1.0 : 1.0});
            }
        }
    ASSERT_GE(pairs.size(), 3u);
    for (const Pair& pair : pairs) {
        SCOPED_TRACE("door at (" + std::to_string(pair.x) + ", " + std::to_string(pair.y) + ")");
        EXPECT_NE(look(*png_, pair.x, pair.y), "ink") << "the door, not wall";
        EXPECT_NE(look(*svg_, pair.x, pair.y), "ink") << "the door, not wall";
        EXPECT_TRUE(secret_mark_at(pair.x + pair.dx, pair.y + pair.dy));
        EXPECT_TRUE(portal_at(pair.x, pair.y));
    }
}

TEST_F(Sheet, ThePlayersCopyIsTheMapAloneWithoutSecretDoors) {
    sheet_e2e::Ran ran = sheet({"--players", "-f", "pdf", "-f", "png", "DLEV1.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // One page: the map without the key. The copy has "-players" in its name, and the end of the
    // test checks that no gamemaster's file was written beside it.
    EXPECT_NE(ran.out.find("DLEV1-players.pdf (1 page)"), std::string::npos) << ran.out;
    const std::string text = pdf_text(dir / "DLEV1-players.pdf");
    EXPECT_EQ(text.find("Secret door"), std::string::npos);
    EXPECT_NE(text.find("players"), std::string::npos);
    EXPECT_EQ(text.find("Roaming monsters"), std::string::npos);
    EXPECT_FALSE(dir.exists("DLEV1.pdf"));
}

TEST_F(Sheet, TheSavedPrinterStreamMakesItsSheetToo) {
    const std::string prn = module("DLEV1.PRN");
    // DLEV1.PRN gives DLEV1.pdf, the same name as the sheet of DLEV1.MOD, which is not made in
    // this test.
    sheet_e2e::Ran ran = sheet({"-o", ".", "DLEV1.PRN"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string text = pdf_text(dir / "DLEV1.pdf");
    EXPECT_NE(text.find("Dungeon level 1"), std::string::npos);
    EXPECT_NE(text.find("For characters of level 7 or higher"), std::string::npos);
    const int rooms = room_headings(prn);
    ASSERT_GT(rooms, 0);
    EXPECT_NE(text.find("Room " + std::to_string(rooms)), std::string::npos);
    // No heading goes beyond the last room.
    EXPECT_EQ(text.find("Room " + std::to_string(rooms + 1) + "\n"), std::string::npos);
}

TEST_F(Sheet, BadFilesAreNamedWithTheirLineAndLeaveNoFileBehind) {
    const std::string good = module("DLEV2.MOD");
    std::string unknown = good;
    unknown[static_cast<std::size_t>(8 * 74 + 2)] = '#'; // line 9, position 3: map row 2
    std::string cut;
    std::istringstream lines(good);
    std::string line;
    // getline drops the LF and leaves the CR, so adding the LF gives back the file's own line
    // ends. The copy stops after 100 lines, still within the map, and the error has to name that
    // line.
    for (int n = 0; n < 100 && std::getline(lines, line); ++n)
        cut += line + "\n";
    dir.write("notes.MOD", "Shopping list\r\n");
    dir.write("cut.MOD", cut);
    dir.write("unknown.MOD", unknown);
    fs::create_directory(dir / "folder.MOD");
    // The folder's names before the run, bad files and folder.MOD included. As a set, it can be
    // compared with the later listing whatever the order.
    const std::set<std::string> before = [&] {
        auto names = dir.names();
        return std::set<std::string>(names.begin(), names.end());
    }();
    sheet_e2e::Ran ran = sheet({"-f", "pdf", "-f", "png", "-f", "svg", "-f", "uvtt", "notes.MOD",
                                "cut.MOD", "folder.MOD", "missing.MOD"});
    // Status 1 is for files that could not be made into sheets; mistakes on the command line end
    // with 2. The four bad files go in one run, and each has to be named, so the first one does
    // not end it.
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("vorlantic-sheet: notes.MOD:1: not a module file"), std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find("vorlantic-sheet: cut.MOD:100: the map is cut short"), std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find("vorlantic-sheet: folder.MOD: is a folder"), std::string::npos);
    EXPECT_NE(ran.err.find("vorlantic-sheet: missing.MOD: cannot be read"), std::string::npos);
    auto after = dir.names();
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), before);

    // A block that no tile's art matches is an edit, not a fault: the sheet is made, and the
    // block named.
    ran = sheet({"-f", "png", "unknown.MOD"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find("vorlantic-sheet: unknown.MOD:9: warning: unknown tile block at column "
                           "1 (map row 2, column 1)"),
              std::string::npos)
        << ran.err;
    EXPECT_TRUE(dir.exists("unknown.png"));

    // A bad file does not keep the good ones from being made; a folder that cannot be written
    // leaves nothing half made there either.
    ran = sheet({"notes.MOD", "DLEV2.MOD"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(dir.exists("DLEV2.pdf"));
    fs::create_directory(dir / "full");
    // /dev/full is a device and not a folder, so a path that goes through it cannot be opened,
    // whoever runs the test.
    ran = sheet({"-o", "/dev/full/..", "DLEV2.MOD"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("cannot write"), std::string::npos) << ran.err;
}

TEST_F(Sheet, TheCommandLineIsGnuStyle) {
    sheet_e2e::Ran help = sheet({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vorlantic-sheet [OPTION]... FILE...", 0), 0u);
    EXPECT_EQ(help.err, "");
    sheet_e2e::Ran version = sheet({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vorlantic-sheet ", 0), 0u);
    sheet_e2e::Ran wrong = sheet({"--format=jpg", "DLEV1.MOD"});
    EXPECT_EQ(wrong.status, 2);
    // An error leaves standard output empty: the message goes to standard error alone.
    EXPECT_EQ(wrong.out, "");
    // One line names the mistake, the next where the help is, as the program was started.
    EXPECT_EQ(wrong.err,
              "vorlantic-sheet: unknown format 'jpg' (pdf, svg, png, uvtt or html)\nTry '" + SHEET +
                  " --help' for more information.\n");
    sheet_e2e::Ran quiet = sheet({"-q", "DLEV1.MOD"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
}

TEST_F(Sheet, PrintSendsThePdfToTheDefaultPrinter) {
    cups_test::PrivateScheduler scheduler;
    std::string why;
    if (!scheduler.start(why)) {
        // On a CI machine a missing scheduler is a failure, so that the test cannot drop out there
        // unnoticed; elsewhere it is a skip.
        if (cups_test::in_ci()) FAIL() << "no CUPS scheduler: " << why;
        GTEST_SKIP() << "no CUPS scheduler could be started: " << why;
    }
    cups_test::SocketPrinter tray;
    ASSERT_TRUE(scheduler.add_default_queue(tray.device_uri(), why)) << why;
    // Points the CUPS client at the test's own scheduler. CUPS_SERVERROOT keeps the machine's
    // client settings out, and LPDEST and PRINTER, which can name another default printer, are
    // given no value.
    const sheet_e2e::Env env = {{"CUPS_SERVER", scheduler.server()},
                                {"CUPS_SERVERROOT", dir.path().string()},
                                {"LPDEST", std::nullopt},
                                {"PRINTER", std::nullopt}};
    sheet_e2e::Ran ran = sheet({"--print", "DLEV1.MOD"}, env);
    ASSERT_EQ(ran.status, 0) << ran.err << scheduler.log_tail();
    EXPECT_NE(ran.out.find("DLEV1.MOD: sent to the printer: job "), std::string::npos) << ran.out;
    EXPECT_FALSE(dir.exists("DLEV1.pdf"));
    ASSERT_TRUE(tray.wait_for_jobs(1)) << scheduler.log_tail();
    std::vector<cups_test::JobRecord> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].format, "application/pdf");
    EXPECT_EQ(jobs[0].title, "Vorlantic Quennick dungeon level 1 (DLEV1.MOD)");
    // The bytes as the printer received them, saved to a file below so that pdfinfo can count
    // their pages.
    const std::string printed = tray.jobs()[0];
    EXPECT_EQ(printed.rfind("%PDF-", 0), 0u);
    dir.write("printed.pdf", printed);
    ASSERT_EQ(sheet({"DLEV1.MOD"}).status, 0);
    // The printed document has as many pages as the PDF made without --print, so the key went to
    // the printer along with the map.
    EXPECT_EQ(pdf_info(dir / "printed.pdf", "Pages"), pdf_info(dir / "DLEV1.pdf", "Pages"));

    // With no printer to reach, the level is not printed and the run says why.
    scheduler.stop();
    ran = sheet({"--print", "DLEV1.MOD"}, env);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("vorlantic-sheet: "), std::string::npos);
}

} // namespace
