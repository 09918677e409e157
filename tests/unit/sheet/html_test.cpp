// SPDX-License-Identifier: MIT
// The web page's markup: the module's words go in as text however they are spelt, the pictures
// keep their ids to themselves, every room on the map links to its entry, the players' copy
// carries nothing of the key, and the page's policy lets its own script run.
#include "sheet/out/html.hpp"
#include "sheet/out/html_assets.hpp"
#include "sheet/out/html_key.hpp"
#include "sheet/out/html_map.hpp"
#include "sheet/out/html_text.hpp"
#include "sheet/plan/joins.hpp"
#include "sheet/read/reader.hpp"
#include "sheet_support.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>

namespace {

using sheet::Level;
using sheet_test::count_of;

// Reads levels from a module fixture, plans each as a gamemaster's or a players' copy, renders it
// to a string and checks that string by searches, counts and regular expressions. make_plan's
// second argument picks the copy: false for the gamemaster's, true for the players'. The page and
// book functions take the level and both plans by address, so the tests keep them as named locals.
// Each call here reads the fixture afresh, so a test may change its Level without touching another
// test's. Short pieces are mostly checked with an id prefix such as "l2-", or an empty one.
Level large_level() {
    return sheet::read_level(sheet_test::fixture("large.mod"), "DLEV1.MOD");
}

// A level whose module holds markup and quotes wherever a table's words stand.
Level marked_up_level() {
    Level level = large_level();
    // Holds both angle brackets, the ampersand and both kinds of quote, so one sample tries an
    // element's text and an attribute's value alike.
    const std::string markup = "<script>alert(\"1\")</script> & 'x'";
    level.note = markup;
    // The index is not checked: the fixture has to have at least one roaming monster.
    level.roaming[0].name = markup;
    for (sheet::Room& room : level.rooms) {
        room.name = markup;
        // Lists are replaced by a single entry, not edited in place, so a room that had no
        // description or contents in the fixture carries the markup too.
        room.description = {markup};
        room.contents = {markup};
        for (sheet::Monster& monster : room.monsters)
            monster.name = markup;
        for (sheet::Treasure& heap : room.treasure) {
            heap.items = {markup};
            heap.container = {markup};
        }
        // Only a trapped room is given a trap's text, so the flag and the text still agree.
        if (room.trapped) room.trap = {markup};
    }
    return level;
}

TEST(sheet_html, TextIsEscapedWhereverItStands) {
    // Input that already looks escaped is escaped again: "&amp;" has to come out as "&amp;amp;",
    // so that the reader sees the very characters the module held. Letters beyond ASCII pass
    // through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain words", "plain words"},
        {"<script>", "&lt;script&gt;"},
        {"\"double\" & 'single'", "&quot;double&quot; &amp; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"caf\u00e9 \u00d72", "caf\u00e9 \u00d72"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(sheet::escaped(text), expected);
        sheet::Markup out;
        // The raw text goes in both as an attribute and as content. Markup has to escape each
        // exactly once; a caller that escaped first would get doubled entities.
        out.element("p", {{"title", text}}, text);
        EXPECT_EQ(out.str(), "<p title=\"" + expected + "\">" + expected + "</p>");
    }
}

TEST(sheet_html, TheModulesWordsNeverBecomeMarkup) {
    const Level level = marked_up_level();
    const std::string key = sheet::key_markup(level, sheet::make_plan(level, false), "", 2);
    // The key on its own is expected to hold no script, so a single hit here would come from the
    // module's words.
    EXPECT_EQ(key.find("<script"), std::string::npos);
    EXPECT_EQ(key.find("'x'"), std::string::npos);
    // Shows that the words were escaped and not merely dropped, which the two searches above would
    // also accept. Every room's name is the markup, so the count has to pass the number of rooms.
    EXPECT_GT(count_of(key, "&lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt; &amp; &#39;x&#39;"),
              static_cast<int>(level.rooms.size()));
    // In the whole page only its own script opens.
    const sheet::Plan plan = sheet::make_plan(level, false);
    const sheet::Plan players = sheet::make_plan(level, true);
    EXPECT_EQ(count_of(sheet::html_page({&level, &plan, &players}, 20), "<script"), 1);
}

TEST(sheet_html, TheKeyHasAnEntryForEveryRoomAndEachMonstersDamage) {
    Level level = large_level();
    // Three hit point values around the limit for boxes: 60 still gets boxes, 61 gets a tally, and
    // 0 gets a tally too. The ticks looked for below begin with r1, so the first room in the list
    // has to be room 1.
    level.rooms[0].monsters = {{"Small", 3, 60}, {"Large", 3, 61}, {"None", 3, 0}};
    const std::string key = sheet::key_markup(level, sheet::make_plan(level, false), "l2-", 2);
    for (const sheet::Room& room : level.rooms) {
        const std::string n = std::to_string(room.number);
        SCOPED_TRACE("room " + n);
        // The closing quotes make the match exact: "l2-room-1" does not also count room 10, and an
        // empty room has to carry both classes, in this order.
        EXPECT_EQ(count_of(key, "<article class=\"room" + std::string(room.empty ? " empty" : "") +
                                    "\" id=\"l2-room-" + n + "\""),
                  1);
        EXPECT_EQ(count_of(key, ">Room " + n + "<"), 1);
    }
    // Boxes as many as the PDF draws, then a number to keep.
    EXPECT_NE(key.find("class=\"boxes\" data-tick=\"r1m1\" data-hp=\"60\""), std::string::npos);
    EXPECT_NE(key.find("class=\"tally\" data-tick=\"r1m2\" data-hp=\"61\""), std::string::npos);
    EXPECT_NE(key.find("class=\"tally\" data-tick=\"r1m3\" data-hp=\"0\""), std::string::npos);
    // Headings under the key's top ones.
    EXPECT_NE(key.find("<h2>Rooms</h2>"), std::string::npos);
    // The last argument, 2, sets the key's top headings to h2, so a room's title falls one level
    // lower, to h3, and takes the "l2-" prefix in its id.
    EXPECT_NE(key.find("<h3 id=\"l2-room-1-title\">"), std::string::npos);
}

// With the joins planned, the key tells the entrance, the joins and every room's exits, as the
// PDF's key does; without them it tells none.
TEST(sheet_html, TheKeyTellsTheJoinsAndEachRoomsExitsWhereTheyArePlanned) {
    const Level level = large_level();
    const sheet::JoinPlan joins = sheet::plan_joins(level.map);
    const sheet::Plan joined =
        sheet::make_plan(level, {false, false, sheet::JoinMode::suggest}, joins);
    const std::string key = sheet::key_markup(level, joined, "", 2);
    EXPECT_EQ(count_of(key, "<h2>Entrance and joins</h2>"), 1);
    // Counts the list items by walking the matches; a default-made sregex_iterator marks the end.
    const std::regex join_line("<li>J[0-9]+: from ");
    EXPECT_EQ(std::distance(std::sregex_iterator(key.begin(), key.end(), join_line),
                            std::sregex_iterator()),
              static_cast<long>(joined.guide.joins.size()));
    // Without this, a plan with no joins would meet the count above with zero on both sides.
    EXPECT_GT(joined.guide.joins.size(), 0u);
    EXPECT_EQ(count_of(key, "<strong>Exits</strong>"), static_cast<int>(level.rooms.size()));
    // The same level planned without joins, so whatever differs from the key above comes from the
    // join plan alone.
    const std::string plain = sheet::key_markup(level, sheet::make_plan(level, false), "", 2);
    EXPECT_EQ(count_of(plain, "Entrance and joins"), 0);
    EXPECT_EQ(count_of(plain, "<strong>Exits</strong>"), 0);
}

TEST(sheet_html, APicturesIdsAndReferencesAreItsOwn) {
    // The XML declaration goes, while the ids and both forms of reference, "#name" and
    // "url(#name)", take the prefix. The text element holds look-alikes of an id and a reference,
    // which must stay as they are: only what stands inside a tag is rewritten.
    EXPECT_EQ(sheet::scoped_svg("<?xml version=\"1.0\"?>\n<svg><defs><symbol overflow=\"visible\" "
                                "id=\"glyph0-1\"/><clipPath id=\"clip1\"/></defs><use "
                                "xlink:href=\"#glyph0-1\" x=\"2\"/><g clip-path=\"url(#clip1)\">"
                                "<text>id=\"x\" url(#y)</text></g></svg>",
                                "p-"),
              "\n<svg><defs><symbol overflow=\"visible\" id=\"p-glyph0-1\"/><clipPath "
              "id=\"p-clip1\"/></defs><use xlink:href=\"#p-glyph0-1\" x=\"2\"/><g "
              "clip-path=\"url(#p-clip1)\"><text>id=\"x\" url(#y)</text></g></svg>");

    // The real pictures: every reference finds an id of its own picture.
    const Level level = large_level();
    const sheet::Plan plan = sheet::make_plan(level, false);
    const sheet::Plan players = sheet::make_plan(level, true);
    const std::string map = sheet::map_markup(level, &plan, players, 20, "l1-");
    std::set<std::string> ids;
    static const std::regex id(" id=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(map.begin(), map.end(), id); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        // rfind with position 0 asks whether the name starts with the prefix. The gamemaster's and
        // the players' pictures get different ones, so both can stand in one page without sharing
        // an id.
        EXPECT_TRUE(name.rfind("l1-gm-", 0) == 0 || name.rfind("l1-pl-", 0) == 0) << name;
        // insert reports false for a name already in the set, which is how a repeated id shows.
        EXPECT_TRUE(ids.insert(name).second) << "twice: " << name;
    }
    // The first group only chooses between the two forms and captures nothing; the name is group
    // 1, up to the closing quote or bracket. Both href="#l1-gm-a" and url(#l1-gm-a) give l1-gm-a.
    static const std::regex reference("(?:href=\"#|url\\(#)([^\")]*)");
    int references = 0;
    for (auto it = std::sregex_iterator(map.begin(), map.end(), reference);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // Links to rooms lead to entries in the key, which is not part of this markup, so no id
        // for them can be found here.
        if (name.rfind("l1-room-", 0) == 0) continue;
        EXPECT_EQ(ids.count(name), 1u) << name;
        ++references;
    }
    EXPECT_GT(references, 50); // its clip paths: the text is text, with no glyphs to use
    EXPECT_EQ(map.find("<?xml"), std::string::npos);
}

TEST(sheet_html, EveryRoomOnTheMapLinksToItsEntry) {
    const Level level = large_level();
    const sheet::Plan plan = sheet::make_plan(level, false);
    const std::string map = sheet::map_markup(level, &plan, sheet::make_plan(level, true), 20, "");
    // This total together with one link for each room below leaves no place for a surplus or a
    // doubled link.
    EXPECT_EQ(count_of(map, "<a class=\"room\""), static_cast<int>(level.rooms.size()));
    for (const sheet::Room& room : level.rooms) {
        const std::string n = std::to_string(room.number);
        EXPECT_EQ(count_of(map, "href=\"#room-" + n + "\" data-room=\"" + n + "\""), 1) << n;
    }
}

TEST(sheet_html, APlayersCopyCarriesNothingOfTheKey) {
    const Level level = large_level();
    // A players' plan stands where the gamemaster's would go; that is what makes html_page write a
    // players' copy.
    const sheet::Plan plan = sheet::make_plan(level, true);
    const sheet::Plan players = sheet::make_plan(level, true);
    const std::string page = sheet::html_page({&level, &plan, &players}, 20);
    for (const sheet::Room& room : level.rooms) {
        // Searching for an empty string succeeds at position 0, so an unnamed room would fail the
        // check for no reason.
        if (!room.name.empty()) {
            EXPECT_EQ(page.find(room.name), std::string::npos) << room.name;
        }
        // A monster's name is looked for only as the whole text of an element, since a short name
        // could turn up inside an ordinary word, a style or the script.
        for (const sheet::Monster& monster : room.monsters)
            EXPECT_EQ(page.find(">" + monster.name + "<"), std::string::npos) << monster.name;
    }
    EXPECT_EQ(page.find(level.note.substr(0, 40)), std::string::npos);
    for (const char* part : {"class=\"picture gm\"", "class=\"room-links\"",
                             "data-room=", "class=\"key\"", "id=\"search\""})
        EXPECT_EQ(page.find(part), std::string::npos) << part;

    // The counterpart with a gamemaster's plan. Four of the markers found absent above must be
    // present here, which shows that they are spelt as the page writes them.
    const sheet::Plan gamemaster = sheet::make_plan(level, false);
    const std::string full = sheet::html_page({&level, &gamemaster, &players}, 20);
    for (const char* part : {"class=\"picture gm\"", "class=\"picture players\"",
                             "class=\"room-links\"", "class=\"key\"", "id=\"search\""})
        EXPECT_NE(full.find(part), std::string::npos) << part;
}

TEST(sheet_html, ThePagesPolicyLetsItsOwnScriptRunAndFetchesNothing) {
    const Level level = large_level();
    const sheet::Plan plan = sheet::make_plan(level, false);
    const sheet::Plan players = sheet::make_plan(level, true);
    const std::string page = sheet::html_page({&level, &plan, &players}, 20);
    EXPECT_EQ(count_of(page, "<script"), 1);
    // 8 is the length of "<script>", so the cut begins at the script's first character. A browser
    // hashes exactly what stands between the tags, so even an added line break would alter the
    // sum.
    const std::size_t from = page.find("<script>") + 8;
    const std::string script = page.substr(from, page.find("</script>") - from);
    EXPECT_EQ(script, sheet::PAGE_SCRIPT);

    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> sum(g_checksum_new(G_CHECKSUM_SHA256),
                                                               g_checksum_free);
    g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(script.data()),
                      static_cast<gssize>(script.size()));
    guint8 digest[32];
    // Goes in as the room in the buffer and comes back as the number of bytes written; a SHA-256
    // digest fills all 32.
    gsize length = sizeof digest;
    g_checksum_get_digest(sum.get(), digest, &length);
    std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest, length), g_free);
    // The policy stands in an attribute, so its single quotes are written as &#39;, which the
    // browser turns back before reading it.
    EXPECT_NE(page.find("default-src &#39;none&#39;; script-src &#39;sha256-" +
                        std::string(base64.get()) + "&#39;"),
              std::string::npos);
    // No address of anything outside the page.
    // The pictures name their XML namespaces, which are names, not requests.
    const std::string named = std::regex_replace(page, std::regex("xmlns(:xlink)?=\"[^\"]*\""), "");
    // Covers plain addresses, loaded sources, style imports and url() with an address or a path.
    // References such as url(#name) stay within the page and are not caught.
    for (const char* outside : {"http:", "https:", "src=\"", "@import", "url(http", "url(/"})
        EXPECT_EQ(named.find(outside), std::string::npos) << outside;
}

// A module a stop cut short says so at the end of the key, as the PDF's does; one that ends
// after its map has no key but that line.
TEST(sheet_html, TheKeyOfAModuleCutShortSaysSoAtItsEnd) {
    struct Case {
        const char* file;
        const char* says;
        bool note;
    };
    const Case cases[] = {
        {"edited/cut-in-room.mod", "The module is cut short: the file ends in room 5 of 19.", true},
        {"edited/cut-after-map.mod", "The module is missing: the file ends after the map.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Level level = sheet::read_level(sheet_test::fixture(c.file), "DLEV1.MOD");
        const std::string key = sheet::key_markup(level, sheet::make_plan(level, false), "", 2);
        const std::string last = std::string("<p class=\"incomplete\">") + c.says + "</p>";
        // Has to stop the test: with a key shorter than the line, the unsigned subtraction below
        // would wrap round and substr would throw.
        ASSERT_GE(key.size(), last.size());
        // Compares the tail of the key, so the line must be the very last thing in it and not just
        // appear somewhere.
        EXPECT_EQ(key.substr(key.size() - last.size()), last);
        EXPECT_EQ(key.find("The gamemaster") != std::string::npos, c.note);
    }
}

// The page's map is drawn in the style and at the scale the command line asked for.
TEST(sheet_html, TheMapTakesTheLookAskedFor) {
    const Level level = large_level();
    const sheet::Plan plan = sheet::make_plan(level, false);
    const sheet::Plan players = sheet::make_plan(level, true);
    // Both results are dereferenced unchecked, so the style's name and the scale's text have to be
    // ones the library knows.
    const sheet::Look look{*sheet::style_named("ink"), *sheet::parse_scale("1.5 m")};
    const std::string page = sheet::html_page({&level, &plan, &players}, 20, look);
    EXPECT_EQ(count_of(page, sheet::scale_caption(look.scale)), 2); // both views
    EXPECT_EQ(page.find("5 feet"), std::string::npos);
}

TEST(sheet_html, TheBookHoldsEveryLevelWithIdsOfItsOwn) {
    Level first = large_level();
    // The same module again, with only its level number and file name changed, so every room
    // number occurs in both levels and ids without a prefix would clash.
    Level second = large_level();
    second.dungeon_level = 6;
    second.file = "DLEV2.MOD";
    const sheet::Plan plan_one = sheet::make_plan(first, false);
    const sheet::Plan plan_two = sheet::make_plan(second, false);
    const sheet::Plan players_one = sheet::make_plan(first, true);
    const sheet::Plan players_two = sheet::make_plan(second, true);
    const std::string book =
        sheet::html_book({{&first, &plan_one, &players_one}, {&second, &plan_two, &players_two}},
                         20, "DUNGEON.html");
    EXPECT_NE(book.find("<h1>Dungeon levels 5 and 6</h1>"), std::string::npos);
    EXPECT_EQ(count_of(book, "<section class=\"level\""), 2);
    // The leading space keeps links and other attributes out of the count, and the closing quote
    // keeps out rooms 30 to 39.
    EXPECT_EQ(count_of(book, " id=\"l1-room-3\""), 1);
    EXPECT_EQ(count_of(book, " id=\"l2-room-3\""), 1);
    EXPECT_EQ(count_of(book, " id=\"room-3\""), 0);
    EXPECT_NE(book.find("href=\"#level-2\">Dungeon level 6</a>"), std::string::npos);
    // The stairs say to which of the book's levels they lead.
    EXPECT_NE(book.find("<strong>Stairs</strong> down to level 6."), std::string::npos);
    EXPECT_NE(book.find("<strong>Stairs</strong> up to level 5."), std::string::npos);
    EXPECT_EQ(book.find("to the surface or to a level below"), std::string::npos);
    // Each level's ticks are kept apart.
    static const std::regex store("data-store=\"([^\"]*)\"");
    // A set, so a store named more than once within a level counts once; two entries mean that the
    // levels do not share one.
    std::set<std::string> stores;
    for (auto it = std::sregex_iterator(book.begin(), book.end(), store);
         it != std::sregex_iterator(); ++it)
        stores.insert((*it)[1]);
    EXPECT_EQ(stores.size(), 2u);
}

} // namespace
