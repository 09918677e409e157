// SPDX-License-Identifier: MIT
// The paper the PDF is made for: the one asked for, or the system's own (libpaper reads it
// from PAPERSIZE, PAPERCONF or /etc/papersize).
#pragma once

#include <string>

namespace sheet {

struct Paper {
    std::string name;
    double width = 0; // points, portrait
    double height = 0;
};

enum class PaperChoice { system, a4, letter };

Paper paper_for(PaperChoice choice);

} // namespace sheet
