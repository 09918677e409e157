// SPDX-License-Identifier: MIT
// The key's pages: a block kept whole where it fits, moved to a new page whole where it does not
// fit below the last, broken between pieces under its heading again when it is longer than a
// page, a heading never left alone at a page's foot; each piece handed to the drawer as it is
// placed, and counting the pages alone gives the number drawing them gives.
#include "sheet/out/pages.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sheet::KeyBlock;
using sheet::KeyPages;
using sheet::Piece;

constexpr double TOP = 10;
constexpr double BOTTOM = 110; // a page holds 100

// What the drawer saw: "p1 y10 note.0" for the first piece of the block "note" at y 10 of page 1,
// "p2 begins room-3 y10" where a block begins.
struct Drawn final : sheet::PageDrawer {
    int page = 1;
    std::vector<std::string> seen;
    void block_at(const KeyBlock& block, double y) override {
        seen.push_back("p" + std::to_string(page) + " begins " + block.anchor + " y" +
                       std::to_string(static_cast<int>(y)));
    }
    void draw(const Piece& piece, double y) override {
        seen.push_back("p" + std::to_string(page) + " y" + std::to_string(static_cast<int>(y)) +
                       " " + piece.link);
    }
    void end_page() override { ++page; }
};

// Blocks by the heights of their pieces; a piece's link names it ("b1.0"), which the drawer's
// lines show.
int lay_out(const std::vector<std::vector<double>>& blocks, sheet::PageDrawer* drawer) {
    KeyPages pages(TOP, BOTTOM, drawer);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::string name = "b" + std::to_string(b + 1);
        pages.begin_block({name, name, "", [name] {
                               Piece heading(5, {});
                               heading.link = name + " continued";
                               return heading;
                           }});
        for (std::size_t k = 0; k < blocks[b].size(); ++k) {
            Piece piece(blocks[b][k], {});
            piece.link = name + "." + std::to_string(k);
            pages.piece(std::move(piece));
        }
        pages.end_block();
    }
    return pages.finish();
}

TEST(sheet_pages, BlocksArePlacedWholeOrBrokenUnderTheirHeadingAgain) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> blocks;
        std::vector<std::string> seen;
        int pages;
    };
    const Case cases[] = {
        {"no blocks, no page", {}, {}, 0},
        {"two blocks on one page",
         {{20, 30}, {40}},
         {"p1 begins b1 y10", "p1 y10 b1.0", "p1 y30 b1.1", "p1 begins b2 y60", "p1 y60 b2.0"},
         1},
        {"a block that does not fit below the last goes to the next page whole",
         {{60}, {30, 20}},
         {"p1 begins b1 y10", "p1 y10 b1.0", "p2 begins b2 y10", "p2 y10 b2.0", "p2 y40 b2.1"},
         2},
        {"a block of exactly a page fits an empty page",
         {{100}},
         {"p1 begins b1 y10", "p1 y10 b1.0"},
         1},
        {"a block longer than a page begins below the last and goes on under its heading",
         {{50}, {10, 40, 40, 40}},
         {"p1 begins b1 y10", "p1 y10 b1.0", "p1 begins b2 y60", "p1 y60 b2.0", "p1 y70 b2.1",
          "p2 y10 b2 continued", "p2 y15 b2.2", "p2 y55 b2.3"},
         2},
        {"its heading is never left alone at the foot of a page",
         {{95}, {4, 60, 60}},
         {"p1 begins b1 y10", "p1 y10 b1.0", "p2 begins b2 y10", "p2 y10 b2.0", "p2 y14 b2.1",
          "p3 y10 b2 continued", "p3 y15 b2.2"},
         3},
        {"a single piece longer than a page stands alone on its page",
         {{10}, {150}, {10}},
         {"p1 begins b1 y10", "p1 y10 b1.0", "p2 begins b2 y10", "p2 y10 b2.0", "p3 begins b3 y10",
          "p3 y10 b3.0"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn drawn;
        EXPECT_EQ(lay_out(c.blocks, &drawn), c.pages);
        EXPECT_EQ(drawn.seen, c.seen);
        EXPECT_EQ(drawn.page - 1, c.pages) << "every page is ended once";
        EXPECT_EQ(lay_out(c.blocks, nullptr), c.pages) << "counting alone";
    }
}

// A block of thousands of pieces is drawn while it is being made: the drawer has seen a page's
// worth of them before the block ends.
TEST(sheet_pages, ALongBlockIsDrawnAsItComesNotHeldWhole) {
    Drawn drawn;
    KeyPages pages(TOP, BOTTOM, &drawn);
    pages.begin_block({"long", "long", "", {}});
    for (int k = 0; k < 5000; ++k)
        pages.piece(Piece(10, {}));
    EXPECT_GE(drawn.seen.size(), 4990u);
    EXPECT_GE(drawn.page, 499);
    pages.end_block();
    EXPECT_EQ(pages.finish(), 500);
}

} // namespace
