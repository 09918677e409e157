// SPDX-License-Identifier: MIT
// The joins on levels the real vorlantic built, of every size: the tabletop map, its joins
// opened, walked through open portals from its floor reaches every floor square its picture
// shows and never rock, water or the map's edge; the PDF names the entrance, the joins and every
// room's exits. And --joins=none makes the files the sheet made before joins were planned.
#include "harness.hpp"
#include "sheet_run.hpp"
#include "support/sight.hpp"

#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

namespace fs = std::filesystem;
using sheet_e2e::Pixels;
using sheet_e2e::Shade;
using sheet_e2e::shade_of;

constexpr int GRID = 10;
const std::string SHEET = sheet_e2e::sheet_program();

class JoinedLevels : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        for (int size = 1; size <= 3; ++size) {
            built_[size] = new e2e::Scratch;
            built_[size]->copy_tables();
            if (!sheet_e2e::build_disk_levels(built_[size]->path(), size, 1))
                problem_ = "vorlantic did not build a level of size " + std::to_string(size);
        }
    }
    static void TearDownTestSuite() {
        for (e2e::Scratch*& scratch : built_) {
            delete scratch;
            scratch = nullptr;
        }
    }
    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        fs::copy_file(built() / "DLEV1.MOD", dir / "DLEV1.MOD");
    }
    const e2e::Scratch& built() const { return *built_[GetParam()]; }
    sheet_e2e::Ran sheet(std::vector<std::string> args) const {
        args.insert(args.begin(), SHEET);
        return sheet_e2e::run(args, dir.path());
    }

    static inline e2e::Scratch* built_[4] = {};
    static inline std::string problem_;
    e2e::Scratch dir;
};

TEST_P(JoinedLevels, TheTabletopMapIsOneDungeonWalledAllRound) {
    sheet_e2e::Ran ran = sheet({"-f", "uvtt", "--grid", std::to_string(GRID), "DLEV1.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::ifstream in(dir / "DLEV1.dd2vtt");
    const nlohmann::json map = nlohmann::json::parse(in);
    const double w = map["resolution"]["map_size"]["x"];
    const double h = map["resolution"]["map_size"]["y"];
    sight::Walls passable(w, h); // the lines of sight: every portal opened
    sight::Walls closed(w, h);   // and the portals too
    for (const auto& line : map["line_of_sight"]) {
        std::vector<sight::P> points;
        for (const auto& p : line) {
            points.push_back({p["x"], p["y"]});
            EXPECT_GE(points.back().x, 0);
            EXPECT_LE(points.back().x, w);
            EXPECT_GE(points.back().y, 0);
            EXPECT_LE(points.back().y, h);
        }
        passable.add_line(points);
        closed.add_line(points);
    }
    for (const auto& portal : map["portals"])
        closed.add({{portal["bounds"][0]["x"], portal["bounds"][0]["y"]},
                    {portal["bounds"][1]["x"], portal["bounds"][1]["y"]}});
    gsize length = 0;
    guchar* bytes = g_base64_decode(map["image"].get<std::string>().c_str(), &length);
    const Pixels image = Pixels::from_bytes(std::string(reinterpret_cast<char*>(bytes), length));
    g_free(bytes);
    ASSERT_TRUE(image.ok());
    auto shade = [&](sight::P p) {
        return shade_of(image.at(std::clamp(static_cast<int>(p.x * GRID), 0, image.width() - 1),
                                 std::clamp(static_cast<int>(p.y * GRID), 0, image.height() - 1)));
    };
    const sight::Probes probes(w, h);
    // Probes clear of every line, where a pixel cannot be part of a wall's edge.
    auto clear = [&](sight::P p) { return closed.nearest(p, 0.35) >= 0.35; };
    int start = -1;
    for (int k = 0; k < static_cast<int>(probes.size()) && start < 0; ++k) {
        const sight::P p = probes.at(k % probes.cols, k / probes.cols);
        if (clear(p) && shade(p) == Shade::floor) start = k;
    }
    ASSERT_GE(start, 0);
    const std::vector<bool> reached =
        sight::walk(passable, probes, start % probes.cols, start / probes.cols);
    int floor = 0;
    for (int j = 0; j < probes.rows; ++j) {
        for (int i = 0; i < probes.cols; ++i) {
            const sight::P p = probes.at(i, j);
            const bool walked = reached[probes.index(i, j)];
            if (clear(p)) {
                // Floor may carry a door's or the entrance's colour; rock and water never.
                const Shade seen = shade(p);
                floor += seen == Shade::floor;
                if (seen == Shade::floor) {
                    ASSERT_TRUE(walked) << "(" << p.x << ", " << p.y << ") is not reached";
                }
                if (walked) {
                    ASSERT_TRUE(seen != Shade::rock && seen != Shade::water)
                        << "the walk reaches " << sheet_e2e::shade_name(seen) << " at (" << p.x
                        << ", " << p.y << ")";
                }
            }
            // Nothing the walk reaches opens past the map's edge.
            if (!walked) continue;
            const sight::P beyond[] = {
                {-0.05, p.y}, {w + 0.05, p.y}, {p.x, -0.05}, {p.x, h + 0.05}};
            for (const sight::P& out : beyond) {
                if (std::hypot(out.x - p.x, out.y - p.y) > 0.6) continue;
                EXPECT_TRUE(closed.blocks(p, out))
                    << "(" << p.x << ", " << p.y << ") opens past the map's edge";
            }
        }
    }
    EXPECT_GT(floor, 500);
}

TEST_P(JoinedLevels, ThePdfNamesTheEntranceTheJoinsAndEveryRoomsExits) {
    sheet_e2e::Ran ran = sheet({"DLEV1.MOD"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string text = sheet_e2e::pdf_text(dir / "DLEV1.pdf");
    const std::string first = sheet_e2e::pdf_text(dir / "DLEV1.pdf", 1);
    EXPECT_NE(first.find("Suggested passage"), std::string::npos);
    EXPECT_NE(first.find("Entrance"), std::string::npos);
    EXPECT_NE(text.find("Entrance and joins"), std::string::npos);
    EXPECT_NE(text.find("Entrance the "), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("J1: from "), std::string::npos);
    const std::string module = built().read("DLEV1.MOD");
    static const std::regex heading("\r\nRoom [0-9]+\r\n");
    const auto rooms = std::distance(std::sregex_iterator(module.begin(), module.end(), heading),
                                     std::sregex_iterator());
    ASSERT_GT(rooms, 0);
    static const std::regex exits("(^|\n)Exits ");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), exits),
                            std::sregex_iterator()),
              rooms);
}

std::string size_name(const ::testing::TestParamInfo<int>& info) {
    static const char* const NAMES[] = {"", "small", "medium", "large"};
    return NAMES[info.param];
}

INSTANTIATE_TEST_SUITE_P(Sizes, JoinedLevels, ::testing::Values(1, 2, 3), size_name);

std::string digest(const std::string& bytes) {
    gchar* sum = g_compute_checksum_for_data(
        G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string text = sum;
    g_free(sum);
    return text;
}

// The small level of the fixtures, made with --joins=none at the old default grid, gives the
// files the sheet made before it planned joins. The digests were taken of those files (the PDF
// without its CreationDate line and with its creator's version left out); a change meant to
// alter the pictures takes them anew, with vorlantic-sheet --joins=none --grid 20 -f FORMAT
// small.mod and sha256sum.
TEST(SheetJoinsNone, MakesTheFilesOfBefore) {
    e2e::Scratch dir;
    std::ifstream in(std::string(VORLANTIC_SOURCE_DIR) + "/tests/fixtures/sheet/small.mod",
                     std::ios::binary);
    dir.write("small.mod", std::string(std::istreambuf_iterator<char>(in), {}));
    const std::pair<const char*, const char*> files[] = {
        {"svg", "fd0e60d07ad6267cbd37a550306256465a46aa8fc36459102d3126fcc7111429"},
        {"png", "bbf60eac5d6bf06a6d3e8cbf3e592c95b6f9280b01834e4bf2586dc7e8ff4363"},
        {"pdf", "f100a5e995b205d9de416e98b9c31941df3af9381b121521eb92718f9dc34bc9"},
    };
    for (const auto& [format, sum] : files) {
        SCOPED_TRACE(format);
        // One format a run: an SVG names its surfaces by a count that threads would share.
        sheet_e2e::Ran ran = sheet_e2e::run(
            {SHEET, "--joins=none", "--grid", "20", "-f", format, "small.mod"}, dir.path());
        ASSERT_EQ(ran.status, 0) << ran.err;
        std::string bytes = dir.read(std::string("small.") + format);
        bytes = std::regex_replace(bytes, std::regex("[^\n]*/CreationDate[^\n]*\n"), "");
        bytes = std::regex_replace(bytes, std::regex("vorlantic-sheet [0-9.]+"), "vorlantic-sheet");
        EXPECT_EQ(digest(bytes), sum);
    }
}

} // namespace
