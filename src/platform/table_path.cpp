// SPDX-License-Identifier: MIT
#include "platform/table_path.hpp"

namespace platform {

std::string find_table(const std::string& name) { return name; }

std::vector<std::string> table_search_places() { return {"the working directory"}; }

} // namespace platform
