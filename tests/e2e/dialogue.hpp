// SPDX-License-Identifier: MIT
// The program's own dialogue, driven through the harness: the menu and the questions each
// dungeon level asks, so a test can get past them to what it is about.
#pragma once

#include "harness.hpp"

#include <string>

namespace e2e {

// The program's own texts the tests wait for or look for.
constexpr const char* LEVELS_PROMPT = "How many levels to this dungeon-";
constexpr const char* PAPER_PROMPT = "Please align printer paper and press RETURN";
constexpr const char* TITLE_PROMPT = "Press any key to start";
constexpr const char* DONE = "Vorlantic Quennick is done";
constexpr const char* STOPPED = ": the program stopped. Files already written are kept.";
inline const std::string CUT_LINE = std::string(29, '*') + "CUT HERE" + std::string(28, '*');

// True once the whole menu is on the screen. A screen shown before it (the title) is ended
// with a key the menu drops: no tone, no redraw.
bool wait_menu(Terminal& term);

// Past the menu with the keys given, then levels as the reply to the levels prompt. True once
// the reply is typed; false when the menu or the prompt never showed.
bool ask_levels(Terminal& term, const std::string& keys, int levels);

// True once dungeon level n's question shows; false when the bound passed or the program ended
// without showing it.
bool wait_question(Terminal& term, int n, std::chrono::milliseconds bound = WAIT_BOUND);

// Answers the questions of up to levels dungeon levels, in order, until the program ends: the
// character level with reply (not empty) and ENTER and, with printer output, the paper
// alignment. A level that never asks (the program ended first) is not waited for. True when
// the program has ended.
bool finish_levels(Terminal& term, int levels, const std::string& reply = "1");

} // namespace e2e
