// SPDX-License-Identifier: MIT
// The sheet's module reader on arbitrary text after a whole map: it must never crash, hang or
// refuse (the map is whole, so whatever follows is read around), and what it reads must hold
// together: each room once, the numbers it names within the file, the same rooms and warnings
// whether it keeps every text or only what the map shows.
#include "dlev/layout.hpp"
#include "sheet/read/reader.hpp"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// A small map with a room tile in every other cell of rows 2 to 4, numbered in printing order
// (the left strip, then the right), as the builder writes it.
const std::string& map_text() {
    static const std::string text = [] {
        constexpr int ROOM_TILE = 12;
        std::string out;
        int number = 0;
        for (int first : {1, 1 + dlev::STRIP_TILES}) {
            for (int r = 1; r <= 8; ++r) {
                std::string rows[dlev::ART_ROWS];
                for (int c = first; c < first + dlev::STRIP_TILES; ++c) {
                    const bool room = r >= 2 && r <= 4 && (r + c) % 2 == 0;
                    const std::string digits = room ? std::to_string(++number) : "";
                    for (int a = 1; a <= dlev::ART_ROWS; ++a) {
                        std::string art(dlev::art(room ? ROOM_TILE : dlev::FILL_TILE, a));
                        if (room && a == dlev::NUMBER_ROW)
                            art.replace(dlev::NUMBER_FIELD - 1, digits.size(), digits);
                        rows[a - 1] += art;
                    }
                }
                for (const std::string& row : rows)
                    out += row + "\r\n";
            }
            if (first == 1) out += std::string(dlev::CUT_LINE) + "\r\n";
        }
        return out;
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = map_text() + std::string(reinterpret_cast<const char*>(data), size);
    sheet::Level all, shown;
    try {
        all = sheet::read_level(bytes, "DLEV1.MOD", sheet::Detail::all);
        shown = sheet::read_level(bytes, "DLEV1.MOD", sheet::Detail::map);
    } catch (const sheet::ReadError&) {
        std::abort(); // the map is whole: nothing after it may refuse the file
    }
    const int lines = static_cast<int>(sheet::split_lines(bytes).size());
    std::set<int> numbers;
    for (const sheet::Room& room : all.rooms) {
        if (room.number < 1 || !numbers.insert(room.number).second) std::abort();
        if (room.line < 1 || room.line > lines || all.room(room.number) != &room) std::abort();
    }
    for (const sheet::Warning& warning : all.warnings)
        if (warning.line < 0 || warning.line > lines || warning.text.empty()) std::abort();
    if (shown.rooms.size() != all.rooms.size() || shown.warnings.size() != all.warnings.size())
        std::abort();
    for (std::size_t k = 0; k < all.rooms.size(); ++k)
        if (shown.rooms[k].number != all.rooms[k].number ||
            shown.rooms[k].stairs != all.rooms[k].stairs)
            std::abort();
    if (shown.incomplete != all.incomplete || shown.header != all.header) std::abort();
    return 0;
}
