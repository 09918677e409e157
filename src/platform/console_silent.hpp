// SPDX-License-Identifier: MIT
// The console of a run without the dialogue: no terminal behind it, so every screen written is
// dropped and no key can come.
#pragma once

#include "platform/console.hpp"

namespace platform {

class SilentConsole : public Console {
  public:
    int cols() const override { return SCREEN_COLS; }
    int rows() const override { return SCREEN_ROWS; }
    void clear() override {}
    void move(int, int) override {}
    void set_colours(int, int) override {}
    void put(char32_t) override {}
    void flush() override {}
    // A key asked for is a question the command line left open: the run ends rather than wait.
    int read_key() override;
    bool key_pending() override { return false; }
    void wait_key_pending() override { read_key(); }
    void set_cursor_visible(bool) override {}
    void tone_on(int) override {}
    void tone_off() override {}
    void wait_ms(int) override {}
    void end() override {}
    Display display() const override { return Display{false, SCREEN_COLS, SCREEN_ROWS, 0, false}; }
};

} // namespace platform
