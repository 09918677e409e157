// SPDX-License-Identifier: MIT
// The key's words for the joins: the entrance, the stairs, the list of joins and each room's
// exits ("north door; east secret door; south passage (to J3)").
#pragma once

#include "sheet/draw/key.hpp"
#include "sheet/plan/plan.hpp"

#include <string>
#include <utility>
#include <vector>

namespace sheet {

// Paragraphs of the key's part on the joins, each a bold label and its text.
std::vector<std::pair<std::string, std::string>>
guide_paragraphs(const Level& level, const Guide& guide, JoinMode mode);

// The list of joins, two to a row, in text of size points, width points wide.
std::vector<Piece> join_rows(cairo_t* cr, const Guide& guide, double size, double width);

// One join in the list: "J1: from room 3 to the passage east of room 5, 6 squares".
std::string join_text(const JoinEntry& join);

// A room's exits, as the words after "Exits".
std::string exits_text(const RoomExits& exits);

} // namespace sheet
