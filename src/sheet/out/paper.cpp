// SPDX-License-Identifier: MIT
#include "sheet/out/paper.hpp"

#include <cstdlib>
#include <paper.h>

namespace sheet {
namespace {

const Paper A4{"a4", 595.276, 841.890};
const Paper LETTER{"letter", 612, 792};

} // namespace

Paper paper_for(PaperChoice choice) {
    if (choice == PaperChoice::a4) return A4;
    if (choice == PaperChoice::letter) return LETTER;
    Paper paper = A4;
    paperinit();
    char* name = systempapername();
    const struct paper* info = paperinfo(name != nullptr ? name : defaultpapername());
    // A size the program cannot lay a page out on (a label, an envelope) falls back to A4.
    if (info != nullptr && paperpswidth(info) >= 200 && paperpsheight(info) >= 200) {
        paper.name = papername(info);
        paper.width = paperpswidth(info);
        paper.height = paperpsheight(info);
    }
    std::free(name);
    paperdone();
    return paper;
}

} // namespace sheet
