// SPDX-License-Identifier: MIT
#include "map/generator.hpp"
#include "map/marks.hpp"
#include "map/printout.hpp"
#include "map_support.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/text_file.hpp"
#include "support/map_text.hpp"

namespace {

using map_support::has;
using testing_support::read_file;

// The two print helpers set pron and dsk to opposite values, so one output receives the map. Both
// start max_room at 1, which lets two printings of the same grid carry the same numbers.
class Printout : public map_support::MapTest {
  protected:
    // A grid of fill tiles for a map of size rows, the art table bound as the driver leaves it.
    void blank_map(int size) {
        program::size = static_cast<program::dos_int>(size);
        // Clears the whole array and not only the rows in use, so nothing of a larger map printed
        // earlier in the test remains.
        for (auto& line : map::MAP)
            for (auto& cell : line)
                cell = map::FILL_TILE;
        // Cleartile points every row of T at blanks and tileinit binds the rows to the store
        // again, so this order is needed for the art to print. Neither call undoes marks or
        // numbers already written into the store.
        map::Cleartile();
        map::tileinit();
    }

    // Prints the map to DLEV1.MOD, freshly created, and returns the file's bytes.
    std::string print_to_disk() {
        program::pron = 0;
        program::dsk = 1;
        program::flname = "DLEV1.MOD";
        platform::create_text_file(program::flname);
        program::max_room = 1;
        map::print_map();
        return read_file(program::flname);
    }

    std::string print_to_paper() {
        program::pron = 1;
        program::dsk = 0;
        program::max_room = 1;
        // Remembers how much the paper already holds, so that only the characters of this map are
        // returned.
        std::size_t before = paper.current().size();
        map::print_map();
        return paper.current().substr(before);
    }
};

// The room numbers in printing order: left strip row by row, then the right strip.
std::vector<std::string> numbers_in_printing_order(const map_support::ReadMap& read, int size) {
    // A strip is nine cells of 8 characters, 72 in all, so the strips start at columns 1 and 10.
    // All rows of the first come before any cell of the second.
    std::vector<std::string> order;
    for (int first : {1, 10})
        for (int r = 1; r <= size; ++r)
            for (int c = first; c < first + 9; ++c)
                if (has(map_support::ROOM_TILES, read.tiles[r][c]))
                    order.push_back(read.numbers[r][c]);
    return order;
}

TEST_F(Printout, DiskMapOfEachSizeReadsBackAsTheGridWithRoomsNumberedInOrder) {
    for (int size : {8, 16, 24}) {
        SCOPED_TRACE("size " + std::to_string(size));
        map::reset();
        program::size = static_cast<program::dos_int>(size);
        // Starts at 1 like max_room in print_to_disk, so the two counters can be compared once the
        // map is built and printed.
        program::room = 1;
        platform::seed_random(static_cast<std::uint32_t>(size));
        map::create_map();
        std::string bytes = print_to_disk();

        std::vector<std::string> lines = testing_support::crlf_lines(bytes);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(16 * size + 1));
        // Each of the 16 x size strip lines is 72 characters plus CR LF, 74 bytes; the cut line is
        // 65 plus CR LF, 67 bytes. Size 8 gives 128 x 74 + 67 = 9539.
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(16 * size * 74 + 67));
        EXPECT_EQ(lines[static_cast<std::size_t>(8 * size)],
                  "*****************************CUT HERE****************************");
        // Row 1 of the grid holds the fill tile, so each strip opens with eight blank lines. The
        // second strip starts one line after the cut line, which has index 8 x size.
        for (std::size_t strip : {std::size_t{0}, static_cast<std::size_t>(8 * size + 1)})
            for (std::size_t a = 0; a < 8; ++a)
                EXPECT_EQ(lines[strip + a], std::string(72, ' '));

        map_support::ReadMap read = map_support::read_map(bytes, size);
        ASSERT_TRUE(read.well_formed) << read.fault;
        for (int r = 1; r <= size; ++r)
            for (int c = 1; c <= 18; ++c)
                ASSERT_EQ(read.tiles[r][c], map::MAP[r][c]) << "(" << r << "," << c << ")";
        std::vector<std::string> order = numbers_in_printing_order(read, size);
        ASSERT_FALSE(order.empty());
        for (std::size_t n = 0; n < order.size(); ++n)
            EXPECT_EQ(order[n], std::to_string(n + 1));
        EXPECT_EQ(program::max_room, program::room) << "N rooms numbered, room was 1 + N";
    }
}

TEST_F(Printout, NumbersRunThroughTheLeftStripFirstAndLeaveNoLeftoverDigits) {
    // Level 1: every cell a room, so the numbers reach three digits on every kind.
    blank_map(24);
    // The six room kinds take turns. The last six cells printed, columns 13 to 18 of row 24, hold
    // each kind once, so the art is left with the numbers 409 to 414, one on each kind.
    const int kinds[] = {8, 11, 12, 13, 14, 38};
    int k = 0;
    for (int r = 2; r <= 24; ++r)
        for (int c = 1; c <= 18; ++c)
            map::MAP[r][c] = kinds[k++ % 6];
    map_support::ReadMap big = map_support::read_map(print_to_disk(), 24);
    ASSERT_TRUE(big.well_formed) << big.fault;
    // Rows 2 to 24 are 23 rows of nine rooms in a strip: 207 on the left and 414 in both.
    EXPECT_EQ(big.numbers[24][9], "207") << "last room of the left strip";
    EXPECT_EQ(big.numbers[2][10], "208") << "first room of the right strip";
    EXPECT_EQ(big.numbers[24][18], "414");
    EXPECT_EQ(program::max_room, 415);

    // Level 2: a few rooms get one- and two-digit numbers in the same art.
    blank_map(8);
    // All 18 cells of one row are rooms, nine in each strip, so column 10 gets number 10. A field
    // not overwritten in full would still show digits of level 1.
    for (int c = 1; c <= 18; ++c)
        map::MAP[3][c] = kinds[c % 6];
    // Tile 9 is no room: 19 cells are placed but only 18 numbers may come out.
    map::MAP[5][10] = 9;
    map_support::ReadMap small = map_support::read_map(print_to_disk(), 8);
    ASSERT_TRUE(small.well_formed) << small.fault;
    std::vector<std::string> order = numbers_in_printing_order(small, 8);
    ASSERT_EQ(order.size(), 18u);
    for (std::size_t n = 0; n < order.size(); ++n)
        EXPECT_EQ(order[n], std::to_string(n + 1));
    EXPECT_EQ(small.numbers[3][10], "10");
}

TEST_F(Printout, LineOfTheExampleRow) {
    blank_map(8);
    // Four rooms in row 2 take the numbers 1 to 4, so the room of tile 8 in row 3 is number 5.
    const int row2[] = {12, 13, 14, 38};
    for (int c = 1; c <= 4; ++c)
        map::MAP[2][c] = row2[c - 1];
    const int row3[] = {2, 9, 8, 9, 9, 1, 17, 17, 17};
    for (int c = 1; c <= 9; ++c)
        map::MAP[3][c] = row3[c - 1];
    std::vector<std::string> lines = testing_support::crlf_lines(print_to_disk());
    ASSERT_EQ(lines.size(), 129u);
    // Index 19 is the fourth art row of map row 3: 8 x 2 + 3. That is the row with the number
    // field, where "5  " sits between the door edges of tile 8.
    EXPECT_EQ(lines[19], std::string("      / ") + "        " + "D  5   D" + "        " +
                             "        " + " \\      " + "        " + "        " + "        ");
}

TEST_F(Printout, PrinterGetsTheSameCharactersWithCrLfFromPrint) {
    program::size = 16;
    platform::seed_random(5);
    map::create_map();
    std::string printed = print_to_paper();
    EXPECT_FALSE(std::filesystem::exists("DLEV1.MOD"));
    // Prints the same grid a second time. The numbers come out equal because max_room goes back to
    // 1 and each number overwrites the whole field.
    std::string saved = print_to_disk();
    // A map of 16 rows has 16 x 16 + 1 = 257 lines. All would be 74 bytes with their line ends,
    // but the cut line is 7 characters shorter than a strip line.
    EXPECT_EQ(printed.size(), 257u * 74u - 7u);
    EXPECT_EQ(printed, saved);
    EXPECT_EQ(paper.current().size(), printed.size()) << "nothing to the printer from disk output";
}

TEST_F(Printout, StatusReplacesTheRoomCountInMagenta) {
    struct Case {
        int pron, dsk;
        const char* text;
    };
    // Both texts are padded to 22 characters, more than the 19 of "Working On Room 105". Without
    // the padding, "Printing map..." would leave " 105" standing behind it.
    for (Case c : {Case{1, 0, "Printing map...       "}, Case{0, 1, "Saving map to file... "}}) {
        SCOPED_TRACE(c.text);
        blank_map(8);
        platform::gotoxy(30, 15);
        platform::cprintf("Working On Room 105");
        program::pron = static_cast<program::dos_int>(c.pron);
        program::dsk = static_cast<program::dos_int>(c.dsk);
        program::flname = "DLEV1.MOD";
        platform::create_text_file(program::flname);
        map::print_map();
        EXPECT_EQ(screen.text(30, 15, 22), c.text);
        // The padding is checked too: columns 30 to 51 are the full 22 cells of the text.
        for (int col = 30; col < 52; ++col)
            EXPECT_EQ(screen.cell(col, 15).fg, platform::MAGENTA) << col;
    }
}

// Neither the art of tile 9 nor the cut line contains a digit, so a digit anywhere in the file
// could only come from numbering.
TEST_F(Printout, MapWithoutRoomsPrintsNoDigit) {
    blank_map(8);
    for (int c = 1; c <= 18; ++c)
        map::MAP[4][c] = 9;
    std::string bytes = print_to_disk();
    EXPECT_EQ(bytes.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(program::max_room, 1);
}

TEST_F(Printout, SecretDoorShowsOnEveryCellOfItsKindOnLaterLevelsToo) {
    // Level 1 marks tile 12 while its map is built.
    map::tileinit();
    map::i = 12;
    map_support::seed_rolling(20, 19);
    map::secret();

    // Level 2: no roll succeeds, the mark is still there in both strips.
    blank_map(8);
    map::MAP[2][3] = 12;
    map::MAP[6][14] = 12;
    map::MAP[4][5] = 13;
    std::vector<std::string> lines = testing_support::crlf_lines(print_to_disk());
    ASSERT_EQ(lines.size(), 129u);
    auto cell_row = [&lines](int r, int c, int a) {
        std::size_t line = (c <= 9 ? 0u : 65u) + static_cast<std::size_t>(8 * (r - 1) + a - 1);
        return lines[line].substr(static_cast<std::size_t>(8 * ((c - 1) % 9)), 8);
    };
    for (auto [r, c] : {std::pair{2, 3}, std::pair{6, 14}}) {
        SCOPED_TRACE("(" + std::to_string(r) + "," + std::to_string(c) + ")");
        // Row 4 also carries the room number, so only its edge is compared; row 5 has no number
        // and is compared whole.
        EXPECT_EQ(cell_row(r, c, 4)[0], 'S');
        EXPECT_EQ(cell_row(r, c, 5), "S      |");
    }
    EXPECT_EQ(cell_row(4, 5, 5), "|      D") << "tile 13 keeps its door";
}

// No file is created first, since its directory does not exist. Printing must end with ProgramEnd
// and must not make the directory on the way.
TEST_F(Printout, ModuleFileThatCannotBeOpenedEndsTheProgram) {
    blank_map(8);
    program::pron = 0;
    program::dsk = 1;
    program::flname = "missing/DLEV1.MOD";
    EXPECT_THROW(map::print_map(), platform::ProgramEnd);
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

} // namespace
