// SPDX-License-Identifier: MIT
#include "platform/cpu_limit.hpp"

#include <algorithm>
#include <sys/resource.h>

namespace platform {

// Splits a shared soft and hard CPU limit: 60 seconds gives a soft 55, 3 gives 2; if a call fails,
// the limit stays.
void leave_time_to_stop() {
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_max == RLIM_INFINITY) return;
    if (limit.rlim_cur != limit.rlim_max || limit.rlim_max < 2) return;
    limit.rlim_cur = limit.rlim_max - std::min<rlim_t>(5, limit.rlim_max / 2);
    setrlimit(RLIMIT_CPU, &limit);
}

} // namespace platform
