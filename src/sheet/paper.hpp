// SPDX-License-Identifier: MIT
// The paper the PDF is made for: the one asked for, or the system's own (libpaper reads it
// from PAPERSIZE, PAPERCONF or /etc/papersize).
#pragma once

#include "sheet/options.hpp"
#include "sheet/sheet_pdf.hpp"

namespace sheet {

Paper paper_for(PaperChoice choice);

} // namespace sheet
