// SPDX-License-Identifier: MIT
#include "sheet/draw/entry_text.hpp"

#include <map>

namespace sheet {

std::string joined(const std::vector<std::string>& lines, const char* between) {
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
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

} // namespace sheet
