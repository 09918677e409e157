// SPDX-License-Identifier: MIT
// The cost of building a map of each size with the status line written for every draw (on the
// in-memory console), and of printing a map to its module file.
#include "bench_scratch.hpp"
#include "map/generator.hpp"
#include "map/printout.hpp"
#include "map/state.hpp"
#include "platform/console_memory.hpp"
#include "platform/random.hpp"
#include "platform/text_file.hpp"
#include "program/state.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using bench_support::Scratch;

void BM_create_map(benchmark::State& state) {
    Scratch scratch;
    program::size = static_cast<program::dos_int>(state.range(0));
    std::uint32_t seed = 1;
    long rooms = 0;
    long writes_before = scratch.screen.writes();
    for (auto _ : state) {
        program::room = 1;
        platform::seed_random(seed++);
        map::create_map();
        rooms += program::room - 1;
    }
    auto maps = static_cast<double>(state.iterations());
    state.counters["rooms"] = static_cast<double>(rooms) / maps;
    // Characters written at the status line: about 18 per draw.
    state.counters["console_chars"] =
        static_cast<double>(scratch.screen.writes() - writes_before) / maps;
}
BENCHMARK(BM_create_map)->Arg(8)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_print_map_to_file(benchmark::State& state) {
    Scratch scratch;
    program::size = static_cast<program::dos_int>(state.range(0));
    program::dsk = 1;
    program::flname = "DLEV1.MOD";
    platform::seed_random(1);
    map::create_map();
    for (auto _ : state) {
        state.PauseTiming();
        platform::create_text_file(program::flname);
        state.ResumeTiming();
        program::max_room = 1;
        map::print_map();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(program::flname)));
}
BENCHMARK(BM_print_map_to_file)->Arg(8)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
