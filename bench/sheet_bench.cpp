// SPDX-License-Identifier: MIT
// What a sheet of the large level in the fixtures costs, step by step and format by format:
// reading the file, the plan, the joins, each format made into memory, and one band of the PNG
// drawn without encoding it. With VORLANTIC_LARGEST naming a level's file (bench/sheet_memory.sh
// builds the largest legal one), the reading of that file, with all its text and with what the
// map shows. bench/sheet_run.sh times the real program and measures its memory.
#include "sheet/draw/picture.hpp"
#include "sheet/out/pdf.hpp"
#include "sheet/out/png.hpp"
#include "sheet/out/svg.hpp"
#include "sheet/out/uvtt.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/reader.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>

namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VORLANTIC_FIXTURES) + "/sheet/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string& large_bytes() {
    static const std::string bytes = fixture("large.mod");
    return bytes;
}

const sheet::Level& large_level() {
    static const sheet::Level level = sheet::read_level(large_bytes(), "large.mod");
    return level;
}

const sheet::Plan& large_plan() {
    static const sheet::Plan plan = sheet::make_plan(large_level(), false);
    return plan;
}

constexpr int GRID = 20;
const sheet::Paper A4{"a4", 595.276, 841.890};

// Bytes made, for the counters.
struct Counted {
    std::size_t bytes = 0;
    sheet::Sink sink() {
        return [this](const char*, std::size_t n) { bytes += n; };
    }
};

void BM_ReadLevel(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::read_level(large_bytes(), "large.mod"));
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
    const std::string path = std::string(VORLANTIC_FIXTURES) + "/sheet/large.mod";
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::read_level_file(path));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// The argument: 1 keeps all the module's text (for the PDF), 0 what the map shows.
void BM_ReadLargest(benchmark::State& state) {
    const char* path = std::getenv("VORLANTIC_LARGEST");
    if (path == nullptr) {
        state.SkipWithError("VORLANTIC_LARGEST names no file");
        return;
    }
    const sheet::Detail detail = state.range(0) != 0 ? sheet::Detail::all : sheet::Detail::map;
    std::size_t rooms = 0;
    for (auto _ : state)
        rooms = sheet::read_level_file(path, detail).rooms.size();
    state.counters["rooms"] = static_cast<double>(rooms);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::ifstream(path, std::ios::ate).tellg()));
}
BENCHMARK(BM_ReadLargest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Plan(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::make_plan(large_level(), false));
}
BENCHMARK(BM_Plan)->Unit(benchmark::kMillisecond);

// The shortest passage through the rock from one region to another, found the slow way: a
// walk of its own for each pair, over the same points and doorways the joins take.
int slow_distance(const sheet::Terrain& t, int from, int to) {
    for (const sheet::SharedWall& wall : sheet::shared_walls(t))
        if ((wall.from == from && wall.to == to) || (wall.from == to && wall.to == from)) return 0;
    const int width = t.width + 1;
    std::vector<int> distance(static_cast<std::size_t>(width * (t.height + 1)), -1);
    std::deque<sheet::Lattice> queue;
    int best = -1;
    auto arrive = [&](sheet::Lattice p, int length) {
        for (sheet::Way way : sheet::WAYS)
            if (t.doorway(sheet::moved(p, way), sheet::opposite(way)) == to &&
                (best < 0 || length + 1 < best))
                best = length + 1;
    };
    for (const auto& [q, way] : t.doorways[static_cast<std::size_t>(from)]) {
        const sheet::Lattice p = sheet::moved(q, way);
        if (t.doorway(p, sheet::opposite(way)) == to) best = 1;
        auto& d = distance[static_cast<std::size_t>(p.y * width + p.x)];
        if (t.free(p) && d < 0) {
            d = 1;
            queue.push_back(p);
        }
    }
    while (!queue.empty()) {
        const sheet::Lattice p = queue.front();
        queue.pop_front();
        const int length = distance[static_cast<std::size_t>(p.y * width + p.x)];
        if (best >= 0 && length >= best) break;
        arrive(p, length);
        for (sheet::Way way : sheet::WAYS) {
            const sheet::Lattice next = sheet::moved(p, way);
            auto& d = distance[static_cast<std::size_t>(next.y * width + next.x)];
            if (!t.free(next) || d >= 0) continue;
            d = length + 1;
            queue.push_back(next);
        }
    }
    return best;
}

// The exact minimum spanning tree over every pair of regions' shortest rock passage
// (Kruskal's): the least total length any joins could have.
int exact_tree_length(const sheet::JoinPlan& plan) {
    const int count = plan.regions.count;
    struct Edge {
        int length, a, b;
    };
    std::vector<Edge> edges;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (int d = slow_distance(plan.terrain, a, b); d >= 0) edges.push_back({d, a, b});
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.length < y.length; });
    std::vector<int> parent(static_cast<std::size_t>(count));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int v) {
        while (parent[static_cast<std::size_t>(v)] != v)
            v = parent[static_cast<std::size_t>(v)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
        return v;
    };
    int total = 0;
    for (const Edge& e : edges) {
        const int ra = root(e.a), rb = root(e.b);
        if (ra == rb) continue;
        parent[static_cast<std::size_t>(ra)] = rb;
        total += e.length;
    }
    return total;
}

// Planning the joins of the large level, with what they come to: the regions, the joins, their
// total length in squares, and that length against the exact tree's.
void BM_PlanJoins(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::plan_joins(large_level().map));
    const sheet::JoinPlan plan = sheet::plan_joins(large_level().map);
    int length = 0;
    for (const sheet::Join& join : plan.joins)
        length += join.length();
    const int exact = exact_tree_length(plan);
    state.counters["regions"] = plan.regions.count;
    state.counters["joins"] = static_cast<double>(plan.joins.size());
    state.counters["length"] = length;
    state.counters["exact_length"] = exact;
    state.counters["ratio"] = exact > 0 ? static_cast<double>(length) / exact : 1.0;
}
BENCHMARK(BM_PlanJoins)->Unit(benchmark::kMillisecond);

// Planning the joins of a small level where one region is reached only by a doorway one square
// wide: what looking past the joins as wide as the map's passages adds.
void BM_PlanJoinsNarrow(benchmark::State& state) {
    static const sheet::Level level =
        sheet::read_level(fixture("unreached_small.mod"), "unreached_small.mod");
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::plan_joins(level.map));
    const sheet::JoinPlan plan = sheet::plan_joins(level.map);
    state.counters["regions"] = plan.regions.count;
    state.counters["joins"] = static_cast<double>(plan.joins.size());
    state.counters["narrow"] =
        static_cast<double>(std::count_if(plan.joins.begin(), plan.joins.end(),
                                          [](const sheet::Join& join) { return join.width == 1; }));
}
BENCHMARK(BM_PlanJoinsNarrow)->Unit(benchmark::kMillisecond);

// The plan with its joins opened, as the tabletop map takes it.
void BM_PlanOpened(benchmark::State& state) {
    const sheet::JoinPlan joins = sheet::plan_joins(large_level().map);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::make_plan(
            large_level(), sheet::Copy{false, false, sheet::JoinMode::open}, joins));
}
BENCHMARK(BM_PlanOpened)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    Counted out;
    for (auto _ : state)
        sheet::write_pdf(large_level(), large_plan(), A4, out.sink());
    state.counters["bytes"] =
        static_cast<double>(out.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

void BM_Svg(benchmark::State& state) {
    Counted out;
    const sheet::PictureLayout layout = sheet::raster_layout(large_level(), large_plan(), GRID);
    for (auto _ : state)
        sheet::write_svg(
            layout.width, layout.height,
            [&](cairo_t* cr) { draw_picture(cr, large_level(), large_plan(), layout); },
            out.sink());
    state.counters["bytes"] =
        static_cast<double>(out.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Svg)->Unit(benchmark::kMillisecond);

// The argument is the grid.
void BM_Png(benchmark::State& state) {
    Counted out;
    const int grid = static_cast<int>(state.range(0));
    const sheet::PictureLayout layout = sheet::raster_layout(large_level(), large_plan(), grid);
    for (auto _ : state)
        sheet::write_png(
            static_cast<int>(layout.width), static_cast<int>(layout.height),
            [&](cairo_t* cr) { draw_picture(cr, large_level(), large_plan(), layout); },
            out.sink());
    state.counters["bytes"] =
        static_cast<double>(out.bytes) / static_cast<double>(state.iterations());
    state.counters["pixels"] = layout.width * layout.height;
}
BENCHMARK(BM_Png)->Arg(10)->Arg(GRID)->Arg(40)->Unit(benchmark::kMillisecond);

// The picture drawn band by band as the PNG is, without libpng.
void BM_PngDrawingOnly(benchmark::State& state) {
    const sheet::PictureLayout layout = sheet::raster_layout(large_level(), large_plan(), GRID);
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    const int rows = static_cast<int>(sheet::BAND_BYTES / (static_cast<std::size_t>(width) * 4));
    cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, rows);
    for (auto _ : state) {
        for (int first = 0; first < height; first += rows) {
            cairo_t* cr = cairo_create(band);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_translate(cr, 0, -first);
            draw_picture(cr, large_level(), large_plan(), layout);
            cairo_destroy(cr);
        }
        cairo_surface_flush(band);
    }
    cairo_surface_destroy(band);
}
BENCHMARK(BM_PngDrawingOnly)->Unit(benchmark::kMillisecond);

void BM_Uvtt(benchmark::State& state) {
    const sheet::Plan& plan = large_plan();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string png;
        sheet::write_png(
            static_cast<int>(plan.width) * GRID, static_cast<int>(plan.height) * GRID,
            [&](cairo_t* cr) {
                cairo_scale(cr, GRID, GRID);
                draw_map(cr, plan);
            },
            [&](const char* b, std::size_t n) { png.append(b, n); });
        bytes += sheet::uvtt_json(plan, GRID, png).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Uvtt)->Unit(benchmark::kMillisecond);

} // namespace
