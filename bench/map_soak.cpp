// SPDX-License-Identifier: MIT
// Soak of the map generator: builds many maps of each size through the library and checks every
// one against the map rules (the same checker as the map tests). Reports how many maps needed the
// last-cell mend. Not part of the tests: bench/soak.sh runs it.
//   map_soak [maps per size, default 10000]
#include "map/generator.hpp"
#include "map/state.hpp"
#include "map_support.hpp"
#include "platform/console_memory.hpp"
#include "platform/random.hpp"
#include "program/state.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int grid_at(int row, int col) {
    return map::MAP[row][col];
}

} // namespace

int main(int argc, char** argv) {
    long maps = argc > 1 ? std::atol(argv[1]) : 10000;
    platform::MemoryConsole screen;
    platform::set_console(&screen);
    int failed = 0;
    for (int size : {8, 16, 24}) {
        long mended_maps = 0;
        long rooms = 0;
        for (long n = 1; n <= maps; ++n) {
            map::reset();
            program::size = static_cast<program::dos_int>(size);
            program::room = 1;
            platform::seed_random(static_cast<std::uint32_t>(n * 7919 + size));
            map::create_map();
            int mends = 0;
            std::string faults = map_support::map_faults(grid_at, size, mends);
            if (!faults.empty()) {
                std::printf("size %d, map %ld: %s\n", size, n, faults.c_str());
                ++failed;
            }
            mended_maps += mends > 0;
            rooms += program::room - 1;
        }
        std::printf("size %2d: %ld maps checked, %ld needed the last-cell mend (%.2f%%), "
                    "%.1f rooms a map\n",
                    size, maps, mended_maps,
                    100.0 * static_cast<double>(mended_maps) / static_cast<double>(maps),
                    static_cast<double>(rooms) / static_cast<double>(maps));
    }
    std::printf(failed == 0 ? "every map keeps the rules\n" : "%d maps break the rules\n", failed);
    return failed == 0 ? 0 : 1;
}
