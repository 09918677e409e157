// SPDX-License-Identifier: MIT
// The program-wide state the driver owns and every subsystem reads. "int" here is the
// dialogue's 16-bit signed integer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace program {

using dos_int = std::int16_t;

extern dos_int size;       // map rows: 8, 16 or 24
extern dos_int pron;       // 1 = output goes to the printer
extern dos_int dsk;        // 1 = output goes to the module file
extern dos_int room;       // 1 + rooms placed so far on this level's map: the next room's number
extern dos_int max_room;   // number the next room label on the printed map receives
extern dos_int level;      // monster level of the current dungeon level
extern dos_int sdunlevel;  // number of the dungeon level being built
extern dos_int edunlevel;  // number of dungeon levels to build
extern std::string flname; // current module file: "DLEV", or DLEV<n>.MOD's path with disk output
extern std::uint32_t run_seed; // the seed every seeding of the run is mixed from
extern int GraphDriver;        // graphics driver detected at start-up (0 asks for detection)
extern int GraphMode;          // graphics mode chosen for it
extern int ErrorCode;          // result of the graphics start-up
// False: the command line gave every answer, and no title, menu, tone or prompt is shown.
extern bool dialogue;
// Without the dialogue, the character level of each dungeon level, the last one repeated.
extern std::vector<dos_int> character_levels;
// True: within a level no table entry is picked twice while its table has others left.
extern bool fresh;

// Restores the start-up values (tests).
void reset();

} // namespace program
