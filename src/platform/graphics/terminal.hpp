// SPDX-License-Identifier: MIT
// The graphics screen on the terminal the console is on: the picture drawn in braille cells
// at the terminal's real size, the adapter told by what the terminal can show.
#pragma once

#include "platform/console.hpp"
#include "platform/graphics/graphics.hpp"

namespace platform {

// The adapter a terminal stands for: 16 or more colours in a UTF-8 locale is VGA, 8 colours
// EGA, no colours HERCMONO; outside a UTF-8 locale (no braille) CGA; no terminal, DETECT.
int detect_adapter(const Display& display);

class TerminalGraphics : public GraphicsScreen {
  public:
    int detect() override;
    void open(int driver, int mode) override;
    void show(const Canvas& canvas) override;
    void close() override;

  private:
    bool shown_ = false;
};

} // namespace platform
