// SPDX-License-Identifier: MIT
#include "sheet/plan/openings.hpp"

namespace sheet {

using dlev::EdgeKind;
using dlev::Side;

// Reads a cell's side off its tile's floor outline: the first edge on that side that is neither
// wall nor bar decides, so a tile without floor is closed all round. across names the side a
// neighbour turns to the same boundary, and leaves none as none.
Opening opening_at(const Cell& cell, Side side) {
    const dlev::TileShape& shape = dlev::tile_shape(cell.tile);
    const std::span<const dlev::Vertex> ring = shape.floor;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const EdgeKind kind = ring[k].next;
        if (kind == EdgeKind::wall || kind == EdgeKind::bar) continue;
        if (dlev::side_of(ring[k].at, ring[(k + 1) % ring.size()].at) != side) continue;
        if (cell.secret && side == shape.secret_side) return Opening::secret;
        return kind == EdgeKind::door ? Opening::door : Opening::open;
    }
    return Opening::closed;
}

Side across(Side side) {
    switch (side) {
    case Side::top:
        return Side::bottom;
    case Side::bottom:
        return Side::top;
    case Side::left:
        return Side::right;
    case Side::right:
        return Side::left;
    case Side::none:
        break;
    }
    return Side::none;
}

} // namespace sheet
