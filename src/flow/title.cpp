// SPDX-License-Identifier: MIT
#include "flow/title.hpp"

#include "platform/console.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/program_end.hpp"
#include "program/state.hpp"

#include <string>

#ifndef VORLANTIC_VERSION
#define VORLANTIC_VERSION "unknown"
#endif

namespace flow {

// The program-wide state is the driver's own.
using namespace program;
namespace {

using namespace platform;

constexpr const char* CREDIT_LINE = "Version " VORLANTIC_VERSION ": a random dungeon builder";

// Each built-in piece is registered in turn; the first that fails ends the run silently.
void register_built_ins() {
    for (const GraphicsDriver* driver : {&EGAVGA_driver_far, &CGA_driver_far, &Herc_driver_far})
        if (registerfarbgidriver(*driver) < 0) end_program("");
    for (const StrokedFont* font :
         {&triplex_font_far, &small_font_far, &sansserif_font_far, &gothic_font_far})
        if (registerfarbgifont(*font) < 0) end_program("");
}

} // namespace

void initialize() {
    register_built_ins();
    GraphDriver = DETECT;
    initgraph(&GraphDriver, &GraphMode, "");
    ErrorCode = graphresult();
    if (ErrorCode != GR_OK)
        end_program(std::string("Graphics system error: ") + grapherrormsg(ErrorCode) + "\n");
}

void title() {
    setcolor(LIGHTMAGENTA);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(325, 40, "Vorlantic");
    outtextxy(325, 120, "Quennick");
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(RED);
    outtextxy(318, 165, CREDIT_LINE);
    setcolor(LIGHTGREEN);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 3);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(22 * textwidth("M"), 300, "Press any key to start");
    // The key is only looked at: it stays for the menu to read.
    while (!kbhit())
        wait_key_pending();
}

} // namespace flow
