// SPDX-License-Identifier: MIT
#include "sheet/run.hpp"

#include "sheet/copies.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/out/book.hpp"
#include "sheet/out/html.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/out/pdf.hpp"
#include "sheet/out/png.hpp"
#include "sheet/out/print.hpp"
#include "sheet/out/svg.hpp"
#include "sheet/out/uvtt.hpp"
#include "sheet/read/reader.hpp"
#include "sheet/web_book.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <vector>

namespace sheet {
namespace {

namespace fs = std::filesystem;

// The picture of the bare map for the tabletop: one grid square a map square, nothing else.
std::string tabletop_png(const Plan& plan, int grid, const Style& style) {
    std::string png;
    write_png(
        static_cast<int>(plan.width) * grid, static_cast<int>(plan.height) * grid,
        [&](cairo_t* cr) {
            cairo_scale(cr, grid, grid);
            draw_map(cr, plan, style);
        },
        [&](const char* bytes, std::size_t length) { png.append(bytes, length); });
    return png;
}

// The picture's grid: its layout grows with the grid, so one square's layout gives its size.
int picture_grid(const Options& options, const Level& level, const Plan& plan) {
    const PictureLayout unit = raster_layout(level, plan, 1);
    return grid_for(options, unit.width, unit.height);
}

// Writes one format; returns what to say of it. The PDF's bytes are also kept in pdf, when
// given, for the printer.
std::string make_format(const Options& options, const std::string& input, const Level& level,
                        const Plans& plans, const Paper& paper, Format format, std::string* pdf) {
    const Plan& plan = plans.picture;
    OutputFile file(output_path(options, input, format));
    std::string said = file.path();
    switch (format) {
    case Format::pdf: {
        Sink sink = file.sink();
        int pages = write_pdf(
            level, plan, paper,
            [&](const char* bytes, std::size_t length) {
                sink(bytes, length);
                if (pdf != nullptr) pdf->append(bytes, length);
            },
            options.look);
        said += " (" + std::to_string(pages) + (pages == 1 ? " page)" : " pages)");
        break;
    }
    case Format::svg: {
        PictureLayout layout = raster_layout(level, plan, svg_grid(options), options.look);
        write_svg(
            layout.width, layout.height,
            [&](cairo_t* cr) { draw_picture(cr, level, plan, layout); }, file.sink());
        break;
    }
    case Format::png: {
        PictureLayout layout =
            raster_layout(level, plan, picture_grid(options, level, plan), options.look);
        write_png(
            static_cast<int>(layout.width), static_cast<int>(layout.height),
            [&](cairo_t* cr) { draw_picture(cr, level, plan, layout); }, file.sink());
        break;
    }
    case Format::uvtt: {
        const int grid = grid_for(options, plans.image.width, plans.image.height);
        file.write(
            uvtt_json(plans.sight, grid, tabletop_png(plans.image, grid, options.look.style)));
        break;
    }
    case Format::html:
        file.write(html_page({&level, &plan, &plans.players}, svg_grid(options)));
        break;
    }
    file.commit();
    return said;
}

std::string printer_title(const Level& level) {
    return "Vorlantic Quennick dungeon level " + std::to_string(level.dungeon_level) + " (" +
           fs::path(level.file).filename().string() + ")";
}

// All formats of one file at once, each on a thread of its own: they share only the level and
// its plan, which nothing changes. Returns what to say; the first failure is thrown once all
// have ended.
std::string make_file(const Options& options, const std::string& input, const Paper& paper) {
    const Level level = read_level_file(input);
    const Plans plans = make_plans(level, options);
    const bool pdf_made = std::find(options.formats.begin(), options.formats.end(), Format::pdf) !=
                          options.formats.end();
    std::string pdf;
    std::vector<std::future<std::string>> jobs;
    for (Format format : options.formats)
        jobs.push_back(std::async(std::launch::async, [&, format] {
            return make_format(options, input, level, plans, paper, format,
                               options.print ? &pdf : nullptr);
        }));
    if (options.print && !pdf_made)
        jobs.push_back(std::async(std::launch::async, [&] {
            write_pdf(
                level, plans.picture, paper,
                [&](const char* bytes, std::size_t length) { pdf.append(bytes, length); },
                options.look);
            return std::string();
        }));
    std::string said;
    std::exception_ptr failure;
    for (std::future<std::string>& job : jobs) {
        try {
            std::string one = job.get();
            if (!one.empty()) said += (said.empty() ? "" : ", ") + one;
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    if (options.print)
        said += (said.empty() ? "" : "; ") + std::string("sent to the printer: ") +
                print_pdf(pdf, printer_title(level));
    return said;
}

// The PDF book of every file given; returns what to say of it.
std::string make_book(const Options& options, const Paper& paper) {
    const LevelLoader load = [](const std::string& file) { return read_level_file(file); };
    const PlanMaker plan_of = [&](const Level& level) {
        return make_plans(level, options).picture;
    };
    OutputFile file(options.book);
    Sink sink = file.sink();
    std::string pdf; // for the printer
    const int pages = write_book(options.files, load, plan_of, {paper, options.look},
                                 [&](const char* bytes, std::size_t length) {
                                     sink(bytes, length);
                                     if (options.print) pdf.append(bytes, length);
                                 });
    file.commit();
    const std::size_t levels = options.files.size();
    std::string said = file.path() + " (" + std::to_string(levels) +
                       (levels == 1 ? " level, " : " levels, ") + std::to_string(pages) +
                       (pages == 1 ? " page)" : " pages)");
    if (options.print)
        said += "; sent to the printer: " +
                print_pdf(pdf, "Vorlantic Quennick dungeon (" +
                                   fs::path(options.book).filename().string() + ")");
    return said;
}

} // namespace

std::string output_path(const Options& options, const std::string& input, Format format) {
    fs::path from(input);
    fs::path folder =
        options.output_dir.empty() ? from.parent_path() : fs::path(options.output_dir);
    std::string name = from.stem().string();
    if (options.players) name += "-players";
    return (folder / (name + extension_of(format))).string();
}

int make_sheets(const Options& options, std::ostream& out, std::ostream& err) {
    int status = 0;
    const bool wants_pdf =
        options.print || std::find(options.formats.begin(), options.formats.end(), Format::pdf) !=
                             options.formats.end();
    const bool pdf_book = !options.book.empty() && !web_book(options.book);
    const Paper paper = wants_pdf || pdf_book ? paper_for(options.paper) : Paper{};
    if (!options.output_dir.empty()) {
        std::error_code failed;
        fs::create_directories(options.output_dir, failed);
        if (failed) {
            err << "vorlantic-sheet: cannot write into " << options.output_dir << ": "
                << failed.message() << "\n";
            return 1;
        }
    }
    // With a PDF book, --print prints the book rather than each level.
    const bool level_files = !options.formats.empty() || (options.print && !pdf_book);
    for (const std::string& input : level_files ? options.files : std::vector<std::string>()) {
        try {
            std::string said = make_file(options, input, paper);
            if (!options.quiet) out << input << ": " << said << "\n";
        } catch (const std::exception& error) {
            err << "vorlantic-sheet: " << error.what() << "\n";
            status = 1;
        }
    }
    if (!options.book.empty()) {
        try {
            std::string said = pdf_book ? make_book(options, paper) : make_web_book(options);
            if (!options.quiet) out << said << "\n";
        } catch (const std::exception& error) {
            err << "vorlantic-sheet: " << options.book << ": " << error.what() << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace sheet
