// SPDX-License-Identifier: MIT
#include "sheet/out/pages.hpp"

namespace sheet {

// Blocks are laid down the page by holding their pieces in pending_ until it is known whether the
// block is longer than a page. begin_block clears that state, piece collects, and end_block places
// a short block whole, while place_long places a long one as its pieces arrive. Without a drawer
// the same steps run, so counting and drawing break pages alike; finish comes last.
KeyPages::KeyPages(double top, double bottom, PageDrawer* drawer)
    : top_(top), bottom_(bottom), drawer_(drawer), y_(top) {}

void KeyPages::begin_block(KeyBlock block) {
    block_ = std::move(block);
    pending_.clear();
    pending_height_ = 0;
    long_ = false;
    begun_ = false;
}

void KeyPages::piece(Piece piece) {
    pending_.push_back(std::move(piece));
    if (!long_) {
        pending_height_ += pending_.back().height;
        if (pending_height_ <= bottom_ - top_) return;
        long_ = true;
    }
    place_long(false);
}

void KeyPages::end_block() {
    if (long_) {
        place_long(true);
    } else if (!pending_.empty()) {
        // An empty page takes the block without a break, so no blank page is made.
        if (y_ + pending_height_ > bottom_ && !page_empty_) new_page();
        if (drawer_ != nullptr) drawer_->block_at(block_, y_);
        for (const Piece& piece : pending_)
            place(piece);
    }
    pending_.clear();
}

int KeyPages::finish() {
    if (drawer_ != nullptr && pages_ > 0) drawer_->end_page();
    return pages_;
}

void KeyPages::new_page() {
    if (drawer_ != nullptr) drawer_->end_page();
    ++pages_;
    y_ = top_;
    page_empty_ = true;
}

void KeyPages::place(const Piece& piece) {
    if (pages_ == 0) pages_ = 1;
    if (drawer_ != nullptr) drawer_->draw(piece, y_);
    y_ += piece.height;
    page_empty_ = false;
}

void KeyPages::place_long(bool all) {
    std::size_t k = 0;
    for (; k < pending_.size(); ++k) {
        const bool first = !begun_;
        const bool follower = k + 1 < pending_.size();
        // A lone first piece waits until its follower's height is known; end_block passes all, as
        // no follower will come.
        if (first && !follower && !all) break;
        // A heading is never left alone at the foot of a page.
        const double need = pending_[k].height + (first && follower ? pending_[k + 1].height : 0);
        if (y_ + need > bottom_ && !page_empty_) {
            new_page();
            if (!first && block_.continued) place(block_.continued());
        }
        if (first && drawer_ != nullptr) drawer_->block_at(block_, y_);
        place(pending_[k]);
        begun_ = true;
    }
    // Only a first piece still waiting for its follower can be left.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(k));
}

} // namespace sheet
