// SPDX-License-Identifier: MIT
// What the sheet program's end-to-end tests stand on: levels built by the real vorlantic in a
// scratch folder, vorlantic-sheet and the tools that check its files (poppler's pdfinfo and
// pdftotext, rsvg-convert) run there as commands, and the pictures read back as pixels.
#pragma once

#include "harness.hpp"
#include "support/map_text.hpp"

#include <cairo.h>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sheet_e2e {

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs a program in dir with a small environment (PATH, HOME, a C.UTF-8 locale, PAPERSIZE=a4, the
// sanitizers' options, a CUPS server that cannot exist) changed by env.
Ran run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
        const Env& env = {});
// The options run starts argv with, for a run the test starts and waits for itself.
e2e::Options run_options(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                         const Env& env = {});
// The sheet program as built beside the tests.
std::string sheet_program();

// Builds levels with disk output (map size 1, 2 or 3) in dir, each for characters of level 7;
// true when vorlantic ended as it should.
bool build_disk_levels(const std::filesystem::path& dir, int size, int levels);
// Builds one small level with printer output where no print server can be reached, so it is
// saved to DLEV1.PRN.
bool build_printed_level(const std::filesystem::path& dir);

// A picture read back.
class Pixels {
  public:
    explicit Pixels(cairo_surface_t* surface);
    static Pixels from_file(const std::filesystem::path& path);
    static Pixels from_bytes(const std::string& png);
    ~Pixels();
    Pixels(Pixels&& other) noexcept;
    Pixels& operator=(Pixels&& other) noexcept;
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    bool ok() const { return surface_ != nullptr && width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Red, green and blue 0..1 of the pixel at (x, y).
    struct Rgb {
        double r, g, b;
    };
    Rgb at(int x, int y) const;

  private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// What a pixel shows, told by its colour.
enum class Shade { ink, rock, water, floor, other };
Shade shade_of(Pixels::Rgb rgb);
const char* shade_name(Shade shade);

using testing_support::count_of;
// The rooms of a module's text: its "Room <n>" headings over a line "----".
int room_headings(const std::string& module);

// Lines of a PDF's text, one page (1-based) or all.
std::string pdf_text(const std::filesystem::path& pdf, int page = 0);
// pdfinfo's value for a field ("Pages", "Title", "Page    2 size").
std::string pdf_info(const std::filesystem::path& pdf, const std::string& field, int last = 0);

} // namespace sheet_e2e
