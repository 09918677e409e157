// SPDX-License-Identifier: MIT
#include "sheet/out/html.hpp"

#include "sheet/draw/picture.hpp"
#include "sheet/out/book.hpp"
#include "sheet/out/html_assets.hpp"
#include "sheet/out/html_key.hpp"
#include "sheet/out/html_map.hpp"
#include "sheet/out/html_text.hpp"

#include <filesystem>
#include <glib.h>
#include <memory>

namespace sheet {
namespace {

// Builds a self-contained web page from one level or several. html_page and html_book work out the
// titles and hand over to page, which writes the head, the top bar, a section for each level and
// the script into one Markup. Whether the first level's plan is a players' plan decides what the
// page as a whole offers, while each section looks at its own plan. Ids and links are made in
// different functions, here and in the key and map code, and must keep the same spelling.
constexpr const char* GENERATOR = "vorlantic-sheet " VORLANTIC_VERSION;

std::string file_name(const std::string& path) {
    // Only the last part of the path is kept, so the reader's page shows no directories.
    return std::filesystem::path(path).filename().string();
}

// The page runs its own script and no other: the policy names the script by its digest, and
// lets nothing be fetched.
std::string security_policy() {
    std::unique_ptr<GChecksum, decltype(&g_checksum_free)> sum(g_checksum_new(G_CHECKSUM_SHA256),
                                                               g_checksum_free);
    // The digest must cover exactly the bytes that stand between the script tags. page writes
    // PAGE_SCRIPT raw with nothing around it; even one added newline would make the browser refuse
    // to run it.
    g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(PAGE_SCRIPT.data()),
                      static_cast<gssize>(PAGE_SCRIPT.size()));
    guint8 digest[32];
    // length goes in as the buffer's size and comes back as the bytes written, 32 for SHA-256.
    gsize length = sizeof digest;
    g_checksum_get_digest(sum.get(), digest, &length);
    std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest, length), g_free);
    // The digest is in base64, as the policy's syntax asks. 'unsafe-inline' is needed for the
    // style element in the head, since default-src 'none' would otherwise block it.
    return "default-src 'none'; script-src 'sha256-" + std::string(base64.get()) +
           "'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
}

// Ticks are kept under the file's name and a digest of its key, so a new dungeon written
// under an old name starts with none.
std::string store_name(const Level& level, const std::string& key) {
    std::unique_ptr<gchar, decltype(&g_free)> digest(
        g_compute_checksum_for_string(G_CHECKSUM_SHA256, key.data(),
                                      static_cast<gssize>(key.size())),
        g_free);
    // 16 hex digits are the first 64 bits of the digest. The key's markup holds its ids and
    // heading levels, so a key with headings gets another name in a book than on a page of its
    // own.
    return file_name(level.file) + ":" + std::string(digest.get()).substr(0, 16);
}

void head(Markup& out, const std::string& title, const std::string& file) {
    out.raw("<!DOCTYPE html>\n");
    out.open("html", {{"lang", "en"}}).open("head");
    out.open("meta", {{"charset", "utf-8"}});
    out.open("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
    // A policy in a meta element governs only what follows it, so it stands before the style and
    // the script.
    out.open("meta", {{"http-equiv", "Content-Security-Policy"}, {"content", security_policy()}});
    out.open("meta", {{"name", "generator"}, {"content", GENERATOR}});
    out.element("title", {}, title + " \u00b7 " + file);
    out.open("style").raw(PAGE_STYLE).close("style");
    out.close("head");
}

void search_box(Markup& out) {
    out.open("div", {{"class", "search gm-only"}, {"role", "search"}});
    out.element("label", {{"for", "search"}}, "Search the key");
    out.open("input", {{"id", "search"},
                       {"type", "search"},
                       {"placeholder", "monster, trap, gold"},
                       {"autocomplete", "off"},
                       {"spellcheck", "false"},
                       {"aria-describedby", "found"},
                       {"aria-keyshortcuts", "/"}});
    // Starts empty; the input names it in aria-describedby, so its text is read out as the field's
    // description.
    out.element("output", {{"id", "found"}, {"for", "search"}}, "");
    out.close("div");
}

void view_switch(Markup& out) {
    out.open("fieldset", {{"class", "view"}});
    out.element("legend", {}, "View");
    // The two radio buttons share the name view, which makes them exclude each other. Neither is
    // marked as checked here; the view the page starts in stands in the body's data-view.
    out.open("label").open("input", {{"type", "radio"}, {"name", "view"}, {"value", "gm"}});
    out.element("span", {}, "Gamemaster").close("label");
    out.open("label").open("input", {{"type", "radio"}, {"name", "view"}, {"value", "players"}});
    out.element("span", {}, "Players").close("label");
    out.close("fieldset");
}

void key_help(Markup& out, bool gamemaster) {
    out.open("details", {{"class", "keys"}});
    out.element("summary", {}, "Keys");
    out.open("dl");
    auto key = [&](const char* keys, const char* what) {
        out.element("dt", {}, keys).element("dd", {}, what);
    };
    // These keys act on the key and its search, which a players' page does not have.
    if (gamemaster) {
        key("n, p", "next, previous room");
        key("/", "search the key");
        key("Escape", "clear the search and the marked room");
    }
    key("+, \u2212, 0", "zoom in, out, fit (on the map)");
    key("Arrows", "move the map");
    out.close("dl").close("details");
}

void top_bar(Markup& out, const std::string& title, const std::string& subtitle, bool gamemaster,
             const std::vector<PageLevel>* book) {
    out.open("header", {{"class", "top"}});
    out.open("div", {{"class", "titles"}});
    out.element("h1", {}, title).element("p", {{"class", "subtitle"}}, subtitle);
    out.close("div");
    // book is null for a page of one level, which needs no way to move between levels.
    if (book != nullptr) {
        out.open("nav", {{"class", "levels"}, {"aria-label", "Levels"}});
        // Places count from 1, as in level_section: the first link leads to #level-1, the id of
        // the first section.
        for (std::size_t k = 0; k < book->size(); ++k)
            out.element("a", {{"href", "#level-" + std::to_string(k + 1)}},
                        title_of(*(*book)[k].level));
        out.close("nav");
    }
    out.open("div", {{"class", "tools"}});
    if (gamemaster) {
        search_box(out);
        view_switch(out);
        out.element("button", {{"type", "button"}, {"class", "clear gm-only"}}, "Clear ticks");
    }
    key_help(out, gamemaster);
    out.close("div");
    // Empty at first: a status role makes screen readers announce text that is put in later.
    out.element("p", {{"class", "said"}, {"role", "status"}}, "");
    out.close("header");
}

void zoom_tools(Markup& out) {
    out.open("div", {{"class", "zoom-tools"}, {"role", "group"}, {"aria-label", "Zoom the map"}});
    out.element("button",
                {{"type", "button"},
                 {"data-zoom", "in"},
                 {"aria-label", "Zoom in"},
                 {"aria-keyshortcuts", "+"}},
                "+");
    // The button shows a true minus sign, while the shortcut names the hyphen that a keyboard
    // types.
    out.element("button",
                {{"type", "button"},
                 {"data-zoom", "out"},
                 {"aria-label", "Zoom out"},
                 {"aria-keyshortcuts", "-"}},
                "\u2212");
    out.element("button",
                {{"type", "button"},
                 {"data-zoom", "fit"},
                 {"aria-label", "Fit the map to the window"},
                 {"aria-keyshortcuts", "0"}},
                "Fit");
    out.close("div");
}

// A level's section: its map and, for the gamemaster, its key. In a book it has a heading of
// its own and every id begins with its place.
void level_section(Markup& out, const PageLevel& page, int grid, const Look& look,
                   std::size_t place, bool book, const std::string& stairs) {
    const Level& level = *page.level;
    const bool gamemaster = !page.plan->players;
    // Room numbers can repeat from level to level, so in a book the prefix keeps ids apart: room 7
    // of the second level is l2-room-7, and on a page of its own room-7.
    const std::string ids = book ? "l" + std::to_string(place) + "-" : "";
    // A book's section has an h2 with the level's title, so the key's headings start one deeper,
    // at 3.
    const int depth = book ? 3 : 2;
    // Made before the section opens, because the section's data-store holds a digest of it. The
    // same string is written out further down.
    const std::string key = gamemaster ? key_markup(level, *page.plan, ids, depth, stairs) : "";

    out.open("section", {{"class", "level"},
                         {"id", "level-" + std::to_string(place)},
                         {"data-store", store_name(level, key)},
                         {"aria-label", title_of(level)}});
    if (book) {
        out.open("div", {{"class", "level-title"}});
        out.element("h2", {}, title_of(level));
        out.element("p", {{"class", "subtitle"}},
                    subtitle_of(level, *page.plan) + " \u00b7 " + file_name(level.file));
        out.close("div");
    }
    out.open("div", {{"class", "map-pane"}});
    zoom_tools(out);
    out.open("div", {{"class", "viewport"},
                     {"tabindex", "0"},
                     {"role", "region"},
                     {"aria-label", "Map: zoom with + and \u2212, move with the arrow keys"}});
    // For the players' copy the gamemaster's plan is passed as null, so that picture is left out
    // of the page instead of being hidden in it.
    out.raw(map_markup(level, gamemaster ? page.plan : nullptr, *page.players, grid, ids, look));
    out.close("div").close("div");
    if (gamemaster) {
        // The skip link leads to this id. A tabindex of -1 lets the block take the focus without
        // adding it to the tab order.
        out.open("div", {{"class", "key"}, {"id", ids + "key"}, {"tabindex", "-1"}});
        out.raw(key);
        out.close("div");
    }
    out.close("section");
}

std::string page(const std::vector<PageLevel>& levels, int grid, const Look& look,
                 const std::string& title, const std::string& subtitle, const std::string& file,
                 bool book) {
    // The first level speaks for the page, so levels must not be empty.
    const bool gamemaster = !levels.front().plan->players;
    Markup out;
    head(out, title, file);
    out.open("body", {{"data-view", gamemaster ? "gm" : "players"}});
    if (gamemaster)
        out.element("a",
                    {{"class", "skip"}, {"href", std::string("#") + (book ? "l1-" : "") + "key"}},
                    "Skip to the key");
    top_bar(out, title, subtitle, gamemaster, book ? &levels : nullptr);
    out.open("main");
    // The list is completed before any section is written, since stairs_of is given the whole book
    // and the index of one level.
    std::vector<BookEntry> entries;
    for (const PageLevel& level : levels)
        entries.push_back({level.level->file, level.level->dungeon_level, 0, 0});
    // stairs_of takes the index from 0, while the section's place counts from 1.
    for (std::size_t k = 0; k < levels.size(); ++k)
        level_section(out, levels[k], grid, look, k + 1, book, book ? stairs_of(entries, k) : "");
    out.close("main");
    // Last in the body, so the elements above are already parsed when the script runs.
    out.open("script").raw(PAGE_SCRIPT).close("script");
    out.close("body").close("html");
    out.raw("\n");
    return out.take();
}

} // namespace

std::string html_page(const PageLevel& level, int grid, const Look& look) {
    const std::string title = title_of(*level.level);
    const std::string subtitle =
        subtitle_of(*level.level, *level.plan) + " \u00b7 " + file_name(level.level->file);
    // With book false, the ids have no prefix and there is no list of levels.
    return page({level}, grid, look, title, subtitle, file_name(level.level->file), false);
}

std::string html_book(const std::vector<PageLevel>& levels, int grid, std::string_view name,
                      const Look& look) {
    std::string numbers;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // The comma or the "and" goes before a number, never after the last: levels 1, 2 and 3
        // give "1, 2 and 3", and two levels give "1 and 2".
        if (k > 0) numbers += k + 1 == levels.size() ? " and " : ", ";
        numbers += std::to_string(levels[k].level->dungeon_level);
    }
    const std::string title =
        levels.size() == 1 ? title_of(*levels.front().level) : "Dungeon levels " + numbers;
    // A single level still gets a book's form, with prefixed ids and a heading of its own; only
    // the title is that of the level. The book's name serves as the subtitle and in the window
    // title.
    return page(levels, grid, look, title, std::string(name), std::string(name), true);
}

} // namespace sheet
