// SPDX-License-Identifier: MIT
#include "platform/graphics/memory.hpp"

namespace platform {

// Records what is done to the screen: opening and closing are counted, and show replaces the
// stored picture.
void MemoryGraphics::open(int driver, int mode) {
    open_ = true;
    ++opens_;
    driver_ = driver;
    mode_ = mode;
}

void MemoryGraphics::show(const Canvas& canvas) {
    picture_ = canvas;
}

void MemoryGraphics::close() {
    open_ = false;
    ++closes_;
}

} // namespace platform
