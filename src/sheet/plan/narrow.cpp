// SPDX-License-Identifier: MIT
#include "sheet/plan/narrow.hpp"

#include <algorithm>
#include <limits>
#include <queue>

namespace sheet {
namespace {

// Each square costs BEND, each bend one more: the shortest routes first, the fewest bends among
// them.
constexpr long BEND = 1024;
// Marks a state or region not yet reached; real costs are smaller, so the first one found replaces
// it.
constexpr long NONE = std::numeric_limits<long>::max();

// The cheapest step found so far onto a region's floor. Floor squares are not states of the
// search, so the way of this last step is kept here.
struct Arrival {
    long cost = NONE;
    std::size_t last = 0; // the state of the last square before the floor
    Way way = Way::north; // the step from it onto the floor
};

// Dijkstra over (square, way of arrival, bends so far), from every square a join may take in
// front of the floor of region from. With at_most_one, a route bends once at most.
class Search {
  public:
    // The size of cost_ is one past the last state and stands for "no parent". The fields must
    // stay declared in the order layers_, cost_, parent_, since each is sized from those before
    // it.
    Search(const Terrain& t, int count, int from, bool at_most_one)
        : t_(t), from_(from), layers_(at_most_one ? 2 : 1),
          cost_(static_cast<std::size_t>(t.width * t.height * 4 * layers_), NONE),
          parent_(cost_.size(), cost_.size()), arrivals_(static_cast<std::size_t>(count)) {}

    // Must run before route_to. Each start square already costs one BEND, and its way of arrival
    // is the way the route leaves the floor, so leaving is no bend.
    void run() {
        for (int y = 0; y < t_.height; ++y)
            for (int x = 0; x < t_.width; ++x)
                if (t_.region_at(x, y) == from_)
                    for (Way way : WAYS)
                        if (!t_.barred(x, y, way) && t_.cuttable(x + dx_of(way), y + dy_of(way)))
                            relax(state({x + dx_of(way), y + dy_of(way)}, way, 0), BEND,
                                  cost_.size());
        while (!queue_.empty()) {
            const auto [paid, at] = queue_.top();
            queue_.pop();
            // relax pushes a state again when it gets cheaper, so a dearer entry left in the queue
            // is dropped here.
            if (paid != cost_[at]) continue;
            const Lattice s = square_of(at);
            const Way came = way_of(at);
            for (Way way : WAYS) {
                if (way == opposite(came)) continue;
                const bool bend = way != came;
                // With two layers, layer 1 means the one bend is spent, and a second would give
                // layer 2 and is refused. With one layer, bends are only paid for.
                const int layer = layers_ == 1 ? 0 : layer_of(at) + (bend ? 1 : 0);
                if (layer >= layers_) continue;
                const long step = paid + (bend ? 1 : 0);
                const Lattice next = moved(s, way);
                const int region = t_.region_at(next.x, next.y);
                if (region >= 0) {
                    // The step onto floor adds no BEND, as the length counts only squares cut.
                    if (region != from_ && !t_.barred(s.x, s.y, way)) arrive(region, step, at, way);
                    // Floor is not searched further, so no route runs through a region.
                    continue;
                }
                if (t_.cuttable(next.x, next.y)) relax(state(next, way, layer), step + BEND, at);
            }
        }
    }

    std::optional<Route> route_to(int region) const {
        const Arrival& a = arrivals_[static_cast<std::size_t>(region)];
        if (a.cost == NONE) return std::nullopt;
        std::vector<std::size_t> chain;
        // Walks back from the last square cut to a start square, whose parent is the end mark.
        for (std::size_t at = a.last; at != cost_.size(); at = parent_[at])
            chain.push_back(at);
        std::reverse(chain.begin(), chain.end());
        Route route;
        route.width = 1;
        // Three squares with one bend cost 3 * 1024 + 1 = 3073, which gives length 3 and bends 1.
        // This holds while a route has fewer than 1024 bends.
        route.length = static_cast<int>(a.cost / BEND);
        route.bends = static_cast<int>(a.cost % BEND);
        route.leaves = way_of(chain.front());
        route.enters = opposite(a.way);
        route.line.push_back(moved(square_of(chain.front()), route.leaves, -1));
        // A state holds the way its square was entered, so a change in the next state means the
        // line turns at this square.
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
            if (way_of(chain[k]) != way_of(chain[k + 1])) route.line.push_back(square_of(chain[k]));
        // A turn on the step onto the floor shows only in the arrival, not in the chain.
        if (way_of(chain.back()) != a.way) route.line.push_back(square_of(chain.back()));
        route.line.push_back(moved(square_of(chain.back()), a.way));
        return route;
    }

  private:
    // Packs square, way and layer into one index. At width 10 with two layers, square (3, 2), way
    // 1, layer 1 gives (23 * 4 + 1) * 2 + 1 = 187; the three functions below undo it.
    std::size_t state(Lattice s, Way way, int layer) const {
        return (static_cast<std::size_t>(s.y * t_.width + s.x) * 4 +
                static_cast<std::size_t>(way)) *
                   static_cast<std::size_t>(layers_) +
               static_cast<std::size_t>(layer);
    }
    Lattice square_of(std::size_t at) const {
        const auto k = static_cast<int>(at / static_cast<std::size_t>(layers_ * 4));
        return {k % t_.width, k / t_.width};
    }
    Way way_of(std::size_t at) const {
        return static_cast<Way>(at / static_cast<std::size_t>(layers_) % 4);
    }
    int layer_of(std::size_t at) const {
        return static_cast<int>(at % static_cast<std::size_t>(layers_));
    }

    void relax(std::size_t at, long cost, std::size_t parent) {
        // On equal cost the first path found stays.
        if (cost >= cost_[at]) return;
        cost_[at] = cost;
        parent_[at] = parent;
        queue_.push({cost, at});
    }
    void arrive(int region, long cost, std::size_t last, Way way) {
        Arrival& a = arrivals_[static_cast<std::size_t>(region)];
        if (cost < a.cost) a = {cost, last, way};
    }

    const Terrain& t_;
    int from_;
    // Separate layers keep a dearer unbent path alive beside a cheaper bent one to the same square
    // and way, as only the unbent one may still turn.
    int layers_;
    std::vector<long> cost_;
    std::vector<std::size_t> parent_;
    std::vector<Arrival> arrivals_;
    using Entry = std::pair<long, std::size_t>;
    // Cheapest first, and the lower state index among equals, so the order is the same in every
    // run.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
};

// Doorways of no length: a floor square of from beside one of another region's, no bar
// between them.
std::vector<std::optional<Route>> doorways_alone(const Terrain& t, int count, int from) {
    std::vector<std::optional<Route>> out(static_cast<std::size_t>(count));
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            if (t.region_at(x, y) != from) continue;
            for (Way way : WAYS) {
                const Lattice there = moved({x, y}, way);
                const int to = t.region_at(there.x, there.y);
                if (to < 0 || to == from || t.barred(x, y, way)) continue;
                std::optional<Route>& kept = out[static_cast<std::size_t>(to)];
                // The first such pair in row order is kept. Its line holds the two floor squares,
                // one step apart, which Join::length counts as 0.
                if (!kept) kept = Route{0, 0, {{x, y}, there}, way, opposite(way), 1};
            }
        }
    }
    return out;
}

} // namespace

// For each region a shared doorway wins, then a route of at most one bend, even where one with
// more bends is shorter. The entry of from itself stays empty, as do those of regions not reached.
std::vector<std::optional<Route>> narrow_routes(const Terrain& t, int count, int from) {
    std::vector<std::optional<Route>> out = doorways_alone(t, count, from);
    Search straight(t, count, from, true);
    straight.run();
    std::optional<Search> any;
    for (int to = 0; to < count; ++to) {
        std::optional<Route>& best = out[static_cast<std::size_t>(to)];
        if (best || to == from) continue;
        best = straight.route_to(to);
        if (best) continue;
        // The search without a bend limit runs once, when a region first needs it, and serves the
        // later ones too.
        if (!any) {
            any.emplace(t, count, from, false);
            any->run();
        }
        best = any->route_to(to);
    }
    return out;
}

} // namespace sheet
