// SPDX-License-Identifier: MIT
#include "platform/graphics/graphics.hpp"

#include "platform/graphics/terminal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {

// Keeps the state of a graphics service: registered drivers and fonts, the text style, the canvas
// and the last result code. Drivers and fonts have to be registered first, then initgraph picks an
// adapter, resets style and canvas and opens the screen backend. Each outtextxy places its text by
// the current style, adds it to the canvas and has the backend show the whole picture again.
// Failures are left in the shared result code, which graphresult hands out and clears.
const GraphicsDriver EGAVGA_driver_far = {"EGAVGA", {EGA, EGA64, EGAMONO, VGA}, 4};
const GraphicsDriver CGA_driver_far = {"CGA", {CGA, MCGA}, 2};
const GraphicsDriver Herc_driver_far = {"HERC", {HERCMONO}, 1};

// Pixels per font unit at size 4. The gothic scale lets its words at size 7 span most of the
// 640-pixel width while the two title words, 80 pixels apart, stay clear of each other; the
// others are text fonts for a line or a prompt, the small one at about half their height.
const StrokedFont triplex_font_far = {TRIPLEX_FONT, "triplex", &triplex_outline, 4, 5};
const StrokedFont small_font_far = {SMALL_FONT, "small", &small_outline, 1, 2};
const StrokedFont sansserif_font_far = {SANS_SERIF_FONT, "sans-serif", &sansserif_outline, 4, 5};
const StrokedFont gothic_font_far = {GOTHIC_FONT, "gothic", &gothic_outline, 7, 4};

namespace {

// One more than the highest font number. Slot 0, the default font, stays null because registration
// starts at TRIPLEX_FONT.
constexpr int FONTS = 5;
// Also used as a bit mask in setcolor, so it has to be one less than a power of two.
constexpr int MAX_COLOUR = 15;

// The initial values are what initgraph goes back to on every successful opening.
struct Style {
    int colour = MAX_COLOUR;
    int font = DEFAULT_FONT;
    int size = 1;
    int horizontal = LEFT_TEXT;
    int vertical = TOP_TEXT;
};

// The service's own state, as its procedures leave it.
struct State {
    // Drivers and fonts are kept as pointers, so the registered records must outlive their
    // registration.
    std::vector<const GraphicsDriver*> drivers;
    std::array<const StrokedFont*, FONTS> fonts{};
    int result = GR_OK;
    bool open = false;
    Style style;
    Canvas canvas;
};

State state;
// Lives outside State, so reset_graphics leaves the installed backend in place.
GraphicsScreen* installed = nullptr;

bool serves(const GraphicsDriver& driver, int adapter) {
    for (int i = 0; i < driver.adapter_count; ++i)
        if (driver.adapters[i] == adapter) return true;
    return false;
}

bool registered_for(int adapter) {
    for (const GraphicsDriver* driver : state.drivers)
        if (serves(*driver, adapter)) return true;
    return false;
}

struct Resolution {
    int mode;
    int width;
    int height;
};

// Gives the mode to report for a detected adapter and the canvas size in pixels. An adapter
// without a case of its own gets mode 0 and 640 x 480.
Resolution highest_mode(int adapter) {
    switch (adapter) {
    case VGA:
        return {VGAHI, 640, 480};
    case EGA:
    case EGA64:
        return {EGAHI, 640, 350};
    case HERCMONO:
        return {HERCMONOHI, 720, 348};
    case CGA:
    case MCGA:
        return {CGAHI, 640, 200};
    default:
        return {0, 640, 480};
    }
}

// The service has no bitmap font of its own: the default font draws as the small one.
const StrokedFont& current_font() {
    const StrokedFont* font = state.fonts[static_cast<std::size_t>(state.style.font)];
    return font != nullptr ? *font : small_font_far;
}

// Checks what the text code relies on without testing it again: pointers that are set, a glyph for
// each of the 96 codes, and point ranges that end inside the point list. Capitals must rise above
// the baseline, since y grows downward and the cap height is taken as baseline minus cap_top.
bool outline_intact(const FontOutline* outline) {
    if (outline == nullptr || outline->glyphs == nullptr || outline->points == nullptr)
        return false;
    if (outline->glyph_count != 96 || outline->point_count <= 0) return false;
    for (int i = 0; i < outline->glyph_count; ++i) {
        const GlyphEntry& glyph = outline->glyphs[i];
        if (glyph.right < glyph.left || glyph.first + glyph.count > outline->point_count)
            return false;
    }
    return outline->cap_top < outline->baseline;
}

} // namespace

void set_graphics(GraphicsScreen* screen) {
    installed = screen;
}

GraphicsScreen& graphics_screen() {
    static TerminalGraphics terminal;
    return installed != nullptr ? *installed : terminal;
}

int registerfarbgidriver(const GraphicsDriver& driver) {
    // The count is checked before the loop below, which would otherwise read past the four adapter
    // slots.
    if (driver.name == nullptr || driver.adapter_count < 1 || driver.adapter_count > 4)
        return state.result = GR_INVALID_DRIVER;
    for (int i = 0; i < driver.adapter_count; ++i)
        if (driver.adapters[i] < CGA || driver.adapters[i] > PC3270)
            return state.result = GR_INVALID_DRIVER;
    // Drivers are compared by address, so registering one again succeeds without a second entry.
    bool known = false;
    for (const GraphicsDriver* d : state.drivers)
        known = known || d == &driver;
    if (!known) state.drivers.push_back(&driver);
    return driver.adapters[0];
}

int registerfarbgifont(const StrokedFont& font) {
    if (font.number < TRIPLEX_FONT || font.number >= FONTS || font.scale_num <= 0 ||
        font.scale_den <= 0 || !outline_intact(font.outline))
        return state.result = GR_INVALID_FONT;
    // A later font with the same number replaces the earlier one.
    state.fonts[static_cast<std::size_t>(font.number)] = &font;
    return font.number;
}

void initgraph(int* driver, int* mode, std::string_view) {
    // Only DETECT asks the backend; any other number is taken as given and checked below.
    int adapter = *driver == DETECT ? graphics_screen().detect() : *driver;
    if (adapter == DETECT) {
        state.result = GR_NOT_DETECTED;
    } else if (adapter < CGA || adapter > PC3270) {
        state.result = GR_INVALID_DRIVER;
    } else if (!registered_for(adapter)) {
        // Not built in, it would have to come from a driver file, and none is read.
        state.result = GR_FILE_NOT_FOUND;
    } else {
        Resolution screen = highest_mode(adapter);
        // Runs before *driver is overwritten, as that still tells whether detection was asked for.
        // A caller who named the driver keeps the mode it passed.
        if (*driver == DETECT) *mode = screen.mode;
        *driver = adapter;
        // Only style and canvas start afresh; registered drivers and fonts stay for the next
        // opening.
        state.style = Style{};
        state.canvas.clear(screen.width, screen.height);
        state.open = true;
        state.result = GR_OK;
        // Comes last, so the backend opens when the service's state is already complete.
        graphics_screen().open(adapter, *mode);
        return;
    }
    *driver = state.result;
}

// Reading resets the code, so a second call gives GR_OK; a caller who needs the value twice must
// store it. Successful calls other than initgraph leave an earlier error standing.
int graphresult() {
    int result = state.result;
    state.result = GR_OK;
    return result;
}

const char* grapherrormsg(int code) {
    switch (code) {
    case GR_OK:
        return "No error";
    case GR_NO_INIT_GRAPH:
        return "Graphics screen not open";
    case GR_NOT_DETECTED:
        return "Graphics hardware not detected";
    case GR_FILE_NOT_FOUND:
        return "No driver for this display";
    case GR_INVALID_DRIVER:
        return "Display driver not valid";
    case GR_FONT_NOT_FOUND:
        return "Font not found";
    case GR_INVALID_FONT:
        return "Font not valid";
    case GR_INVALID_FONT_NUM:
        return "No font of that number";
    default:
        return "Graphics error";
    }
}

void closegraph() {
    if (!state.open) return;
    state.open = false;
    // Empties the picture but keeps its size, so graphics_canvas shows nothing drawn after
    // closing.
    state.canvas.clear(state.canvas.width(), state.canvas.height());
    graphics_screen().close();
}

void setcolor(int colour) {
    // Keeps the low four bits, so 17 becomes 1 and the colour stays within 0..15.
    state.style.colour = colour & MAX_COLOUR;
}

void settextstyle(int font, int direction, int size) {
    // Both this check and the next return before the style is touched, so a refused font leaves
    // the old font and size in force.
    if (font < DEFAULT_FONT || font >= FONTS) {
        state.result = GR_INVALID_FONT_NUM;
        return;
    }
    if (font != DEFAULT_FONT && state.fonts[static_cast<std::size_t>(font)] == nullptr) {
        // An unregistered font would have to come from a font file, and none is read.
        state.result = GR_FONT_NOT_FOUND;
        return;
    }
    // Only horizontal text is drawn; the program asks for nothing else.
    if (direction != HORIZ_DIR) state.result = GR_ERROR;
    state.style.font = font;
    state.style.size = std::clamp(size, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
}

void settextjustify(int horizontal, int vertical) {
    // Both values are checked before either is stored, so a bad pair changes nothing.
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT ||
        vertical > TOP_TEXT) {
        state.result = GR_ERROR;
        return;
    }
    state.style.horizontal = horizontal;
    state.style.vertical = vertical;
}

void outtextxy(int x, int y, std::string_view text) {
    if (!state.open) {
        state.result = GR_NO_INIT_GRAPH;
        return;
    }
    const StrokedFont& font = current_font();
    int size = state.style.size;
    double width = text_advance(font, size, text);
    // Height of the capitals in pixels; descenders play no part in the placing.
    double cap = (font.outline->baseline - font.outline->cap_top) * font_scale(font, size);
    double left = x;
    // With x 320 and a text 200 pixels wide, centring starts the pen at 220 and right
    // justification at 120; left keeps 320.
    if (state.style.horizontal == CENTER_TEXT) left -= width / 2;
    if (state.style.horizontal == RIGHT_TEXT) left -= width;
    // Vertically the text is placed by its capitals: bottom puts the baseline on y.
    double baseline = y;
    // With y 100 and capitals 20 pixels high, the baseline is 110 for centre, 120 for top and 100
    // for bottom.
    if (state.style.vertical == CENTER_TEXT) baseline += cap / 2;
    if (state.style.vertical == TOP_TEXT) baseline += cap;
    state.canvas.add_text(font, size, text, left, baseline, state.style.colour);
    graphics_screen().show(state.canvas);
}

int textwidth(std::string_view text) {
    // Rounded to the nearest pixel, while outtextxy places text by the unrounded width.
    return static_cast<int>(std::lround(text_advance(current_font(), state.style.size, text)));
}

const Canvas& graphics_canvas() {
    return state.canvas;
}

void reset_graphics() {
    // The backend's close is not called; the canvas goes back to its default size and any pending
    // result code is lost.
    state = State{};
}

} // namespace platform
