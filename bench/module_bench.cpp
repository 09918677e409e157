// SPDX-License-Identifier: MIT
// The cost of one level's module for a large map, and how a pick's cost grows with the size
// of its table (every pick reads its table afresh from the start).
#include "bench_scratch.hpp"
#include "module/table_file.hpp"
#include "module/writer.hpp"
#include "module/writers.hpp"
#include "platform/console_memory.hpp"
#include "platform/printer_device.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"
#include "platform/text_file.hpp"
#include "program/state.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The largest map holds about 130 rooms.
constexpr program::dos_int LARGE_MAP_ROOMS = 130;

using bench_support::Scratch;

// The name is relative, so a Scratch must already exist for the file to land in its directory. The
// temporary stream closes at the end of the statement, and a pick that follows finds the whole
// text.
void write_table(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// One level's module on disk or on paper; the argument is the character level.
void level_module(benchmark::State& state, bool on_paper) {
    Scratch scratch;
    scratch.use_fixture_tables();
    // Set after the Scratch is made, because its constructor resets the program's state.
    program::pron = on_paper ? 1 : 0;
    program::dsk = on_paper ? 0 : 1;
    program::flname = on_paper ? "DLEV" : "DLEV1.MOD";
    const std::string reply = std::to_string(state.range(0)) + "\r";
    std::uint32_t seed = 1;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (on_paper)
            scratch.paper.begin_job(1);
        else
            platform::create_text_file(program::flname);
        // Keys that the last module left unread would otherwise answer this one's questions.
        while (scratch.screen.keys_left() > 0)
            scratch.screen.read_key();
        // The paper run gets one more return: for level 7 the keys are "7\r\r", on disk "7\r".
        scratch.screen.push_keys(on_paper ? reply + "\r" : reply);
        // The counter stands one past the last room, so 131 means 130 rooms.
        program::room = LARGE_MAP_ROOMS + 1;
        // Seeds run 1, 2, 3 and so on, so the modules vary within a run but the same sequence
        // comes back in the next.
        platform::seed_random(seed++);
        mod::interior();
        bytes += on_paper ? scratch.paper.current().size() : fs::file_size(program::flname);
    }
    state.counters["rooms"] = LARGE_MAP_ROOMS;
    state.counters["bytes_per_module"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_LevelModuleOnDisk(benchmark::State& state) {
    level_module(state, false);
}
void BM_LevelModuleOnPaper(benchmark::State& state) {
    level_module(state, true);
}
// The arguments are character levels, one low and one high.
BENCHMARK(BM_LevelModuleOnDisk)->Arg(7)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelModuleOnPaper)->Arg(7)->Arg(40)->Unit(benchmark::kMillisecond);

// Picks alone, nothing written: the reading cost of a table of state.range(0) entries.
void BM_LinePick(benchmark::State& state) {
    Scratch scratch;
    std::string text;
    for (long long n = 0; n < state.range(0); ++n)
        text += "A magic item of some power, number " + std::to_string(n) + "\r\n";
    // Written once before the timed loop, so only the picks are measured; the "@" line closes the
    // table.
    write_table("magic1.tbl", text + "@\r\n");
    for (auto _ : state)
        mod::table_c("magic1.tbl", 1);
    // Gives the library the number of entries against which Complexity(oN) fits the times to a
    // straight line.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinePick)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_BlockPick(benchmark::State& state) {
    Scratch scratch;
    // Unlike the line table, this one has a heading first, and a "*" line closes the heading and
    // each two-line entry.
    std::string text = "Room traps, two lines each.\r\n*\r\n";
    for (long long n = 0; n < state.range(0); ++n)
        text += "A trap of some cunning, number " + std::to_string(n) +
                "\r\nwhich springs when the door opens.\r\n*\r\n";
    write_table("trap.tbl", text + "@\r\n");
    for (auto _ : state)
        mod::trap();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BlockPick)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_MonsterPick(benchmark::State& state) {
    Scratch scratch;
    std::string text;
    // An entry takes four lines, a name and three numbers, so 100 monsters make 400 lines before
    // the "@".
    for (long long n = 0; n < state.range(0); ++n)
        text += "Monster number " + std::to_string(n) + "\r\n5\r\n3\r\n4\r\n";
    write_table("level1.tbl", text + "@\r\n");
    // Uses the returned monster, so that the compiler cannot drop the result as unneeded.
    for (auto _ : state)
        benchmark::DoNotOptimize(mod::pick_monster("level1.tbl"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MonsterPick)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace
