// SPDX-License-Identifier: MIT
#include "sheet/draw/typeset.hpp"

#include "sheet/draw/text_sink.hpp"

#include <chrono>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace sheet {
namespace {

// Makes, measures and draws text layouts for all threads under one mutex, since they share one
// font map. Text passes through fit_text into make_layout, extent_of or ink_of measures the
// layout, and the show routines draw it or hand it to the thread's text sink. A thread cannot take
// the mutex twice: a routine here that calls another locking one lets it go first, and no Layout
// may be dropped while it is held, as its deleter takes it too. release_fonts comes last, once no
// layout is left.
constexpr std::string_view BREAK = "\u200b"; // zero-width space

std::mutex& text_lock() {
    // Never destroyed: a worker may still let a layout go while the program ends.
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

// Read and changed only under the text lock.
PangoFontMap* shared_font_map = nullptr;

// At most a second, in milliseconds.
constexpr int PANGO_THREAD_WAITS = 1000;

// True while a thread Pango started is still at work ("[pango] FcFontSetSort" and the like),
// or one just started that has no name of its own yet.
bool pango_threads_running() {
    const auto name_of = [](const std::filesystem::path& task) {
        std::ifstream comm(task / "comm");
        std::string name;
        std::getline(comm, name);
        return name;
    };
    const std::string own = name_of("/proc/self/task/" + std::to_string(getpid()));
    const std::string self = std::to_string(gettid());
    std::error_code error;
    // If the directory cannot be opened, the loop has nothing to go through and the answer is
    // false.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string id = task.path().filename().string();
        // The calling thread and the main one are left out, as the main thread's name is the very
        // one compared with below and would match each time.
        if (id == self || id == std::to_string(getpid())) continue;
        const std::string name = name_of(task.path());
        // On Linux a new thread starts with its creator's name, so one still bearing the main
        // thread's name may be a Pango thread not yet named. Any other thread that kept that name
        // counts as well.
        if (name.rfind("[pango]", 0) == 0 || name == own) return true;
    }
    return false;
}

// The one font map, made on first use; the caller holds the text lock.
PangoFontMap* font_map() {
    if (shared_font_map == nullptr) shared_font_map = pango_cairo_font_map_new();
    return shared_font_map;
}

bool blank(gunichar ch) {
    return g_unichar_isspace(ch);
}

std::string fitted(std::string_view text, bool wraps) {
    std::string out;
    out.reserve(text.size() + 16);
    // Characters are counted, and runs measured, one UTF-8 sequence at a time.
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t characters = 0;
    const char* run = at; // where the current run without blanks began
    std::size_t run_length = 0;
    while (at < end) {
        // Checked before a character is taken, so a text of exactly the limit stays whole and gets
        // no mark. One of 2500 characters keeps 2000 and says that 500 more follow; added breaks
        // are not counted.
        if (characters == MAX_TEXT_CHARACTERS) {
            std::size_t rest = static_cast<std::size_t>(g_utf8_strlen(at, end - at));
            out += "\u2026 [" + std::to_string(rest) + " more characters]";
            return out;
        }
        const char* next = g_utf8_next_char(at);
        const gunichar ch = g_utf8_get_char(at);
        if (wraps && blank(ch)) {
            run_length = 0;
            // At the 201st character of a run, the 200 before it are already in out without
            // breaks. They are its last at - run bytes, so they are erased and written again with
            // a break after each.
            run = next;
        } else if (wraps && ++run_length == LONG_RUN + 1) {
            // The run has just become long: breaks go in from its start.
            out.erase(out.size() - static_cast<std::size_t>(at - run));
            for (const char* c = run; c < at; c = g_utf8_next_char(c)) {
                out.append(c, static_cast<std::size_t>(g_utf8_next_char(c) - c));
                out += BREAK;
            }
        } else if (wraps && run_length > LONG_RUN + 1) {
            out += BREAK;
        }
        out.append(at, static_cast<std::size_t>(next - at));
        at = next;
        ++characters;
    }
    return out;
}

} // namespace

std::string fit_text(std::string_view text, bool wraps) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return fitted(text, wraps);
    // Bytes that are not valid UTF-8, zero bytes included, become U+FFFD in this copy, so reading
    // it as a zero-terminated string loses nothing. fitted returns its own string, so the copy may
    // go at the return.
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
    return fitted(valid.get(), wraps);
}

void release_layout(PangoLayout* layout) {
    std::lock_guard<std::mutex> hold(text_lock());
    g_object_unref(layout);
}

Layout make_layout(cairo_t* cr, std::string_view text, const char* font, double size,
                   double width) {
    // Fitted before the lock is taken, so that long texts do not hold up other threads.
    const std::string fitted_text = fit_text(text, width > 0);
    std::lock_guard<std::mutex> hold(text_lock());
    PangoContext* context = pango_font_map_create_context(font_map());
    pango_cairo_update_context(cr, context);
    Layout layout(pango_layout_new(context));
    // The layout holds its own reference to the context.
    g_object_unref(context);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    // A layout does not notice changes to its context by itself; this makes it drop what it worked
    // out with the earlier options.
    pango_layout_context_changed(layout.get());

    PangoFontDescription* description = pango_font_description_from_string(font);
    // An absolute size is in user units and not in points, so the resolution does not alter it.
    // Pango counts in 1024ths: a size of 0.5 becomes 512.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    if (width > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        // Lines break between words where they can, and inside a word only when it does not fit on
        // a line alone.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), fitted_text.data(), static_cast<int>(fitted_text.size()));
    // Ownership passes to the caller, so the deleter does not run here under the lock. An early
    // return that dropped the layout after its creation would lock up.
    return layout;
}

Extent extent_of(PangoLayout* layout) {
    std::lock_guard<std::mutex> hold(text_lock());
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
}

InkBox ink_of(PangoLayout* layout) {
    std::lock_guard<std::mutex> hold(text_lock());
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    return {static_cast<double>(ink.x) / PANGO_SCALE, static_cast<double>(ink.y) / PANGO_SCALE,
            static_cast<double>(ink.width) / PANGO_SCALE,
            static_cast<double>(ink.height) / PANGO_SCALE};
}

// Goes through the text byte by byte, so it needs ASCII: a longer UTF-8 sequence would be split
// into invalid bytes. Empty text gives no letters.
std::vector<InkLetter> set_by_ink(cairo_t* cr, std::string_view text, const char* font, double size,
                                  double x, double y, bool (*centred)(char)) {
    const double gap = size * 0.08;
    std::vector<InkLetter> letters;
    std::vector<InkBox> inks;
    // Starts one gap short because each letter adds a gap. Inks 5 and 3 wide at size 10 give -0.8
    // + 5.8 + 3.8 = 8.8. Around x = 100 the first ink then runs from 95.6 to 100.6 and the second
    // from 101.4 to 104.4.
    double width = -gap;
    double top = 0;
    double bottom = 0;
    bool first = true;
    for (char letter : text) {
        letters.push_back({make_layout(cr, std::string(1, letter), font, size)});
        inks.push_back(ink_of(letters.back().layout.get()));
        width += inks.back().width + gap;
        // A letter left out of the height has already been added to the width.
        if (centred != nullptr && !centred(letter)) continue;
        top = first ? inks.back().y : std::min(top, inks.back().y);
        bottom = std::max(bottom, inks.back().y + inks.back().height);
        first = false;
    }
    double left = x - width / 2;
    const double baseline = y - top - (bottom - top) / 2;
    for (std::size_t k = 0; k < letters.size(); ++k) {
        letters[k].x = left - inks[k].x;
        // One y for all the layouts keeps the letters on a common line, whatever the height of
        // their ink.
        letters[k].y = baseline;
        left += inks[k].width + gap;
    }
    return letters;
}

void show(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour) {
    std::lock_guard<std::mutex> hold(text_lock());
    // The sink runs with the text lock held, so it must not call the locking routines here or drop
    // a Layout; it can use Pango directly.
    if (TextSink* sink = text_sink()) return sink->text(cr, layout, x, y, colour, 0, colour);
    cairo_save(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_move_to(cr, x, y);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

void add_text_path(cairo_t* cr, PangoLayout* layout) {
    std::lock_guard<std::mutex> hold(text_lock());
    pango_cairo_update_layout(cr, layout);
    pango_cairo_layout_path(cr, layout);
}

void show_with_halo(cairo_t* cr, PangoLayout* layout, double x, double y, style::Colour colour,
                    double halo, style::Colour halo_colour) {
    {
        std::lock_guard<std::mutex> hold(text_lock());
        // Text kept as text keeps its halo as a stroke of its own letters.
        if (TextSink* sink = text_sink())
            return sink->text(cr, layout, x, y, colour, halo, halo_colour);
    }
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    // Takes the lock itself, as show does below, which is why the block above ends before this
    // point.
    add_text_path(cr, layout);
    cairo_set_source_rgb(cr, halo_colour.r, halo_colour.g, halo_colour.b);
    // The stroke is centred on the outlines, so half of halo lies outside the letters; show then
    // covers the inner half.
    cairo_set_line_width(cr, halo);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    show(cr, layout, x, y, colour);
}

// One pixel is enough, as measuring draws nothing. surface_ must stay declared before cr_, which
// is made from it.
Measure::Measure()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), cr_(cairo_create(surface_)) {}

Measure::~Measure() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void release_fonts() {
    {
        std::lock_guard<std::mutex> hold(text_lock());
        if (shared_font_map != nullptr) g_object_unref(shared_font_map);
        shared_font_map = nullptr;
    }
    pango_cairo_font_map_set_default(nullptr);
    // Pango sorts fonts on threads of its own, which hold fonts until they end; Cairo's static
    // data may only go once no font is left.
    for (int wait = 0; wait < PANGO_THREAD_WAITS && pango_threads_running(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Cairo's data goes before Fontconfig's, and both after the font maps are let go. A Layout
    // still alive would hold fonts that this reset requires to be gone.
    cairo_debug_reset_static_data();
    FcFini();
}

void show_letters(cairo_t* cr, const std::vector<InkLetter>& letters, style::Colour colour,
                  double halo, style::Colour halo_colour) {
    {
        std::lock_guard<std::mutex> hold(text_lock());
        if (TextSink* sink = text_sink()) {
            // These pointers are borrowed from letters: a sink that keeps a layout beyond the call
            // needs its own reference.
            std::vector<PlacedLetter> placed;
            for (const InkLetter& letter : letters)
                placed.push_back({letter.layout.get(), letter.x, letter.y});
            return sink->letters(cr, placed, colour, halo, halo_colour);
        }
    }
    for (const InkLetter& letter : letters) {
        if (halo > 0)
            show_with_halo(cr, letter.layout.get(), letter.x, letter.y, colour, halo, halo_colour);
        else
            show(cr, letter.layout.get(), letter.x, letter.y, colour);
    }
}

} // namespace sheet
