// SPDX-License-Identifier: MIT
// A party's walk over a level's plan with its joins opened: from the floor inside the entrance
// through every gap in the walls and bars (doors open), to tell which floor it never reaches and
// what else it wanders into. The joins' tests and the joins' soak (bench/) share it.
#pragma once

#include "sheet/plan/plan.hpp"
#include "support/sight.hpp"

namespace sheet_test {

struct Walked {
    bool started = false; // a floor probe lies within a square and a half of the entrance
    int floor = 0;        // probes on floor
    int unreached = 0;    // floor the walk never reaches
    int strayed = 0;      // probes off the floor that it reaches
    sight::P first_unreached;
    sight::P first_strayed;
};

// The plan's walls and bars as lines of sight, its doors too where they are closed.
sight::Walls plan_walls(const sheet::Plan& plan, bool doors_closed);

// Walks the plan from its entrance; the plan needs one.
Walked walk_open_plan(const sheet::Plan& plan);

} // namespace sheet_test
