// SPDX-License-Identifier: MIT
// Where a table file is found: by its bare name in the working directory first.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The path to open for the table of that bare name; the bare name itself when it is found
// nowhere (the open then fails and says so).
std::string find_table(const std::string& name);
// The places find_table looks, in order, for the message of a missing table.
std::vector<std::string> table_search_places();

} // namespace platform
