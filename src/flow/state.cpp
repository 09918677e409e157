// SPDX-License-Identifier: MIT
#include "flow/state.hpp"

namespace flow {

dos_int size = 8;
dos_int pron = 0;
dos_int dsk = 0;
dos_int room = 1;
dos_int max_room = 1;
dos_int level = 0;
dos_int sdunlevel = 1;
dos_int edunlevel = 1;
std::string flname = "DLEV";
std::uint32_t run_seed = 0;
int GraphDriver = 0;
int GraphMode = 0;
int ErrorCode = 0;

// Each value repeats the initializer above, so these variables start a further run as they started
// the first; a default changed in one place must be changed in both.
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
    GraphDriver = 0;
    GraphMode = 0;
    ErrorCode = 0;
}

} // namespace flow
