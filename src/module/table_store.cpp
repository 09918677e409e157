// SPDX-License-Identifier: MIT
#include "module/table_store.hpp"

#include "module/table_file.hpp"
#include "platform/interrupt.hpp"
#include "platform/table_path.hpp"

#include <ctime>
#include <sys/stat.h>
#include <unordered_map>

namespace mod {
namespace {

constexpr char SEPARATOR = '*';
// File systems that keep whole seconds (two on some) stamp a change up to this much early.
constexpr long long COARSE_STAMPS_NS = 2'000'000'000;

struct Slot {
    HeldTable table;
    struct stat read_from {}; // the file's status when it was read
    bool settled = false;     // a later change of the file shows in its status
};

std::unordered_map<std::string, Slot> slots;
// Most picks follow a count or a pick of the same table: its slot is looked at before the
// map. Slots stay where they are until they are erased, which forgets this one.
std::pair<const std::string, Slot>* last_found = nullptr;

Slot& slot_of(const std::string& name) {
    if (last_found == nullptr || last_found->first != name)
        last_found = &*slots.try_emplace(name).first;
    return last_found->second;
}

long long nanoseconds(const timespec& at) {
    return static_cast<long long>(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

// A change stamps the file with the clock's coarse time, so a file last changed before the
// tick its reading began shows any later change by a later change time. One changed in that
// same tick may change again unseen: it is read again at its next pick. A stamp of whole
// seconds is trusted only once it is old enough for the coarsest file systems.
bool settled(const struct stat& status, const timespec& reading_began) {
    long long changed = nanoseconds(status.st_ctim);
    long long margin = status.st_ctim.tv_nsec == 0 ? COARSE_STAMPS_NS : 1;
    return changed + margin <= nanoseconds(reading_began);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           nanoseconds(a.st_mtim) == nanoseconds(b.st_mtim) &&
           nanoseconds(a.st_ctim) == nanoseconds(b.st_ctim);
}

bool holdable(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_size <= MOST_HELD;
}

// Reads the table into the slot; false where it turns out not to be one to hold.
bool read_into(Slot& slot, const std::string& name) {
    timespec began{};
    clock_gettime(CLOCK_REALTIME_COARSE, &began);
    TableFile file(name);
    Slot fresh;
    if (!file.file_status(fresh.read_from) || !holdable(fresh.read_from)) return false;
    std::string line;
    while (file.read_entry(line)) {
        // A file that grew while it was read is read from its file after all.
        if (fresh.table.text.size() + line.size() > static_cast<std::size_t>(MOST_HELD))
            return false;
        if (line[0] == SEPARATOR)
            fresh.table.separators.push_back(static_cast<std::uint32_t>(fresh.table.lines()));
        fresh.table.text += line;
        fresh.table.line_ends.push_back(static_cast<std::uint32_t>(fresh.table.text.size()));
    }
    fresh.settled = settled(fresh.read_from, began);
    slot = std::move(fresh);
    return true;
}

} // namespace

const HeldTable* held_table(const std::string& name) {
    platform::check_stop();
    // Filled by the look at the file, and read only where it succeeded: every pick makes it.
    struct stat now;
    if (!platform::stat_table(name, now) || !holdable(now)) return nullptr;
    Slot& slot = slot_of(name);
    if (slot.settled && same_file(slot.read_from, now)) return &slot.table;
    if (!read_into(slot, name)) {
        last_found = nullptr;
        slots.erase(name);
        return nullptr;
    }
    return &slot.table;
}

void forget_tables() {
    last_found = nullptr;
    slots.clear();
}

} // namespace mod
