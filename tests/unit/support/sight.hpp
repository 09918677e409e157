// SPDX-License-Identifier: MIT
// Sight and walking on a map's walls, as a player's token would meet them on a virtual tabletop:
// lines of sight as segments in map squares, a ray cast through them, and a walk between
// neighbouring probe points that never crosses one. Shared by the unit tests of the plan and
// the end-to-end tests of the tabletop file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <vector>

namespace sight {

struct P {
    double x = 0;
    double y = 0;
};

struct Seg {
    P a;
    P b;
};

inline double cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True when the segments meet, touching included.
inline bool meet(const Seg& s, const Seg& t) {
    auto box = [](double p, double q, double r, double s2) {
        return std::max(std::min(p, q), std::min(r, s2)) <=
               std::min(std::max(p, q), std::max(r, s2)) + 1e-12;
    };
    if (!box(s.a.x, s.b.x, t.a.x, t.b.x) || !box(s.a.y, s.b.y, t.a.y, t.b.y)) return false;
    double d1 = cross(s.a, s.b, t.a);
    double d2 = cross(s.a, s.b, t.b);
    double d3 = cross(t.a, t.b, s.a);
    double d4 = cross(t.a, t.b, s.b);
    return d1 * d2 <= 1e-12 && d3 * d4 <= 1e-12;
}

inline double distance(P p, const Seg& s) {
    double dx = s.b.x - s.a.x;
    double dy = s.b.y - s.a.y;
    double length = dx * dx + dy * dy;
    double t = length == 0 ? 0 : ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// Segments in buckets of a few squares, so a short move meets only the walls near it.
class Walls {
  public:
    Walls(double width, double height) : cols_(bucket(width) + 1), rows_(bucket(height) + 1) {
        buckets_.resize(static_cast<std::size_t>(cols_ * rows_));
    }
    void add(const Seg& s) {
        const std::size_t id = segs_.size();
        segs_.push_back(s);
        Range r = range(s.a, s.b, 0);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                buckets_[static_cast<std::size_t>(y * cols_ + x)].push_back(id);
    }
    void add_line(const std::vector<P>& line) {
        for (std::size_t k = 1; k < line.size(); ++k)
            add({line[k - 1], line[k]});
    }
    bool blocks(P from, P to) const {
        Range r = range(from, to, 0);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                for (std::size_t id : buckets_[static_cast<std::size_t>(y * cols_ + x)])
                    if (meet({from, to}, segs_[id])) return true;
        return false;
    }
    // The distance from p to the nearest wall, or within when none is nearer.
    double nearest(P p, double within) const {
        double best = within;
        Range r = range(p, p, within);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                for (std::size_t id : buckets_[static_cast<std::size_t>(y * cols_ + x)])
                    best = std::min(best, distance(p, segs_[id]));
        return best;
    }
    // How far a ray from p in direction (dx, dy) (a unit vector) goes before it meets a wall,
    // in steps of step, up to limit.
    double reach(P p, double dx, double dy, double step, double limit) const {
        P at = p;
        for (double t = step; t <= limit; t += step) {
            P next{p.x + dx * t, p.y + dy * t};
            if (blocks(at, next)) return t - step;
            at = next;
        }
        return limit;
    }
    const std::vector<Seg>& segments() const { return segs_; }

  private:
    static constexpr double BUCKET = 4;
    struct Range {
        int x0, x1, y0, y1;
    };
    static int bucket(double v) { return static_cast<int>(std::floor(v / BUCKET)); }
    Range range(P a, P b, double grow) const {
        return {std::clamp(bucket(std::min(a.x, b.x) - grow), 0, cols_ - 1),
                std::clamp(bucket(std::max(a.x, b.x) + grow), 0, cols_ - 1),
                std::clamp(bucket(std::min(a.y, b.y) - grow), 0, rows_ - 1),
                std::clamp(bucket(std::max(a.y, b.y) + grow), 0, rows_ - 1)};
    }

    int cols_;
    int rows_;
    std::vector<Seg> segs_;
    std::vector<std::vector<std::size_t>> buckets_;
};

// Probe points half a square apart, set off the lines that walls and doors follow (whole and
// half squares and their diagonals), so no probe lies on a wall.
struct Probes {
    static constexpr double STEP = 0.5;
    int cols;
    int rows;
    Probes(double width, double height)
        : cols(static_cast<int>(width / STEP)), rows(static_cast<int>(height / STEP)) {}
    P at(int i, int j) const { return {i * STEP + 0.1, j * STEP + 0.2}; }
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(j * cols + i); }
    std::size_t size() const { return static_cast<std::size_t>(cols * rows); }
};

// The probes reached from (i, j) by steps to any of the eight neighbours that cross no wall.
inline std::vector<bool> walk(const Walls& walls, const Probes& probes, int i, int j) {
    std::vector<bool> reached(probes.size(), false);
    std::deque<std::pair<int, int>> queue{{i, j}};
    reached[probes.index(i, j)] = true;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx;
                int ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= probes.cols ||
                    ny >= probes.rows)
                    continue;
                std::size_t n = probes.index(nx, ny);
                if (reached[n] || walls.blocks(probes.at(x, y), probes.at(nx, ny))) continue;
                reached[n] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return reached;
}

// True when p lies inside the closed outline.
inline bool inside(P p, const std::vector<P>& outline) {
    bool in = false;
    for (std::size_t k = 0, l = outline.size() - 1; k < outline.size(); l = k++) {
        const P& a = outline[k];
        const P& b = outline[l];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

} // namespace sight
