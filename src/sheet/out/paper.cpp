// SPDX-License-Identifier: MIT
#include "sheet/out/paper.hpp"

#include <algorithm>
#include <cstdlib>
#include <paper.h>

namespace sheet {
namespace {

// Paper names are looked up in libpaper and turned into portrait sizes in points. paper_for sends
// an empty name to system_paper and others to paper_named, with A4 as the fallback either way;
// each lookup runs between paperinit and paperdone.
const Paper A4{"a4", 595.276, 841.890};

Paper paper_of(const struct paper* info) {
    // Some sizes are named in landscape (ledger): a page is laid out from its portrait.
    const double w = paperpswidth(info);
    const double h = paperpsheight(info);
    // Ledger, 1224 by 792 points, comes out as 792 by 1224.
    return {papername(info), std::min(w, h), std::max(w, h)};
}

} // namespace

std::optional<Paper> paper_named(const std::string& name) {
    if (name.empty()) return std::nullopt;
    paperinit();
    const struct paper* info = paperinfo(name.c_str());
    std::optional<Paper> paper;
    if (info != nullptr) paper = paper_of(info);
    paperdone();
    return paper;
}

Paper system_paper() {
    Paper paper = A4;
    paperinit();
    char* name = systempapername();
    const struct paper* info = paperinfo(name != nullptr ? name : defaultpapername());
    if (info != nullptr && paperpswidth(info) >= MIN_PAPER_SIDE &&
        paperpsheight(info) >= MIN_PAPER_SIDE)
        paper = paper_of(info);
    // The string from systempapername is the caller's to free; null is fine here.
    std::free(name);
    paperdone();
    return paper;
}

Paper paper_for(const std::string& name) {
    if (name.empty()) return system_paper();
    return paper_named(name).value_or(A4);
}

} // namespace sheet
