// SPDX-License-Identifier: MIT
// The key's pages: blocks placed from the top of each page down; a block that does not fit
// below the last goes to a new page whole, unless it is longer than a page, which then breaks
// between pieces and goes on under its heading again. Each piece is drawn as soon as its place
// is known, so no more than a page of pieces is ever held, whatever the module's size.
#pragma once

#include "sheet/draw/key.hpp"

#include <vector>

namespace sheet {

// What is done with the pages as they are laid out; nothing, when they are only counted.
class PageDrawer {
  public:
    virtual ~PageDrawer() = default;
    // The block begins at y of the current page.
    virtual void block_at(const KeyBlock& block, double y) = 0;
    virtual void draw(const Piece& piece, double y) = 0;
    virtual void end_page() = 0;
};

class KeyPages final : public KeyReader {
  public:
    // Pieces go from top to bottom of each page; drawer may be nullptr.
    KeyPages(double top, double bottom, PageDrawer* drawer);

    void begin_block(KeyBlock block) override;
    void piece(Piece piece) override;
    void end_block() override;
    // Ends the last page; returns how many there are (none for a key without blocks).
    int finish();

  private:
    void new_page();
    void place(const Piece& piece);
    // A long block's pending pieces, all of them or all but a first whose follower is unknown.
    void place_long(bool all);

    double top_;
    double bottom_;
    PageDrawer* drawer_;
    int pages_ = 0; // begun, each when its first piece is placed
    double y_;
    bool page_empty_ = true;
    KeyBlock block_;
    std::vector<Piece> pending_;
    double pending_height_ = 0;
    bool long_ = false;  // the block is longer than a page
    bool begun_ = false; // its first piece is placed
};

} // namespace sheet
