// SPDX-License-Identifier: MIT
#include "sheet/out/temporaries.hpp"

#include "sheet/out/output_file.hpp"

#include <atomic>
#include <ctime>
#include <unistd.h>

namespace sheet::temporaries {
namespace {

// A file is written by one worker at a time, and there are never more workers than this.
constexpr int SLOTS = 256;

std::atomic<const char*> slots[SLOTS];
std::atomic<bool> stopping{false};
std::atomic<int> making{0};

// Long enough for mkstemp and a registration; a crash inside one of them gives up after it.
constexpr int SETTLE_STEPS = 200;
constexpr long SETTLE_STEP_NS = 1000000;

} // namespace

std::mutex& guard() {
    // Never destroyed: a stop may come while the program's statics are being torn down.
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

int remember(const char* path) {
    for (int k = 0; k < SLOTS; ++k) {
        const char* empty = nullptr;
        if (slots[k].compare_exchange_strong(empty, path)) return k;
    }
    throw OutputError("too many files are being written at once");
}

void forget(int slot) {
    if (slot >= 0 && slot < SLOTS) slots[slot].store(nullptr);
}

void remove_all() noexcept {
    for (std::atomic<const char*>& slot : slots) {
        const char* path = slot.load();
        if (path != nullptr) ::unlink(path);
    }
}

void stop() noexcept {
    stopping.store(true);
}

bool stopped() noexcept {
    return stopping.load();
}

bool begin_making() noexcept {
    making.fetch_add(1);
    if (!stopping.load()) return true;
    making.fetch_sub(1);
    return false;
}

void end_making() noexcept {
    making.fetch_sub(1);
}

void stop_and_remove_all() noexcept {
    stopping.store(true);
    const timespec step{0, SETTLE_STEP_NS};
    for (int k = 0; k < SETTLE_STEPS && making.load() > 0; ++k)
        nanosleep(&step, nullptr);
    remove_all();
}

} // namespace sheet::temporaries
