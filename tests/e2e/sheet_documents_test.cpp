// SPDX-License-Identifier: MIT
// vorlantic-sheet's files as documents, on levels the real vorlantic wrote: the PDF's outline,
// destinations and links read back with poppler (pdftohtml -xml, pdfinfo -dests), the book of a
// run page by page, the map page's orientation, the share of the page each style inks (the page
// rendered by pdftoppm at a printer's resolution), the SVG's text, the paper sizes and the
// output folder.
#include "harness.hpp"
#include "sheet_run.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using sheet_e2e::count_of;
using sheet_e2e::pdf_info;
using sheet_e2e::pdf_text;
using sheet_e2e::room_headings;
using sheet_e2e::run;

const std::string SHEET = sheet_e2e::sheet_program();

// Each entity is replaced in table order with "&amp;" last, so "&amp;lt;" comes out as "&lt;" and
// not as "<". The search goes on one past the replaced place, so "&amp;amp;" loses one level and
// becomes "&amp;".
std::string unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                            {"&quot;", "\""}, {"&#39;", "'"},
                                                            {"&apos;", "'"},  {"&amp;", "&"}};
    for (auto [entity, plain] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Runs pdftohtml in the PDF's own folder and takes what it prints; -i leaves the pictures out. The
// exit status is not looked at here: a failed run shows in the tests as an outline or links that
// are missing.
std::string xml_of(const fs::path& pdf) {
    return run({"/usr/bin/pdftohtml", "-xml", "-stdout", "-i", pdf.string()}, pdf.parent_path())
        .out;
}

struct Line {
    int depth; // 0 for the outline's top lines
    int page;
    std::string title;
};

// The outline as pdftohtml reads it, line by line in order.
std::vector<Line> outline_of(const std::string& xml) {
    std::vector<Line> lines;
    const std::size_t start = xml.find("<outline>");
    if (start == std::string::npos) return lines;
    // The regex cuts the outline into a flat stream of opening tags, closing tags and items, and
    // the loop below rebuilds the nesting by counting. It is static because the iterators refer to
    // it while they run, and so that it is compiled once.
    static const std::regex token("<outline>|</outline>|<item page=\"(\\d+)\">([^<]*)</item>");
    // Starts at -1 so that the first opening tag brings it to 0. For an outline that holds Map,
    // Rooms and then an inner outline with Room 1, the depths come out as 0, 0 and 1.
    int depth = -1;
    for (auto it = std::sregex_iterator(xml.begin() + static_cast<std::ptrdiff_t>(start), xml.end(),
                                        token);
         it != std::sregex_iterator(); ++it) {
        const std::string whole = (*it)[0];
        if (whole == "<outline>")
            ++depth;
        else if (whole == "</outline>")
            --depth;
        else
            lines.push_back({depth, std::stoi((*it)[1]), unescaped((*it)[2])});
    }
    return lines;
}

struct Link {
    int page; // where it stands
    int to;   // the page it leads to
    std::string text;
};

// The links pdftohtml finds over text, page by page.
std::vector<Link> links_of(const std::string& xml) {
    std::vector<Link> links;
    static const std::regex page("<page number=\"(\\d+)\"");
    // The page a link leads to is the number after the "#"; bold and italic tags before the text
    // are skipped, and the text ends at the next tag. A link to "x.html#4" around a bold 12 gives
    // to = 4 and text = "12".
    static const std::regex link("<a href=\"[^\"#]*#(\\d+)\">(?:<[bi]>)*([^<]*)");
    // Where each page's tag starts in the XML, with its number, in document order; a link carries
    // no page of its own, so it is placed by comparing positions.
    std::vector<std::pair<std::size_t, int>> pages;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), page); it != std::sregex_iterator();
         ++it)
        pages.emplace_back(static_cast<std::size_t>(it->position()), std::stoi((*it)[1]));
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), link); it != std::sregex_iterator();
         ++it) {
        int on = 0;
        // The last page tag that starts before the link wins, which holds because the pages are in
        // document order. A link before the first page tag would keep page 0.
        for (auto [at, number] : pages)
            if (at < static_cast<std::size_t>(it->position())) on = number;
        links.push_back({on, std::stoi((*it)[1]), unescaped((*it)[2])});
    }
    return links;
}

// The heading has to begin a line or a page (pdftotext puts a form feed between pages), and a
// space or line end has to follow the number, so that asking for room 1 is not answered by "Room
// 12".
bool has_heading(const std::string& page_text, int room) {
    return std::regex_search(page_text,
                             std::regex("(^|\n|\f)Room " + std::to_string(room) + "( |\n)"));
}

// A page rendered in grey by pdftoppm: its width, height and pixels.
struct Grey {
    int width = 0;
    int height = 0;
    std::string pixels;
    // Pixels lie row by row, one byte each. The cast matters where char is signed: white, 255,
    // would otherwise read as -1 and pass for dark. The caller keeps x and y within the page.
    unsigned char at(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]);
    }
};

// Renders one page to rendered.pgm beside the PDF, over the one from the call before, and reads it
// back. With -singlefile the name carries no page number, so it is known beforehand. On failure
// the result has width 0, which the tests assert against before they use it.
Grey rendered(const fs::path& pdf, int page, int dpi) {
    const fs::path out = pdf.parent_path() / "rendered";
    run({"/usr/bin/pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
         std::to_string(page), "-singlefile", pdf.string(), out.string()},
        pdf.parent_path());
    std::ifstream in(out.string() + ".pgm", std::ios::binary);
    Grey grey;
    std::string magic;
    int most = 0;
    in >> magic >> grey.width >> grey.height >> most;
    // Takes the single whitespace byte that ends the PGM header. Skipping whitespace in general
    // would also swallow first pixels whose values happen to be whitespace codes.
    in.get();
    grey.pixels.assign(std::istreambuf_iterator<char>(in), {});
    // A missing file leaves the magic empty, and a cut one has too few bytes for its width and
    // height; both give the empty page.
    if (magic != "P5" || grey.pixels.size() != static_cast<std::size_t>(grey.width * grey.height))
        return {};
    return grey;
}

// Levels built once for the suite: three medium ones for a book, and a small one.
class SheetDocuments : public ::testing::Test {
  protected:
    // Medium levels are size 2, of which three are built, and the small one is size 1. A failure
    // is kept in problem_ for SetUp to report, and the small level is not tried once the medium
    // ones have failed.
    static void SetUpTestSuite() {
        built_ = new e2e::Scratch;
        built_->copy_tables();
        small_ = new e2e::Scratch;
        small_->copy_tables();
        if (!sheet_e2e::build_disk_levels(built_->path(), 2, 3))
            problem_ = "vorlantic did not build the three medium levels";
        else if (!sheet_e2e::build_disk_levels(small_->path(), 1, 1))
            problem_ = "vorlantic did not build the small level";
    }
    static void TearDownTestSuite() {
        delete built_;
        delete small_;
        built_ = small_ = nullptr;
    }
    // Each test gets a fixture object, and so a folder, of its own, and works on copies: sheets
    // written by one test cannot be mistaken for another's. Both runs call their first level
    // DLEV1.MOD, so the small one is renamed on the way in.
    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        for (const char* name : {"DLEV1.MOD", "DLEV2.MOD", "DLEV3.MOD"})
            fs::copy_file(built_->path() / name, dir / name);
        fs::copy_file(small_->path() / "DLEV1.MOD", dir / "SMALL.MOD");
    }
    // Reads the file as built, not the test's copy of it.
    std::string module(const std::string& name) const { return built_->read(name); }
    // Runs the program inside the test's folder, so that bare file names in the arguments and in
    // its messages are relative to it.
    sheet_e2e::Ran sheet(std::vector<std::string> args) const {
        args.insert(args.begin(), SHEET);
        return run(args, dir.path());
    }

    static inline e2e::Scratch* built_ = nullptr;
    static inline e2e::Scratch* small_ = nullptr;
    static inline std::string problem_;
    e2e::Scratch dir;
};

TEST_F(SheetDocuments, TheOutlineAndTheLinksLeadFromTheMapToEveryRoomAndBack) {
    ASSERT_EQ(sheet({"DLEV1.MOD"}).status, 0);
    const fs::path pdf = dir / "DLEV1.pdf";
    EXPECT_EQ(pdf_info(pdf, "Title"), "Dungeon level 1");
    EXPECT_EQ(pdf_info(pdf, "Subject"),
              "The map and key of dungeon level 1, for characters of level 7 or higher");
    const int rooms = room_headings(module("DLEV1.MOD"));
    // With no rooms the loops and counts below would pass without checking a thing.
    ASSERT_GT(rooms, 0);
    const std::string xml = xml_of(pdf);

    // The map, the note, the entrance and joins, the roaming monsters, then the rooms under
    // their own line.
    const std::vector<Line> outline = outline_of(xml);
    const std::vector<std::string> tops = {"Map", "The gamemaster\u2019s note",
                                           "Entrance and joins", "Roaming monsters", "Rooms"};
    // The five top lines and one line for each room, no more: a level of 40 rooms has 45. The size
    // is asserted first because the lines are then read by index.
    ASSERT_EQ(outline.size(), tops.size() + static_cast<std::size_t>(rooms));
    for (std::size_t k = 0; k < tops.size(); ++k) {
        EXPECT_EQ(outline[k].title, tops[k]);
        EXPECT_EQ(outline[k].depth, 0) << outline[k].title;
    }
    // The key's headings stand on the pages their lines lead to.
    for (std::size_t k = 1; k + 1 < tops.size(); ++k) {
        EXPECT_NE(pdf_text(pdf, outline[k].page).find(tops[k].substr(0, 12)), std::string::npos)
            << tops[k];
    }
    EXPECT_EQ(outline[0].page, 1);
    // Filled from the outline and compared with the links further down, so the two ways to a room
    // have to agree on its page.
    std::map<int, int> room_page;
    for (int room = 1; room <= rooms; ++room) {
        // "Rooms" is the last of the top lines, at index 4, so room 1 stands at index 5 and room n
        // at 4 + n.
        const Line& line = outline[tops.size() - 1 + static_cast<std::size_t>(room)];
        SCOPED_TRACE(line.title);
        EXPECT_EQ(line.depth, 1);
        // A search that may match at position 0 alone is a test of how the title begins; the colon
        // ends the number, so room 1 is not taken for room 12.
        EXPECT_EQ(line.title.rfind("Room " + std::to_string(room) + ": ", 0), 0u);
        EXPECT_TRUE(has_heading(pdf_text(pdf, line.page), room)) << "page " << line.page;
        room_page[room] = line.page;
    }

    // Every room's number on the map leads to the page of its entry, and every entry's heading
    // back to the map.
    std::set<int> numbers_linked;
    std::set<int> headings_linked;
    for (const Link& link : links_of(xml)) {
        SCOPED_TRACE("\"" + link.text + "\" on page " + std::to_string(link.page));
        // A secret door's "S" may stand within a number's link; only numbers are counted.
        if (link.page == 1 && std::regex_match(link.text, std::regex("[0-9]+"))) {
            const int number = std::stoi(link.text);
            // A number with no room is not in the map, and the lookup then gives page 0, which
            // differs from the page of a real link.
            EXPECT_EQ(link.to, room_page[number]);
            numbers_linked.insert(number);
        } else if (std::regex_match(link.text, std::regex("Room [0-9]+"))) {
            EXPECT_EQ(link.to, 1);
            headings_linked.insert(std::stoi(link.text.substr(5)));
        }
    }
    EXPECT_EQ(static_cast<int>(numbers_linked.size()), rooms);
    EXPECT_EQ(static_cast<int>(headings_linked.size()), rooms);

    const std::string dests = run({"/usr/bin/pdfinfo", "-dests", pdf.string()}, dir.path()).out;
    // The names are searched with their quotes, so "room-1" is not found inside "room-12".
    for (const std::string name : {"\"map\"", "\"note\"", "\"roaming\"", "\"room-1\""})
        EXPECT_NE(dests.find(name), std::string::npos) << name;
    EXPECT_NE(dests.find("\"room-" + std::to_string(rooms) + "\""), std::string::npos);
}

TEST_F(SheetDocuments, ABookHoldsEveryLevelInOrderWithItsPagesNumberedThrough) {
    const std::vector<std::string> files = {"DLEV1.MOD", "DLEV2.MOD", "DLEV3.MOD"};
    // The length of each level's own PDF is what the book's page numbers are worked out from.
    std::vector<int> own_pages;
    for (const std::string& file : files) {
        ASSERT_EQ(sheet({file}).status, 0);
        own_pages.push_back(std::stoi(pdf_info(dir / (file.substr(0, 5) + ".pdf"), "Pages")));
    }
    sheet_e2e::Ran ran = sheet({"--book", "DUNGEON.pdf", files[0], files[1], files[2]});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const fs::path book = dir / "DUNGEON.pdf";
    // The title page, one page of contents, then each level's pages as its own PDF has them.
    const int total = 2 + own_pages[0] + own_pages[1] + own_pages[2];
    EXPECT_EQ(ran.out, "DUNGEON.pdf (3 levels, " + std::to_string(total) + " pages)\n");
    ASSERT_EQ(std::stoi(pdf_info(book, "Pages")), total);
    EXPECT_EQ(pdf_info(book, "Title"), "A dungeon of 3 levels");

    const std::string title = pdf_text(book, 1);
    EXPECT_NE(title.find("A dungeon of 3 levels"), std::string::npos) << title;
    EXPECT_NE(title.find("Dungeon levels 1 to 3, for characters of level 7"), std::string::npos);
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(title.find("Level " + std::to_string(level) + " \u00b7 characters of level 7"),
                  std::string::npos);
    const std::string contents = pdf_text(book, 2);
    EXPECT_NE(contents.find("Contents"), std::string::npos);
    // The first page of each level in the book: the title and the contents take pages 1 and 2.
    // With levels of 5, 6 and 4 pages the maps stand on pages 3, 8 and 14, and the total is 17.
    std::vector<int> first = {3};
    for (int k = 0; k < 2; ++k)
        first.push_back(first.back() + own_pages[static_cast<std::size_t>(k)]);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const int page = first[static_cast<std::size_t>(k)];
        EXPECT_NE(contents.find(files[static_cast<std::size_t>(k)] + " \u00b7 the map on page " +
                                std::to_string(page)),
                  std::string::npos)
            << contents;
        const std::string map = pdf_text(book, page);
        EXPECT_EQ(map.rfind("Dungeon level " + std::to_string(k + 1), 0), 0u) << map;
        EXPECT_NE(map.find("page " + std::to_string(page) + " of " + std::to_string(total)),
                  std::string::npos);
    }
    // Begins at the contents; the title page is not asked for a page number.
    for (int page = 2; page <= total; ++page)
        EXPECT_NE(pdf_text(book, page)
                      .find("page " + std::to_string(page) + " of " + std::to_string(total)),
                  std::string::npos)
            << "page " << page;

    // The outline: the contents, then each level with its map, note, roaming monsters and rooms.
    const std::vector<Line> outline = outline_of(xml_of(book));
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline[0].title, "Contents");
    EXPECT_EQ(outline[0].page, 2);
    std::vector<Line> levels;
    std::vector<int> rooms_under(3, 0);
    for (const Line& line : outline) {
        // A top line other than the contents opens a level, and a line at depth 2 is a room of the
        // level opened last. Lines at depth 1, the level's parts, are passed over.
        if (line.depth == 0 && line.title != "Contents") levels.push_back(line);
        if (line.depth == 2 && !levels.empty()) ++rooms_under[levels.size() - 1];
    }
    ASSERT_EQ(levels.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        EXPECT_EQ(levels[at].title, "Dungeon level " + std::to_string(k + 1));
        EXPECT_EQ(levels[at].page, first[at]);
        EXPECT_EQ(rooms_under[at], room_headings(module(files[at])));
    }

    // Stairs say where they lead in the book, and keep the module's words on a level's own sheet.
    const std::string all = pdf_text(book);
    // The top level leads up to the surface and the bottom one has nothing below it, so each of
    // the three levels has a sentence of its own.
    const std::string lead[] = {"Stairs down to level 2, or up to the surface.",
                                "Stairs down to level 3, or up to level 1.",
                                "Stairs up to level 2."};
    int stairs = 0;
    for (int k = 0; k < 3; ++k) {
        // The module's own sentence is counted, and the book has to hold the level's new sentence
        // just as often.
        const int here = count_of(module(files[static_cast<std::size_t>(k)]), "There are stairs");
        EXPECT_EQ(count_of(all, lead[k]), here) << lead[k];
        stairs += here;
    }
    EXPECT_EQ(count_of(all, "to a level below"), 0);
    // This is the sheet made for the level alone at the start of the test, not the book.
    EXPECT_EQ(count_of(pdf_text(dir / "DLEV1.pdf"), "leading to the surface or to a level below."),
              count_of(module("DLEV1.MOD"), "There are stairs"));
    // With no stairs the comparisons above are 0 against 0, so the log says that they showed
    // nothing.
    if (stairs == 0) GTEST_LOG_(INFO) << "these levels have no stairs to check";
}

TEST_F(SheetDocuments, TheMapPageIsTurnedWhereThatShowsTheMapLarger) {
    struct Case {
        const char* file;
        const char* size;
    };
    // The small map's page is A4 on its side and the medium one's upright; page 2, the key, is
    // upright for both.
    const Case cases[] = {
        {"SMALL.MOD", "841.89 x 595.276 pts (A4)"},
        {"DLEV2.MOD", "595.276 x 841.89 pts (A4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(sheet({c.file}).status, 0);
        // Both names have five letters before the dot: SMALL and DLEV2.
        const fs::path pdf = dir / (std::string(c.file).substr(0, 5) + ".pdf");
        EXPECT_EQ(pdf_info(pdf, "Page    1 size", 1), c.size);
        EXPECT_EQ(pdf_info(pdf, "Page    2 size", 2), "595.276 x 841.89 pts (A4)");
        // The map's frame across the middle of the page spans the page within its margins.
        const Grey page = rendered(pdf, 1, 50);
        ASSERT_GT(page.width, 0);
        const int y = page.height / 2;
        // Starting values that no pixel has: on a row without a dark pixel, right - left stays
        // negative and the check below fails.
        int left = page.width;
        int right = -1;
        for (int x = 0; x < page.width; ++x) {
            // Lighter than 200 counts as paper. At 50 dots an inch the turned A4 page is some 585
            // pixels wide, so the outermost dark pixels have to be more than 468 apart.
            if (page.at(x, y) >= 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_GT(static_cast<double>(right - left) / page.width, 0.8);
    }
}

TEST_F(SheetDocuments, InkTakesUnderAQuarterOfTheTonerGreyTakes) {
    std::map<std::string, double> share;
    for (const std::string style : {"grey", "blue", "ink"}) {
        // Each style goes to a folder of its own name, since the file is called DLEV1.pdf in all
        // three.
        ASSERT_EQ(sheet({"--style=" + style, "-o", style, "DLEV1.MOD"}).status, 0);
        const Grey page = rendered(dir / style / "DLEV1.pdf", 1, 300);
        ASSERT_GT(page.width, 0);
        double dark = 0;
        for (char pixel : page.pixels)
            dark += 255 - static_cast<unsigned char>(pixel);
        // The darkness of all pixels over that of a solid black page: 0 is a blank sheet, and one
        // with a tenth of its pixels black gives 0.1.
        share[style] = dark / (255.0 * static_cast<double>(page.pixels.size()));
        RecordProperty("ink_share_" + style, std::to_string(share[style]));
    }
    EXPECT_LT(share["ink"], share["grey"] / 4) << share["ink"] << " against " << share["grey"];
    EXPECT_LT(share["blue"], share["grey"]);
    // A blank page would pass both comparisons above, so ink needs a lower bound too.
    EXPECT_GT(share["ink"], 0.005) << "the map is there";
}

TEST_F(SheetDocuments, TheSvgKeepsItsTextAsText) {
    ASSERT_EQ(sheet({"-f", "svg", "--scale", "1.5 m", "DLEV1.MOD"}).status, 0);
    const std::string svg = dir.read("DLEV1.svg");
    for (const char* text :
         {">Dungeon level 1</text>", ">For characters of level 7 or higher</text>",
          ">Room number</text>", ">1 square = 1.5 metres</text>", ">metres</text>", ">N</text>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("<symbol"), std::string::npos) << "no text is drawn as glyph outlines";
    // A room's number and a join's label, set letter by letter, are each found as they read.
    const int rooms = room_headings(module("DLEV1.MOD"));
    // The number looked for next must have two digits or more, or it could not show that the
    // digits stand together in one text element.
    ASSERT_GE(rooms, 10);
    EXPECT_EQ(count_of(svg, ">" + std::to_string(rooms) + "</text>"), 1);
    EXPECT_EQ(count_of(svg, ">J1</text>"), 1);
}

TEST_F(SheetDocuments, PapersAreEverySizeThePaperLibraryKnowsAndTheFolderIsMade) {
    struct Case {
        const char* paper;
        const char* size;
    };
    const Case cases[] = {
        {"a3", "841.89 x 1190.55 pts (A3)"},
        {"A5", "419.528 x 595.276 pts"},
        {"legal", "612 x 1008 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        sheet_e2e::Ran ran = sheet({"--paper", c.paper, "-o", "new/folder", "DLEV1.MOD"});
        // The first run makes the folder and the later ones write into it, over the same file
        // name.
        ASSERT_EQ(ran.status, 0) << ran.err;
        // The size is read from page 2, as the map page may be turned.
        EXPECT_EQ(pdf_info(dir / "new/folder/DLEV1.pdf", "Page    2 size", 2), c.size);
    }
    sheet_e2e::Ran wrong = sheet({"--paper", "foolscap", "DLEV1.MOD"});
    // A mistake on the command line ends with status 2, before a sheet is reported.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.rfind("vorlantic-sheet: unknown paper 'foolscap'", 0), 0u) << wrong.err;
}

} // namespace
