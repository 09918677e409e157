// SPDX-License-Identifier: MIT
// The module of a whole run, end to end: after the map, the header and roaming monsters, one
// entry for every room the map numbers, in the module file's forms on disk and in the printer's
// forms on paper.
#include "harness.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::Options;
using e2e::Terminal;

const std::string ENTER(e2e::ENTER);
const std::string CUT_LINE = std::string(29, '*') + "CUT HERE" + std::string(28, '*') + "\r\n";
const std::string HEADER_RULE = std::string(56, '=') + "\r\n";

// The room numbers printed on the map, in the order they stand; the tile art holds no digits
// of its own.
std::vector<int> map_numbers(const std::string& map) {
    std::vector<int> numbers;
    std::smatch found;
    std::string rest = map;
    static const std::regex number("[0-9]+");
    while (std::regex_search(rest, found, number)) {
        numbers.push_back(std::stoi(found.str()));
        rest = found.suffix();
    }
    return numbers;
}

// The numbers of the room headings ("Room n" after an empty line, then "----"). On paper the
// line before may end in the bare line feed of a table line.
std::vector<int> room_headings(const std::string& module) {
    std::vector<int> numbers;
    static const std::regex heading("\n\r\nRoom ([0-9]+)\r\n----\r\n");
    for (auto at = std::sregex_iterator(module.begin(), module.end(), heading);
         at != std::sregex_iterator(); ++at)
        numbers.push_back(std::stoi((*at)[1].str()));
    return numbers;
}

// Runs the program through one level with the character level 7; true when it ended.
bool run_one_level(Terminal& t, const std::string& menu_keys, bool on_paper) {
    auto menu_drawn = [&] { return t.shows("5=print to disk"); };
    if (!t.wait_until([&] { return menu_drawn() || !t.screen_text().empty(); })) return false;
    // A screen before the menu (the title) ends with a key the menu drops.
    if (!menu_drawn()) t.send(" ");
    if (!t.wait_until(menu_drawn)) return false;
    t.send(menu_keys);
    if (!t.wait_for_text("How many levels to this dungeon-")) return false;
    t.send("1" + ENTER);
    if (!t.wait_until([&] { return t.row_text(5) == "    Dungeon level-1"; })) return false;
    t.send("7" + ENTER);
    if (on_paper) {
        if (!t.wait_for_text("Please align printer paper and press RETURN")) return false;
        t.send(ENTER);
    }
    return t.wait_exit();
}

struct Output {
    const char* name;
    std::string menu_keys;
    const char* file;
    // Texts only this output's forms hold.
    std::vector<std::string> forms;
};

const Output OUTPUTS[] = {
    {"disk, small map",
     "56",
     "DLEV1.MOD",
     {"                         LEVEL 1\r\n\r\n\r\n",
      "        For characters of level 7 or higher\r\n\r\n\r\n",
      "starting position as an entrance.  Also make any modifications\r\n"}},
    {"disk, large map",
     "356",
     "DLEV1.MOD",
     {"                         LEVEL 1\r\n\r\n\r\n",
      "        For characters of level 7 or higher\r\n\r\n\r\n"}},
    {"printer",
     "6",
     "DLEV1.PRN",
     {"                          LEVEL 1\r\n\r\n\r\n",
      "                  For characters of level 7 or higher\r\n\r\n\r\n",
      "starting position as an entrance.  Also make any modifications to\r\n"}},
};

TEST(ModuleRun, RoomEntriesMatchTheRoomsOnTheMap) {
    for (const Output& output : OUTPUTS) {
        SCOPED_TRACE(output.name);
        e2e::Scratch dir;
        dir.copy_tables();
        Terminal t(Options(dir.path()));
        bool on_paper = output.file == std::string("DLEV1.PRN");
        ASSERT_TRUE(run_one_level(t, output.menu_keys, on_paper)) << t.dump();
        EXPECT_EQ(t.exit_code(), 1) << t.dump();

        std::string bytes = dir.read(output.file);
        std::size_t header = bytes.find(HEADER_RULE);
        ASSERT_NE(header, std::string::npos);
        ASSERT_NE(bytes.find(CUT_LINE), std::string::npos);
        ASSERT_LT(bytes.find(CUT_LINE), header);
        std::string module = bytes.substr(header);
        for (const std::string& form : output.forms)
            EXPECT_NE(module.find(form), std::string::npos) << form;

        std::vector<int> on_map = map_numbers(bytes.substr(0, header));
        ASSERT_FALSE(on_map.empty()) << "a map without rooms";
        for (std::size_t at = 0; at < on_map.size(); ++at)
            ASSERT_EQ(on_map[at], static_cast<int>(at + 1)) << "map numbers out of order";
        EXPECT_EQ(room_headings(module), on_map);

        // Six roaming monsters before the first room, in this output's form.
        std::size_t first_room = module.find("\r\nRoom 1\r\n");
        ASSERT_NE(first_room, std::string::npos);
        std::string roaming = module.substr(0, first_room);
        const std::regex entry(on_paper ? "\n     AR:-?[0-9]+  AD:-?[0-9]+\r\n"
                                        : "\r\n     AR:-?[0-9]+   AD:-?[0-9]+\r\n");
        EXPECT_EQ(std::distance(std::sregex_iterator(roaming.begin(), roaming.end(), entry),
                                std::sregex_iterator()),
                  6)
            << roaming;
        // Every room holds more than its heading.
        std::vector<int> headings = room_headings(module);
        for (int room : headings) {
            std::string heading = "\r\nRoom " + std::to_string(room) + "\r\n----\r\n";
            std::size_t body = module.find(heading) + heading.size();
            EXPECT_LT(body, module.size());
            EXPECT_NE(module.substr(body, 2), "\r\n") << "Room " << room;
        }
    }
}

} // namespace
