// SPDX-License-Identifier: MIT
#include "program/state.hpp"

namespace program {

dos_int size;
dos_int pron;
dos_int dsk;
dos_int room;
dos_int max_room;
dos_int level;
dos_int sdunlevel;
dos_int edunlevel;
std::string flname;
std::uint32_t run_seed;
bool dialogue;
std::vector<dos_int> character_levels;
bool fresh;
int GraphDriver;
int GraphMode;
int ErrorCode;

void reset() {
    size = 8;
    pron = 0;
    dsk = 0;
    room = 1;
    max_room = 1;
    level = 0;
    sdunlevel = 1;
    edunlevel = 1;
    flname = "DLEV";
    run_seed = 0;
    dialogue = true;
    character_levels.clear();
    fresh = false;
    GraphDriver = 0;
    GraphMode = 0;
    ErrorCode = 0;
}

namespace {

// The run starts from the values a test resets to, written only above.
const bool started = (reset(), true);

} // namespace

} // namespace program
