// SPDX-License-Identifier: MIT
// The graphics service the title is drawn with: built-in drivers and stroked fonts, opening
// with adapter detection, result codes, and text in a colour, style and justification. The
// picture is shown on a GraphicsScreen backend (the terminal, or memory in the tests).
#pragma once

#include "platform/graphics/canvas.hpp"
#include "platform/graphics/font.hpp"

#include <string_view>

namespace platform {

// Driver numbers; initgraph with DETECT finds the adapter and reports one of the others.
constexpr int DETECT = 0;
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMONO = 5;
constexpr int IBM8514 = 6;
constexpr int HERCMONO = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;

// The modes chosen for a detected adapter: each one's highest resolution.
constexpr int CGAHI = 4;
constexpr int EGAHI = 1;
constexpr int VGAHI = 2;
constexpr int HERCMONOHI = 0;

// Result codes: 0 is success, an error is negative.
constexpr int GR_OK = 0;
constexpr int GR_NO_INIT_GRAPH = -1;
constexpr int GR_NOT_DETECTED = -2;
constexpr int GR_FILE_NOT_FOUND = -3;
constexpr int GR_INVALID_DRIVER = -4;
constexpr int GR_FONT_NOT_FOUND = -5;
constexpr int GR_ERROR = -6;
constexpr int GR_INVALID_FONT = -7;
constexpr int GR_INVALID_FONT_NUM = -8;

// Fonts by their number in the text style, and the text directions and justifications.
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int SANS_SERIF_FONT = 3;
constexpr int GOTHIC_FONT = 4;
constexpr int HORIZ_DIR = 0;
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;

// A built-in driver: the adapters it serves.
struct GraphicsDriver {
    const char* name;
    int adapters[4];
    int adapter_count;
};

extern const GraphicsDriver EGAVGA_driver_far; // EGA and VGA
extern const GraphicsDriver CGA_driver_far;    // CGA and MCGA
extern const GraphicsDriver Herc_driver_far;   // Hercules monochrome
extern const StrokedFont triplex_font_far;
extern const StrokedFont small_font_far;
extern const StrokedFont sansserif_font_far;
extern const StrokedFont gothic_font_far;

// What the graphics screen is shown on.
class GraphicsScreen {
  public:
    virtual ~GraphicsScreen() = default;
    // The adapter there is to draw on, as a driver number; DETECT when there is none.
    virtual int detect() = 0;
    // The graphics screen opens (blank) on a driver and mode.
    virtual void open(int driver, int mode) = 0;
    // The picture changed: the whole canvas is shown again.
    virtual void show(const Canvas& canvas) = 0;
    // Back to text: the picture goes and the text screen's cursor comes back.
    virtual void close() = 0;
};

// Installs the backend (not owned). Without one, the picture is drawn on the terminal of the
// installed console (TerminalGraphics).
void set_graphics(GraphicsScreen* screen);
GraphicsScreen& graphics_screen();

// Makes a built-in driver known; returns its first adapter's number, or GR_INVALID_DRIVER for
// a record that names no adapter.
int registerfarbgidriver(const GraphicsDriver& driver);
// Makes a built-in font known; returns its number, or GR_INVALID_FONT for a record whose
// outline is missing or damaged.
int registerfarbgifont(const StrokedFont& font);
// Opens the graphics screen. With *driver DETECT the adapter is detected and *driver and
// *mode are set to what was chosen; on failure *driver holds the error code. Driver files are
// never read: path is accepted and ignored, the drivers being built in.
void initgraph(int* driver, int* mode, std::string_view path);
// The result of the last operation that failed or opened, which it clears.
int graphresult();
const char* grapherrormsg(int code);
// Closes the graphics screen and brings the text screen back; nothing happens when closed.
void closegraph();
void setcolor(int colour);
// font 0..4, direction HORIZ_DIR, size 1..10 (4 draws the font at its own scale).
void settextstyle(int font, int direction, int size);
void settextjustify(int horizontal, int vertical);
// Draws text at (x, y), placed there by the justification.
void outtextxy(int x, int y, std::string_view text);
// The width of text in pixels in the current style.
int textwidth(std::string_view text);

// What is drawn on the open graphics screen.
const Canvas& graphics_canvas();
// Closes without showing and forgets the registrations and the style (tests).
void reset_graphics();

} // namespace platform
