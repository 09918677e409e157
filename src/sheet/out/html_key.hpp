// SPDX-License-Identifier: MIT
// The module as the web page's key: the gamemaster's note, the roaming monsters, and an entry
// for each room (its heading, which shows the room on the map, then its description, exits,
// monsters with their damage boxes, treasure, trap, contents and stairs), each part written by a
// function of its own.
#pragma once

#include "sheet/plan/plan.hpp"
#include "sheet/read/level.hpp"

#include <string>
#include <string_view>

namespace sheet {

// The key's markup. ids begins every id it makes ("" on a page of one level); depth is the
// level of its top headings (2 on a page of one level); stairs says where the stairs lead (a
// book's levels), empty for the module's own words.
std::string key_markup(const Level& level, const Plan& plan, std::string_view ids, int depth,
                       std::string_view stairs = {});

} // namespace sheet
