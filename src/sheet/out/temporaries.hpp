// SPDX-License-Identifier: MIT
// The hidden temporary files being written at this moment, so that any way the program ends (a
// stop signal, a crash, memory running out) can remove them and leave no half-made file behind.
#pragma once

#include <mutex>

namespace sheet::temporaries {

// Held while a temporary is made and registered, or given its name, and by a stop while it
// removes them all, so a stop never misses one being made.
std::mutex& guard();

// Registers the path of a temporary file about to be made (the text must live until forget;
// mkstemp fills in its name in place); returns its slot. Throws an OutputError when too many
// are being written at once.
int remember(const char* path);
void forget(int slot);

// Removes every registered temporary. Safe in a signal handler: it takes no lock and only
// unlinks.
void remove_all() noexcept;

// From now on no temporary takes its file's name: the run is ending without finishing.
void stop() noexcept;
bool stopped() noexcept;

// Around the making of a temporary, within guard(): begin_making is false once the run is
// stopping, and then none may be made.
bool begin_making() noexcept;
void end_making() noexcept;

// For a way out that cannot take guard() (a crash, memory running out): stops the run, waits
// a moment for a temporary being made to be registered under its name, and removes them all.
// Other threads go on until the program ends, so one that is making a file either sees the
// stop or is waited for. Safe in a signal handler.
void stop_and_remove_all() noexcept;

} // namespace sheet::temporaries
