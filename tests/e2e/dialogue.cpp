// SPDX-License-Identifier: MIT
#include "dialogue.hpp"

namespace e2e {
namespace {

constexpr int LEVEL_ROW = 5;
// The menu's lines are drawn last, this one the last of them.
constexpr const char* MENU_LAST_LINE = "5=print to disk";
constexpr const char* PASSING_KEY = " ";

std::string level_heading(int level) {
    return "    Dungeon level-" + std::to_string(level);
}

} // namespace

bool wait_menu(Terminal& term) {
    auto menu_drawn = [&] { return term.shows(MENU_LAST_LINE); };
    if (!term.wait_until([&] { return menu_drawn() || !term.blank(); })) return false;
    // Whatever shows first (the title screen), a key pending ends it and is the menu's first,
    // so the key sent is one the menu drops.
    if (!menu_drawn()) term.send(PASSING_KEY);
    return term.wait_until(menu_drawn);
}

bool ask_levels(Terminal& term, const std::string& keys, int levels) {
    if (!wait_menu(term)) return false;
    term.send(keys);
    if (!term.wait_for_text(LEVELS_PROMPT)) return false;
    term.send(std::to_string(levels) + std::string(ENTER));
    return true;
}

bool wait_question(Terminal& term, int n, std::chrono::milliseconds bound) {
    std::string heading = level_heading(n);
    return term.wait_until([&] { return term.row_text(LEVEL_ROW) == heading; }, bound);
}

bool finish_levels(Terminal& term, int levels, const std::string& reply) {
    for (int level = 1; level <= levels; ++level) {
        std::string heading = level_heading(level);
        if (!term.wait_until(
                [&] { return !term.running() || term.row_text(LEVEL_ROW) == heading; }))
            return false;
        if (!term.running()) break;
        term.send(reply);
        term.send(ENTER);
        std::string next = level_heading(level + 1);
        if (!term.wait_until([&] {
                return !term.running() || term.shows(PAPER_PROMPT) ||
                       (level < levels && term.row_text(LEVEL_ROW) == next);
            }))
            return false;
        // The key that ends the paper wait is taken; the next question waits for its reply.
        if (term.running() && term.shows(PAPER_PROMPT)) term.send(ENTER);
    }
    return term.wait_exit();
}

} // namespace e2e
