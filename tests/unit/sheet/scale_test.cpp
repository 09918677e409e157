// SPDX-License-Identifier: MIT
// --scale is read in feet and metres in the ways a gamemaster writes them, and the scale bar is
// a round distance of about 20 squares whatever a square measures.
#include "sheet/draw/scale.hpp"

#include <gtest/gtest.h>

namespace {

using sheet::Unit;

// Feeds tables of texts and scales to the scale functions and compares the results with worked
// values. One table goes through parse_scale, where an empty optional means the text was refused;
// the other hands ready-made scales to scale_bar and scale_caption. Neither test needs a level or
// a drawing surface, and each row is traced by its own text so a failure names it.
TEST(sheet_scale, AScaleIsReadInFeetOrMetres) {
    struct Case {
        const char* text;
        bool read;
        double per_square;
        Unit unit;
    };
    const Case cases[] = {
        {"5 feet", true, 5, Unit::feet},         {"5ft", true, 5, Unit::feet},
        {"10'", true, 10, Unit::feet},           {"1 foot", true, 1, Unit::feet},
        {" 2.5 FT ", true, 2.5, Unit::feet},     {"1.5m", true, 1.5, Unit::metres},
        {"1,5 m", true, 1.5, Unit::metres},      {"3 metres", true, 3, Unit::metres},
        {"2 meters", true, 2, Unit::metres},     {"1 square = 5 feet", true, 5, Unit::feet},
        {"1 Square=2 m", true, 2, Unit::metres}, {"5", false, 0, Unit::feet},
        {"feet", false, 0, Unit::feet},          {"5 yards", false, 0, Unit::feet},
        {"0 feet", false, 0, Unit::feet},        {"-5 feet", false, 0, Unit::feet},
        {"1.2.3 m", false, 0, Unit::feet},       {"2 squares = 10 feet", false, 0, Unit::feet},
        {"5000 feet", false, 0, Unit::feet},     {"", false, 0, Unit::feet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<sheet::Scale> scale = sheet::parse_scale(c.text);
        // This has to be an ASSERT: the checks below dereference the optional, so a mismatch must
        // end the test before they run.
        ASSERT_EQ(scale.has_value(), c.read);
        if (!c.read) continue;
        EXPECT_EQ(scale->per_square, c.per_square);
        EXPECT_EQ(scale->unit, c.unit);
    }
}

TEST(sheet_scale, TheBarIsARoundDistanceOfAboutTwentySquares) {
    struct Case {
        sheet::Scale scale;
        double distance;
        int parts;
        const char* caption;
    };
    // The bar gives up some length to stay round. At 2 feet a square, 40 feet would be exactly 20
    // squares, but the row expects 25 feet, which is 12.5 squares in five parts of 5 feet; 50 feet
    // would be 25 squares, past the limit of 24 checked below.
    const Case cases[] = {
        {{5, Unit::feet}, 100, 5, "1 square = 5 feet"},
        {{10, Unit::feet}, 200, 4, "1 square = 10 feet"},
        {{1, Unit::feet}, 20, 4, "1 square = 1 foot"},
        {{2, Unit::feet}, 25, 5, "1 square = 2 feet"},
        {{1.5, Unit::metres}, 25, 5, "1 square = 1.5 metres"},
        {{1, Unit::metres}, 20, 4, "1 square = 1 metre"},
        {{3, Unit::metres}, 50, 5, "1 square = 3 metres"},
        {{1000, Unit::feet}, 20000, 4, "1 square = 1000 feet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        sheet::ScaleBar bar = sheet::scale_bar(c.scale);
        EXPECT_EQ(bar.distance, c.distance);
        EXPECT_EQ(bar.parts, c.parts);
        // The count of squares need not be whole: 25 metres at 1.5 metres a square is about 16.67.
        EXPECT_DOUBLE_EQ(bar.squares, c.distance / c.scale.per_square);
        EXPECT_GE(bar.squares, 10);
        EXPECT_LE(bar.squares, 24);
        EXPECT_EQ(sheet::scale_caption(c.scale), c.caption);
    }
    EXPECT_EQ(sheet::distance_text(100, Unit::feet), "100 feet");
    EXPECT_EQ(sheet::distance_text(2.5, Unit::metres), "2.5 metres");
}

} // namespace
