// SPDX-License-Identifier: MIT
#include "sheet/draw/entry_text.hpp"

#include <algorithm>
#include <map>

namespace sheet {

// Builds the wording of room entries: lists of strings become one line of text, and monster names
// become glosses looked up in the level. The room and roaming lists share one helper, which drops
// repeats.
std::string joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // Testing the text and not the position keeps skipped lines from leaving a separator: "a",
        // "", "b" with ", " gives "a, b".
        if (!text.empty()) text += between;
        text += line;
    }
    return text;
}

std::string counted(const std::vector<std::string>& items) {
    std::vector<std::string> order;
    std::map<std::string, int> count;
    for (const std::string& item : items) {
        if (item.empty()) continue;
        // The count is 0 only at the first meeting, so order holds each item once; the map alone
        // would sort them by name. Items "rags", "bones", "rags" give "rags (×2); bones".
        if (count[item]++ == 0) order.push_back(item);
    }
    std::string text;
    for (const std::string& item : order) {
        if (!text.empty()) text += "; ";
        text += item;
        if (count[item] > 1) text += " (\u00d7" + std::to_string(count[item]) + ")";
    }
    return text;
}

namespace {

void gloss(const Level& level, const std::string& name, std::vector<Gloss>& glosses) {
    auto found = level.glosses.find(name);
    if (found == level.glosses.end()) return;
    auto same = [&](const Gloss& told) { return told.first == name; };
    if (std::none_of(glosses.begin(), glosses.end(), same)) glosses.push_back(*found);
}

} // namespace

std::vector<Gloss> room_glosses(const Level& level, const Room& room) {
    std::vector<Gloss> glosses;
    for (const Monster& monster : room.monsters)
        gloss(level, monster.name, glosses);
    return glosses;
}

std::vector<Gloss> roaming_glosses(const Level& level) {
    std::vector<Gloss> glosses;
    for (const Roamer& roamer : level.roaming)
        gloss(level, roamer.name, glosses);
    return glosses;
}

} // namespace sheet
