// SPDX-License-Identifier: MIT
#include "sheet_run.hpp"

#include "dialogue.hpp"
#include "sheet/draw/style.hpp"

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sheet_e2e {
namespace {

namespace fs = std::filesystem;

// Runs commands as captured child processes, drives the level builder through its menus on a
// terminal, and reads pictures back as classified pixels. The PDF helpers go through run, which
// takes its settings from run_options. A picture becomes a Pixels through from_file or from_bytes;
// once ok() holds, a colour from at can go to shade_of, which measures it against the drawing
// style's colours with this straight-line distance over red, green and blue.
double distance(Pixels::Rgb a, sheet::style::Colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

} // namespace

std::string sheet_program() {
    return VORLANTIC_SHEET_PROGRAM;
}

e2e::Options run_options(const std::vector<std::string>& argv, const fs::path& dir,
                         const Env& env) {
    e2e::Options options(dir);
    // An empty argv throws here, before begin() + 1 below could step past its end.
    options.program = argv.at(0);
    options.args.assign(argv.begin() + 1, argv.end());
    options.env = {{"PATH", "/usr/local/bin:/usr/bin:/bin"},
                   {"HOME", dir.string()},
                   {"PAPERSIZE", "a4"},
                   {"CUPS_SERVER", "127.0.0.1:9"}};
    options.env.insert(options.env.end(), env.begin(), env.end());
    return options;
}

Ran run(const std::vector<std::string>& argv, const fs::path& dir, const Env& env) {
    const e2e::Options options = run_options(argv, dir, env);
    // A large level's sheets and the tools reading them take longer than a dialogue's wait.
    e2e::Captured ran =
        e2e::run_without_terminal(options, e2e::Input::null_device, std::chrono::minutes(4));
    return {ran.exit_code, std::move(ran.out), std::move(ran.err)};
}

bool build_disk_levels(const fs::path& dir, int size, int levels) {
    e2e::Terminal term(dir);
    if (!e2e::wait_menu(term)) return false;
    // Size, disk output and leaving the menu go as single keys without ENTER, so size 3 sends
    // "356"; the level count below does need ENTER.
    term.send(std::to_string(size) + "56");
    if (!term.wait_for_text("How many levels to this dungeon-")) return false;
    term.send(std::to_string(levels) + std::string(e2e::ENTER));
    // Exit code 1 is this program's normal end, and it is looked at only after every level has
    // finished.
    return e2e::finish_levels(term, levels, "7") && term.exit_code() == 1;
}

bool build_printed_level(const fs::path& dir) {
    e2e::Options options(dir);
    options.env = {{"CUPS_SERVERROOT", dir.string()}, {"HOME", dir.string()}};
    e2e::Terminal term(options);
    if (!e2e::wait_menu(term)) return false;
    term.send("146");
    if (!term.wait_for_text("How many levels to this dungeon-")) return false;
    term.send("1" + std::string(e2e::ENTER));
    return e2e::finish_levels(term, 1, "7") && term.exit_code() == 1;
}

// Takes ownership of the surface, even one in an error state: the width then stays 0, so ok() is
// false, and the destructor still releases it.
Pixels::Pixels(cairo_surface_t* surface) : surface_(surface) {
    if (surface_ == nullptr || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface_);
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
}

Pixels Pixels::from_file(const fs::path& path) {
    return Pixels(cairo_image_surface_create_from_png(path.c_str()));
}

Pixels Pixels::from_bytes(const std::string& png) {
    struct Reader {
        const std::string* bytes;
        std::size_t at;
    } reader{&png, 0};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // A request past the end fails whole: with 10 bytes left and 16 wanted, nothing is copied
        // and cairo gets a read error.
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r->bytes->data() + r->at, length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    return Pixels(cairo_image_surface_create_from_png_stream(read, &reader));
}

Pixels::~Pixels() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

Pixels::Pixels(Pixels&& other) noexcept
    : surface_(other.surface_), width_(other.width_), height_(other.height_) {
    // Without this both objects would destroy the same surface.
    other.surface_ = nullptr;
}

Pixels& Pixels::operator=(Pixels&& other) noexcept {
    // The old surface passes to other, whose destructor releases it.
    std::swap(surface_, other.surface_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    return *this;
}

// Needs ok() and coordinates inside the picture, as nothing is checked here. The pixel is read as
// one 32-bit word in native byte order with the top byte ignored: 0x00FF8000 gives red 1, green
// 128/255 and blue 0.
Pixels::Rgb Pixels::at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t word;
    std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4,
                reinterpret_cast<unsigned char*>(&word));
    return {((word >> 16) & 0xff) / 255.0, ((word >> 8) & 0xff) / 255.0, (word & 0xff) / 255.0};
}

// The first match wins, so the order matters where ranges overlap. A colour 0.05 off in each
// channel lies about 0.087 away: near enough for ink, too far for rock.
Shade shade_of(Pixels::Rgb rgb) {
    namespace style = sheet::style;
    // Tight around the colours that stop a walker; anything between two colours (an edge) is
    // none of them.
    if (distance(rgb, style::INK) < 0.12) return Shade::ink;
    if (distance(rgb, style::ROCK) < 0.08) return Shade::rock;
    if (distance(rgb, style::WATER) < 0.12 || distance(rgb, style::WAVES) < 0.08)
        return Shade::water;
    if (distance(rgb, style::FLOOR) < 0.06 || distance(rgb, style::GRID) < 0.06)
        return Shade::floor;
    return Shade::other;
}

const char* shade_name(Shade shade) {
    switch (shade) {
    case Shade::ink:
        return "ink";
    case Shade::rock:
        return "rock";
    case Shade::water:
        return "water";
    case Shade::floor:
        return "floor";
    case Shade::other:
        break;
    }
    return "other";
}

int room_headings(const std::string& module) {
    // A heading counts only after a line break, so one on the very first line is not found.
    static const std::regex heading("\r?\nRoom [0-9]+\r?\n----\r?\n");
    return static_cast<int>(std::distance(
        std::sregex_iterator(module.begin(), module.end(), heading), std::sregex_iterator()));
}

std::string pdf_text(const fs::path& pdf, int page) {
    std::vector<std::string> args = {"/usr/bin/pdftotext"};
    if (page > 0) {
        args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    args.insert(args.end(), {pdf.string(), "-"});
    return run(args, pdf.parent_path()).out;
}

std::string pdf_info(const fs::path& pdf, const std::string& field, int last) {
    std::vector<std::string> args = {"/usr/bin/pdfinfo"};
    // The page range makes pdfinfo list sizes page by page, which fields like "Page    2 size"
    // need.
    if (last > 0) args.insert(args.end(), {"-f", "1", "-l", std::to_string(last)});
    args.push_back(pdf.string());
    std::istringstream lines(run(args, pdf.parent_path()).out);
    for (std::string line; std::getline(lines, line);) {
        // The colon must follow the field at once, so "Page" does not match a "Pages:" line.
        if (line.rfind(field + ":", 0) != 0) continue;
        std::string value = line.substr(field.size() + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return "";
}

} // namespace sheet_e2e
