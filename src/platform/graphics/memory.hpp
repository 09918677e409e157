// SPDX-License-Identifier: MIT
// An in-memory graphics screen: a chosen adapter, and the picture as last shown, for tests.
#pragma once

#include "platform/graphics/graphics.hpp"

namespace platform {

class MemoryGraphics : public GraphicsScreen {
  public:
    // adapter: what detection finds (DETECT: nothing to draw on).
    explicit MemoryGraphics(int adapter = VGA) : adapter_(adapter) {}

    int detect() override { return adapter_; }
    void open(int driver, int mode) override;
    void show(const Canvas& canvas) override;
    void close() override;

    bool is_open() const { return open_; }
    int opens() const { return opens_; }
    int closes() const { return closes_; }
    int driver() const { return driver_; }
    int mode() const { return mode_; }
    // The picture as it was last shown, kept after closing and reopening.
    const Canvas& picture() const { return picture_; }

  private:
    int adapter_;
    bool open_ = false;
    int opens_ = 0;
    int closes_ = 0;
    int driver_ = DETECT;
    int mode_ = 0;
    Canvas picture_;
};

} // namespace platform
