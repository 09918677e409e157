// SPDX-License-Identifier: MIT
#include "platform/graphics/graphics.hpp"
#include "platform/graphics/jhf.hpp"
#include "support/sandbox.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using platform::JhfGlyph;
using platform::parse_jhf;
using Points = std::vector<std::pair<int, int>>;

std::string font_file(const std::string& name) {
    return testing_support::read_file(std::string(HERSHEY_FONT_DIR) + "/" + name);
}

TEST(Jhf, ReadsMarginsAndStrokesOfARecord) {
    // The simplex A: two slanted strokes from the apex and the bar.
    std::vector<JhfGlyph> glyphs = parse_jhf("  501  9I[RFJ[ RRFZ[ RMTWT\n");
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].number, 501);
    EXPECT_EQ(glyphs[0].left, -9);
    EXPECT_EQ(glyphs[0].right, 9);
    ASSERT_EQ(glyphs[0].strokes.size(), 3u);
    EXPECT_EQ(glyphs[0].strokes[0], (Points{{0, -12}, {-8, 9}}));
    EXPECT_EQ(glyphs[0].strokes[1], (Points{{0, -12}, {8, 9}}));
    EXPECT_EQ(glyphs[0].strokes[2], (Points{{-5, 2}, {5, 2}}));
}

TEST(Jhf, ARecordGoesOnOverTheFollowingLines) {
    std::string whole = "12345  9I[RFJ[ RRFZ[ RMTWT\n12345  1JZ\n";
    // The same two records, the first broken inside a pen lift, with CR LF line ends.
    std::string broken = "12345  9I[RFJ[\r\n RRFZ[ RMTWT\r\n\r\n12345  1JZ\r\n";
    // Where a record ends depends on its pair count, not on the line end. The continuation line
    // begins with a space that is half of a pair, so it must not be trimmed away, while the empty
    // line between the records adds nothing.
    std::vector<JhfGlyph> a = parse_jhf(whole);
    std::vector<JhfGlyph> b = parse_jhf(broken);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].left, b[i].left);
        EXPECT_EQ(a[i].right, b[i].right);
        EXPECT_EQ(a[i].strokes, b[i].strokes);
    }
    // A count of 1 covers the margins alone, so the glyph has a width but no strokes: J is -8 and
    // Z is 8, which makes 16.
    EXPECT_TRUE(b[1].strokes.empty());
    EXPECT_EQ(b[1].right - b[1].left, 16);
}

TEST(Jhf, MalformedRecordsNameTheirLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The first case counts 9 pairs and supplies 6. The second counts 3 and supplies 5, after a
    // good record, so the reported line has to be that of the bad record and not just the first.
    const Case cases[] = {
        {"12345  9I[RFJ[ RRFZ[\n", "line 1:"},           // fewer pairs than counted
        {"12345  1JZ\n12345  3JZRFJ[ RRF\n", "line 2:"}, // more pairs than counted
        {"12345  xJZ\n", "line 1:"},                     // count is not a number
        {"12345  1J\n", "line 1:"},                      // too short for its margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_jhf(c.text);
            // Reached only if parse_jhf accepts the bad text.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // rfind with position 0 can match only at the start, so the message has to begin with
            // the line number. The full message is printed on a mismatch.
            EXPECT_EQ(std::string(error.what()).rfind(c.line, 0), 0u) << error.what();
        }
    }
}

// Known glyphs of each font file: the letter, its margins, its stroke count and first point.
struct KnownGlyph {
    const char* file;
    char letter;
    int left;
    int right;
    std::size_t strokes;
    // Not compared when strokes is 0, as for the space in the table below, where it is just a
    // filler.
    std::pair<int, int> first;
};

TEST(Jhf, ReadsKnownGlyphsOfEachFont) {
    const KnownGlyph known[] = {
        {"rowmans.jhf", 'A', -9, 9, 3, {0, -12}},    {"rowmans.jhf", 'M', -12, 12, 4, {-8, -12}},
        {"futural.jhf", 'A', -9, 9, 3, {0, -12}},    {"futural.jhf", 'm', -15, 15, 3, {-11, -5}},
        {"rowmant.jhf", 'A', -10, 10, 12, {0, -12}}, {"rowmant.jhf", 'M', -13, 13, 21, {-8, -12}},
        {"gothiceng.jhf", ' ', -8, 8, 0, {0, 0}},    {"gothiceng.jhf", 'n', -9, 9, 6, {-7, -3}},
    };
    for (const KnownGlyph& k : known) {
        SCOPED_TRACE(std::string(k.file) + " " + k.letter);
        std::vector<JhfGlyph> glyphs = parse_jhf(font_file(k.file));
        // The records carry no usable character code here; position decides. The 96 glyphs start
        // at the space, code 32, so 'A' (65) is at index 33. The test stops here on a wrong count,
        // before anything is indexed.
        ASSERT_EQ(glyphs.size(), 96u);
        const JhfGlyph& g = glyphs[static_cast<std::size_t>(k.letter - 32)];
        EXPECT_EQ(g.left, k.left);
        EXPECT_EQ(g.right, k.right);
        // Has to be an ASSERT, because the first stroke is read just below.
        ASSERT_EQ(g.strokes.size(), k.strokes);
        if (k.strokes > 0) {
            EXPECT_EQ(g.strokes[0][0], k.first);
        }
    }
}

// The outlines compiled into the program are the font files, glyph for glyph.
TEST(Jhf, CompiledOutlinesMatchTheFontFiles) {
    struct Font {
        const char* file;
        const platform::StrokedFont& font;
    };
    const Font fonts[] = {{"rowmant.jhf", platform::triplex_font_far},
                          {"rowmans.jhf", platform::small_font_far},
                          {"futural.jhf", platform::sansserif_font_far},
                          {"gothiceng.jhf", platform::gothic_font_far}};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.file);
        std::vector<JhfGlyph> glyphs = parse_jhf(font_file(f.file));
        const platform::FontOutline& outline = *f.font.outline;
        // Stops the test if the counts differ, since the loop indexes both lists with the same i.
        ASSERT_EQ(outline.glyph_count, static_cast<int>(glyphs.size()));
        EXPECT_EQ(outline.cap_top, -12);
        EXPECT_EQ(outline.baseline, 9);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            // Shows the character code instead of the index, so a failure at 65 means the letter
            // A.
            SCOPED_TRACE(i + 32);
            const platform::GlyphEntry& entry = outline.glyphs[i];
            EXPECT_EQ(entry.left, glyphs[i].left);
            EXPECT_EQ(entry.right, glyphs[i].right);
            // Rebuilds the strokes from the flat point list. It begins with one open stroke, and
            // each PEN_UP opens another, so two strokes need one marker between them.
            std::vector<Points> strokes(1);
            for (int p = 0; p < entry.count; ++p) {
                // first and count are in points, and a point is two bytes, x then y. With first 10
                // and p 2 the pair starts at byte 24. A PEN_UP marker takes up a whole point and
                // is recognised by its x alone.
                const signed char* point = outline.points + 2 * (entry.first + p);
                if (point[0] == platform::PEN_UP)
                    strokes.emplace_back();
                else
                    strokes.back().emplace_back(point[0], point[1]);
            }
            // A glyph without points, such as the space, still has the empty stroke it began with.
            // Dropping it gives the empty list that parse_jhf returns.
            if (strokes.back().empty()) strokes.pop_back();
            EXPECT_EQ(strokes, glyphs[i].strokes);
        }
    }
}

} // namespace
