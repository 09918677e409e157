// SPDX-License-Identifier: MIT
#include "sheet/read/glosses.hpp"

#include "sheet/read/text.hpp"

namespace sheet {

// Collects names and their glosses from a monster table's text, then copies into a level the ones
// its monsters need. read_glosses skips everything up to and including the first line that starts
// with "@", then splits each later line at its first ": ". attach_glosses looks names up exactly
// as spelled.
void read_glosses(std::string_view table, Glosses& glosses) {
    bool remarks = false;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!remarks) {
            remarks = !line.empty() && line.front() == '@';
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos) continue;
        const std::string name = clean_text(trim(line.substr(0, colon)));
        // Later colons stay in the gloss: "Ogre: slow: strong" gives "slow: strong" for Ogre.
        const std::string gloss = clean_text(trim(line.substr(colon + 2)));
        if (!name.empty() && !gloss.empty()) glosses.emplace(name, gloss);
    }
}

void attach_glosses(Level& level, const Glosses& glosses) {
    auto take = [&](const std::string& name) {
        auto found = glosses.find(name);
        // A monster met twice is no trouble: insert leaves an entry already there alone.
        if (found != glosses.end()) level.glosses.insert(*found);
    };
    for (const Roamer& roamer : level.roaming)
        take(roamer.name);
    for (const Room& room : level.rooms)
        for (const Monster& monster : room.monsters)
            take(monster.name);
}

} // namespace sheet
