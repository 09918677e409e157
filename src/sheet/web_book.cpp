// SPDX-License-Identifier: MIT
#include "sheet/web_book.hpp"

#include "sheet/copies.hpp"
#include "sheet/glossed.hpp"

#include "sheet/out/html.hpp"
#include "sheet/out/output_file.hpp"
#include "sheet/read/reader.hpp"

#include <filesystem>
#include <vector>

namespace sheet {

// Reads every input file into its level and plans, hands html_book pointers to all of them, and
// writes the page it returns through an OutputFile that is committed last.
std::string make_web_book(const Options& options) {
    std::vector<Level> levels;
    std::vector<Plans> plans;
    levels.reserve(options.files.size());
    plans.reserve(options.files.size());
    for (const std::string& input : options.files) {
        levels.push_back(read_glossed_level(input, Detail::all));
        plans.push_back(make_plans(levels.back(), options));
    }
    // The pointers are taken once both vectors are full, since growth could move their elements;
    // both must outlive html_book.
    std::vector<PageLevel> pages;
    for (std::size_t k = 0; k < levels.size(); ++k)
        pages.push_back({&levels[k], &plans[k].picture, &plans[k].players});
    OutputFile file(options.book);
    file.write(html_book(pages, svg_grid(options),
                         std::filesystem::path(options.book).filename().string(), options.look));
    file.commit();
    // One file gives "(1 level)", three give "(3 levels)".
    return file.path() + " (" + std::to_string(levels.size()) +
           (levels.size() == 1 ? " level)" : " levels)");
}

} // namespace sheet
