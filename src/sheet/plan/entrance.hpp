// SPDX-License-Identifier: MIT
// The entrance the sheet suggests: the end of a passage of the largest region, the one that
// lies nearest the map's edge, looking out of its passage.
#pragma once

#include "sheet/plan/joins.hpp"

#include <optional>

namespace sheet {

std::optional<Entrance> find_entrance(const LevelMap& map, const Regions& regions,
                                      const Terrain& terrain);

} // namespace sheet
