// SPDX-License-Identifier: MIT
// vorlantic-sheet's web page in a real browser: Debian's Chromium, headless, driven through its
// DevTools protocol, on levels the real vorlantic built (two large ones from the shipped tables,
// and one from tables whose entries hold markup and quotes). Clicks, taps and keys go through
// the browser's own input; what the page shows is read from the page, its pixels and its
// printout.
#include "browser.hpp"
#include "harness.hpp"
#include "sheet/draw/style.hpp"
#include "sheet_run.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using browser::Browser;
using browser::Json;
using sheet_e2e::Pixels;

// Found once, during static initialisation before main, and used as the first argument of each run
// of the program below.
const std::string SHEET = sheet_e2e::sheet_program();

// Entries that a page must show as written and never run.
constexpr const char* SCRIPT_NAME = "<script>alert(1)</script>";
// Written into the page unescaped, this would close the room's article early and add an image
// whose failed load runs the handler. The test of markup tables looks for both results: an img
// element and a dialog.
constexpr const char* BREAKING_NAME = "</article><img src=x onerror=alert(2)>";
// Double quotes, an ampersand, single quotes and a tag in one sentence. The page's text is
// compared with it whole, so escaping too little or twice would both show.
constexpr const char* QUOTED_TEXT = "A plaque reads \"Beware\" & 'run' <b>now</b>.";

// A level's rooms as its module file tells them: each room's whole entry, and the names of the
// monsters it holds.
struct ModuleRoom {
    // From the line break before the room's heading up to the next heading, line ends included;
    // the last room's text runs to the end of the module.
    std::string text;
    // A multiset, as a room may list the same monster more than once.
    std::multiset<std::string> monsters;
};

// Works in two passes: the first notes the number and offset of each heading, the second cuts the
// module at those offsets and reads the monster lines of each piece. A heading needs its CRLF line
// ends and a rule of exactly four dashes, so "Room 3" inside a sentence starts no room. A module
// without headings gives an empty map.
std::map<int, ModuleRoom> rooms_of(const std::string& module) {
    static const std::regex heading("\r\nRoom ([0-9]+)\r\n----\r\n");
    std::map<int, ModuleRoom> rooms;
    std::vector<std::pair<int, std::size_t>> starts;
    // The position counts from the start of the module, not from the previous match, so it can go
    // straight into substr below.
    for (auto it = std::sregex_iterator(module.begin(), module.end(), heading);
         it != std::sregex_iterator(); ++it)
        starts.push_back({std::stoi((*it)[1]), static_cast<std::size_t>(it->position())});
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // With headings at offsets 100 and 400 in a module of 900 characters, the first room is
        // 100 to 399 and the last is 400 to 899.
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1].second : module.size();
        ModuleRoom& room = rooms[starts[k].first];
        room.text = module.substr(starts[k].second, end - starts[k].second);
        std::istringstream lines(room.text);
        for (std::string line; std::getline(lines, line);) {
            // getline splits at the line feed and leaves the carriage return, which would
            // otherwise stay on the monster's name and be typed into the search box with it.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The prefix, with its two spaces, is 10 characters long, so substr(10) starts at the
            // name. Comparing at position 0 alone keeps out lines that mention the word further
            // on.
            if (line.rfind("MONSTER:  ", 0) == 0) room.monsters.insert(line.substr(10));
        }
    }
    return rooms;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Splits at white space alone, so punctuation stays on its word: "Orc, large" gives "orc," and
// "large".
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(lower(text));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A monster whose name's words stand in the entries of the rooms that hold it and in no other,
// and are no label the page sets itself; with the rooms that hold it. Empty when the level has
// none.
std::pair<std::string, std::set<int>> telling_monster(const std::map<int, ModuleRoom>& rooms) {
    // Matched by prefix: a name is passed over when one of its words begins a label, so "dam"
    // falls to "damage" while "rooms" does not fall to "room". Words shorter than three letters
    // are passed over whatever the labels say.
    static const std::vector<std::string> labels = {"room",    "monster",  "damage", "treasure",
                                                    "trapped", "contents", "stairs", "empty",
                                                    "in",      "ar",       "hp",     "trap"};
    // A set drops repeated names and fixes their order, so the same level always gives the same
    // choice.
    std::set<std::string> names;
    for (const auto& [number, room] : rooms)
        names.insert(room.monsters.begin(), room.monsters.end());
    for (const std::string& name : names) {
        const std::vector<std::string> words = words_of(name);
        bool plain = true;
        for (const std::string& word : words)
            for (const std::string& label : labels)
                if (word.size() < 3 || label.rfind(word, 0) == 0) plain = false;
        if (!plain) continue;
        // "holding" has the rooms that list the monster, "naming" the rooms whose text contains
        // all the words of its name. The monster can serve only if the two are equal.
        std::set<int> holding;
        std::set<int> naming;
        for (const auto& [number, room] : rooms) {
            if (room.monsters.count(name) > 0) holding.insert(number);
            const std::string text = lower(room.text);
            // A substring search, with the words in any order and possibly apart: "rat" is also
            // found in "generator", and a room with that word counts as naming the rat.
            if (std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                    return text.find(word) != std::string::npos;
                }))
                naming.insert(number);
        }
        // A monster held by every room is turned down, since a search for it would hide nothing
        // and so prove nothing. The same condition turns down a name without words, for which
        // all_of is true in every room.
        if (holding == naming && holding.size() < rooms.size()) return {name, holding};
    }
    // The caller must check for the empty name before it uses the pair.
    return {};
}

// If the heading is not found, find returns npos and substr takes the whole module, so a capital S
// in the entries would count as well.
bool has_secret_door(const std::string& module) {
    // The map's lines come before the module's heading; an "S" there is a secret door.
    const std::string map = module.substr(0, module.find("For characters of level"));
    return map.find('S') != std::string::npos;
}

// A JSON string is also a JavaScript literal, with its quotes, so text can be put into an
// expression for the page without ending it early: a[x="1"] becomes "a[x=\"1\"]".
std::string js_string(const std::string& text) {
    return Json(text).dump();
}

// The centre of an element in the window, from a selector.
std::pair<double, double> centre_of(Browser& page, const std::string& selector) {
    // The rectangle is measured from the window's corner as the page is scrolled now: left 100 and
    // width 40 give x = 120. Nothing is scrolled here, so the element must already be in view for
    // a click at this point to reach it. Of several matches the first is taken.
    Json box = page.eval("(() => { const r = document.querySelector(" + js_string(selector) +
                         ").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / "
                         "2]; })()");
    return {box[0].get<double>(), box[1].get<double>()};
}

// Pixels of the map's window near a colour, in the screenshot of the page.
int map_pixels_near(Browser& page, const sheet::style::Colour& colour) {
    // Leaving out hidden levels matters in a book, where the first viewport of the document may
    // belong to a level that is not shown.
    Json box = page.eval("(() => { const r = document.querySelector('.level:not([hidden]) "
                         ".viewport').getBoundingClientRect(); return [r.x, r.y, r.right, "
                         "r.bottom]; })()");
    // The window's coordinates are used directly as pixel positions in the image, so this counts
    // on one image pixel per CSS pixel.
    Pixels shot = Pixels::from_bytes(page.screenshot());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns an int.
    EXPECT_TRUE(shot.ok());
    int near = 0;
    // The map's window may reach past the edge of the screenshot; the smaller bound keeps at()
    // inside the image.
    const int x1 = std::min(shot.width(), static_cast<int>(box[2].get<double>()));
    const int y1 = std::min(shot.height(), static_cast<int>(box[3].get<double>()));
    for (int y = static_cast<int>(box[1].get<double>()); y < y1; ++y)
        for (int x = static_cast<int>(box[0].get<double>()); x < x1; ++x) {
            Pixels::Rgb p = shot.at(x, y);
            // Straight-line distance between the colours. A pixel off by 0.05 in two channels is
            // 0.071 away and counts; off by 0.05 in all three it is 0.087 away and does not. Edge
            // pixels blended with another colour can therefore drop out, which is why the tests
            // ask for a minimum count and not an exact one.
            double d = std::hypot(p.r - colour.r, p.g - colour.g, p.b - colour.b);
            if (d < 0.08) ++near;
        }
    return near;
}

// The visible rooms of the key, by number.
std::set<int> shown_rooms(Browser& page) {
    // checkVisibility also sees an entry hidden through one of its ancestors. The data attribute
    // is text, so the page turns it into a number before it is collected here.
    std::set<int> numbers;
    for (const Json& n :
         page.eval("[...document.querySelectorAll('.level:not([hidden]) article.room')]"
                   ".filter((e) => e.checkVisibility()).map((e) => Number(e.dataset.room))"))
        numbers.insert(n.get<int>());
    return numbers;
}

// Used for failure messages; each line gets its own line break, and no lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Every text of the page that is seen with less contrast than WCAG AA asks (4.5:1, or 3:1 for
// large text), and every control whose edge stands out less than 3:1 from what is around it.
const char* CONTRAST_FAULTS = R"js((() => {
  const parse = (text) => {
    const m = text.match(/rgba?\(([^)]+)\)/);
    if (!m) return null;
    const p = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return { r: p[0], g: p[1], b: p[2], a: p.length > 3 ? p[3] : 1 };
  };
  const over = (top, under) => ({
    r: top.r * top.a + under.r * (1 - top.a),
    g: top.g * top.a + under.g * (1 - top.a),
    b: top.b * top.a + under.b * (1 - top.a),
    a: 1,
  });
  const background = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const c = parse(getComputedStyle(e).backgroundColor);
      if (c && c.a > 0) {
        layers.push(c);
        if (c.a >= 1) break;
      }
    }
    return layers.reverse().reduce((under, top) => over(top, under), { r: 255, g: 255, b: 255, a: 1 });
  };
  const luminance = ({ r, g, b }) => {
    const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const ratio = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const faults = [];
  const seen = new Set();
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) {
    const element = walker.currentNode.parentElement;
    if (!walker.currentNode.nodeValue.trim() || seen.has(element)) continue;
    seen.add(element);
    if (element.closest('svg, .said, caption') || !element.checkVisibility()) continue;
    const style = getComputedStyle(element);
    const under = background(element);
    const colour = over(parse(style.color), under);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (Number(style.fontWeight) >= 700 && size >= 18.66);
    const got = ratio(colour, under);
    if (got < (large ? 3 : 4.5))
      faults.push(`${element.tagName}.${element.className} "${element.textContent.trim().slice(0, 30)}": ${got.toFixed(2)}`);
  }
  for (const control of document.querySelectorAll('button, input, .view span')) {
    if (!control.checkVisibility()) continue;
    const style = getComputedStyle(control);
    if (parseFloat(style.borderTopWidth) === 0 || control.matches('.view input')) continue;
    const edge = parse(style.borderTopColor);
    const got = ratio(edge, background(control.parentElement));
    if (got < 3) faults.push(`edge of ${control.tagName}.${control.className}: ${got.toFixed(2)}`);
  }
  return faults;
})())js";

// Levels built once for the suite, and their pages.
class HtmlPage : public ::testing::Test {
  protected:
    // The steps run as one chain, because the pages need the modules and the modules need the
    // tables; the first failure ends the chain. It is only recorded in problem_, and SetUp then
    // fails each test with that message.
    static void SetUpTestSuite() {
        // Held by pointer because each test gets a fixture object of its own, while these two
        // directories must last from the first test to the last.
        built_ = new e2e::Scratch;
        hostile_ = new e2e::Scratch;
        built_->copy_tables();
        hostile_->copy_tables();
        // Written after copy_tables, so that these two tables replace the copied ones, and before
        // the level is built, so that its rooms draw on them.
        hostile_->write("rmname.tbl", std::string(SCRIPT_NAME) + "\r\n" + BREAKING_NAME + "\r\n");
        hostile_->write("descrpt.tbl", std::string("*\r\n") + QUOTED_TEXT + "\r\n*\r\n");
        if (!sheet_e2e::build_disk_levels(built_->path(), 3, 2))
            problem_ = "vorlantic did not build the two large levels";
        else if (!sheet_e2e::build_disk_levels(hostile_->path(), 3, 1))
            problem_ = "vorlantic did not build the level of markup tables";
        else if (sheet_e2e::run({SHEET, "-f", "html", "DLEV1.MOD", "DLEV2.MOD"}, built_->path())
                     .status != 0)
            problem_ = "vorlantic-sheet did not write the pages";
        else if (sheet_e2e::run({SHEET, "--players", "-f", "html", "DLEV1.MOD"}, built_->path())
                     .status != 0)
            problem_ = "vorlantic-sheet did not write the players' page";
        else if (sheet_e2e::run({SHEET, "-f", "html", "DLEV1.MOD"}, hostile_->path()).status != 0)
            problem_ = "vorlantic-sheet did not write the page of markup tables";
    }
    // Deleting a null pointer does nothing, so this also holds if the directories were never made.
    static void TearDownTestSuite() {
        delete built_;
        delete hostile_;
        built_ = hostile_ = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the body of the test, so no test runs against
    // pages that were not written.
    void SetUp() override {
        if (!problem_.empty()) GTEST_FAIL() << problem_;
        ASSERT_TRUE(fs::exists(browser::CHROMIUM)) << "Chromium is not installed";
    }

    // A new browser with an empty profile, on a page.
    Browser& open(const fs::path& page, int width = 1280, int height = 800) {
        // The old browser is destroyed before the next one is made. A reference returned by an
        // earlier call is dead from here on, so a test that calls open in a loop must take the new
        // reference each time.
        browser_.reset();
        // The counter gives each browser of a test a separate directory, profile-1, profile-2 and
        // so on, so ticks kept by one are unknown to the next.
        browser_ = std::make_unique<Browser>(dir / ("profile-" + std::to_string(++browsers_)));
        browser_->open(page, width, height);
        return *browser_;
    }
    // Names a file of the two large levels; the page of markup tables lies in hostile_ and its
    // test builds the path itself.
    static fs::path file_of(const std::string& name) { return built_->path() / name; }

    static inline e2e::Scratch* built_ = nullptr;
    static inline e2e::Scratch* hostile_ = nullptr;
    // Empty means that the set-up succeeded.
    static inline std::string problem_;
    // Declared before browser_ on purpose of order: members are destroyed in reverse, so the
    // browser goes before the directory that holds its profile.
    e2e::Scratch dir;
    std::unique_ptr<Browser> browser_;
    int browsers_ = 0;
};

TEST_F(HtmlPage, LoadsWithNoErrorAndNoRequest) {
    for (const char* name : {"DLEV1.html", "DLEV2.html"}) {
        SCOPED_TRACE(name);
        Browser& page = open(file_of(name));
        EXPECT_EQ(page.errors(), std::vector<std::string>()) << joined(page.errors());
        // The page's own address is the one request allowed; a font, image or style sheet fetched
        // from a file or a server would show up as a different one.
        const std::string own = "file://" + file_of(name).string();
        for (const std::string& url : page.requests())
            EXPECT_EQ(url, own) << "a request left the page";
        EXPECT_TRUE(page.dialogs().empty());
        EXPECT_EQ(page.eval("document.scripts.length"), 1);
        // The module is read again here, so the number of entries is checked against the level
        // itself and not against a fixed figure. Comparing through std::string compares the
        // characters, where two plain literals would compare as pointers.
        EXPECT_EQ(
            page.eval("document.querySelectorAll('article.room').length"),
            static_cast<int>(rooms_of(built_->read(name == std::string("DLEV1.html") ? "DLEV1.MOD"
                                                                                     : "DLEV2.MOD"))
                                 .size()));
    }
}

// The elements must be absent from the document, not merely hidden, since anyone given the file
// could read hidden ones in its source.
TEST_F(HtmlPage, ThePlayersCopyIsTheMapAlone) {
    Browser& page = open(file_of("DLEV1-players.html"));
    EXPECT_EQ(page.errors(), std::vector<std::string>()) << joined(page.errors());
    EXPECT_EQ(page.eval("document.body.dataset.view"), "players");
    EXPECT_EQ(page.eval("document.querySelectorAll('article, .key, a.room, .picture.gm, "
                        "#search, .view, .clear').length"),
              0);
    EXPECT_EQ(page.eval("document.querySelector('.picture.players').checkVisibility()"), true);
    // Looks at the drawn pixels as well, which would show a room number drawn by an element the
    // selectors above do not name.
    EXPECT_EQ(map_pixels_near(page, sheet::style::LABEL), 0);
    // The zoom keys are handled on the map, so it must have the focus first. That the key works
    // shows the page's script running without the key and the search.
    page.eval("document.querySelector('.viewport').focus()");
    page.press("+");
    EXPECT_TRUE(page.wait_for(
        "document.querySelector('.zoom').transform.baseVal.consolidate().matrix.a === 1.25"));
}

TEST_F(HtmlPage, ALargeLevelsPageStaysUnderAMegabyte) {
    // The limit is 1,000,000 bytes, not 1,048,576.
    for (const char* name : {"DLEV1.html", "DLEV2.html"})
        EXPECT_LT(fs::file_size(file_of(name)), 1000000u) << name;
}

// Runs once with the mouse in a wide window and once by touch in a tall one, each time with a
// fresh browser, so that the second case starts unscrolled and with no room marked.
TEST_F(HtmlPage, ARoomClickedOrTappedOnTheMapBringsItsEntryIntoView) {
    struct Case {
        int width, height;
        bool touch;
        int room;
    };
    for (Case c : {Case{1280, 800, false, 5}, Case{820, 1180, true, 9}}) {
        const std::string n = std::to_string(c.room);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", room " + n);
        Browser& page = open(file_of("DLEV1.html"), c.width, c.height);
        // True when the whole heading lies inside the key's rectangle, with one pixel of slack for
        // rounding, and above the bottom of the window. The last condition is needed because the
        // key may reach below the window, where a heading would be inside the key yet unseen.
        const std::string in_view =
            "(() => { const h = document.getElementById('room-" + n +
            "-title'); const r = h.getBoundingClientRect(); const k = "
            "h.closest('.key').getBoundingClientRect(); return r.top >= k.top - 1 && r.bottom "
            "<= k.bottom + 1 && r.bottom <= innerHeight; })()";
        // Must be false first, or the click would prove nothing.
        ASSERT_EQ(page.eval(in_view), false) << "room " << n << " is in view from the start";
        // The centre of the bounding box need not lie inside the polygon, as with an L-shaped
        // room, so the next check makes sure that the point really hits this room.
        auto [x, y] = centre_of(page, "a.room[data-room='" + n + "'] polygon");
        ASSERT_EQ(page.eval("document.elementFromPoint(" + std::to_string(x) + ", " +
                            std::to_string(y) + ")?.closest('a.room')?.dataset.room"),
                  n);
        page.click(x, y, c.touch);
        EXPECT_TRUE(page.wait_for(in_view)) << "Room " << n << " is not in view";
        // Data attributes are text, so the comparison is with the string n and not with the
        // number.
        EXPECT_EQ(page.eval("document.querySelector('article.room.current')?.dataset.room"), n);
        // The space after the number matters: without it "Room 5" would also accept "Room 50".
        EXPECT_EQ(page.eval("document.getElementById('room-" + n +
                            "-title').textContent.startsWith('Room " + n + " ')"),
                  true);
        EXPECT_EQ(page.errors(), std::vector<std::string>());
    }
}

TEST_F(HtmlPage, AnEntrysHeadingShowsItsRoomOnTheMap) {
    Browser& page = open(file_of("DLEV1.html"));
    // Without the instant behaviour the scroll could still be moving when centre_of reads the
    // button's place, and the click would land elsewhere.
    page.eval("document.getElementById('room-12').scrollIntoView({behavior: 'instant'})");
    auto [x, y] = centre_of(page, "#room-12-title button");
    page.click(x, y);
    ASSERT_TRUE(page.wait_for("document.querySelector(\"a.room[data-room='12']\")"
                              ".classList.contains('current')"));
    // Zoomed in, with the room inside the map's window.
    Json where = page.eval(
        "(() => { const r = document.querySelector(\"a.room[data-room='12']\")"
        ".getBoundingClientRect(); const v = document.querySelector('.viewport')"
        ".getBoundingClientRect(); return [r.left >= v.left && r.right <= v.right && r.top >= "
        "v.top && r.bottom <= v.bottom, r.width / v.width]; })()");
    // The first value is true when all four edges of the room are within the map's window.
    EXPECT_EQ(where[0], true) << "the room is not in the map's window";
    // The second value is the room's share of the window's width: 90 pixels in a window of 600 is
    // 0.15 and passes.
    EXPECT_GT(where[1].get<double>(), 0.1) << "the map is not zoomed in on the room";
}

// The point of the picture (in its own units) under a point of the window.
std::pair<double, double> picture_at(Browser& page, double x, double y) {
    // getScreenCTM gives the matrix from the picture's units to the window, with the present zoom
    // and pan included, so its inverse leads from the window back to the picture. The result names
    // a spot of the map that stays the same however the map moves later.
    Json at = page.eval("(() => { const p = new DOMPoint(" + std::to_string(x) + ", " +
                        std::to_string(y) +
                        ").matrixTransform(document.querySelector('.zoom').getScreenCTM()"
                        ".inverse()); return [p.x, p.y]; })()");
    return {at[0].get<double>(), at[1].get<double>()};
}

// Where a point of the picture stands in the window.
std::pair<double, double> window_at(Browser& page, std::pair<double, double> point) {
    // The way back from picture_at. Called after a zoom or a drag with a point noted before it, it
    // tells where that spot has gone.
    Json at = page.eval("(() => { const p = new DOMPoint(" + std::to_string(point.first) + ", " +
                        std::to_string(point.second) +
                        ").matrixTransform(document.querySelector('.zoom').getScreenCTM()); "
                        "return [p.x, p.y]; })()");
    return {at[0].get<double>(), at[1].get<double>()};
}

TEST_F(HtmlPage, TheMapZoomsAndPansByWheelKeysAndTouch) {
    Browser& page = open(file_of("DLEV1.html"));
    // The horizontal scale of the zoom group: 1 is the fitted map, 2 is twice as large.
    const std::string scale = "document.querySelector('.zoom').transform.baseVal.consolidate()"
                              ".matrix.a";
    // Keys on the map: + zooms in about the middle, 0 fits the map again.
    page.eval("document.querySelector('.viewport').focus()");
    page.press("+");
    // Exact equality is fine here, as 1.25 has an exact binary form.
    EXPECT_TRUE(page.wait_for(scale + " === 1.25"));
    page.press("0");
    EXPECT_TRUE(page.wait_for(scale + " === 1"));
    // Zoomed in until the map is larger than its window both ways, so that nothing holds it
    // back.
    for (int k = 0; k < 3; ++k)
        page.press("+");
    // Three steps of 1.25 give 1.25 x 1.25 x 1.25 = 1.953.
    ASSERT_TRUE(page.wait_for(scale + " > 1.9"));
    auto [x, y] = centre_of(page, ".viewport");
    // Off the centre on purpose of the check below: a zoom about the middle would leave the centre
    // in place too. From 1.953 to 2.5 it would push a point 60 pixels to the side outwards by
    // about 17 pixels, far beyond the 1.5 allowed.
    x -= 60;
    y += 40;
    // Noted before the wheel turns; the wheel, drag and arrow checks all follow this one spot.
    const auto under = picture_at(page, x, y);

    // The wheel zooms about the pointer: the point under it stays there.
    for (int k = 0; k < 3; ++k)
        page.call("Input.dispatchMouseEvent",
                  {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", -120}});
    EXPECT_GT(page.eval(scale).get<double>(), 2.5);
    auto [ux, uy] = window_at(page, under);
    EXPECT_NEAR(ux, x, 1.5);
    EXPECT_NEAR(uy, y, 1.5);

    // A drag moves the map with the pointer, and a drag that ends on a room opens nothing.
    page.call(
        "Input.dispatchMouseEvent",
        {{"type", "mousePressed"}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}});
    // Sent as five small steps with the button held, ending at +40 and +30, which is where the
    // button is released.
    for (int k = 1; k <= 5; ++k)
        page.call("Input.dispatchMouseEvent", {{"type", "mouseMoved"},
                                               {"x", x + 8 * k},
                                               {"y", y + 6 * k},
                                               {"button", "left"},
                                               {"buttons", 1}});
    page.call("Input.dispatchMouseEvent", {{"type", "mouseReleased"},
                                           {"x", x + 40},
                                           {"y", y + 30},
                                           {"button", "left"},
                                           {"clickCount", 1}});
    auto [dx, dy] = window_at(page, under);
    EXPECT_NEAR(dx, x + 40, 1.5);
    EXPECT_NEAR(dy, y + 30, 1.5);
    // A browser may send a click after the release, so the page has to tell the end of a drag from
    // a click on the room below. A missing element comes back as null.
    EXPECT_EQ(page.eval("document.querySelector('article.room.current')"), nullptr);

    // The arrows move the map.
    page.eval("document.querySelector('.viewport').focus()");
    // Left moves the view to the left, so the map itself goes right in the window and the noted
    // spot must gain more than 20 pixels from where the drag left it.
    page.press("ArrowLeft");
    EXPECT_TRUE(page.wait_for("new DOMPoint(" + std::to_string(under.first) + ", " +
                              std::to_string(under.second) +
                              ").matrixTransform(document.querySelector('.zoom').getScreenCTM())"
                              ".x > " +
                              std::to_string(dx + 20)));

    // Two fingers spread twice as far apart zoom in twice as far.
    page.press("0");
    // The pinch is measured from a scale of 1, so the fit has to be in place before the fingers go
    // down.
    ASSERT_TRUE(page.wait_for(scale + " === 1"));
    // The spread is half the distance between the fingers, as each stands that far from x. The ids
    // stay the same between calls, so the browser sees two fingers moving and not new ones.
    auto touches = [&](const char* type, double spread) {
        page.call("Input.dispatchTouchEvent",
                  {{"type", type},
                   {"touchPoints", Json::array({{{"x", x - spread}, {"y", y}, {"id", 1}},
                                                {{"x", x + spread}, {"y", y}, {"id", 2}}})}});
    };
    touches("touchStart", 40);
    // The half distance grows from 40 to 80, so the fingers go from 80 to 160 pixels apart and the
    // scale should double. Steps of 5 are exact in a double, so the last move at 80 is not lost.
    for (double spread = 45; spread <= 80; spread += 5)
        touches("touchMove", spread);
    // An empty list of points means that both fingers have been lifted.
    page.call("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", Json::array()}});
    EXPECT_NEAR(page.eval(scale).get<double>(), 2, 0.05);
    EXPECT_EQ(page.errors(), std::vector<std::string>());
}

TEST_F(HtmlPage, ThePlayersViewHidesEverySecretDoorAndRoomNumber) {
    // The levels differ from run to run, so the module tells whether this one has a secret door to
    // look for.
    const bool secret = has_secret_door(built_->read("DLEV1.MOD"));
    Browser& page = open(file_of("DLEV1.html"), 2400, 3200);
    // Checked in the gamemaster's view first: the zero counts below mean something only if the
    // same colours could be found before the switch.
    EXPECT_GT(map_pixels_near(page, sheet::style::LABEL), 50) << "no room number on the map";
    if (secret) {
        EXPECT_GT(map_pixels_near(page, sheet::style::SECRET), 20) << "no secret door on the map";
    }

    auto [x, y] = centre_of(page, ".view label:last-of-type span");
    page.click(x, y);
    ASSERT_TRUE(page.wait_for("document.body.dataset.view === 'players'"));
    EXPECT_EQ(map_pixels_near(page, sheet::style::SECRET), 0);
    EXPECT_EQ(map_pixels_near(page, sheet::style::LABEL), 0);
    // innerText leaves out text that is not displayed, so this reads what a player sees and not
    // what the document holds.
    EXPECT_EQ(page.eval("/Room [0-9]/.test(document.body.innerText)"), false);
    EXPECT_EQ(page.eval("document.querySelector('.key').checkVisibility()"), false);
    // Nor does a screen reader hear of them.
    Json tree = page.call("Accessibility.getFullAXTree");
    for (const Json& node : tree["nodes"]) {
        // Ignored nodes are not passed on to a screen reader, and a node without a name has
        // nothing to give away.
        if (node.value("ignored", false) || !node.contains("name")) continue;
        const std::string name = node["name"].value("value", "");
        EXPECT_FALSE(std::regex_search(name, std::regex("Room [0-9]"))) << name;
    }
}

TEST_F(HtmlPage, ASearchLeavesExactlyTheRoomsHoldingTheMonster) {
    const std::map<int, ModuleRoom> rooms = rooms_of(built_->read("DLEV1.MOD"));
    // The search term comes from the module, so the expected rooms are known without asking the
    // page.
    auto [monster, holding] = telling_monster(rooms);
    ASSERT_FALSE(monster.empty()) << "no monster of the level is named in its own rooms only";
    Browser& page = open(file_of("DLEV1.html"));
    page.press("/");
    ASSERT_TRUE(page.wait_for("document.activeElement.id === 'search'"));
    page.type(monster);
    // The count of finds is filled in once the search has run; reading the rooms sooner could
    // still give the whole key.
    ASSERT_TRUE(page.wait_for("document.getElementById('found').textContent !== ''"));
    // Equality of the sets fails both for a room missing and for one too many.
    EXPECT_EQ(shown_rooms(page), holding) << monster;
    // The map marks them too.
    std::set<int> marked;
    for (const Json& n : page.eval("[...document.querySelectorAll('a.room.match')]"
                                   ".map((a) => Number(a.dataset.room))"))
        marked.insert(n.get<int>());
    EXPECT_EQ(marked, holding);

    page.press("Escape");
    EXPECT_TRUE(page.wait_for("document.getElementById('search').value === ''"));
    // With the search cleared, all the entries must be back, not just those last found.
    EXPECT_EQ(shown_rooms(page).size(), rooms.size());
}

TEST_F(HtmlPage, ATickSurvivesAReloadAndTheClearButtonClearsIt) {
    Browser& page = open(file_of("DLEV1.html"));
    // The third box of the first monster that has one; querySelector takes the first match, so the
    // same box is found again after each reload.
    const std::string box = ".boxes .box:nth-child(3)";
    ASSERT_EQ(page.eval("document.querySelectorAll('.boxes').length > 0"), true);
    // centre_of does not scroll, so the box is first brought to the middle of the window, without
    // animation.
    page.eval("document.querySelector('" + box +
              "').scrollIntoView({block: 'center', behavior: 'instant'})");
    auto [x, y] = centre_of(page, box);
    page.click(x, y);
    ASSERT_EQ(page.eval("document.querySelector('" + box + "').checked"), true);
    // The tick has to come from what the page stored, as the reload builds the document anew.
    page.reload();
    EXPECT_EQ(page.eval("document.querySelector('" + box + "').checked"), true);
    EXPECT_EQ(page.eval("document.querySelectorAll('.box:checked').length"), 1);

    // The other level's page keeps its own ticks.
    browser_->open(file_of("DLEV2.html"), 1280, 800);
    EXPECT_EQ(page.eval("document.querySelectorAll('.box:checked').length"), 0);
    browser_->open(file_of("DLEV1.html"), 1280, 800);
    EXPECT_EQ(page.eval("document.querySelectorAll('.box:checked').length"), 1);

    auto [cx, cy] = centre_of(page, "button.clear");
    // The first press must leave the ticks alone and only the second clears them, so a slip of the
    // finger costs nothing. Both presses use one position, so the button must not move in between.
    page.click(cx, cy);
    EXPECT_EQ(page.eval("document.querySelector('" + box + "').checked"), true)
        << "one press cleared the ticks";
    page.click(cx, cy);
    EXPECT_EQ(page.eval("document.querySelectorAll('.box:checked').length"), 0);
    // Shows that the stored ticks are gone too, and not just the marks on the screen.
    page.reload();
    EXPECT_EQ(page.eval("document.querySelectorAll('.box:checked').length"), 0);
}

TEST_F(HtmlPage, MarkupAndQuotesInTheTablesShowAsWrittenAndRunNothing) {
    const fs::path file = hostile_->path() / "DLEV1.html";
    Browser& page = open(file);
    EXPECT_TRUE(page.dialogs().empty()) << joined(page.dialogs());
    EXPECT_EQ(page.errors(), std::vector<std::string>()) << joined(page.errors());
    for (const std::string& url : page.requests())
        EXPECT_EQ(url, "file://" + file.string());
    // The one script is the page's own; SCRIPT_NAME taken as markup would make a second.
    EXPECT_EQ(page.eval("document.scripts.length"), 1);
    // img would come from BREAKING_NAME and b from QUOTED_TEXT, had either been read as markup.
    EXPECT_EQ(page.eval("document.querySelectorAll('img, b, article article').length"), 0);
    const std::string names = "[...document.querySelectorAll('article .name')].map((e) => "
                              "e.textContent)";
    // includes on an array compares whole elements, so the name must match from first to last
    // character; a stray "&lt;" would fail.
    EXPECT_EQ(page.eval(names + ".includes(" + js_string(SCRIPT_NAME) + ")"), true);
    EXPECT_EQ(page.eval(names + ".includes(" + js_string(BREAKING_NAME) + ")"), true);
    EXPECT_EQ(page.eval("[...document.querySelectorAll('article .description')].some((e) => "
                        "e.textContent === " +
                        js_string(QUOTED_TEXT) + ")"),
              true);
    // A search for the markup finds it as text.
    page.press("/");
    page.type("script");
    ASSERT_TRUE(page.wait_for("document.getElementById('found').textContent !== ''"));
    EXPECT_FALSE(shown_rooms(page).empty());
    // Asked again after the search, since marking or rebuilding the entries is another moment at
    // which a name could be turned into markup.
    EXPECT_TRUE(page.dialogs().empty());
}

TEST_F(HtmlPage, ThePrintPreviewHasTheMapOnPageOneAndTheKeyAfter) {
    Browser& page = open(file_of("DLEV1.html"));
    dir.write("printed.pdf", page.print_pdf());
    const fs::path pdf = dir / "printed.pdf";
    const std::string first = sheet_e2e::pdf_text(pdf, 1);
    EXPECT_NE(first.find("Dungeon level 1"), std::string::npos) << first;
    // These words belong to the screen's controls and the key, so finding them would mean that
    // either had slipped onto the map's page.
    EXPECT_EQ(first.find("gamemaster"), std::string::npos) << first;
    EXPECT_EQ(first.find("Search"), std::string::npos) << first;
    const std::string second = sheet_e2e::pdf_text(pdf, 2);
    // The escape is the curly apostrophe; a straight one would not match the printed text.
    EXPECT_NE(second.find("The gamemaster\u2019s note"), std::string::npos) << second;
    // Searches the whole printout, as the page on which the rooms start depends on the length of
    // what comes before.
    EXPECT_NE(sheet_e2e::pdf_text(pdf).find("Room 1 "), std::string::npos);

    // Page 1 is mostly map: rock, floor and walls where the picture is.
    ASSERT_EQ(sheet_e2e::run({"/usr/bin/pdftoppm", "-png", "-r", "30", "-f", "1", "-l", "1",
                              "-singlefile", pdf.string(), (dir / "first").string()},
                             dir.path())
                  .status,
              0);
    // With -singlefile pdftoppm adds no page number to the name, so the output is first.png.
    Pixels shot = Pixels::from_file(dir / "first.png");
    ASSERT_TRUE(shot.ok());
    int rock = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (sheet_e2e::shade_of(shot.at(x, y)) == sheet_e2e::Shade::rock) ++rock;
    // At 30 dots per inch a sheet of 8.5 by 11 inches is 255 by 330 pixels, so more than 16,830 of
    // its 84,150 would have to be rock. The test takes the size from the image, so other paper
    // works too.
    EXPECT_GT(rock, shot.width() * shot.height() / 5) << "page 1 holds too little of the map";
}

TEST_F(HtmlPage, TheKeyboardReachesEveryControlAndTheReaderNamesThem) {
    Browser& page = open(file_of("DLEV1.html"));
    // Tab goes round the tools and the map before the key.
    std::set<std::string> reached;
    // Each stop is noted by the first of these it has: id, zoom action, value, class, tag name.
    // The names expected below are therefore of mixed kinds. The class is read with getAttribute
    // because className is not a string on SVG elements.
    for (int k = 0; k < 16; ++k) {
        page.press("Tab");
        reached.insert(
            page.eval("(() => { const e = document.activeElement; return e.id || "
                      "e.dataset.zoom || e.value || e.getAttribute('class') || e.tagName; })()")
                .get<std::string>());
    }
    // A group of radio buttons is one stop for Tab, at the chosen button, so "gm" is expected and
    // the players' choice is not.
    for (const char* control :
         {"search", "gm", "clear gm-only", "SUMMARY", "in", "fit", "viewport"})
        EXPECT_EQ(reached.count(control), 1u) << control << " was not reached";

    // n and p step through the rooms; Enter on a room of the map opens its entry.
    page.eval("document.body.focus()");
    page.press("n");
    page.press("n");
    // The first n goes to room 1 and the second to room 2.
    EXPECT_TRUE(page.wait_for("document.activeElement.id === 'room-2'"));
    page.press("p");
    EXPECT_TRUE(page.wait_for("document.activeElement.id === 'room-1'"));
    page.eval("document.querySelector(\"a.room[data-room='7']\").focus()");
    page.press("Enter");
    EXPECT_TRUE(page.wait_for("document.activeElement.id === 'room-7'"));
    EXPECT_EQ(page.eval("document.querySelector('article.room.current').dataset.room"), "7");

    // The arrows move between a monster's boxes, the space bar ticks one: the first monster of
    // more than one hit point, as the levels are built afresh for each run of the tests.
    page.eval("document.querySelector('.boxes .box[data-point=\"2\"]').closest('.boxes')"
              ".querySelector('.box').focus()");
    // The monster is found through a box numbered 2, so it has a second box for the arrow to go
    // to; the focus starts on its first.
    ASSERT_TRUE(page.wait_for("document.activeElement.dataset.point === '1'"));
    page.press("ArrowRight");
    EXPECT_TRUE(page.wait_for("document.activeElement.dataset.point === '2'"))
        << page.eval("document.activeElement.outerHTML");
    page.press(" ");
    EXPECT_TRUE(page.wait_for("document.activeElement.checked"));

    // Every control has a name, and the headings say what follows them.
    Json tree = page.call("Accessibility.getFullAXTree");
    // Roles by the names Chromium gives them in its accessibility tree; DisclosureTriangle is its
    // name for the summary of a details element.
    const std::set<std::string> controls = {"button",     "checkbox",          "radio",
                                            "searchbox",  "textbox",           "link",
                                            "spinbutton", "DisclosureTriangle"};
    int named = 0;
    for (const Json& node : tree["nodes"]) {
        if (node.value("ignored", false)) continue;
        const std::string role = node["role"].value("value", "");
        if (controls.count(role) == 0) continue;
        const std::string name = node.contains("name") ? node["name"].value("value", "") : "";
        EXPECT_FALSE(name.empty()) << "a " << role << " without a name";
        ++named;
    }
    // Keeps the loop from passing on an empty tree or on roles that no longer match.
    EXPECT_GT(named, 50);
    // Both levels of heading come in document order, and the list must match whole, so an added or
    // reordered h1 or h2 fails here.
    EXPECT_EQ(page.eval("[...document.querySelectorAll('h1, h2')].map((h) => h.textContent)"),
              Json({"Dungeon level 1", "The gamemaster\u2019s note", "Entrance and joins",
                    "Roaming monsters", "Rooms"}));
}

TEST_F(HtmlPage, TextAndControlsPassWcagAaContrast) {
    for (auto [width, height] : {std::pair{1280, 800}, std::pair{820, 1180}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Browser& page = open(file_of("DLEV1.html"), width, height);
        // Compared with an empty array so that a failure prints the faults themselves. The script
        // skips what is not visible, so each state of the page has to be brought about and
        // measured again.
        EXPECT_EQ(page.eval(CONTRAST_FAULTS), Json::array());
        // A room marked, the search in use, and the players' view.
        page.eval("document.querySelector('#room-3-title button').click()");
        page.eval("document.querySelector('.boxes .box').click()");
        page.press("/");
        page.type("a");
        EXPECT_EQ(page.eval(CONTRAST_FAULTS), Json::array());
        // Clicked by script, as only the resulting colours matter here and not how the control is
        // reached.
        page.eval("document.querySelector('.view input[value=players]').click()");
        EXPECT_EQ(page.eval(CONTRAST_FAULTS), Json::array());
    }
}

TEST_F(HtmlPage, TheBookShowsEveryLevelOneAtATime) {
    // The exact line of output proves that both levels went into the book. The file is added to
    // the shared directory beside the single pages, which keep their own names.
    ASSERT_EQ(
        sheet_e2e::run({SHEET, "--book", "DUNGEON.html", "DLEV1.MOD", "DLEV2.MOD"}, built_->path())
            .out,
        "DUNGEON.html (2 levels)\n");
    Browser& page = open(file_of("DUNGEON.html"));
    EXPECT_EQ(page.errors(), std::vector<std::string>()) << joined(page.errors());
    EXPECT_EQ(page.eval("[...document.querySelectorAll('nav.levels a')].map((a) => "
                        "a.textContent)"),
              Json({"Dungeon level 1", "Dungeon level 2"}));
    EXPECT_EQ(page.eval("document.getElementById('level-2').hidden"), true);
    auto [x, y] = centre_of(page, "nav.levels a:last-child");
    page.click(x, y);
    // Waiting for the first level to be hidden ensures that shown_rooms, which looks at levels not
    // hidden, counts the second alone.
    ASSERT_TRUE(page.wait_for("document.getElementById('level-1').hidden"));
    const std::map<int, ModuleRoom> rooms = rooms_of(built_->read("DLEV2.MOD"));
    EXPECT_EQ(shown_rooms(page).size(), rooms.size());
    auto [rx, ry] = centre_of(page, "#level-2 a.room[data-room='3'] polygon");
    page.click(rx, ry);
    // In a book the ids carry the level, l2-room-3 and not room-3, since two levels with the same
    // room number would otherwise share an id.
    EXPECT_TRUE(page.wait_for("document.activeElement.id === 'l2-room-3'"));
    // Ticks are kept for each level of the book.
    page.eval("document.querySelector('#level-2 .box').click()");
    page.reload();
    // Counted in the document whether the level is shown or not, so it does not matter which one
    // the reload opens.
    EXPECT_EQ(page.eval("document.querySelectorAll('#level-2 .box:checked').length"), 1);
    EXPECT_EQ(page.eval("document.querySelectorAll('#level-1 .box:checked').length"), 0);
}

} // namespace
