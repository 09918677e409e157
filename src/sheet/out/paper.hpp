// SPDX-License-Identifier: MIT
// The paper the PDF is made for: a size the system's paper library knows by name (a4, letter,
// a3, a5, legal, ...), or the system's own (libpaper reads it from PAPERSIZE, PAPERCONF or
// /etc/papersize).
#pragma once

#include <optional>
#include <string>

namespace sheet {

struct Paper {
    std::string name;
    double width = 0; // points, portrait
    double height = 0;
};

// The smallest side, in points, a sheet can be laid out on (a label or an envelope is less).
constexpr double MIN_PAPER_SIDE = 200;

// The size of that name, in any case; nullopt for a name the library does not know.
std::optional<Paper> paper_named(const std::string& name);
// The system's paper size; one too small for a sheet falls back to A4.
Paper system_paper();
// The one asked for, or with an empty name the system's.
Paper paper_for(const std::string& name);

} // namespace sheet
