// SPDX-License-Identifier: MIT
// Text of any length goes into a layout in time that grows with its length alone: a run without
// blanks may break after each character, and a text past the bound is cut with a mark.
#include "sheet/draw/typeset.hpp"

#include <gtest/gtest.h>

namespace {

using sheet::fit_text;
using sheet::LONG_RUN;
using sheet::MAX_TEXT_CHARACTERS;

const std::string ZWSP = "\u200b";

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

std::string without_breaks(std::string text) {
    for (std::size_t at = text.find(ZWSP); at != std::string::npos; at = text.find(ZWSP, at))
        text.erase(at, ZWSP.size());
    return text;
}

TEST(sheet_text_fit, RunsLongerThanTheBoundMayBreakAfterEachCharacter) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t breaks;
    };
    const std::string run(LONG_RUN, 'a');
    const Case cases[] = {
        {"words", "a room of words, each short", 0},
        {"a run as long as allowed", run + " " + run, 0},
        {"a run one longer", run + "b", LONG_RUN},
        {"a long run between words", "the " + run + "bc word", LONG_RUN + 1},
        {"letters beyond ASCII", std::string(LONG_RUN + 8, 'x') + "\u00e9\u00e9", LONG_RUN + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fitted = fit_text(c.text);
        EXPECT_EQ(count_of(fitted, ZWSP), c.breaks) << fitted;
        EXPECT_EQ(without_breaks(fitted), c.text);
        // A layout that does not wrap needs no breaks.
        EXPECT_EQ(fit_text(c.text, false), c.text);
    }
}

TEST(sheet_text_fit, ATextPastTheBoundIsCutWithAMarkOfWhatIsLeftOut) {
    const std::string word(40000, 'w');
    const std::string fitted = without_breaks(fit_text(word));
    EXPECT_EQ(fitted, std::string(MAX_TEXT_CHARACTERS, 'w') + "\u2026 [" +
                          std::to_string(40000 - MAX_TEXT_CHARACTERS) + " more characters]");
    const std::string letters = std::string(MAX_TEXT_CHARACTERS, 'x') + "\u00e9\u00e9\u00e9";
    EXPECT_EQ(fit_text(letters, false),
              std::string(MAX_TEXT_CHARACTERS, 'x') + "\u2026 [3 more characters]");
    const std::string exact(MAX_TEXT_CHARACTERS, 'y');
    EXPECT_EQ(fit_text(exact, false), exact);
    // Bytes that are not UTF-8 are made so first.
    EXPECT_EQ(fit_text("caf\xe9", false), "caf\ufffd");
}

// A long word that fits on a line of its own goes there whole rather than break at the end of
// the line before.
TEST(sheet_text_fit, AWordThatFitsALineIsNotBroken) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    const std::string word(60, 'n');
    sheet::Layout alone = sheet::make_layout(cr, word, "DejaVu Sans", 9.5);
    const double width = sheet::extent_of(alone.get()).width + 2;
    sheet::Layout layout = sheet::make_layout(cr, "Room " + word, "DejaVu Sans", 9.5, width);
    ASSERT_EQ(pango_layout_get_line_count(layout.get()), 2);
    EXPECT_EQ(pango_layout_get_line_readonly(layout.get(), 1)->start_index, 5);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A 4 MB room name, as the builder accepts in a table, laid out in a narrow column: the layout
// holds the cut text and wraps it within the column.
TEST(sheet_text_fit, AHugeWordIsLaidOutCutAndWrappedWithinItsWidth) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    const std::string name(4 << 20, 'n');
    sheet::Layout layout = sheet::make_layout(cr, name, "DejaVu Sans", 9.5, 120);
    const std::string laid = without_breaks(pango_layout_get_text(layout.get()));
    EXPECT_EQ(laid.substr(0, MAX_TEXT_CHARACTERS), std::string(MAX_TEXT_CHARACTERS, 'n'));
    EXPECT_EQ(laid.substr(MAX_TEXT_CHARACTERS),
              "\u2026 [" + std::to_string((4 << 20) - MAX_TEXT_CHARACTERS) + " more characters]");
    EXPECT_LE(sheet::extent_of(layout.get()).width, 120.0);
    EXPECT_GT(pango_layout_get_line_count(layout.get()), 100);
    layout.reset();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
