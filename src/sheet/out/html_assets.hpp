// SPDX-License-Identifier: MIT
// The web page's script and style sheet, the files src/sheet/html/page.js and page.css as the
// build embeds them.
#pragma once

#include <string_view>

namespace sheet {

extern const std::string_view PAGE_SCRIPT;
extern const std::string_view PAGE_STYLE;

} // namespace sheet
