// SPDX-License-Identifier: MIT
// Not built yet: the module writer does nothing until it lands.
#include "module/module.hpp"

namespace mod {

void interior() {}

} // namespace mod
