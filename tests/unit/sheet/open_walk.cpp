// SPDX-License-Identifier: MIT
#include "open_walk.hpp"

#include <algorithm>
#include <cmath>

namespace sheet_test {
namespace {

// Floor is inside an odd number of the plan's floor outlines: a join's outline may hold rock.
// Each outline is looked up by the tiles its box covers.
class FloorIndex {
  public:
    // The tiles are 8 units a side, so a plan 64 by 32 gets 8 columns and 32 cells, which makes 4
    // rows. The count of cells comes out as whole rows of cols_ only when the plan's sides are
    // multiples of 8.
    explicit FloorIndex(const sheet::Plan& plan)
        : cols_(static_cast<int>(plan.width / 8)),
          cells_(static_cast<std::size_t>(plan.width * plan.height / 64)) {
        for (const sheet::Polyline& floor : plan.floors) {
            std::vector<sight::P> outline;
            // The box starts inside out so that the first point sets all four sides. An outline
            // without points leaves it so, and the loops below then put it in no tile.
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (sheet::Point q : floor) {
                outline.push_back({q.x, q.y});
                x0 = std::min(x0, q.x);
                y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x);
                y1 = std::max(y1, q.y);
            }
            outlines_.push_back(std::move(outline));
            // An outline that touches the plan's far edge would name a tile past the last: in a
            // plan 32 high, y1 = 32 gives row 4, held back to 3. Only the upper end is held back,
            // so outlines must not start at negative tiles.
            for (int cy = static_cast<int>(y0 / 8);
                 cy <= std::min(static_cast<int>(y1 / 8), rows() - 1); ++cy)
                for (int cx = static_cast<int>(x0 / 8);
                     cx <= std::min(static_cast<int>(x1 / 8), cols_ - 1); ++cx)
                    cells_[static_cast<std::size_t>(cy * cols_ + cx)].push_back(outlines_.size() -
                                                                                1);
        }
    }
    // The point must lie within the plan, since its tile is looked up unchecked. A tile lists an
    // outline at most once, so each one round the point flips the answer once: inside two, the
    // point is not floor.
    bool floor(sight::P p) const {
        bool in = false;
        for (std::size_t k : cells_[static_cast<std::size_t>(static_cast<int>(p.y / 8) * cols_ +
                                                             static_cast<int>(p.x / 8))])
            if (sight::inside(p, outlines_[k])) in = !in;
        return in;
    }

  private:
    int rows() const { return static_cast<int>(cells_.size()) / cols_; }
    int cols_;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::vector<sight::P>> outlines_;
};

} // namespace

sight::Walls plan_walls(const sheet::Plan& plan, bool doors_closed) {
    sight::Walls walls(plan.width, plan.height);
    for (const sheet::Polyline& wall : plan.walls) {
        std::vector<sight::P> line;
        for (sheet::Point p : wall)
            line.push_back({p.x, p.y});
        walls.add_line(line);
    }
    for (const sheet::Segment& bar : plan.bars)
        walls.add({{bar.a.x, bar.a.y}, {bar.b.x, bar.b.y}});
    if (doors_closed)
        for (const sheet::Door& door : plan.doors)
            walls.add({{door.span.a.x, door.span.a.y}, {door.span.b.x, door.span.b.y}});
    return walls;
}

Walked walk_open_plan(const sheet::Plan& plan) {
    Walked out;
    const sight::Walls walls = plan_walls(plan, false);
    const sight::Probes probes(plan.width, plan.height);
    const FloorIndex floors(plan);
    // The floor probe nearest a square inside the entrance's passage.
    const sheet::Entrance& entrance = *plan.entrance;
    // One unit back from the entrance, against the way it faces. The plan must have an entrance,
    // as it is dereferenced unchecked.
    const sight::P inside{entrance.at.x - sheet::dx_of(entrance.facing),
                          entrance.at.y - sheet::dy_of(entrance.facing)};
    int start_i = -1, start_j = -1;
    double best = 1e9;
    for (int j = 0; j < probes.rows; ++j)
        for (int i = 0; i < probes.cols; ++i) {
            const sight::P p = probes.at(i, j);
            const double d = std::hypot(p.x - inside.x, p.y - inside.y);
            // The distance is tested first, which spares the outline lookup for probes no nearer
            // than the best. Of equally near probes the first in row order stays.
            if (d < best && floors.floor(p)) {
                best = d;
                start_i = i;
                start_j = j;
            }
        }
    // With no floor probe at all, best is still 1e9 and the start still -1, so returning here
    // keeps that start from the walk.
    out.started = best < 1.5;
    if (!out.started) return out;
    const std::vector<bool> reached = sight::walk(walls, probes, start_i, start_j);
    for (int j = 0; j < probes.rows; ++j)
        for (int i = 0; i < probes.cols; ++i) {
            const sight::P p = probes.at(i, j);
            const bool is_floor = floors.floor(p);
            const bool walked = reached[probes.index(i, j)];
            out.floor += is_floor;
            // The count goes up only when both tests before it hold, and its old value of 0 marks
            // the first such probe in row order.
            if (is_floor && !walked && out.unreached++ == 0) out.first_unreached = p;
            if (!is_floor && walked && out.strayed++ == 0) out.first_strayed = p;
        }
    return out;
}

} // namespace sheet_test
