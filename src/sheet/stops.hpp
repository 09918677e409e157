// SPDX-License-Identifier: MIT
// Every way the sheet program can end early leaves no hidden temporary behind: a stop (Ctrl-C,
// SIGTERM, SIGHUP, a CPU time limit) is taken by a watching thread, which removes them and then
// ends the program as the signal would; a crash removes them in its handler; memory running out
// in GLib ends the run as "Out of memory". A file-size limit makes a write fail instead of
// killing the program. The process also keeps its address space small (small thread stacks,
// few malloc arenas), so a limit on it leaves room to work.
#pragma once

namespace sheet {

// Call once, first thing in main, before any thread is started.
void prepare_process();

// The message and the exit status of a run that ran out of memory.
[[noreturn]] void exit_out_of_memory() noexcept;

} // namespace sheet
