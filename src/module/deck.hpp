// SPDX-License-Identifier: MIT
// Which entry of a table a pick takes. Without --fresh each pick is a roll of its own; with it a
// level deals each table's entries like a shuffled deck, none twice until all have come, the
// deck shuffled as it is dealt by one roll of the level's generator a card, so a seed still
// rebuilds the same level.
#pragma once

#include <string>

namespace mod {

// The entry, 1 to entries, that the next pick from the table takes.
long long pick_entry(const std::string& table, long long entries);
// Every table's deck whole again, for a new level.
void new_decks();

} // namespace mod
