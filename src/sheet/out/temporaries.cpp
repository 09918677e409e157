// SPDX-License-Identifier: MIT
#include "sheet/out/temporaries.hpp"

#include "sheet/out/output_file.hpp"

#include <atomic>
#include <unistd.h>

namespace sheet::temporaries {
namespace {

// A file is written by one worker at a time, and there are never more workers than this.
constexpr int SLOTS = 256;

std::atomic<const char*> slots[SLOTS];
std::atomic<bool> stopping{false};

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

} // namespace sheet::temporaries
