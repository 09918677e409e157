// SPDX-License-Identifier: MIT
#include "dlev/layout.hpp"

namespace dlev {

std::optional<SecretMark> secret_mark(int tile) {
    // The opening spans squares 3..5 of its side: art positions 4 and 5.
    constexpr int first = static_cast<int>(OPENING_FROM) + 1;
    if (tile < 1 || tile > TILE_COUNT) return std::nullopt;
    switch (tile_shape(tile).secret_side) {
    case Side::top:
        return SecretMark{1, first, 1, first + 1};
    case Side::bottom:
        return SecretMark{ART_ROWS, first, ART_ROWS, first + 1};
    case Side::left:
        return SecretMark{first, 1, first + 1, 1};
    case Side::right:
        return SecretMark{first, ART_WIDTH, first + 1, ART_WIDTH};
    case Side::none:
        break;
    }
    return std::nullopt;
}

} // namespace dlev
