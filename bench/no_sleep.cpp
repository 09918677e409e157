// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD into a run and into its floor alike, so that both go without the
// menu's tones: every sleep returns at once, as if its time had passed.
#include <ctime>

extern "C" {

int nanosleep(const timespec*, timespec* remaining) {
    if (remaining != nullptr) *remaining = timespec{};
    return 0;
}

int clock_nanosleep(clockid_t, int, const timespec*, timespec* remaining) {
    if (remaining != nullptr) *remaining = timespec{};
    return 0;
}
}
