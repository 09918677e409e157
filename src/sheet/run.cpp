// SPDX-License-Identifier: MIT
#include "sheet/run.hpp"

#include "sheet/copies.hpp"
#include "sheet/draw/picture.hpp"
#include "sheet/glossed.hpp"
#include "sheet/out/book.hpp"
#include "sheet/out/html.hpp"
#include "sheet/out/paper.hpp"
#include "sheet/out/pdf.hpp"
#include "sheet/out/png.hpp"
#include "sheet/out/print.hpp"
#include "sheet/out/svg.hpp"
#include "sheet/out/temporaries.hpp"
#include "sheet/out/uvtt.hpp"
#include "sheet/pool.hpp"
#include "sheet/read/reader.hpp"
#include "sheet/refusal.hpp"
#include "sheet/web_book.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace sheet {
namespace {

namespace fs = std::filesystem;

// A file's warnings shown in full; past these only their number.
constexpr std::size_t WARNINGS_SHOWN = 12;

// The picture of the bare map for the tabletop, into sink: one grid square a map square,
// nothing else.
void tabletop_png(const Plan& plan, int grid, const Style& style, const Sink& sink) {
    write_png(
        static_cast<int>(plan.width) * grid, static_cast<int>(plan.height) * grid,
        [&](cairo_t* cr) {
            cairo_scale(cr, grid, grid);
            draw_map(cr, plan, style);
        },
        sink);
}

// The picture's grid: its layout grows with the grid, so one square's layout gives its size.
int picture_grid(const Options& options, const Level& level, const Plan& plan) {
    const PictureLayout unit = raster_layout(level, plan, 1);
    return grid_for(options, unit.width, unit.height);
}

// Writes one format into file, left to be given its name; returns what to say of it. The PDF's
// bytes are also kept in pdf, when given, for the printer.
std::string make_format(const Options& options, const Level& level, const Plans& plans,
                        const Paper& paper, Format format, std::string* pdf, OutputFile& file) {
    const Plan& plan = plans.picture;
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
        write_uvtt(
            plans.sight, grid,
            [&](const Sink& png) { tabletop_png(plans.image, grid, options.look.style, png); },
            file.sink());
        break;
    }
    case Format::html:
        file.write(html_page({&level, &plan, &plans.players}, svg_grid(options), options.look));
        break;
    }
    return said;
}

std::string printer_title(const Level& level) {
    return "Vorlantic Quennick dungeon level " + std::to_string(level.dungeon_level) + " (" +
           fs::path(level.file).filename().string() + ")";
}

// One input file on its way: read once, then each format made by a job of its own, sharing the
// level and its plans, which nothing changes; they are let go once its last job is done. Its
// files take their names together then, unless memory ran out on the way.
struct FileRun {
    std::string input;
    std::unique_ptr<const Level> level;
    std::unique_ptr<const Plans> plans;
    std::vector<std::string> warnings;
    long warnings_left_out = 0;
    std::vector<std::string> made;                  // what each format says, in the order asked
    std::vector<std::unique_ptr<OutputFile>> files; // each format's, once whole
    std::string pdf;                                // for the printer
    std::string title;                              // of the printer's job
    std::string error;                              // the first failure
    int remaining = 0;                              // its jobs not yet done
    bool done = false;
};

class Run {
  public:
    Run(const Options& options, const Paper& paper)
        : options_(options), paper_(paper), files_(options.files.size()) {}

    int make(std::ostream& out, std::ostream& err) {
        const int per_file = static_cast<int>(options_.formats.size()) + (printing_only() ? 1 : 0);
        Pool pool(pool_size(static_cast<int>(files_.size()) * std::max(per_file, 1)));
        for (std::size_t k = 0; k < files_.size(); ++k) {
            files_[k].input = options_.files[k];
            pool.add([this, &pool, k] { read(pool, k); });
        }
        int status = 0;
        for (FileRun& file : files_) {
            if (!wait_for(file)) break;
            status = std::max(status, report(file, out, err));
        }
        if (out_of_memory()) {
            err << "vorlantic-sheet: Out of memory\n";
            return 1;
        }
        return status;
    }

  private:
    bool printing_only() const {
        return options_.print && std::find(options_.formats.begin(), options_.formats.end(),
                                           Format::pdf) == options_.formats.end();
    }

    // Only the pictures (and the players' PDF, the map alone) can do without the module's text,
    // which the rest need: a format not named here gets all of it.
    Detail detail_needed() const {
        auto map_alone = [&](Format format) {
            return format == Format::svg || format == Format::png || format == Format::uvtt ||
                   (format == Format::pdf && options_.players);
        };
        const bool text = (options_.print && !options_.players) ||
                          !std::all_of(options_.formats.begin(), options_.formats.end(), map_alone);
        return text ? Detail::all : Detail::map;
    }

    bool out_of_memory() {
        std::lock_guard<std::mutex> hold(lock_);
        return out_of_memory_;
    }

    // Runs part of a file's work; a failure is kept for the report, and memory running out
    // stops the whole run.
    void attempt(FileRun& file, const std::function<void()>& work) {
        try {
            if (!out_of_memory()) work();
        } catch (const std::bad_alloc&) {
            // No file takes its name from here on: the run ends with none half-made.
            temporaries::stop();
            std::lock_guard<std::mutex> hold(lock_);
            out_of_memory_ = true;
            done_.notify_all();
        } catch (const std::exception& error) {
            std::lock_guard<std::mutex> hold(lock_);
            if (file.error.empty()) file.error = error.what();
        }
    }

    void read(Pool& pool, std::size_t k) {
        FileRun& file = files_[k];
        bool read = false;
        attempt(file, [&] {
            auto level =
                std::make_unique<const Level>(read_glossed_level(file.input, detail_needed()));
            file.plans = std::make_unique<const Plans>(make_plans(*level, options_));
            std::vector<Warning> sorted = level->warnings;
            // In the file's order; what belongs to the whole file last.
            std::stable_sort(sorted.begin(), sorted.end(), [](const Warning& a, const Warning& b) {
                return (a.line == 0 ? 1 << 30 : a.line) < (b.line == 0 ? 1 << 30 : b.line);
            });
            for (const Warning& warning : sorted)
                file.warnings.push_back(warning_text(*level, warning));
            file.warnings_left_out = level->warnings_left_out;
            file.title = printer_title(*level);
            file.level = std::move(level);
            read = true;
        });
        if (!read) {
            finish(file);
            return;
        }
        const std::vector<Format>& formats = options_.formats;
        file.made.resize(formats.size());
        file.files.resize(formats.size());
        file.remaining = static_cast<int>(formats.size()) + (printing_only() ? 1 : 0);
        if (file.remaining == 0) {
            finish(file);
            return;
        }
        for (std::size_t f = 0; f < formats.size(); ++f)
            pool.add_first([this, &file, f] {
                attempt(file, [&] {
                    const Format format = options_.formats[f];
                    const bool keep = options_.print && format == Format::pdf;
                    auto out =
                        std::make_unique<OutputFile>(output_path(options_, file.input, format));
                    file.made[f] = make_format(options_, *file.level, *file.plans, paper_, format,
                                               keep ? &file.pdf : nullptr, *out);
                    file.files[f] = std::move(out);
                });
                job_done(file);
            });
        if (printing_only())
            pool.add_first([this, &file] {
                attempt(file, [&] {
                    write_pdf(
                        *file.level, file.plans->picture, paper_,
                        [&](const char* bytes, std::size_t length) {
                            file.pdf.append(bytes, length);
                        },
                        options_.look);
                });
                job_done(file);
            });
    }

    void job_done(FileRun& file) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (--file.remaining > 0) return;
        }
        file.plans.reset();
        file.level.reset();
        for (std::size_t f = 0; f < file.files.size(); ++f) {
            if (file.files[f]) attempt(file, [&] { file.files[f]->commit(); });
            file.files[f].reset();
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            file.done = true;
            done_.notify_all();
        }
        malloc_trim(0);
    }

    void finish(FileRun& file) {
        std::lock_guard<std::mutex> hold(lock_);
        file.done = true;
        done_.notify_all();
    }

    // False when the run ran out of memory first.
    bool wait_for(FileRun& file) {
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [&] { return file.done || out_of_memory_; });
        return !out_of_memory_;
    }

    // Says what became of a file; returns its status.
    int report(FileRun& file, std::ostream& out, std::ostream& err) {
        for (std::size_t k = 0; k < file.warnings.size() && k < WARNINGS_SHOWN; ++k)
            err << "vorlantic-sheet: " << file.warnings[k] << "\n";
        const long more = static_cast<long>(file.warnings.size()) + file.warnings_left_out -
                          static_cast<long>(WARNINGS_SHOWN);
        if (more > 0)
            err << "vorlantic-sheet: " << file.input << ": " << more << " warnings more\n";
        std::string said;
        for (const std::string& one : file.made)
            if (!one.empty()) said += (said.empty() ? "" : ", ") + one;
        try {
            if (file.error.empty() && options_.print)
                said += (said.empty() ? "" : "; ") + std::string("sent to the printer: ") +
                        print_pdf(file.pdf, file.title);
        } catch (const std::exception& error) {
            file.error = error.what();
        }
        file.pdf = std::string();
        if (!file.error.empty()) {
            err << "vorlantic-sheet: " << file.error << "\n";
            return 1;
        }
        // Said at once: a run that ends early has named what it made.
        if (!options_.quiet) out << file.input << ": " << said << std::endl;
        return 0;
    }

    const Options& options_;
    const Paper& paper_;
    std::vector<FileRun> files_;
    std::mutex lock_;
    std::condition_variable done_;
    bool out_of_memory_ = false;
};

// The PDF book of every file given, each level read again for each pass over them; returns what
// to say of it.
std::string make_book(const Options& options, const Paper& paper) {
    const Detail detail = options.players ? Detail::map : Detail::all;
    const LevelLoader load = [detail](const std::string& file) {
        return read_glossed_level(file, detail);
    };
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
    if (std::string why = refusal(options); !why.empty()) {
        err << "vorlantic-sheet: " << why << "\n";
        return 2;
    }
    const bool pdf_book = !options.book.empty() && !web_book(options.book);
    // With a PDF book, --print prints the book rather than each level.
    Options levels = options;
    if (pdf_book) levels.print = false;
    const bool wants_pdf = levels.print || pdf_book ||
                           std::find(options.formats.begin(), options.formats.end(), Format::pdf) !=
                               options.formats.end();
    const Paper paper = wants_pdf ? paper_for(options.paper) : Paper{};
    if (!options.output_dir.empty()) {
        std::error_code failed;
        fs::create_directories(options.output_dir, failed);
        if (failed) {
            err << "vorlantic-sheet: cannot write into " << options.output_dir << ": "
                << failed.message() << "\n";
            return 1;
        }
    }
    int status = 0;
    if (!levels.formats.empty() || levels.print) status = Run(levels, paper).make(out, err);
    // A run that ran out of memory makes nothing more.
    if (!options.book.empty() && !temporaries::stopped()) {
        try {
            std::string said = pdf_book ? make_book(options, paper) : make_web_book(options);
            if (!options.quiet) out << said << "\n";
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            err << "vorlantic-sheet: " << options.book << ": " << error.what() << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace sheet
